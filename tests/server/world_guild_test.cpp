// Guilds between two players in the world, and with a computer player's guild: founding, the
// master's answers to admission and secession tickets, the guild names over figures, breaking up,
// and the arena booking with each of its refusals.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "demo_maps.h"
#include "kit/server_fields.h"
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace {

constexpr int kAlda = 1, kBran = 2;

class WorldGuild : public ::testing::Test {
protected:
    // Every message the world sent holds its fields where the client reads them.
    void TearDown() override { EXPECT_TRUE(fields.Clean()) << fields.Report(); }
    void SetUp() override {
        world::WorldSink sink;
        sink.send = [this](int connection, const world::Bytes& m) {
            fields.See(m);
            sent[connection].push_back(m);
        };
        sink.log = [this](const std::string& line) { log.push_back(line); };
        w.SetSink(sink);
        world::CharacterStore store;
        store.load = [this](const std::string& name, world::Character* out) {
            auto it = saved.find(name);
            if (it == saved.end()) return false;
            *out = it->second;
            return true;
        };
        store.save = [this](const world::Character& c) { saved[c.name] = c; };
        w.SetStore(store);
        Enter(kAlda, "Alda");
        Enter(kBran, "Bran");
    }
    void Handle(int connection, const world::Bytes& m) { w.Handle(connection, m.data(), static_cast<int>(m.size())); }
    void Enter(int connection, const std::string& name) {
        for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST}) {
            world::MessageBuilder m(id, 0);
            m.Text(name, 10).Text("acct", 10).Text("pw", 10).U8(0);
            for (int i = 0; i < 16; ++i) m.U8(0);
            Handle(connection, m.U32(0).U8(0).Take());
        }
    }
    static world::Bytes Command(uint16_t command, int v1, int v2, int v3, int v4, const std::string& text, int v5 = 0) {
        world::MessageBuilder m(MSG_COMMAND, command);
        m.U16(0).U16(0).U8(static_cast<uint32_t>(v1)).U32(static_cast<uint32_t>(v2)).U32(static_cast<uint32_t>(v3));
        m.U32(static_cast<uint32_t>(v4)).Text(text, 30).U32(static_cast<uint32_t>(v5));
        return m.Take();
    }
    // The founding and the breaking up, laid out alike: the credentials and the guild's name.
    static world::Bytes Found(const std::string& name, const std::string& guild, uint32_t id = MSG_GUILD_CREATE) {
        world::MessageBuilder m(id, MSGTYPE_CONFIRM);
        return m.Text(name, 10).Text("acct", 10).Text("pw", 10).Text(guild, 20).Take();
    }
    static world::Bytes Booking(uint32_t arena) { return world::MessageBuilder(MSG_ARENA_BOOKING, 0).U32(arena).Take(); }

    world::Character& Of(const std::string& name) { return w.FindSessionMutable(name)->character; }
    uint16_t BodyOf(const std::string& name) { return w.FindSession(name)->body; }
    // Both players a step apart before the guild hall officer.
    void AtTheGuildHall() {
        const tools::DemoSpot& hall = *tools::FindDemoWorldMap(tools::kDemoTownName)->Spot("guildhall");
        ASSERT_TRUE(w.MovePlayer("Alda", tools::kDemoTownName, hall.x, hall.y + 2));
        ASSERT_TRUE(w.MovePlayer("Bran", tools::kDemoTownName, hall.x + 1, hall.y + 3));
    }
    void MakeFounder(const std::string& name) {
        Of(name).level = world::Rules().guildFoundLevel;
        Of(name).chr = world::Rules().guildFoundCharisma;
    }
    int Slot(const std::string& name, const std::string& item) {
        for (size_t k = 0; k < 50; ++k)
            if (Of(name).bag[k] && Of(name).bag[k]->name == item) return static_cast<int>(k);
        return -1;
    }
    void BuyTicket(int connection, const char* ticket) { Handle(connection, Command(CMD_BUY_ITEM, 0, 1, 0, 0, ticket)); }
    void GiveTicket(int connection, const std::string& from, const char* ticket, uint16_t to) {
        const int slot = Slot(from, ticket);
        ASSERT_GE(slot, 0) << ticket;
        Handle(connection, Command(CMD_GIVE_ITEM, slot, 1, 0, 0, ticket, to));
    }

    // The last message of the id (and sub-type) to the connection; empty when none came.
    world::Bytes Last(int connection, uint32_t id, int sub = -1) {
        for (auto it = sent[connection].rbegin(); it != sent[connection].rend(); ++it) {
            const world::Bytes& m = *it;
            if (m.size() < 6) continue;
            const uint32_t mid = m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24;
            if (mid == id && (sub < 0 || (m[4] | m[5] << 8) == sub)) return m;
        }
        return {};
    }
    world::Bytes Note(int connection, uint16_t note) { return Last(connection, MSG_NOTIFY, note); }
    static std::string TextAt(const world::Bytes& m, size_t at, size_t width) {
        std::string out;
        for (size_t i = at; i < at + width && i < m.size() && m[i]; ++i) out.push_back(static_cast<char>(m[i]));
        return out;
    }
    static int I16At(const world::Bytes& m, size_t at) { return static_cast<int16_t>(m[at] | m[at + 1] << 8); }
    static int I32At(const world::Bytes& m, size_t at) {
        return static_cast<int32_t>(m[at] | m[at + 1] << 8 | m[at + 2] << 16 | static_cast<uint32_t>(m[at + 3]) << 24);
    }
    int GuildCreateReply(int connection) {
        const world::Bytes m = Last(connection, MSG_GUILD_CREATE_REPLY);
        return m.empty() ? -1 : m[4] | m[5] << 8;
    }
    // The arena booking's answer: 1 booked, else the refusal's reason (-9: no answer).
    int BookingAnswer(int connection) {
        const world::Bytes m = Last(connection, MSG_ARENA_BOOKING_REPLY);
        if (m.empty()) return -9;
        return (m[4] | m[5] << 8) == MSGTYPE_CONFIRM ? 1 : I32At(m, 6);
    }

    world::World w{5};
    std::map<int, std::vector<world::Bytes>> sent;
    kit::FieldWatch fields;
    std::vector<std::string> log;
    std::map<std::string, world::Character> saved;
};

