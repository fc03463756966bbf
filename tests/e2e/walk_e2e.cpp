// Walking in the demo world with the whole client: the map entry puts the player where the server
// has it, steps are accepted and the view follows, a step into a cell the server holds taken is
// refused and put back, and a hard hit pushes the player back a cell.
#include "world_fixture.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

TEST_F(WorldTest, TheMapEntryPlacesThePlayerWhereTheServerHasIt) {
    ASSERT_TRUE(EnterWorld());
    EXPECT_STREQ(game->mapName, "default");
    const auto [x, y] = ServerCell();
    EXPECT_EQ(game->playerX, x);
    EXPECT_EQ(game->playerY, y);
    EXPECT_EQ(game->hp, ServerCharacter().hp);
    // The view holds the player's own figure at its cell.
    ASSERT_NE(game->mapData, nullptr);
    CTile* own = game->mapData->WindowCell(x, y);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->ownerId, game->playerObjectId);
    // The first requests of the stay, in order.
    const std::vector<uint32_t> ids = GameRequestIds();
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], MSG_ENTER_WORLD);
    EXPECT_EQ(ids[1], MSG_MAP_ENTRY_REQUEST);
}

TEST_F(WorldTest, StepsAreAcceptedAndARefusedStepPutsThePlayerBack) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    ClickCell(57, 60);
    ASSERT_TRUE(Play([&] { return game->playerX == 57 && ServerCell() == std::make_pair(57, 60) && game->pendingMotions == 0; }));
    EXPECT_EQ(game->playerY, 60);
    EXPECT_EQ(SentCount(MSG_MOTION_REPLY, MOTION_ACCEPTED), 3);

    // The server holds the next cell west taken; the client does not know it.
    gameServer.WithWorld([](world::World& w) { w.HoldCell("torvale", 56, 60, true); });
    ClickCell(56, 60);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_MOTION_REPLY, MOTION_REJECTED) == 1 && game->moveRejected == 1; }));
    RunFrames(5);
    EXPECT_EQ(game->playerX, 57);
    EXPECT_EQ(ServerCell(), std::make_pair(57, 60));
}

TEST_F(WorldTest, AHardHitPushesThePlayerBack) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    const uint16_t orc = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", 14, 31, 60); });
    ASSERT_NE(orc, 0);
    ASSERT_TRUE(Play([&] { return game->mapData->WindowCell(31, 60)->ownerType == 14; }));
    const int hp = game->hp;
    const uint16_t own = Body().id;
    gameServer.WithWorld([&](world::World& w) { w.Strike(own, 9, orc, true); });
    // Pushed west, away from the orc: the client steps and the server moves the player.
    ASSERT_TRUE(Play([&] { return game->playerX == 29 && ServerCell() == std::make_pair(29, 60) && game->hp == hp - 9; }));
    EXPECT_EQ(ServerCharacter().hp, hp - 9);
    EXPECT_EQ(RequestsOf(MSG_MOTION, MOTION_KNOCKBACK).size(), 1u);
}

}  // namespace
