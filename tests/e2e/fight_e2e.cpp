// Fighting in the demo world with the whole client: a monster struck to its death, its drop on the
// ground, picked up into the bag; experience, a level-up and its stat points spent.
#include "world_fixture.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

constexpr int kSlime = 10;

TEST_F(WorldTest, AMonsterStruckToDeathDropsGoldThatIsPickedUp) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    const uint16_t slime = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", kSlime, 31, 60); });
    ASSERT_NE(slime, 0);
    ASSERT_TRUE(Play([&] { return ViewCell(31, 60).ownerType == kSlime; }));
    const int gold = BagCount("Gold");
    const int experience = game->experience;

    auto dead = [&] {
        return gameServer.WithWorld([&](world::World& w) { return !w.FindCreature(slime)->alive; });
    };
    ASSERT_TRUE(StrikeUntil(31, 60, dead));
    // The strikes went to the server with the slime as their target.
    const std::vector<peer::GameRequest> strikes = RequestsOf(MSG_MOTION, MOTION_ATTACK);
    ASSERT_FALSE(strikes.empty());
    EXPECT_EQ(strikes[0].payload[17] | strikes[0].payload[18] << 8, slime);
    // The client sees it die, with its drop on the cell (the top item of the pile), and gains
    // experience.
    auto pile = [&] {
        return gameServer.WithWorld([](world::World& w) {
            const world::MapState* m = w.FindMap("huntzone1");
            auto it = m->ground.find(m->Cell(31, 60));
            return it == m->ground.end() ? std::vector<world::GroundItem>{} : it->second;
        });
    };
    ASSERT_FALSE(pile().empty());
    EXPECT_EQ(pile().front().name, "Gold");  // the gold falls first
    const world::WorldItem* top = world::FindWorldItem(pile().back().name);
    ASSERT_TRUE(Play([&] { return ViewCell(31, 60).ownerType == 0 && ViewCell(31, 60).itemSprite == top->record.sprite; }));
    EXPECT_EQ(ViewCell(31, 60).itemFrame, top->record.frame);
    ASSERT_TRUE(Play([&] { return game->experience > experience; }));
    // Onto the cell; each click on oneself picks up the top item, down to the gold.
    ClickCell(31, 60);
    ASSERT_TRUE(Play([&] { return game->playerX == 31 && ServerCell() == std::make_pair(31, 60); }));
    const size_t items = pile().size();
    for (size_t i = 0; i < items; ++i) {
        const size_t before = pile().size();
        ClickCell(31, 60);
        ASSERT_TRUE(Play([&] { return pile().size() < before; }));
    }
    ASSERT_TRUE(Play([&] { return BagCount("Gold") > gold && ViewCell(31, 60).itemSprite == 0; }));
    EXPECT_EQ(BagCount("Gold"), ServerBagCount("Gold"));
    EXPECT_EQ(RequestsOf(MSG_MOTION, MOTION_PICK_UP).size(), items);
}

TEST_F(WorldTest, AKillThatCrossesALevelGivesStatPointsThatAreSpent) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    const int level = game->level;
    const int points = game->statPoints;
    // The character is a slime's experience short of its next level.
    gameServer.WithWorld([&](world::World& w) {
        world::Session* s = w.FindSessionMutable(kCharacter);
        s->character.experience = world::ExperienceForLevel(s->character.level) - 1;
    });
    const uint16_t slime = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", kSlime, 31, 60); });
    ASSERT_TRUE(Play([&] { return ViewCell(31, 60).ownerType == kSlime; }));
    auto dead = [&] { return gameServer.WithWorld([&](world::World& w) { return !w.FindCreature(slime)->alive; }); };
    ASSERT_TRUE(StrikeUntil(31, 60, dead));
    ASSERT_TRUE(Play([&] { return game->level == level + 1; }));
    EXPECT_EQ(game->statPoints, points + 3);
    EXPECT_EQ(ServerCharacter().level, level + 1);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_LEVEL_GAINED), 1);

    // Three points into strength, as the character window's plus buttons and OK send them.
    game->pendingStats[0] = 3;
    game->SendRequest(MSG_STAT_POINTS, 0, 0, 0, 0, 0, nullptr, 0);
    const int strength = game->strength;
    ASSERT_TRUE(Play([&] { return game->strength == strength + 3; }));
    EXPECT_EQ(ServerCharacter().str, strength + 3);
    EXPECT_EQ(game->statPoints, points);
    // More points than the character has are refused and change nothing.
    game->pendingStats[1] = 50;
    game->SendRequest(MSG_STAT_POINTS, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_STAT_POINTS_REFUSED) == 1; }));
    EXPECT_EQ(ServerCharacter().vit, game->vitality);
}

}  // namespace