TEST_F(WorldGuild, FoundingIsRefusedUntilEveryConditionHoldsAndANameIsOneGuilds) {
    // Away from the guild hall, then too low a level, then a name that exists.
    MakeFounder("Alda");
    Handle(kAlda, Found("Alda", "Iron_Hand"));
    EXPECT_EQ(GuildCreateReply(kAlda), MSGTYPE_REJECT);
    AtTheGuildHall();
    Of("Alda").level = world::Rules().guildFoundLevel - 1;
    Handle(kAlda, Found("Alda", "Iron_Hand"));
    MakeFounder("Alda");
    sent.clear();
    for (const char* name : {"Emberwatch", "", "NONE"}) {
        Handle(kAlda, Found("Alda", name));
        EXPECT_EQ(GuildCreateReply(kAlda), MSGTYPE_REJECT) << name;
    }
    EXPECT_TRUE(Of("Alda").guild.empty());

    Handle(kAlda, Found("Alda", "Iron_Hand"));
    EXPECT_EQ(GuildCreateReply(kAlda), MSGTYPE_CONFIRM);
    EXPECT_EQ(Of("Alda").guild, "Iron_Hand");
    EXPECT_EQ(Of("Alda").guildRank, 0);
    // Every viewer asks again for the guild names over figures.
    EXPECT_FALSE(Last(kBran, MSG_WORLD_EVENT, CMD_NAME_CACHE_RESET).empty());
    // A master founds no second guild; another player does not take the name.
    Handle(kAlda, Found("Alda", "Second"));
    EXPECT_EQ(GuildCreateReply(kAlda), MSGTYPE_REJECT);
    MakeFounder("Bran");
    Handle(kBran, Found("Bran", "Iron_Hand"));
    EXPECT_EQ(GuildCreateReply(kBran), MSGTYPE_REJECT);
    // Back in the world another time, the profile carries the guild and the master's rank.
    w.Disconnected(kAlda);
    sent.clear();
    Enter(kAlda, "Alda");
    const world::Bytes profile = Last(kAlda, MSG_PLAYER_PROFILE);
    ASSERT_GE(profile.size(), 116u);
    EXPECT_EQ(TextAt(profile, 87, 20), "Iron_Hand");
    EXPECT_EQ(I32At(profile, 107), 0);
    EXPECT_EQ(w.FindGuildByName("Iron_Hand")->master, "Alda");
}

