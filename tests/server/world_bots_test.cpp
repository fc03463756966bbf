// The computer players on the world's own ticks: where they stand and walk, that they leave the
// monsters' chances alone, what they say, shout and whisper, and how they greet a player near them.
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>
#include "core/message_ids.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace {

// Where a chat line holds the speaker's name, the line's type and its text.
constexpr size_t kChatName = 10, kChatType = 20, kChatText = 21;

class WorldBots : public ::testing::Test {
protected:
    void SetUp() override {
        world::WorldSink sink;
        sink.send = [this](int, const world::Bytes& m) { sent.push_back(m); };
        w.SetSink(sink);
        w.Connected(1);
        Handle(EnterRequest(MSG_ENTER_WORLD));
        Handle(EnterRequest(MSG_MAP_ENTRY_REQUEST));
    }
    static world::Bytes EnterRequest(uint32_t id) {
        world::MessageBuilder m(id, 0);
        m.Text("Hero", 10).Text("demo", 10).Text("pw", 10).U8(0);
        for (int i = 0; i < 16; ++i) m.U8(0);
        return m.U32(0).U8(0).Take();
    }
    void Handle(const world::Bytes& m) { w.Handle(1, m.data(), static_cast<int>(m.size())); }
    void Chat(const std::string& text) {
        world::MessageBuilder m(MSG_CHAT, 0);
        m.U16(0).U16(0).Text("Hero", 10).U8(0).Text(text, 100);
        Handle(m.Take());
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) w.Tick();
    }
    const world::Creature& BodyOf(const std::string& name) {
        return *w.FindCreature(w.FindComputerPlayer(name)->body);
    }
    // Chat lines of a type the player was sent, as "name: text".
    std::vector<std::string> ChatLines(int type) const {
        std::vector<std::string> out;
        for (const world::Bytes& m : sent) {
            if (m.size() < 22 || (m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24) != MSG_CHAT) continue;
            if (m[kChatType] != type) continue;
            const std::string name(reinterpret_cast<const char*>(&m[kChatName]), 10);
            const std::string text(reinterpret_cast<const char*>(&m[kChatText]));
            out.push_back(name.substr(0, name.find('\0')) + ": " + text);
        }
        return out;
    }
    int NoticesOf(uint16_t note) const {
        int n = 0;
        for (const world::Bytes& m : sent)
            if (m.size() >= 6 && (m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24) == MSG_NOTIFY &&
                (m[4] | m[5] << 8) == note)
                ++n;
        return n;
    }

    world::World w{5};
    std::vector<world::Bytes> sent;
};

