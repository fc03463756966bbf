// The computer players on the world's own ticks: where they stand and walk, that they leave the
// monsters' chances alone, what they say, shout and whisper, and how they greet a player near them.
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>
#include "core/message_ids.h"
#include "kit/server_fields.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace {

// Where a chat line holds the speaker's name, the line's type and its text.
constexpr size_t kChatName = 10, kChatType = 20, kChatText = 21;

class WorldBots : public ::testing::Test {
protected:
    // Every message the world sent holds its fields where the client reads them.
    void TearDown() override { EXPECT_TRUE(fields.Clean()) << fields.Report(); }
    void SetUp() override {
        world::WorldSink sink;
        sink.send = [this](int, const world::Bytes& m) {
            fields.See(m);
            sent.push_back(m);
        };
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
    // A command request as the client lays it out (value5 after the text).
    void Command(uint16_t command, int v1, int v2, int v3, int v4, const std::string& text = "", int v5 = 0) {
        world::MessageBuilder m(MSG_COMMAND, command);
        m.U16(0).U16(0).U8(static_cast<uint32_t>(v1)).U32(static_cast<uint32_t>(v2)).U32(static_cast<uint32_t>(v3));
        m.U32(static_cast<uint32_t>(v4)).Text(text, 30).U32(static_cast<uint32_t>(v5));
        Handle(m.Take());
    }
    world::Session& Hero() { return *w.FindSessionMutable("Hero"); }
    int HeroSlot(const std::string& item) {
        for (int k = 0; k < 50; ++k)
            if (Hero().character.bag[static_cast<size_t>(k)] && Hero().character.bag[static_cast<size_t>(k)]->name == item) return k;
        return -1;
    }
    int HeroCount(const std::string& item) {
        int n = 0;
        for (const auto& held : Hero().character.bag) n += held && held->name == item ? held->count : 0;
        return n;
    }
    int BotCount(const std::string& bot, const std::string& item) {
        int n = 0;
        for (const auto& held : w.FindComputerPlayer(bot)->bag) n += held && held->name == item ? held->count : 0;
        return n;
    }
    // The player two cells from a computer player, which holds still while a player stands by.
    void NextTo(const std::string& bot) {
        const world::Creature& b = BodyOf(bot);
        for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
            if (w.FindMap("torvale")->Free(b.x + dx, b.y + dy) && w.MovePlayer("Hero", "torvale", b.x + dx, b.y + dy)) return;
        FAIL() << "no cell by " << bot;
    }
    // The player asks a computer player to trade with a bag item, as the action menu does.
    void AskToTrade(const std::string& bot, const std::string& item, int count = 1) {
        const world::Creature& b = BodyOf(bot);
        Command(CMD_EXCHANGE_REQUEST, HeroSlot(item), count, b.x, b.y, item, b.id);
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
    kit::FieldWatch fields;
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

TEST_F(WorldBots, AnExchangeMovesNothingUntilBothAgreeAndRefusesWhatItCannotTake) {
    const world::ComputerPlayerRules& rules = world::BotRules();
    NextTo("Tobin");
    const int gold = HeroCount("Gold"), goldSlot = HeroSlot("Gold");
    AskToTrade("Tobin", "RedPotion");
    ASSERT_NE(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_OPENED), 1);
    Ticks(rules.answerTicks);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_ITEM_ADDED), 1);  // Tobin's helm
    // Offers that are not taken: the same slot again, more gold than there is, an empty slot.
    struct Case {
        int slot, count;
    } refused[] = {{HeroSlot("RedPotion"), 1}, {goldSlot, gold + 1}, {goldSlot, 0}, {49, 1}, {-1, 1}, {50, 1}};
    for (const Case& c : refused) Command(CMD_EXCHANGE_ADD_ITEM, 0, c.slot, c.count, 0);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_ITEM_ADDED), 1);
    // Up to four of one side's (the first offer counts); a fifth is refused.
    Command(CMD_EXCHANGE_ADD_ITEM, 0, goldSlot, 50, 0);
    Command(CMD_EXCHANGE_ADD_ITEM, 0, HeroSlot("BluePotion"), 1, 0);
    Command(CMD_EXCHANGE_ADD_ITEM, 0, HeroSlot("Bread"), 1, 0);
    Command(CMD_EXCHANGE_ADD_ITEM, 0, HeroSlot("Dagger"), 1, 0);
    EXPECT_EQ(w.ExchangeOf("Hero")->offers[0].size(), 4u);
    Command(CMD_EXCHANGE_CONFIRM, 0, 0, 0, 0);
    // Nothing moves while only the player has agreed, and the offers stand as they are.
    Command(CMD_EXCHANGE_ADD_ITEM, 0, HeroSlot("Dagger"), 1, 0);
    EXPECT_EQ(w.ExchangeOf("Hero")->offers[0].size(), 4u);
    EXPECT_EQ(HeroCount("Gold"), gold);
    EXPECT_EQ(BotCount("Tobin", "LeatherHelm"), 1);
    const int potions = HeroCount("RedPotion"), blue = HeroCount("BluePotion");
    Ticks(rules.answerTicks);
    EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_DONE), 1);
    EXPECT_EQ(HeroCount("Gold"), gold - 50);
    EXPECT_EQ(HeroCount("LeatherHelm"), 1);
    EXPECT_EQ(HeroCount("RedPotion"), potions - 1);
    EXPECT_EQ(BotCount("Tobin", "Gold"), 350);
    EXPECT_EQ(BotCount("Tobin", "LeatherHelm"), 0);
    EXPECT_EQ(BotCount("Tobin", "BluePotion"), blue - HeroCount("BluePotion"));
    // Part of a stack stays in the bag: its count is set and the gift is told.
    EXPECT_EQ(NoticesOf(NOTE_ITEM_COUNT_UPDATE), 1);
    EXPECT_EQ(NoticesOf(NOTE_ITEM_GIVEN_TO_PLAYER), 1);
    EXPECT_EQ(NoticesOf(NOTE_ITEM_GIVEN_TO_NPC), 3);

    // Without his helm Tobin trades the next thing he does not wear.
    AskToTrade("Tobin", "Bread");
    Ticks(rules.answerTicks);
    ASSERT_NE(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(w.ExchangeOf("Hero")->offers[1].size(), 1u);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_ITEM_ADDED), 5);
}