TEST_F(WorldGuild, APlayerMasterAnswersAdmissionAndSecession) {
    AtTheGuildHall();
    MakeFounder("Alda");
    Handle(kAlda, Found("Alda", "Iron_Hand"));
    ASSERT_EQ(Of("Alda").guildRank, 0);

    // Bran buys an admission ticket (50 gold) and hands it to Alda.
    const int gold = Of("Bran").bag[static_cast<size_t>(Slot("Bran", "Gold"))]->count;
    BuyTicket(kBran, world::kAdmissionTicket);
    EXPECT_EQ(Of("Bran").bag[static_cast<size_t>(Slot("Bran", "Gold"))]->count, gold - world::Rules().guildTicketPrice);
    GiveTicket(kBran, "Bran", world::kAdmissionTicket, BodyOf("Alda"));
    EXPECT_EQ(Slot("Bran", world::kAdmissionTicket), -1);
    const world::Bytes given = Note(kBran, NOTE_ITEM_GIVEN_TO_NPC);
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(TextAt(given, 12, 20), "Alda");
    const world::Bytes asked = Note(kAlda, NOTE_GUILD_JOIN_REQUEST);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(TextAt(asked, 6, 10), "Bran");

    // Only the master answers, and only a request that was made.
    Handle(kBran, Command(CMD_GUILD_JOIN_APPROVE, 0, 0, 0, 0, "Bran"));
    EXPECT_FALSE(Note(kBran, NOTE_GUILDMASTER_ONLY).empty());
    Handle(kAlda, Command(CMD_GUILD_JOIN_APPROVE, 0, 0, 0, 0, "Nobody"));
    EXPECT_TRUE(Note(kBran, NOTE_GUILD_JOIN_APPROVED).empty());

    Handle(kAlda, Command(CMD_GUILD_JOIN_APPROVE, 0, 0, 0, 0, "Bran"));
    const world::Bytes approved = Note(kBran, NOTE_GUILD_JOIN_APPROVED);
    ASSERT_FALSE(approved.empty());
    EXPECT_EQ(TextAt(approved, 6, 20), "Iron_Hand");
    EXPECT_EQ(I16At(approved, 26), world::Rules().guildMemberRank);
    EXPECT_EQ(TextAt(Note(kAlda, NOTE_GUILD_MEMBER_JOINED), 6, 10), "Bran");
    EXPECT_EQ(Of("Bran").guild, "Iron_Hand");
    // An answer given twice admits no one twice.
    sent.clear();
    Handle(kAlda, Command(CMD_GUILD_JOIN_APPROVE, 0, 0, 0, 0, "Bran"));
    EXPECT_TRUE(Note(kBran, NOTE_GUILD_JOIN_APPROVED).empty());

    // The guild names over figures: the master and a member, and one with no guild.
    Handle(kBran, Command(CMD_GUILD_NAME_QUERY, 0, BodyOf("Alda"), 7, 0, ""));
    world::Bytes info = Note(kBran, NOTE_GUILD_NAME_INFO);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(I16At(info, 6), 0);
    EXPECT_EQ(I16At(info, 8), 7);
    EXPECT_EQ(TextAt(info, 10, 20), "Iron_Hand");
    Handle(kAlda, Command(CMD_GUILD_NAME_QUERY, 0, BodyOf("Bran"), 99, 0, ""));
    EXPECT_EQ(I16At(Note(kAlda, NOTE_GUILD_NAME_INFO), 6), world::Rules().guildMemberRank);
    // A cache entry outside the client's table, or no such figure: no answer.
    sent.clear();
    Handle(kAlda, Command(CMD_GUILD_NAME_QUERY, 0, BodyOf("Bran"), 100, 0, ""));
    Handle(kAlda, Command(CMD_GUILD_NAME_QUERY, 0, BodyOf("Bran"), -1, 0, ""));
    Handle(kAlda, Command(CMD_GUILD_NAME_QUERY, 0, 9999, 3, 0, ""));
    EXPECT_TRUE(Note(kAlda, NOTE_GUILD_NAME_INFO).empty());

    // Secession: refused once, then approved.
    BuyTicket(kBran, world::kSecessionTicket);
    GiveTicket(kBran, "Bran", world::kSecessionTicket, BodyOf("Alda"));
    EXPECT_EQ(TextAt(Note(kAlda, NOTE_GUILD_LEAVE_REQUEST), 6, 10), "Bran");
    Handle(kAlda, Command(CMD_GUILD_LEAVE_REFUSE, 0, 0, 0, 0, "Bran"));
    EXPECT_EQ(TextAt(Note(kBran, NOTE_GUILD_LEAVE_REFUSED), 6, 20), "Iron_Hand");
    EXPECT_EQ(Of("Bran").guild, "Iron_Hand");
    BuyTicket(kBran, world::kSecessionTicket);
    GiveTicket(kBran, "Bran", world::kSecessionTicket, BodyOf("Alda"));
    Handle(kAlda, Command(CMD_GUILD_LEAVE_APPROVE, 0, 0, 0, 0, "Bran"));
    const world::Bytes left = Note(kBran, NOTE_GUILD_LEAVE_APPROVED);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(TextAt(left, 28, 10), "NONE");
    EXPECT_EQ(TextAt(Note(kAlda, NOTE_GUILD_MEMBER_LEFT), 6, 10), "Bran");
    EXPECT_TRUE(Of("Bran").guild.empty());
    EXPECT_EQ(Of("Bran").guildRank, -1);
    // The master's answer for one who is no member.
    Handle(kAlda, Command(CMD_GUILD_LEAVE_APPROVE, 0, 0, 0, 0, "Bran"));
    EXPECT_FALSE(Note(kAlda, NOTE_NOT_GUILD_MEMBER).empty());
    // A secession ticket from one who is no member is not taken.
    BuyTicket(kBran, world::kSecessionTicket);
    GiveTicket(kBran, "Bran", world::kSecessionTicket, BodyOf("Alda"));
    EXPECT_GE(Slot("Bran", world::kSecessionTicket), 0);
    EXPECT_FALSE(Note(kBran, NOTE_GUILD_LEAVE_REFUSED).empty());
}

