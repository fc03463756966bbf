// The world's smaller notices between two players and on its own ticks: evaluations and the
// charisma they bring, the rod held while fishing, the magic shield that runs out, repairs refused,
// the skill shown as in use, the portal's cycle, the glory kept in the save, majestic points spent
// on stats, the console's orders to one player and a weapon's special ability.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "kit/server_fields.h"
#include "peer/world/world.h"
#include "peer/world/world_console.h"
#include "peer/world/world_store.h"
#include "world/notify_ids.h"

namespace {

class WorldNotices : public ::testing::Test {
protected:
    // Every message the world sent holds its fields where the client reads them.
    void TearDown() override { EXPECT_TRUE(fields.Clean()) << fields.Report(); }
    void SetUp() override {
        world::WorldSink sink;
        sink.send = [this](int connection, const world::Bytes& m) {
            fields.See(m);
            sent[connection].push_back(m);
        };
        w.SetSink(sink);
        w.SetComputerPlayers(false);
        Enter(1, "Hero");
        Enter(2, "Ayla");
    }
    void Enter(int connection, const std::string& name) {
        w.Connected(connection);
        for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST}) {
            world::MessageBuilder m(id, 0);
            m.Text(name, 10).Text("demo", 10).Text("pw", 10).U8(0);
            for (int i = 0; i < 16; ++i) m.U8(0);
            Handle(connection, m.U32(0).U8(0).Take());
        }
    }
    void Handle(int connection, const world::Bytes& m) { w.Handle(connection, m.data(), static_cast<int>(m.size())); }
    void Chat(int connection, const std::string& text) {
        world::MessageBuilder m(MSG_CHAT, 0);
        m.U16(0).U16(0).Text("", 10).U8(0).Text(text, 100);
        Handle(connection, m.Take());
    }
    void Command(int connection, uint16_t command, int v1, int v2) {
        world::MessageBuilder m(MSG_COMMAND, command);
        m.U16(0).U16(0).U8(static_cast<uint32_t>(v1)).U32(static_cast<uint32_t>(v2)).U32(0).U32(0).Text("", 30).U32(0);
        Handle(connection, m.Take());
    }
    // The notices of a kind a connection was sent, each from its sub-type on.
    std::vector<world::Bytes> Notices(int connection, uint16_t note) {
        std::vector<world::Bytes> out;
        for (const world::Bytes& m : sent[connection])
            if (m.size() >= 6 && (m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24) == MSG_NOTIFY &&
                (m[4] | m[5] << 8) == note)
                out.push_back(m);
        return out;
    }
    static int U16At(const world::Bytes& m, size_t at) { return m[at] | m[at + 1] << 8; }
    static int I32At(const world::Bytes& m, size_t at) {
        return static_cast<int32_t>(m[at] | m[at + 1] << 8 | m[at + 2] << 16 | static_cast<uint32_t>(m[at + 3]) << 24);
    }
    world::Character& CharacterOf(const std::string& name) { return w.FindSessionMutable(name)->character; }

    world::World w{5};
    std::map<int, std::vector<world::Bytes>> sent;
    kit::FieldWatch fields;
};

TEST_F(WorldNotices, AGoodEvaluationRaisesTheOthersCharismaOnceAWhile) {
    CharacterOf("Hero").town = "torvale";
    const int chr = CharacterOf("Ayla").chr;
    Chat(1, "/good Ayla");
    ASSERT_EQ(Notices(1, NOTE_EVALUATION).size(), 1u);
    EXPECT_EQ(Notices(1, NOTE_EVALUATION)[0][6], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Notices(1, NOTE_EVALUATION)[0][7])), "Ayla");
    // Ayla hears it with her own name, and her charisma rises by one.
    ASSERT_EQ(Notices(2, NOTE_EVALUATION).size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Notices(2, NOTE_EVALUATION)[0][7])), "Ayla");
    ASSERT_EQ(Notices(2, NOTE_CHARISMA_CHANGED).size(), 1u);
    EXPECT_EQ(I32At(Notices(2, NOTE_CHARISMA_CHANGED)[0], 6), chr + 1);
    EXPECT_EQ(CharacterOf("Ayla").chr, chr + 1);

    // Too soon again: refused with the wait in threes of seconds, nothing changes.
    Chat(1, "/bad Ayla");
    ASSERT_EQ(Notices(1, NOTE_EVALUATION_REFUSED).size(), 1u);
    EXPECT_EQ(U16At(Notices(1, NOTE_EVALUATION_REFUSED)[0], 6), 20);
    EXPECT_EQ(CharacterOf("Ayla").chr, chr + 1);
    for (int i = 0; i < world::Rules().evaluationTicks; ++i) w.Tick();
    Chat(1, "/bad Ayla");
    EXPECT_EQ(CharacterOf("Ayla").chr, chr);
    // Ayla is a traveller: she may not evaluate, and no one evaluates himself.
    Chat(2, "/good Hero");
    ASSERT_EQ(Notices(2, NOTE_EVALUATION_REFUSED).size(), 1u);
    EXPECT_EQ(U16At(Notices(2, NOTE_EVALUATION_REFUSED)[0], 6), 0);
    Chat(1, "/good Hero");
    EXPECT_EQ(Notices(1, NOTE_EVALUATION).size(), 2u);
}

