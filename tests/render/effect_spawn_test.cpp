// Spawning: the set-up rows, the slot rules, the detail and window rules and the spawners that
// vanish at once.
#include <set>
#include "render/effect_table.h"
#include "render/effect_fixture.h"

namespace {

// Spot-checks rows of the set-up table and the owner height lookup. A type without a row gives a
// null pointer, so the pointer is asserted before any field is read.
TEST(EffectTable, RowsAsWrittenDown) {
    struct Case {
        int type, lastFrame, interval;
        EffectPlace place;
        int offY;
        char table;
        int sound;
    };
    const Case cases[] = {
        {1, 2, 10, EffectPlace::CellHeight, 0, 0, 0},     {2, 0, 10, EffectPlace::CellHeight, 0, 'C', 4},
        {4, 12, 100, EffectPlace::Cell, 0, 'E', 12},      {13, 18, 20, EffectPlace::Pixel, 0, 0, 0},
        {44, 14, 20, EffectPlace::Pixel, -220, 'E', 46},  {48, 12, 20, EffectPlace::Pixel, -220, 'E', 46},
        {72, 15, 20, EffectPlace::Pixel, 0, 'E', 47},     {134, 13, 120, EffectPlace::None, 0, 'E', 5},
        {151, 10, 10, EffectPlace::Cell, -50, 'E', 40},   {176, 23, 60, EffectPlace::None, 0, 'E', 5},
        {181, 10, 25, EffectPlace::TargetCell, -460, 0, 0}, {243, 19, 18, EffectPlace::None, 0, 0, 0},
        {252, 8, 40, EffectPlace::Pixel, 0, 'E', 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const EffectSetup* s = FindEffectSetup(c.type);
        // ASSERT returns from the whole test body, so a missing row also stops the cases after it;
        // the trace names the type concerned.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->lastFrame, c.lastFrame);
        EXPECT_EQ(s->interval, c.interval);
        EXPECT_EQ(s->place, c.place);
        EXPECT_EQ(s->offY, c.offY);
        EXPECT_EQ(s->soundTable, c.table);
        EXPECT_EQ(s->soundNumber, c.sound);
    }
    // Both ends of the height table are probed: type 91 still has height 35, while 92 and -1 fall
    // outside it and must give 0.
    EXPECT_EQ(OwnerHeight(0), 0);
    EXPECT_EQ(OwnerHeight(1), 35);
    EXPECT_EQ(OwnerHeight(66), 190);
    EXPECT_EQ(OwnerHeight(81), 200);
    EXPECT_EQ(OwnerHeight(91), 35);
    EXPECT_EQ(OwnerHeight(92), 0);
    EXPECT_EQ(OwnerHeight(-1), 0);
}

TEST(EffectTable, ExactlyTheListedTypesHaveNoSetup) {
    std::set<int> none = {3, 19, 28, 29, 58, 59, 78, 79, 129, 146, 148, 149, 154, 155, 158, 159, 173, 175, 178, 179,
                          192, 193};
    // Both ends belong to the range, so range(37, 39) adds 37, 38 and 39.
    auto range = [&](int a, int b) {
        for (int t = a; t <= b; ++t) none.insert(t);
    };
    range(37, 39); range(83, 99); range(103, 109); range(115, 119); range(139, 141); range(167, 169);
    range(184, 189); range(197, 199); range(207, 241); range(245, 249);
    // Comparing the two truth values catches errors both ways: a listed type that has gained a
    // row, and an unlisted one that has lost its row.
    for (int t = 1; t <= 252; ++t) EXPECT_EQ(FindEffectSetup(t) == nullptr, none.count(t) == 1) << t;
    EXPECT_EQ(FindEffectSetup(0), nullptr);
    EXPECT_EQ(FindEffectSetup(253), nullptr);
    EXPECT_EQ(FindEffectSetup(-5), nullptr);
    EXPECT_EQ(FindEffectSetup(40000), nullptr);
}

// Adds nothing to its base; TEST_F names the suite after the fixture class, so this gives the
// spawn tests a suite of their own.
class SpawnTest : public EffectTest {};

// Slot 0 is taken by hand, so the new effect must land in slot 1. Type 8 starts at its source,
// read as pixels, and its time stamp comes from gameFrameTime, here 5000, not straight from the
// host clock.
TEST_F(SpawnTest, FirstFreeSlotAndRecord) {
    game->gameFrameTime = 5000;
    game->effects[0] = new CEffect;
    game->effects[0]->type = 65;
    game->SpawnEffect(8, 100, 200, 7, 9, -2, 1);
    ASSERT_EQ(game->effects[2], nullptr);
    CEffect* e = game->effects[1];
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 8);
    EXPECT_EQ(e->srcX, 100);
    EXPECT_EQ(e->srcY, 200);
    EXPECT_EQ(e->dstX, 7);
    EXPECT_EQ(e->dstY, 9);
    EXPECT_EQ(e->frame, -2);
    EXPECT_EQ(e->value, 1);
    EXPECT_EQ(e->lastFrameTime, 5000u);
    EXPECT_EQ(e->lastFrame, 4);
    EXPECT_EQ(e->frameInterval, 30);
    EXPECT_EQ(e->x, 100);
    EXPECT_EQ(e->y, 200);
    EXPECT_EQ(e->prevX, 100);
    EXPECT_EQ(e->prevY, 200);
}

// Three separate reasons to drop a spawn: no free slot, an inactive window and a low detail level.
// The fixture starts with an active window and detail level 2, so each part changes only what it
// tests.
TEST_F(SpawnTest, FullTableInactiveWindowAndDetailLevel) {
    FillTable();
    game->SpawnEffect(114, 0, 0, 10, 10, 0, 0);
    game->SpawnEffect(8, 0, 0, 0, 0, 0, 0);
    // Every slot still holds a filler, so neither the spawner 114 nor the plain type 8 replaced an
    // effect already in the table.
    EXPECT_EQ(Count(65), MAX_EFFECTS);
    Clear();

    game->windowActive = 0;
    game->SpawnEffect(8, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Count(), 0);
    game->windowActive = 1;

    game->detailLevel = 0;
    for (int t : {8, 9, 11, 12, 14, 15}) game->SpawnEffect(t, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Count(), 0);
    // Types 10 and 13 are not bound to the detail level and appear even at 0.
    game->SpawnEffect(10, 0, 0, 0, 0, 0, 0);
    game->SpawnEffect(13, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Count(10), 1);
    EXPECT_EQ(Count(13), 1);
    game->detailLevel = 1;
    game->SpawnEffect(9, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Count(9), 1);
}

// Types 3 and 210 lie within the table's range but have no row; the others lie outside 1 to 252.
TEST_F(SpawnTest, TypesWithoutSetupOrOutOfRangeLeaveNothing) {
    for (int t : {0, 3, 210, 253, -1, 32767, 100000}) game->SpawnEffect(t, 1, 2, 3, 4, 0, 0);
    EXPECT_EQ(Count(), 0);
}

// Types 114, 124 and 135 do their work inside SpawnEffect and free their slot before it returns,
// so no simulation step is run here. Type 138 also spawns at once but stays in the table.
TEST_F(SpawnTest, SpawnersThatVanish) {
    game->SpawnEffect(114, 0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Count(114), 0);
    ASSERT_EQ(Count(), 5);
    // The start frames are three apart, so the five effects are staggered.
    const int8_t frames[5] = {-12, -9, -6, -3, 0};
    // The spawner held slot 0 while it placed them.
    EXPECT_EQ(game->effects[0], nullptr);
    for (int i = 0; i < 5; ++i) {
        CEffect* e = game->effects[i + 1];
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->type == 69 || e->type == 70);
        EXPECT_EQ(e->frame, frames[i]);
        EXPECT_EQ(e->value, 1);
        // Cell 10 begins at pixel 10 * 32 = 320; a random offset puts x between 301 and 340.
        EXPECT_GE(e->x, 320 + 20 - 39);
        EXPECT_LE(e->x, 320 + 20);
    }
    Clear();
    game->SpawnEffect(124, 0, 0, 3, 4, 0, 0);
    game->SpawnEffect(135, 0, 0, 5, 6, 0, 0);
    ASSERT_NE(One(52), nullptr);
    // Cell (3, 4) becomes pixel (96, 128) at 32 pixels a cell.
    EXPECT_EQ(One(52)->x, 96);
    EXPECT_EQ(One(52)->y, 128);
    ASSERT_NE(One(53), nullptr);
    EXPECT_EQ(One(53)->x, 160);
    EXPECT_EQ(Count(), 2);
    Clear();
    game->SpawnEffect(138, 0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Count(14), 14);
    EXPECT_EQ(Count(138), 1);
}