TEST_F(WorldGuild, BreakingUpTellsTheMembersAndLeavesTheNameFree) {
    AtTheGuildHall();
    MakeFounder("Alda");
    Handle(kAlda, Found("Alda", "Iron_Hand"));
    BuyTicket(kBran, world::kAdmissionTicket);
    GiveTicket(kBran, "Bran", world::kAdmissionTicket, BodyOf("Alda"));
    Handle(kAlda, Command(CMD_GUILD_JOIN_APPROVE, 0, 0, 0, 0, "Bran"));
    ASSERT_EQ(Of("Bran").guild, "Iron_Hand");
    // A member cannot break it up.
    Handle(kBran, Found("Bran", "Iron_Hand", MSG_GUILD_DISBAND));
    EXPECT_EQ(Last(kBran, MSG_GUILD_DISBAND_REPLY)[4], MSGTYPE_REJECT & 0xFF);
    Handle(kAlda, Found("Alda", "Iron_Hand", MSG_GUILD_DISBAND));
    EXPECT_EQ(Last(kAlda, MSG_GUILD_DISBAND_REPLY)[4], MSGTYPE_CONFIRM & 0xFF);
    const world::Bytes gone = Note(kBran, NOTE_GUILD_DISSOLVED);
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(TextAt(gone, 6, 20), "Iron_Hand");
    EXPECT_EQ(TextAt(gone, 26, 10), "NONE");
    EXPECT_TRUE(Of("Alda").guild.empty());
    EXPECT_TRUE(Of("Bran").guild.empty());
    EXPECT_EQ(w.FindGuildByName("Iron_Hand"), nullptr);
    MakeFounder("Bran");
    Handle(kBran, Found("Bran", "Iron_Hand"));
    EXPECT_EQ(GuildCreateReply(kBran), MSGTYPE_CONFIRM);
}