TEST_F(WorldNotices, TheRodStaysInHandWhileFishing) {
    const int slot = w.PutInBag("Hero", world::Item{"FishingRod", 1, 300});
    ASSERT_GE(slot, 0);
    CharacterOf("Hero").bag[static_cast<size_t>(slot)]->worn = true;
    w.FindSessionMutable("Hero")->fish = 0;
    Command(1, CMD_RELEASE_ITEM, 0, slot);
    ASSERT_EQ(Notices(1, NOTE_RELEASE_REFUSED).size(), 1u);
    EXPECT_EQ(Notices(1, NOTE_RELEASE_REFUSED)[0][6], slot);
    EXPECT_TRUE(CharacterOf("Hero").bag[static_cast<size_t>(slot)]->worn);
    // Not fishing: it comes off.
    w.FindSessionMutable("Hero")->fish = -1;
    Command(1, CMD_RELEASE_ITEM, 0, slot);
    EXPECT_FALSE(CharacterOf("Hero").bag[static_cast<size_t>(slot)]->worn);
}

TEST_F(WorldNotices, TheMagicShieldIsTimedAndEnds) {
    constexpr int kShieldSpell = 11;
    CharacterOf("Hero").spells[kShieldSpell] = 1;
    CharacterOf("Hero").mp = 100;
    const world::Creature* body = w.FindCreature(w.FindSession("Hero")->body);
    world::MessageBuilder cast(MSG_COMMAND, CMD_CAST_SPELL);
    cast.U16(static_cast<uint32_t>(body->x)).U16(static_cast<uint32_t>(body->y)).U8(0);
    cast.U32(static_cast<uint32_t>(body->x)).U32(static_cast<uint32_t>(body->y)).U32(kShieldSpell).Text("", 30).U32(0);
    Handle(1, cast.Take());
    ASSERT_EQ(Notices(1, NOTE_TIMED_EFFECT).size(), 1u);
    const world::Bytes timed = Notices(1, NOTE_TIMED_EFFECT)[0];
    EXPECT_EQ(U16At(timed, 6), 11);
    EXPECT_EQ(U16At(timed, 10), world::Rules().shieldTicks / world::kTicksPerSecond);
    for (int i = 0; i < world::Rules().shieldTicks - 1; ++i) w.Tick();
    EXPECT_TRUE(Notices(1, NOTE_EFFECT_ENDED).empty());
    w.Tick();
    ASSERT_EQ(Notices(1, NOTE_EFFECT_ENDED).size(), 1u);
    EXPECT_EQ(U16At(Notices(1, NOTE_EFFECT_ENDED)[0], 6), 11);
}

TEST_F(WorldNotices, RepairAllAwayFromAKeeperOrWithoutGoldIsRefused) {
    // Away from the blacksmith: nothing to repair here.
    Command(1, CMD_REPAIR_ALL, 0, 24);
    ASSERT_EQ(Notices(1, NOTE_REPAIR_ALL_RESULT).size(), 1u);
    EXPECT_EQ(I32At(Notices(1, NOTE_REPAIR_ALL_RESULT)[0], 12), 0);
    // Near it, with a worn sword and no gold: the gold needed is told.
    const tools::DemoSpot& smith = *tools::FindDemoWorldMap("torvale")->Spot("blacksmith");
    ASSERT_TRUE(w.MovePlayer("Hero", "torvale", smith.x + 2, smith.y));
    for (auto& item : CharacterOf("Hero").bag) {
        if (item && item->name == "Gold") item.reset();
        if (item && item->name == "ShortSword") item->endurance = 1;
    }
    Command(1, CMD_REPAIR_ALL, 0, 24);
    ASSERT_EQ(Notices(1, NOTE_REPAIR_ALL_RESULT).size(), 2u);
    const world::Bytes refused = Notices(1, NOTE_REPAIR_ALL_RESULT)[1];
    EXPECT_EQ(I32At(refused, 12), -4);
    EXPECT_GT(I32At(refused, 8), 0);
    EXPECT_TRUE(Notices(1, NOTE_REPAIR_DONE).empty());
    // An owner type that is no repairer: nothing.
    Command(1, CMD_REPAIR_ALL, 0, 20);
    EXPECT_EQ(I32At(Notices(1, NOTE_REPAIR_ALL_RESULT)[2], 12), 0);
}