TEST_F(WorldBots, AnExchangeEndsWithNothingMovedWhenAnOfferIsGoneOrABagIsFullOrThePartnerWalksOff) {
    const world::ComputerPlayerRules& rules = world::BotRules();
    // The offered item is dropped before the partner agrees.
    NextTo("Maren");
    AskToTrade("Maren", "Dagger");
    Ticks(rules.answerTicks);
    Command(CMD_EXCHANGE_CONFIRM, 0, 0, 0, 0);
    Command(CMD_ITEM_DROP, 0, HeroSlot("Dagger"), 1, 0, "Dagger");
    Ticks(rules.answerTicks);
    EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_CANCELLED), 1);
    EXPECT_EQ(BotCount("Maren", "BluePotion"), 2);
    EXPECT_EQ(BotCount("Maren", "Dagger"), 0);

    // The player's bag has no room for what comes in (part of a stack frees no slot).
    for (auto& slot : Hero().character.bag)
        if (!slot) slot = world::Item{"Apple", 1, 1, false};
    sent.clear();
    const int gold = HeroCount("Gold");
    AskToTrade("Maren", "Gold", 10);
    Ticks(rules.answerTicks);
    Command(CMD_EXCHANGE_CONFIRM, 0, 0, 0, 0);
    Ticks(rules.answerTicks);
    EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_BAG_FULL), 1);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_CANCELLED), 1);
    EXPECT_EQ(HeroCount("Gold"), gold);
    EXPECT_EQ(BotCount("Maren", "Gold"), 120);
    EXPECT_EQ(BotCount("Maren", "BluePotion"), 2);

    // The player walks off; and a request naming no one, or an item it does not hold, opens nothing.
    sent.clear();
    AskToTrade("Maren", "RedPotion");
    ASSERT_NE(w.ExchangeOf("Hero"), nullptr);
    ASSERT_TRUE(w.MovePlayer("Hero", "torvale", 60, 46));
    Ticks(1);
    EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_CANCELLED), 1);
    Command(CMD_EXCHANGE_REQUEST, HeroSlot("RedPotion"), 1, 0, 0, "RedPotion", 0);
    Command(CMD_EXCHANGE_REQUEST, HeroSlot("RedPotion"), 1, 0, 0, "LongSword", BodyOf("Maren").id);
    Command(CMD_EXCHANGE_REQUEST, HeroSlot("RedPotion"), 1, 0, 0, "RedPotion", w.FindSession("Hero")->body);
    Command(CMD_EXCHANGE_CONFIRM, 0, 0, 0, 0);
    Command(CMD_EXCHANGE_CANCEL, 0, 0, 0, 0);
    EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_EXCHANGE_OPENED), 1);
}