TEST_F(WorldGuild, AComputerMasterAdmitsFromItsLevelAndLetsMembersGo) {
    AtTheGuildHall();
    const world::DemoGuild& demo = world::DemoGuilds()[0];
    const world::Creature* bran = w.FindCreature(BodyOf("Bran"));
    const uint16_t maren = w.AddStandIn(demo.master, tools::kDemoTownName, bran->x + 1, bran->y);
    ASSERT_NE(maren, 0);
    Of("Bran").level = demo.admitMinLevel - 1;
    BuyTicket(kBran, world::kAdmissionTicket);
    GiveTicket(kBran, "Bran", world::kAdmissionTicket, maren);
    EXPECT_EQ(TextAt(Note(kBran, NOTE_GUILD_JOIN_REFUSED), 6, 20), demo.name);
    EXPECT_TRUE(Of("Bran").guild.empty());

    // The ticket is found by the cell too (the drop on a figure names no object).
    Of("Bran").level = demo.admitMinLevel;
    BuyTicket(kBran, world::kAdmissionTicket);
    const world::Creature* m = w.FindCreature(maren);
    Handle(kBran, Command(CMD_GIVE_ITEM, Slot("Bran", world::kAdmissionTicket), 1, m->x, m->y, world::kAdmissionTicket));
    EXPECT_EQ(TextAt(Note(kBran, NOTE_GUILD_JOIN_APPROVED), 6, 20), demo.name);
    EXPECT_EQ(Of("Bran").guild, demo.name);
    // The computer members and the master over their figures.
    Handle(kAlda, Command(CMD_GUILD_NAME_QUERY, 0, maren, 1, 0, ""));
    EXPECT_EQ(I16At(Note(kAlda, NOTE_GUILD_NAME_INFO), 6), 0);
    EXPECT_EQ(TextAt(Note(kAlda, NOTE_GUILD_NAME_INFO), 10, 20), demo.name);
    Handle(kAlda, Command(CMD_GUILD_NAME_QUERY, 0, BodyOf("Alda"), 2, 0, ""));
    EXPECT_EQ(I16At(Note(kAlda, NOTE_GUILD_NAME_INFO), 6), -1);
    EXPECT_EQ(TextAt(Note(kAlda, NOTE_GUILD_NAME_INFO), 10, 20), "NONE");
    // One in a guild keeps a second admission ticket.
    BuyTicket(kBran, world::kAdmissionTicket);
    GiveTicket(kBran, "Bran", world::kAdmissionTicket, maren);
    EXPECT_GE(Slot("Bran", world::kAdmissionTicket), 0);

    BuyTicket(kBran, world::kSecessionTicket);
    GiveTicket(kBran, "Bran", world::kSecessionTicket, maren);
    EXPECT_EQ(TextAt(Note(kBran, NOTE_GUILD_LEAVE_APPROVED), 6, 20), demo.name);
    EXPECT_TRUE(Of("Bran").guild.empty());
    // Out of reach, a ticket stays in the bag.
    ASSERT_TRUE(w.MovePlayer("Bran", tools::kDemoTownName, 40, 40));
    GiveTicket(kBran, "Bran", world::kAdmissionTicket, maren);
    EXPECT_GE(Slot("Bran", world::kAdmissionTicket), 0);
    EXPECT_TRUE(Of("Bran").guild.empty());
}