TEST_F(WorldNotices, TheSkillShownInUseMustBeKnown) {
    // Fishing is known from the start; hand attack is not, and 60 is no skill at all.
    for (auto [skill, shown] : {std::pair{1, 1}, {5, 0xFFFF}, {60, 0xFFFF}, {-1, 0xFFFF}}) {
        sent[1].clear();
        Command(1, CMD_SELECT_SKILL, 0, skill);
        ASSERT_EQ(Notices(1, NOTE_SKILL_IN_USE).size(), 1u) << skill;
        EXPECT_EQ(U16At(Notices(1, NOTE_SKILL_IN_USE)[0], 6), shown) << skill;
    }
}

TEST_F(WorldNotices, ThePortalOpensOnItsCycleAndIsShownToNewcomers) {
    const int opens = world::Rules().portalCycleTicks - world::Rules().portalOpenTicks;
    for (int i = 0; i < opens - 1; ++i) w.Tick();
    EXPECT_FALSE(w.PortalOpen());
    w.Tick();
    ASSERT_TRUE(w.PortalOpen());
    EXPECT_EQ(Notices(1, NOTE_PORTAL_OPENED).size(), 1u);
    EXPECT_EQ(Notices(2, NOTE_PORTAL_POSITION).size(), 1u);
    // One who comes in while it stands open is shown the gate with the map entry.
    Enter(3, "Cara");
    ASSERT_EQ(Notices(3, NOTE_PORTAL_POSITION).size(), 1u);
    EXPECT_EQ(I32At(Notices(3, NOTE_PORTAL_POSITION)[0], 6), world::DemoPortalGate().x);
    for (int i = 0; i < world::Rules().portalOpenTicks; ++i) w.Tick();
    EXPECT_FALSE(w.PortalOpen());
    EXPECT_EQ(Notices(3, NOTE_PORTAL_CLOSED).size(), 1u);
    EXPECT_EQ(Notices(3, NOTE_PORTAL_REMOVED).size(), 1u);
}

TEST_F(WorldNotices, GloryIsKeptInTheSave) {
    world::SaveData data;
    world::Character c = CharacterOf("Hero");
    c.glory = 30;
    data.characters[c.name] = c;
    world::SaveData back;
    std::string error;
    std::string text = world::SaveText(data);
    ASSERT_TRUE(world::ReadSaveText(text, &back, &error)) << error;
    EXPECT_EQ(back.characters["Hero"].glory, 30);
    const size_t at = text.find("glory 30");
    ASSERT_NE(at, std::string::npos);
    // Glory out of range: the character is left out.
    ASSERT_TRUE(world::ReadSaveText(text.replace(at, 8, "glory -5"), &back, &error));
    EXPECT_EQ(back.characters.count("Hero"), 0u);
    EXPECT_NE(error.find("bad glory"), std::string::npos) << error;
}

TEST_F(WorldNotices, AMajesticPointLowersThreeStatsOrIsRefused) {
    auto ask = [&](int a, int b, int c) {
        world::MessageBuilder m(MSG_MAJESTIC_STATS, 0);
        m.U8(static_cast<uint32_t>(a)).U8(static_cast<uint32_t>(b)).U8(static_cast<uint32_t>(c)).U8(0).U8(0).U8(0);
        Handle(1, m.Take());
    };
    world::Character& c = CharacterOf("Hero");
    c.str = 20, c.intel = 15, c.dex = 10;
    // No majestic point yet: refused.
    ask(1, 1, 3);
    EXPECT_EQ(Notices(1, NOTE_STAT_POINTS_REFUSED_ALT).size(), 1u);
    c.majesticPoints = 1;
    // A code outside 1..6, or a stat that would fall below 10: refused, nothing changes.
    ask(1, 7, 3);
    ask(2, 1, 3);
    EXPECT_EQ(Notices(1, NOTE_STAT_POINTS_REFUSED_ALT).size(), 3u);
    EXPECT_EQ(c.str, 20);
    // Strength twice and intelligence once.
    ask(1, 1, 3);
    ASSERT_EQ(Notices(1, NOTE_STATS_CHANGED).size(), 1u);
    EXPECT_EQ(c.str, 18);
    EXPECT_EQ(c.intel, 14);
    EXPECT_EQ(c.majesticPoints, 0);
    const world::Bytes changed = Notices(1, NOTE_STATS_CHANGED)[0];
    EXPECT_EQ(I32At(changed, 10), 18);  // level, then STR, VIT, DEX, INT, MAG, CHR
    EXPECT_EQ(I32At(changed, 22), 14);
    ASSERT_FALSE(Notices(1, NOTE_ITEM_UPGRADE_POSSIBLE).empty());
    EXPECT_EQ(U16At(Notices(1, NOTE_ITEM_UPGRADE_POSSIBLE).back(), 6), 0);
}

