// The war's rules on the world itself: the console's table, the duties each player may take, the
// commander's positions held to the battle field, recalls paid in points, a fallen mana stone
// ending the war, and the officer's soldiers hired between wars only.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "peer/world/world.h"
#include "peer/world/world_console.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

class WorldWar : public worldtest::WorldSessionTest {
protected:
    void Command(uint16_t command, int v2, int v3 = 0, int v4 = 0) {
        Handle(WorldSessionTest::Command(command, 0, v2, v3, v4, "centrevale"));
    }
    void Join(const std::string& town, int rank) {
        Hero().character.town = town;
        Hero().character.guild = rank < 0 ? "" : "Emberwatch";
        Hero().character.guildRank = rank;
    }
    int Notices(uint16_t note) const {
        int n = 0;
        for (const world::Bytes& m : sent)
            if (worldtest::IsNote(m, note)) ++n;
        return n;
    }
    std::vector<const world::Creature*> OfSide(int side) {
        std::vector<const world::Creature*> out;
        for (const world::Creature* c : w.Creatures(world::Crusade().map))
            if (c->side == side && c->alive) out.push_back(c);
        return out;
    }
};

TEST_F(WorldWar, TheConsoleRunsItsTableAndRefusesTheRest) {
    struct Case {
        const char* line;
        const char* reply;
    };
    const Case cases[] = {
        {"war end", "no war runs"},
        {"  war start  ", "the war begins"},
        {"war start", "a war runs already"},
        {"war startle", nullptr},
        {"war start now", nullptr},
        {"announce", "announce what?"},
        {"announce The gates close", "announced: The gates close"},
        {"shutdown 3", "shutdown takes the stage 1 or 2"},
        {"shutdown 1", "shutdown notice, stage 1"},
        {"war end", "the war ends"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string reply = world::RunConsoleLine({&w}, c.line);
        if (c.reply) {
            EXPECT_EQ(reply, c.reply) << c.line;
        } else {
            EXPECT_EQ(reply.rfind("unknown command", 0), 0u) << c.line << ": " << reply;
        }
    }
    EXPECT_EQ(Notices(NOTE_SERVER_TEXT), 1);
    EXPECT_EQ(Notices(NOTE_SERVER_SHUTDOWN), 1);
    EXPECT_EQ(Notices(NOTE_CRUSADE_STATE), 2);  // the start and the end
}

TEST_F(WorldWar, WithTheCycleOffAWarWaitsForTheConsoleAndStrikeReportsGoToCitizens) {
    w.SetWarCycle(false);
    const world::WarRules& rules = world::Crusade();
    for (int i = 0; i < rules.restTicks + 1; ++i) w.Tick();
    EXPECT_FALSE(w.War().running);
    EXPECT_EQ(Notices(NOTE_CRUSADE_NOTICE), 0);  // nor the warning
    EXPECT_EQ(world::RunConsoleLine({&w}, "war start"), "the war begins");
    EXPECT_EQ(Notices(NOTE_CRUSADE_STATE), 1);  // a traveller too learns that a war runs
    // Kessra's collector gathers until its mana falls on Torvale: a traveller hears nothing of it.
    for (int i = 0; i < rules.manaTicks * (rules.strikeMana / rules.manaPerCollector) + 1; ++i) w.Tick();
    EXPECT_EQ(Notices(NOTE_STRIKE_DAMAGE_REPORT), 0);
    Join("torvale", -1);
    for (int i = 0; i < rules.manaTicks * (rules.strikeMana / rules.manaPerCollector) + 1; ++i) w.Tick();
    EXPECT_EQ(Notices(NOTE_STRIKE_DAMAGE_REPORT), 1);
    EXPECT_TRUE(world::RunConsoleLine({&w}, "war end") == "the war ends");
    // Off, the cycle starts no war after the rest either.
    for (int i = 0; i < rules.restTicks + 1; ++i) w.Tick();
    EXPECT_FALSE(w.War().running);
}

TEST_F(WorldWar, EachDutyIsOpenOnlyToItsPlayers) {
    struct Case {
        const char* town;
        int rank;
        int duty;
        int granted;  // the duty held afterwards
        const char* why;  // the reason a refusal gives the player
    };
    static constexpr const char* kNotOpen = "that duty is not open to you";
    const Case cases[] = {
        {"", -1, 1, 0, "only citizens take a war duty"},  // a traveller has none
        {"torvale", -1, 1, 1, nullptr},                   // a citizen fights
        {"torvale", -1, 2, 0, kNotOpen},                  // without a guild, no constructor
        {"torvale", 1, 2, 2, nullptr},
        {"torvale", 1, 3, 0, kNotOpen},  // a member does not command
        {"torvale", 0, 3, 3, nullptr},
        {"torvale", 0, 4, 0, kNotOpen},  // no such duty
        {"torvale", 0, -1, 0, kNotOpen},
    };
    auto refusedFor = [&](const char* why) { return !log.empty() && log.back().find(why) != std::string::npos; };
    w.StartWar();
    for (const Case& c : cases) {
        Hero().character.warDuty = 0;
        Join(c.town, c.rank);
        Command(CMD_CRUSADE_DUTY, c.duty);
        EXPECT_EQ(Hero().character.warDuty, c.granted) << c.town << " rank " << c.rank << " duty " << c.duty;
        if (c.why) {
            EXPECT_TRUE(refusedFor(c.why)) << c.why << ": " << log.back();
        }
    }
    // The commander holds at least the points to recall with.
    EXPECT_EQ(Hero().character.constructionPoints, world::Crusade().commanderPoints);
    // A duty window left open past the war still sends its row; the refusal says why.
    w.EndWar();
    Command(CMD_CRUSADE_DUTY, 1);
    EXPECT_EQ(Hero().character.warDuty, 0);
    EXPECT_TRUE(refusedFor("there is no war now")) << log.back();
}

TEST_F(WorldWar, PositionsStayOnTheBattleFieldAndRecallsCostPoints) {
    Join("torvale", 0);
    w.StartWar();
    Command(CMD_CRUSADE_SET_BUILD_SITE, 30, 60);
    EXPECT_EQ(w.War().sides[world::kSideTorvale].buildX, -1);  // no duty yet
    Command(CMD_CRUSADE_DUTY, 3);
    // The battle field is as large as the strategic map, whose clicks send cells 30..494.
    const world::MapState* field = w.FindMap(world::Crusade().map);
    EXPECT_EQ(field->Width(), 524);
    EXPECT_EQ(field->Height(), 524);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 5}, {field->Width(), 5}, {5, field->Height()}}) {
        Command(CMD_CRUSADE_SET_TELEPORT, x, y);
        EXPECT_EQ(w.War().sides[world::kSideTorvale].teleportX, -1) << x << "," << y;
    }
    Command(CMD_CRUSADE_SET_TELEPORT, 494, 494);
    EXPECT_EQ(w.War().sides[world::kSideTorvale].teleportX, 494);
    Command(CMD_CRUSADE_SET_TELEPORT, 40, 60);
    EXPECT_EQ(w.War().sides[world::kSideTorvale].teleportX, 40);
    EXPECT_EQ(Notices(NOTE_CRUSADE_LOCATIONS), 3);  // with the duty, then each point

    // The golem costs 3000 of the 3000; the beetle then finds too few; Kessra's cavalry is not Torvale's.
    Command(CMD_CRUSADE_SUMMON, 45, 1, 0);
    Command(CMD_CRUSADE_SUMMON, 47, 1, 1);
    Command(CMD_CRUSADE_SUMMON, 43, 1, 0);
    std::vector<const world::Creature*> units;
    for (const world::Creature* c : w.Creatures(Hero().character.map))
        if (c->side == world::kSideTorvale) units.push_back(c);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->type, 47);
    EXPECT_TRUE(units[0]->hold);
    EXPECT_EQ(units[0]->leader, Hero().body);
    EXPECT_EQ(Hero().character.constructionPoints, 0);
    // A constructor's structure needs the site, and a constructor near it.
    Command(CMD_CRUSADE_SUMMON, 38, 1, 0);
    EXPECT_EQ(OfSide(world::kSideTorvale).size(), 1u);  // the stone only
    // The war's end takes the recalled unit away.
    w.EndWar();
    for (const world::Creature* c : w.Creatures(Hero().character.map)) EXPECT_EQ(c->side, 0);
}