// Nothing is cleared between the spawns, so each type is used once: One gives null as soon as a
// second effect of the type exists.
TEST_F(SpawnTest, PlacementByType) {
    game->SpawnEffect(2, 5, 5, 9, 5, 0, 1);
    ASSERT_NE(One(2), nullptr);
    EXPECT_EQ(One(2)->dir, 3);
    EXPECT_EQ(One(2)->x, 160);
    // The last argument is the owner type here. Type 1 is 35 high, so the arrow starts that far
    // above its cell's 5 * 32 = 160.
    EXPECT_EQ(One(2)->y, 160 - 35);
    // An owner type outside the height table counts as height 0.
    game->SpawnEffect(1, 5, 5, 0, 0, 0, 500);
    ASSERT_NE(One(1), nullptr);
    EXPECT_EQ(One(1)->y, 160);
    game->SpawnEffect(60, 1000, 1000, 0, 0, 0, 0);
    // The start lies 300 pixels right of the target and 460 above it.
    EXPECT_EQ(One(60)->x, 1300);
    EXPECT_EQ(One(60)->y, 540);
    game->SpawnEffect(181, 0, 0, 10, 20, 0, 0);
    // Placed from the target cell (10, 20), pixel (320, 640): x is 320 + 300, and y is 640 - 460
    // with the offset from its table row.
    EXPECT_EQ(One(181)->x, 620);
    EXPECT_EQ(One(181)->y, 180);
    game->SpawnEffect(43, 100, 400, 0, 0, 0, 0);
    EXPECT_EQ(One(43)->y, 180);
    EXPECT_EQ(One(43)->value, 20);
    game->SpawnEffect(130, 3, 4, 8, 4, 0, 0);
    EXPECT_EQ(One(130)->y, 128 - 40);
    EXPECT_EQ(One(130)->dir, 3);
    game->SpawnEffect(101, 3, 4, 8, 4, 0, 0);
    EXPECT_EQ(One(101)->x, 0);
    EXPECT_EQ(One(101)->lastFrame, 14);
}

// With owner type 0 the glint stays on its pixel. With type 1 it is scattered by up to 2 pixels
// sideways and raised by 8 to 24, hence 50 rounds to sample the random offsets.
TEST_F(SpawnTest, GroundGlintLift) {
    game->SpawnEffect(14, 300, 400, 0, 0, 0, 0);
    EXPECT_EQ(One(14)->x, 300);
    EXPECT_EQ(One(14)->y, 400);
    Clear();
    for (int i = 0; i < 50; ++i) {
        game->SpawnEffect(14, 300, 400, 0, 0, 0, 1);
        CEffect* e = One(14);
        ASSERT_NE(e, nullptr);
        EXPECT_GE(e->x, 298);
        EXPECT_LE(e->x, 302);
        EXPECT_LE(e->y, 400 - 8);
        EXPECT_GE(e->y, 400 - 8 - 16);
        // One needs a single glint in the table, so each round must remove its own.
        Clear();
    }
    // Owner types of height 0 or beyond the table get no lift.
    game->SpawnEffect(14, 300, 400, 0, 0, 0, 7);
    EXPECT_EQ(One(14)->y, 400);
}

}  // namespace