TEST_F(WorldNotices, TheConsoleOrdersOnePlayer) {
    std::vector<world::World*> worlds{&w};
    EXPECT_EQ(world::RunConsoleLine(worlds, "logout Nobody"), "no player Nobody here");
    world::RunConsoleLine(worlds, "logout Ayla");
    EXPECT_EQ(Notices(2, NOTE_FORCED_LOGOUT).size(), 1u);
    EXPECT_TRUE(Notices(1, NOTE_FORCED_LOGOUT).empty());

    world::RunConsoleLine(worlds, "broadcast The gates close at dusk");
    for (int connection : {1, 2}) {
        ASSERT_EQ(Notices(connection, NOTE_SERVER_ANNOUNCEMENT).size(), 1u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Notices(connection, NOTE_SERVER_ANNOUNCEMENT)[0][6])), "The gates close at dusk");
    }

    world::RunConsoleLine(worlds, "debug Hero");
    ASSERT_EQ(Notices(1, NOTE_DEBUG_VALUES).size(), 1u);
    const world::Creature* body = w.FindCreature(w.FindSession("Hero")->body);
    EXPECT_EQ(I32At(Notices(1, NOTE_DEBUG_VALUES)[0], 6), body->x);

    // Run on both servers' worlds, a player command answers from the world the player is in.
    world::World elsewhere(2);
    EXPECT_EQ(world::RunConsoleLine({&elsewhere, &w}, "debug Hero"), "debug values to Hero");
    EXPECT_EQ(world::RunConsoleLine({&elsewhere, &w}, "level Nobody 3"), "no player Nobody here");

    // A recall: the warning with a minute left, then back to the town's start.
    ASSERT_TRUE(w.MovePlayer("Hero", "huntzone1", 30, 60));
    world::RunConsoleLine(worlds, "recall Hero");
    ASSERT_EQ(Notices(1, NOTE_FORCED_RECALL_COUNTDOWN).size(), 1u);
    EXPECT_EQ(U16At(Notices(1, NOTE_FORCED_RECALL_COUNTDOWN)[0], 6), 20);  // the client shows 20 / 20 = 1 minute
    for (int i = 0; i < world::Rules().forcedRecallTicks - 1; ++i) w.Tick();
    EXPECT_TRUE(Notices(1, NOTE_FORCED_RECALL).empty());
    w.Tick();
    EXPECT_EQ(Notices(1, NOTE_FORCED_RECALL).size(), 1u);
    EXPECT_EQ(CharacterOf("Hero").map, "torvale");
}

TEST_F(WorldNotices, TheLongSwordsAbilityIsSetRechargesIsUsedRunsOutAndIsReleased) {
    const world::SpecialAbility& a = world::SpecialAbilities()[0];
    const int slot = w.PutInBag("Hero", world::Item{a.item, 1, 300});
    ASSERT_GE(slot, 0);
    CharacterOf("Hero").str = 100;  // strong enough to wield it
    CharacterOf("Hero").level = 20;
    auto status = [&](size_t k) { return Notices(1, NOTE_SPECIAL_ABILITY_STATUS).at(k); };
    Command(1, CMD_EQUIP_ITEM, 0, slot);
    ASSERT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_STATUS).size(), 1u);
    EXPECT_EQ(U16At(status(0), 6), 2);  // set, with the time until it is ready
    EXPECT_EQ(U16At(status(0), 8), a.ability);
    EXPECT_EQ(U16At(status(0), 10), a.rechargeSeconds);
    // Not ready yet: using it does nothing.
    Command(1, CMD_USE_SPECIAL_ABILITY, 0, 0);
    EXPECT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_STATUS).size(), 1u);
    for (int i = 0; i < a.rechargeSeconds * world::kTicksPerSecond; ++i) w.Tick();
    ASSERT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_READY).size(), 1u);
    Command(1, CMD_USE_SPECIAL_ABILITY, 0, 0);
    ASSERT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_STATUS).size(), 2u);
    EXPECT_EQ(U16At(status(1), 6), 1);  // used, for its time
    EXPECT_EQ(U16At(status(1), 10), a.lastsSeconds);
    for (int i = 0; i < a.lastsSeconds * world::kTicksPerSecond; ++i) w.Tick();
    ASSERT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_STATUS).size(), 3u);
    EXPECT_EQ(U16At(status(2), 6), 3);  // ran out, recharging
    EXPECT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_READY).size(), 1u);
    // Taken off: released.
    Command(1, CMD_RELEASE_ITEM, 0, slot);
    ASSERT_EQ(Notices(1, NOTE_SPECIAL_ABILITY_STATUS).size(), 4u);
    EXPECT_EQ(U16At(status(3), 6), 4);
}

}  // namespace
