// New characters and the demo account's own: the kit a level-1 character can use, the seasoned
// character that reaches every service, and the console's level command.
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>
#include "demo_data.h"
#include "peer/world/world.h"
#include "peer/world/world_console.h"
#include "peer/world/world_data.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

// Checks that the start data and the player rules fit together, then lets a real world build
// characters from that data. The first two tests read the tables of items, spells and soldiers;
// the second also has a seasoned and an ordinary character enter and compares them with the
// tables. The last runs the console's level command on a character already in the world. Stat
// points link them: a level grants a budget, and FreePoints gives what the six stats leave of it.
int FreePoints(const world::Character& c) {
    return c.level * world::Rules().statPointsPerLevel + 67 - (c.str + c.vit + c.dex + c.intel + c.mag + c.chr);
}

TEST(WorldCharacters, TheKitFitsALevelOneCharacterWhoCanLearnASpell) {
    for (const world::StartingItem& s : world::DemoCharacterStart().bag) {
        const world::WorldItem* item = world::FindWorldItem(s.item);
        ASSERT_NE(item, nullptr) << s.item;
        EXPECT_LE(item->record.level, 1) << s.item << " must be wearable again once taken off";
    }
    // At the sorcerer a new character (intelligence 10, the kit's gold) finds a lesson.
    std::vector<std::string> lessons;
    for (const tools::MagicRecord& r : tools::DemoSpells()) {
        const std::vector<int>& known = world::DemoCharacterStart().spells;
        const bool isKnown = std::find(known.begin(), known.end(), r.number) != known.end();
        // One spell that passes all four conditions is enough: sold in the shop, not in the kit
        // already, within intelligence 10 and within the starting gold.
        if (r.inShop && !isKnown && r.intRequired <= 10 && r.goldCost <= world::DemoCharacterStart().gold)
            lessons.push_back(r.name);
    }
    EXPECT_FALSE(lessons.empty());
}

TEST(WorldCharacters, TheSeasonedCharacterReachesTheServicesAndSpendsNoPointsItHasNot) {
    const world::SeasonedCharacter& s = world::DemoSeasonedCharacter();
    const world::PlayerRules& rules = world::Rules();
    EXPECT_GE(s.level, rules.guildFoundLevel);
    EXPECT_GE(s.stats[5], rules.guildFoundLevel);  // charisma
    EXPECT_GE(s.level, rules.citizenMinLevel);
    EXPECT_NE(world::FindTown(s.town), nullptr);
    // The same budget as in FreePoints, met exactly, so the data neither wastes points nor
    // overdraws them.
    EXPECT_EQ(std::accumulate(s.stats.begin(), s.stats.end(), 0), s.level * rules.statPointsPerLevel + 67);
    // Hiring the officer's cheapest soldier, the arena and the tutelary angel are in reach.
    int cheapest = 1 << 30;
    // The minimum starts at 1 << 30, so an empty soldier list would fail the next check instead of
    // passing it.
    for (const world::HireSoldier& h : world::HireSoldiers()) cheapest = std::min(cheapest, h.cost);
    EXPECT_GE(s.summonPoints, cheapest);
    EXPECT_LE(s.summonPoints, world::Crusade().maxPoints);
    EXPECT_GE(s.majesticPoints, 5);
    EXPECT_GE(s.gold, 1500);

    world::World w;
    std::vector<world::Bytes> sent;
    world::WorldSink sink;
    sink.send = [&](int, const world::Bytes& m) { sent.push_back(m); };
    w.SetSink(sink);
    // Only Rowan is listed. Newbie enters by the same two messages and serves as the control:
    // level 1 and no town.
    w.SetSeasonedCharacters({"Rowan"});
    for (int connection : {1, 2}) {
        w.Connected(connection);
        const std::string name = connection == 1 ? "Rowan" : "Newbie";
        for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST}) {
            world::Bytes m = worldtest::WorldSessionTest::EnterRequest(id, name, "demo", "secretpw");
            w.Handle(connection, m.data(), static_cast<int>(m.size()));
        }
    }
    const world::Character& rowan = w.FindSessionMutable("Rowan")->character;
    const world::Character& newbie = w.FindSessionMutable("Newbie")->character;
    EXPECT_EQ(rowan.level, s.level);
    EXPECT_EQ(rowan.chr, s.stats[5]);
    EXPECT_EQ(rowan.town, s.town);
    EXPECT_EQ(rowan.constructionPoints, s.summonPoints);
    EXPECT_EQ(FreePoints(rowan), 0);
    EXPECT_EQ(rowan.experience, w.ExperienceAtLevel(s.level));
    int gold = 0;
    for (const auto& item : rowan.bag)
        if (item && item->name == "Gold") gold = item->count;
    // The seasoned gold comes on top of the kit's. The loop keeps the last stack it finds and does
    // not add stacks up, so all the gold must lie in one.
    EXPECT_EQ(gold, world::DemoCharacterStart().gold + s.gold);
    for (int spell : s.spells) EXPECT_EQ(rowan.spells[static_cast<size_t>(spell)], 1) << spell;
    EXPECT_EQ(newbie.level, 1);
    EXPECT_TRUE(newbie.town.empty());
}

class WorldLevelCommand : public worldtest::WorldSessionTest {};

TEST_F(WorldLevelCommand, SetsTheLevelAndGivesBackPointsALowerLevelLacks) {
    struct Case {
        const char* line;
        const char* reply;
        int level;  // Hero's level afterwards
    };
    const Case cases[] = {
        {"level Hero 12", "Hero is level 12", 12},
        {"level Nobody 3", "no player Nobody here", 12},
        {"level Hero", "level takes a name and a level from 1 to 180", 12},
        {"level Hero 0", "level takes a name and a level from 1 to 180", 12},
        {"level Hero 181", "level takes a name and a level from 1 to 180", 12},
        {"level Hero 5x", "level takes a name and a level from 1 to 180", 12},
        {"level Hero 4 4", "level takes a name and a level from 1 to 180", 12},
        {"level Hero 1", "Hero is level 1", 1},
    };
    // The lines share one Hero and run in order: the first sets level 12, and the six refused ones
    // expect 12 because they must leave it alone.
    for (const Case& c : cases) {
        EXPECT_EQ(world::RunConsoleLine({&w}, c.line), c.reply) << c.line;
        EXPECT_EQ(Hero().character.level, c.level) << c.line;
    }
    // Stats spent at level 12 do not fit level 1: the largest give theirs back.
    world::Character& c = Hero().character;
    ASSERT_TRUE(w.SetLevel("Hero", 12));
    c.str = 40;
    ASSERT_TRUE(w.SetLevel("Hero", 1));
    // Level 1 allows statPointsPerLevel + 67 points, so with strength cut from 40 to 20 the other
    // five stats must add up to statPointsPerLevel + 47.
    EXPECT_EQ(FreePoints(c), 0);
    EXPECT_EQ(c.str, 20);
    EXPECT_EQ(c.experience, 0);
    // The client is told the level, the stats and the experience.
    const world::Bytes& stats = sent[sent.size() - 3];
    // The stats notice is taken as the third message from the end; one more message sent after it
    // by SetLevel would shift the index. Its sub-type is in bytes 4 and 5, low byte first.
    EXPECT_EQ(stats[4] | stats[5] << 8, NOTE_STATS_CHANGED);
    EXPECT_EQ(stats[6], 1);
}

}  // namespace