TEST_F(WorldWar, AFallenManaStoneEndsTheWarForTheOtherSide) {
    Join("torvale", -1);
    w.StartWar();
    Command(CMD_CRUSADE_DUTY, 1);
    std::vector<const world::Creature*> kessra = OfSide(world::kSideKessra);
    ASSERT_FALSE(kessra.empty());
    for (const world::Creature* c : kessra) {
        if (c->type == 42) w.Strike(c->id, c->hp, Hero().body, false);
    }
    EXPECT_TRUE(w.War().running);  // not in the middle of the blow
    w.Tick();
    EXPECT_FALSE(w.War().running);
    EXPECT_EQ(w.War().winner, world::kSideTorvale);
    // The soldier's reward follows the result.
    const int experience = Hero().character.experience;
    for (int i = 0; i < world::Crusade().rewardDelayTicks; ++i) w.Tick();
    EXPECT_EQ(Hero().character.experience - experience, world::Crusade().rewardExperience);
    EXPECT_EQ(Notices(NOTE_CRUSADE_STATE), 4);  // start, duty, end, reward
}

TEST_F(WorldWar, SoldiersAreHiredBetweenWarsByGuildCitizensNearTheOfficer) {
    const world::Creature* officer = nullptr;
    for (const world::Creature* c : w.Creatures("torvale"))
        if (c->type == 90) officer = c;
    ASSERT_NE(officer, nullptr);
    ASSERT_TRUE(w.MovePlayer("Hero", "torvale", officer->x, officer->y + 2));
    auto hire = [&](int code) {
        world::MessageBuilder m(MSG_HIRE_SOLDIER, 0);
        m.Text("Vesk", 20).U16(static_cast<uint32_t>(code));
        Handle(m.Take());
    };
    auto hired = [&] {
        int n = 0;
        for (const world::Creature* c : w.Creatures("torvale")) n += c->hired;
        return n;
    };
    Hero().character.constructionPoints = 12000;
    hire(877);
    EXPECT_EQ(hired(), 0);  // a traveller without a guild
    Join("torvale", 1);
    w.StartWar();
    hire(877);
    EXPECT_EQ(hired(), 0);  // not while a war runs
    w.EndWar();
    hire(874);
    hire(881);
    EXPECT_EQ(hired(), 0);  // no such soldier
    hire(877);
    EXPECT_EQ(hired(), 1);
    EXPECT_EQ(Hero().character.constructionPoints, 12000 - 1500);
    for (int i = 0; i < 6; ++i) hire(877);
    EXPECT_EQ(hired(), world::Crusade().hireMax);
    EXPECT_EQ(Hero().character.constructionPoints, 12000 - 1500 * world::Crusade().hireMax);
}

}  // namespace