TEST_F(WorldGuild, AnArenaIsBookedOnceAndEachRefusalHasItsReason) {
    AtTheGuildHall();
    MakeFounder("Alda");
    Of("Alda").town = tools::kDemoTownName;  // a torvale guild: the even arenas, on even days
    Handle(kAlda, Found("Alda", "Iron_Hand"));
    const int held = world::DemoGuilds()[0].arena;
    auto gold = [&] { return Of("Alda").bag[static_cast<size_t>(Slot("Alda", "Gold"))]->count; };
    ASSERT_LT(gold(), world::Rules().arenaPrice);
    // A member who is no master, and an arena number outside 1..8, are refused.
    Handle(kBran, Booking(2));
    EXPECT_EQ(BookingAnswer(kBran), 0);
    struct Case {
        uint32_t arena;
        int answer;
    };
    const Case cases[] = {
        {0, 0}, {9, 0}, {0xFFFFFFFFu, 0},
        {1, -3},                          // an odd arena on an even day
        {static_cast<uint32_t>(held), -1},  // Emberwatch's
        {2, -2},                          // too little gold
    };
    for (const Case& c : cases) {
        Handle(kAlda, Booking(c.arena));
        EXPECT_EQ(BookingAnswer(kAlda), c.answer) << c.arena;
    }
    Of("Alda").bag[static_cast<size_t>(Slot("Alda", "Gold"))]->count = world::Rules().arenaPrice + 10;
    Handle(kAlda, Booking(2));
    EXPECT_EQ(BookingAnswer(kAlda), 1);
    EXPECT_EQ(gold(), 10);
    EXPECT_EQ(w.FindGuildByName("Iron_Hand")->arena, 2);
    Handle(kAlda, Booking(6));
    EXPECT_EQ(BookingAnswer(kAlda), -4);
    // A guild of travellers takes any arena on any day.
    MakeFounder("Bran");
    Handle(kBran, Found("Bran", "Wanderers"));
    ASSERT_EQ(GuildCreateReply(kBran), MSGTYPE_CONFIRM);
    Of("Bran").bag[static_cast<size_t>(Slot("Bran", "Gold"))]->count = world::Rules().arenaPrice;
    Handle(kBran, Booking(1));
    EXPECT_EQ(BookingAnswer(kBran), 1);

    // The entrance tickets, once.
    Handle(kAlda, Command(CMD_ARENA_TICKETS, 0, 0, 0, 0, ""));
    EXPECT_EQ(I32At(Note(kAlda, NOTE_ARENA_RESERVATION), 6), -1);
    ASSERT_GE(Slot("Alda", world::kArenaTicket), 0);
    EXPECT_EQ(Of("Alda").bag[static_cast<size_t>(Slot("Alda", world::kArenaTicket))]->count, world::Rules().arenaTickets);
    EXPECT_EQ(w.FindGuildByName("Iron_Hand")->arena, -2);
    Handle(kAlda, Command(CMD_ARENA_TICKETS, 0, 0, 0, 0, ""));
    EXPECT_EQ(Of("Alda").bag[static_cast<size_t>(Slot("Alda", world::kArenaTicket))]->count, world::Rules().arenaTickets);

    // By night nothing is booked; a new day ends the booking.
    int night = 0;
    for (const world::WeatherStep& step : world::WeatherSchedule()) {
        if (step.day == 2) break;
        night += step.ticks;
    }
    while (w.Now() < night) w.Tick();
    Handle(kAlda, Booking(4));
    EXPECT_EQ(BookingAnswer(kAlda), 0);
    sent.clear();
    int day = 0;
    for (const world::WeatherStep& step : world::WeatherSchedule()) day += step.ticks;
    while (w.Now() < day) w.Tick();
    EXPECT_EQ(I32At(Note(kAlda, NOTE_ARENA_RESERVATION), 6), -2);
    EXPECT_EQ(w.FindGuildByName("Iron_Hand")->arena, 0);
    EXPECT_EQ(w.FindGuildByName(world::DemoGuilds()[0].name)->arena, held);
}

}  // namespace