TEST_F(WorldBots, APartyLosesMembersAndIsDismissedWithOneLeft) {
    const world::ComputerPlayerRules& rules = world::BotRules();
    NextTo("Maren");
    // The player invites Maren, then Tobin into the party it formed.
    Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, "Maren");
    EXPECT_EQ(NoticesOf(NOTE_PARTY_DIALOG_STATE), 1);
    Ticks(rules.answerTicks);
    ASSERT_NE(w.PartyOf("Hero"), nullptr);
    EXPECT_EQ(w.PartyOf("Hero")->members, (std::vector<std::string>{"Hero", "Maren"}));
    Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, "Tobin");
    Ticks(rules.answerTicks);
    EXPECT_EQ(w.PartyOf("Tobin"), w.PartyOf("Hero"));
    // Someone in a party already, or no one, cannot be invited: the player's page 9.
    sent.clear();
    Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, "Tobin");
    Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, "Nobody");
    Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, "Hero");
    EXPECT_EQ(NoticesOf(NOTE_PARTY_STATUS), 3);
    EXPECT_EQ(NoticesOf(NOTE_PARTY_DIALOG_STATE), 0);
    // Tobin goes his way after a while; Maren stays, then the player leaves and the party is gone.
    ASSERT_TRUE(w.BotLeavesParty("Tobin"));
    EXPECT_EQ(w.PartyOf("Hero")->members, (std::vector<std::string>{"Hero", "Maren"}));
    Command(CMD_PARTY_REQUEST, 0, 0, 0, 0, "");
    EXPECT_EQ(w.PartyOf("Hero"), nullptr);
    EXPECT_EQ(w.PartyOf("Maren"), nullptr);
    // A second withdrawal fails (page 7); an answer to no invitation is refused.
    sent.clear();
    Command(CMD_PARTY_REQUEST, 0, 0, 0, 0, "");
    Command(CMD_PARTY_ANSWER, 0, 1, 0, 0, "Maren");
    EXPECT_EQ(NoticesOf(NOTE_PARTY_STATUS), 1);
    EXPECT_EQ(w.PartyOf("Hero"), nullptr);

    // Maren's own party: accepted, then left by her after a while, which dismisses it.
    ASSERT_TRUE(w.BotGreets("Maren", "Hero", world::BotGreeting::Party));
    EXPECT_FALSE(w.BotGreets("Maren", "Hero", world::BotGreeting::Party));  // one invitation at a time
    Command(CMD_PARTY_ANSWER, 0, 1, 0, 0, "Maren");
    ASSERT_NE(w.PartyOf("Hero"), nullptr);
    sent.clear();
    Ticks(rules.partyTicks);
    EXPECT_EQ(w.PartyOf("Hero"), nullptr);
    EXPECT_EQ(NoticesOf(NOTE_PARTY_STATUS), 1);  // dismissed
}

TEST_F(WorldBots, APlayerWhoLeavesTheWorldEndsItsExchangeAndLeavesItsParty) {
    NextTo("Tobin");
    AskToTrade("Tobin", "Dagger");
    Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, "Tobin");
    Ticks(world::BotRules().answerTicks);
    ASSERT_NE(w.PartyOf("Tobin"), nullptr);
    w.Disconnected(1);
    EXPECT_EQ(w.ExchangeOf("Tobin"), nullptr);
    EXPECT_EQ(w.PartyOf("Tobin"), nullptr);
    // Tobin still trades his helm, and walks on.
    EXPECT_EQ(BotCount("Tobin", "LeatherHelm"), 1);
    EXPECT_EQ(BotCount("Tobin", "Dagger"), 0);
    Ticks(world::BotRules().answerTicks);
}

}  // namespace