namespace {

// Two game servers, the battle field on the second: the first follows its war.
TEST(WorldWarRelay, TheWorldWithoutTheBattleFieldFollowsTheOthersWar) {
    world::World town(3), field(3);
    std::vector<world::Bytes> townSent;
    world::WorldSink sink;
    sink.send = [&](int, const world::Bytes& m) { townSent.push_back(m); };
    town.SetSink(sink);
    town.SetMapsElsewhere({world::Crusade().map}, "127.0.0.1", 1);
    field.SetMapsElsewhere({"torvale", "default"}, "127.0.0.1", 1);
    EXPECT_FALSE(town.KeepsWar());
    EXPECT_TRUE(field.KeepsWar());
    town.Connected(1);
    for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST}) {
        world::Bytes m = worldtest::WorldSessionTest::EnterRequest(id, "Hero", "demo", "secretpw");
        town.Handle(1, m.data(), static_cast<int>(m.size()));
    }
    world::Character& hero = town.FindSessionMutable("Hero")->character;
    hero.town = "torvale";
    hero.guild = "Emberwatch";
    hero.guildRank = 0;
    auto notices = [&](uint16_t note) {
        int n = 0;
        for (const world::Bytes& m : townSent) n += m.size() >= 6 && (m[4] | m[5] << 8) == note;
        return n;
    };

    // The follower's clock brings no war of its own.
    for (int i = 0; i < world::Crusade().restTicks + 1; ++i) town.Tick();
    EXPECT_FALSE(town.War().running);
    world::RunConsoleLine({&town, &field}, "war start");
    EXPECT_TRUE(field.War().running);
    world::RelayWar(field, town);
    EXPECT_TRUE(town.War().running);
    EXPECT_EQ(town.War().number, field.War().number);
    EXPECT_EQ(notices(NOTE_CRUSADE_STATE), 1);
    for (const world::Creature* c : town.Creatures(world::Crusade().map)) EXPECT_EQ(c->side, 0);  // they stand over there

    // The commander in town sets the teleport point; the field takes it.
    auto command = [&](uint16_t c, int v2, int v3) {
        world::Bytes m = worldtest::WorldSessionTest::Command(c, 0, v2, v3, 0, "centrevale");
        town.Handle(1, m.data(), static_cast<int>(m.size()));
    };
    command(CMD_CRUSADE_DUTY, 3, 0);
    command(CMD_CRUSADE_SET_TELEPORT, 40, 60);
    world::RelayWar(field, town);
    EXPECT_EQ(field.War().sides[world::kSideTorvale].teleportX, 40);
    // The town answers the structure list with the field's structures.
    const size_t before = townSent.size();
    command(CMD_CRUSADE_STRUCTURES, 1, 0);
    ASSERT_EQ(townSent.size(), before + 1);
    EXPECT_EQ(townSent.back()[18], world::WarSites().size());

    // The field's strikes are reported in town; its end, with its winner, ends the war there.
    for (int i = 0; i < 1000; ++i) field.Tick();
    world::RelayWar(field, town);
    EXPECT_GE(notices(NOTE_STRIKE_DAMAGE_REPORT), 1);
    world::RunConsoleLine({&town, &field}, "war end");
    world::RelayWar(field, town);
    EXPECT_FALSE(town.War().running);
    EXPECT_EQ(town.War().winner, field.War().winner);
    EXPECT_EQ(hero.warDuty, 0);
}

}  // namespace