TEST_F(WorldBots, ThreePlayerBodiesStandInTheTownAndWalkNearHome) {
    for (const world::ComputerPlayerKind& kind : world::ComputerPlayers()) {
        const world::ComputerPlayer* bot = w.FindComputerPlayer(kind.name);
        ASSERT_NE(bot, nullptr) << kind.name;
        const world::Creature& body = BodyOf(kind.name);
        EXPECT_TRUE(body.IsPlayer());
        EXPECT_GE(body.type, 1);
        EXPECT_LE(body.type, 6);
        EXPECT_EQ(body.name, kind.name);
        EXPECT_EQ(w.FindMap(kind.map), w.FindMap("torvale"));
        // "Torvale Civilian": citizen of the first town, civilian, no criminal bit.
        EXPECT_EQ(body.status, 0x70000000u);
        // A small bag of its own, its trade item in it.
        bool trades = false;
        for (const auto& item : bot->bag) trades |= item && item->name == kind.tradeItem;
        EXPECT_TRUE(trades) << kind.name;
    }
    ASSERT_GE(world::ComputerPlayers().size(), 3u);
    std::vector<std::pair<int, int>> start;
    for (const auto& kind : world::ComputerPlayers()) start.push_back({BodyOf(kind.name).x, BodyOf(kind.name).y});
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        Ticks(50);
        for (size_t k = 0; k < world::ComputerPlayers().size(); ++k) {
            const auto& kind = world::ComputerPlayers()[k];
            const world::Creature& body = BodyOf(kind.name);
            EXPECT_LE(std::max(std::abs(body.x - kind.homeX), std::abs(body.y - kind.homeY)), kind.roamCells);
            moved |= std::make_pair(body.x, body.y) != start[k];
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(WorldBots, TheSameSeedWalksThemAlikeAndTheMonstersRollAsWithoutThem) {
    // Worlds with nobody in them, so that only the computer players tell them apart.
    world::World with{5}, again{5}, without{5};
    without.SetComputerPlayers(false);
    EXPECT_EQ(without.FindComputerPlayer("Maren"), nullptr);
    for (int i = 0; i < 1500; ++i) {
        with.Tick();
        again.Tick();
        without.Tick();
    }
    for (const auto& kind : world::ComputerPlayers()) {
        const world::Creature* a = with.FindCreature(with.FindComputerPlayer(kind.name)->body);
        const world::Creature* b = again.FindCreature(again.FindComputerPlayer(kind.name)->body);
        EXPECT_EQ(std::make_pair(a->x, a->y), std::make_pair(b->x, b->y)) << kind.name;
    }
    for (const char* map : {"torvale", "huntzone1", "default"}) {
        std::vector<std::tuple<int, int, int, int>> seen, none;
        for (const world::Creature* c : with.Creatures(map))
            if (c->monster) seen.emplace_back(c->id, c->x, c->y, c->hp);
        for (const world::Creature* c : without.Creatures(map))
            if (c->monster) none.emplace_back(c->id, c->x, c->y, c->hp);
        EXPECT_FALSE(seen.empty()) << map;
        EXPECT_EQ(seen, none) << map;
    }
}

TEST_F(WorldBots, TheyTalkShoutAndAnswerAWhisper) {
    const world::Creature& ilsa = BodyOf("Ilsa");
    ASSERT_TRUE(w.MovePlayer("Hero", "torvale", ilsa.x + 5, ilsa.y));
    sent.clear();
    Ticks(world::BotRules().shoutTicks * 2 + 1);
    // Ilsa is seen and heard; a shout of every one of them reaches the player wherever it stands.
    bool heard = false;
    for (const std::string& line : ChatLines(world::CHAT_TALK)) heard |= line.rfind("Ilsa: ", 0) == 0;
    EXPECT_TRUE(heard);
    for (const char* name : {"Maren", "Tobin", "Ilsa"}) {
        bool shouted = false;
        for (const std::string& line : ChatLines(world::CHAT_SHOUT)) shouted |= line.rfind(std::string(name) + ": ", 0) == 0;
        EXPECT_TRUE(shouted) << name;
    }

    // A whisper partner may be a computer player; a whisper to one is answered a moment later.
    Chat("/to Tobin");
    EXPECT_EQ(NoticesOf(NOTE_WHISPER_ON), 1);
    sent.clear();
    Chat("@hello there");
    ASSERT_EQ(ChatLines(world::CHAT_WHISPER), std::vector<std::string>{"Hero: hello there"});
    Ticks(world::BotRules().answerTicks);
    const std::vector<std::string> whispers = ChatLines(world::CHAT_WHISPER);
    ASSERT_EQ(whispers.size(), 2u);
    EXPECT_EQ(whispers[1].rfind("Tobin: ", 0), 0u);
    Chat("@Nobody hi");
    EXPECT_EQ(NoticesOf(NOTE_PLAYER_NOT_FOUND), 0);  // "Nobody" is no name: the line goes to Tobin
    Chat("/to Nobody");
    EXPECT_EQ(NoticesOf(NOTE_PLAYER_NOT_FOUND), 1);
}

TEST_F(WorldBots, APlayerWhoStandsNearIsGreetedInEachOnesWayOnce) {
    const world::ComputerPlayerRules& rules = world::BotRules();
    struct Case {
        const char* bot;
        uint16_t note;  // what the greeting sends (0: a whisper)
    } cases[] = {{"Ilsa", 0}, {"Tobin", NOTE_EXCHANGE_OPENED}, {"Maren", NOTE_PARTY_INVITATION}};
    for (const Case& c : cases) {
        const world::Creature& body = BodyOf(c.bot);
        ASSERT_TRUE(w.MovePlayer("Hero", "torvale", body.x + 1, body.y + 1)) << c.bot;
        sent.clear();
        // Walking about, it may step away for a tick or two; a while near is enough.
        for (int i = 0; i < rules.greetTicks * 3 && (c.note ? NoticesOf(c.note) : ChatLines(world::CHAT_WHISPER).size()) == 0; ++i) {
            w.Tick();
            const world::Creature& b = BodyOf(c.bot);
            w.MovePlayer("Hero", "torvale", b.x + 1, b.y + 1);
        }
        if (c.note) {
            EXPECT_EQ(NoticesOf(c.note), 1) << c.bot;
        } else {
            ASSERT_EQ(ChatLines(world::CHAT_WHISPER).size(), 1u);
            EXPECT_NE(ChatLines(world::CHAT_WHISPER)[0].find("Hero"), std::string::npos);
        }
        if (const world::Exchange* e = w.ExchangeOf("Hero")) {
            // An exchange nobody moves in ends by itself.
            ASSERT_EQ(e->names[0], std::string(c.bot));
            Ticks(rules.exchangeTimeoutTicks + 1);
            EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
            EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_CANCELLED), 1);
        }
        // Not again soon.
        sent.clear();
        Ticks(rules.greetTicks * 2);
        EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_OPENED) + NoticesOf(NOTE_PARTY_INVITATION), 0) << c.bot;
        ASSERT_TRUE(w.MovePlayer("Hero", "torvale", 60, 46));
    }
}

}  // namespace
