// The simulation on the injected clock: frame steps by each type's interval, follow-ups and ends.
#include <algorithm>
#include <set>
#include <vector>
#include "render/effect_fixture.h"
#include "world/map_data.h"

namespace {

// Gives the simulation tests a suite name of their own without changing the set-up.
class UpdateTest : public EffectTest {};

// An effect steps only when more than its interval has passed: at exactly 30 ms nothing moves, at
// 31 it does. Step returns what UpdateEffects reports, 0 for no step and 1 for one.
TEST_F(UpdateTest, StepsOnlyAfterTheInterval) {
    game->SpawnEffect(8, 100, 100, 0, 0, 0, 0);  // interval 30
    EXPECT_EQ(Step(30), 0);
    EXPECT_EQ(One(8)->frame, 0);
    EXPECT_EQ(Step(1), 1);
    EXPECT_EQ(One(8)->frame, 1);
    // The player's late animation step moves the effect clock forward.
    if (!game->mapData) game->mapData = new CMapData(game);
    // The lag counts as elapsed time: 21 ms on the clock plus 10 of lag make 31, just over the
    // interval of 30.
    game->mapData->ownFrameLag = 10;
    EXPECT_EQ(Step(21), 1);
    EXPECT_EQ(One(8)->frame, 2);
    // Type 8 ends after its last frame 4.
    Step(31); Step(31);
    EXPECT_EQ(One(8)->frame, 4);
    // The last frame is kept for a full interval; the effect goes only on the step after it.
    Step(31);
    EXPECT_EQ(Count(8), 0);
}

// Cells (5, 5) and (6, 5) are 32 pixels apart, less than one step of 70, so the first step ends
// the arrow and leaves nothing behind.
TEST_F(UpdateTest, ArrowWithinReachArrivesAtOnce) {
    game->SpawnEffect(2, 5, 5, 6, 5, 0, 0);
    ASSERT_EQ(Count(2), 1);
    Step(11);
    EXPECT_EQ(Count(), 0);
    game->SpawnEffect(2, 5, 5, 15, 5, 0, 0);  // 320 pixels: five steps of 70
    for (int i = 0; i < 4; ++i) Step(11);
    ASSERT_EQ(Count(2), 1);
    EXPECT_EQ(One(2)->x, 160 + 4 * 70);
    // After four steps 40 of the 320 pixels remain, which is within reach of the fifth.
    Step(11);
    EXPECT_EQ(Count(2), 0);
}

// The projectiles aimed at a pixel: each step moves them by their speed and leaves their
// trail; at the target they leave their impact and end.
TEST_F(UpdateTest, PixelTargetProjectilesTrailAndLandAtTheirPixel) {
    const struct {
        int type, speed;
        std::vector<int> trail;    // types spawned by every step
        std::vector<int> impact;   // types spawned on arrival, besides the trail
    } cases[] = {
        {16, 40, {8}, {18, 9, 9, 9, 9, 9}},
        {34, 50, {33}, {33}},
        {71, 50, {48, 51}, {49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Clear();
        // This first spawn only reveals the start pixel, which differs by type; it is cleared
        // before the real flight is aimed from that point.
        game->SpawnEffect(c.type, 10, 10, 0, 0, 0, 0);
        ASSERT_NE(One(c.type), nullptr);
        const int x0 = One(c.type)->x, y0 = One(c.type)->y;
        // The target is four and a half steps away. At speed 40 that is 180 pixels: four steps
        // cover 160, and the fifth reaches the rest.
        Clear();
        // Four steps and a bit east of the start, on its row.
        game->SpawnEffect(c.type, 10, 10, x0 + 4 * c.speed + c.speed / 2, y0, 0, 0);
        // Returns the types that appeared since the last call and remembers their pointers in
        // seen, so each step is compared with its own trail only. A multiset ignores slot order
        // but keeps repeats, such as the five effects of type 9.
        auto spawned = [&](std::vector<CEffect*>& seen) {
            std::multiset<int> out;
            for (CEffect* e : game->effects) {
                if (!e || e->type == c.type || std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
                out.insert(e->type);
                seen.push_back(e);
            }
            return out;
        };
        std::vector<CEffect*> seen;
        const std::multiset<int> trail(c.trail.begin(), c.trail.end());
        for (int i = 1; i <= 4; ++i) {
            Step(200);
            ASSERT_EQ(Count(c.type), 1) << i;
            EXPECT_EQ(One(c.type)->x, x0 + i * c.speed) << i;
            EXPECT_EQ(One(c.type)->y, y0) << i;
            EXPECT_EQ(spawned(seen), trail) << i;
        }
        Step(200);
        EXPECT_EQ(Count(c.type), 0) << "arrived and ended";
        // The arriving step still leaves its trail, so type 16 must add one 8 together with its
        // impact.
        std::multiset<int> last(c.trail.begin(), c.trail.end());
        last.insert(c.impact.begin(), c.impact.end());
        EXPECT_EQ(spawned(seen), last);
    }
}

// The value given at the spawn is the number of sparks, all released in the first step. The hit
// has last frame 2 and ends on reaching it, whereas type 8 still shows its last frame.
TEST_F(UpdateTest, HitSpawnsItsValueInSparksAndEndsAtItsLastFrame) {
    game->SpawnEffect(1, 10, 10, 0, 0, 0, 4);
    Step(11);
    EXPECT_EQ(Count(11), 4);
    EXPECT_EQ(Count(1), 1);
    Step(11);
    EXPECT_EQ(Count(1), 0);
    // A count from outside larger than the table fills it and stops.
    Clear();
    game->SpawnEffect(1, 10, 10, 0, 0, 0, 2000000000);
    Step(11);
    // The total includes the hit itself. The loop has to stop at a full table and not run through
    // two billion failed spawns.
    EXPECT_EQ(Count(), MAX_EFFECTS);
}

// The life is longer than the picture sequence: the frame stays at 10 or below through 109 steps,
// so a step count and not the last frame must end it.
TEST_F(UpdateTest, OrbitingSparkLives110Steps) {
    game->SpawnEffect(17, 500, 500, 0, 0, 0, 0);
    int maxFrame = 0;
    for (int i = 1; i < 110; ++i) {
        Step(21);
        ASSERT_EQ(Count(17), 1) << i;
        maxFrame = std::max<int>(maxFrame, One(17)->frame);
    }
    EXPECT_EQ(maxFrame, 10);
    Step(21);
    EXPECT_EQ(Count(17), 0);
}

// From its start at (1300, 540) the meteor covers 300 pixels left and 460 down in ten steps,
// adding one effect of type 62 on each. The eleventh step replaces it with the explosion.
TEST_F(UpdateTest, MeteorFallsTenStepsAndExplodesAtItsTarget) {
    game->SpawnEffect(60, 1000, 1000, 0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) Step(51);
    ASSERT_EQ(Count(60), 1);
    EXPECT_EQ(One(60)->x, 1000);
    EXPECT_EQ(One(60)->y, 1000);
    EXPECT_EQ(Count(62), 10);
    Step(51);
    EXPECT_EQ(Count(60), 0);
    ASSERT_EQ(Count(61), 1);
    EXPECT_EQ(One(61)->x, 1000);
    EXPECT_EQ(Count(63), 1);
    EXPECT_EQ(Count(12), 5);
}

// Type 156 fires on each of its first three steps and ends on the fourth without firing; type 170
// fires on frames 2, 4 and 6. The counts are running totals, so earlier shots must still be in
// flight.
TEST_F(UpdateTest, CastersFireOnTheirFrames) {
    game->SpawnEffect(156, 0, 0, 60, 60, 0, 0);
    for (int i = 1; i <= 3; ++i) {
        Step(131);
        EXPECT_EQ(Count(137), i);
    }
    Step(131);
    EXPECT_EQ(Count(156), 0);
    EXPECT_EQ(Count(137), 3);
    Clear();
    game->SpawnEffect(170, 0, 0, 60, 60, 0, 0);
    const int expected[7] = {0, 1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 7; ++i) {
        Step(81);
        EXPECT_EQ(Count(34), expected[i]) << "frame " << i + 1;
    }
    Step(81);
    EXPECT_EQ(Count(170), 0);
}

TEST_F(UpdateTest, OneStepSpawnersAndClusters) {
    game->SpawnEffect(251, 0, 0, 20, 20, 0, 0);
    Step(21);
    EXPECT_EQ(Count(251), 0);
    EXPECT_EQ(Count(252), 4);
    Clear();
    game->SpawnEffect(145, 0, 0, 20, 20, 0, 0);
    Step(11);
    EXPECT_EQ(Count(145), 0);
    ASSERT_EQ(Count(40), 4);
    // The spawner held slot 0 while it placed them.
    const auto c = OfType(40);
    EXPECT_EQ(c[0], game->effects[1]);
    EXPECT_EQ(c[0]->frame, 0);
    EXPECT_EQ(c[0]->x, 640);
    EXPECT_EQ(c[1]->frame, -10);
    EXPECT_EQ(c[1]->x, 610);
    EXPECT_EQ(c[2]->x, 675);
    EXPECT_EQ(c[3]->frame, -3);
    Clear();
    game->SpawnEffect(157, 0, 0, 20, 20, 0, 0);
    Step(11);
    // Five types share the 21 effects; only their sum is fixed by this check.
    EXPECT_EQ(Count(41) + Count(42) + Count(43) + Count(45) + Count(46), 21);
}

// The burst takes the single free slot, so its sparks find no room. Its life must not depend on
// them: it survives eleven steps and ends on the twelfth. The fillers' interval of 1000000 ms
// keeps them in place meanwhile.
TEST_F(UpdateTest, FullTableLosesSparksButTheBurstEndsOnTime) {
    FillTable();
    delete game->effects[0];
    game->effects[0] = nullptr;
    game->SpawnEffect(5, 100, 100, 0, 0, 0, 0);
    ASSERT_EQ(Count(5), 1);
    for (int i = 0; i < 11; ++i) Step(11);
    EXPECT_EQ(Count(5), 1);
    EXPECT_EQ(Count(12) + Count(15), 0);
    Step(11);
    EXPECT_EQ(Count(5), 0);
}

// Last frame 14 means the fifteenth step is the landing. Type 44 then leaves its debris, while
// type 45 ends on the same step without the effect of type 50.
TEST_F(UpdateTest, FallingStoneLandsAndBreaks) {
    game->SpawnEffect(44, 300, 400, 0, 0, 0, 0);
    for (int i = 0; i < 15; ++i) Step(21);
    EXPECT_EQ(Count(44), 0);
    EXPECT_EQ(Count(50), 1);
    EXPECT_EQ(Count(14), 3);
    EXPECT_EQ(Count(51), 2);
    Clear();
    game->SpawnEffect(45, 300, 400, 0, 0, 0, 0);
    for (int i = 0; i < 15; ++i) Step(21);
    EXPECT_EQ(Count(45), 0);
    EXPECT_EQ(Count(50), 0);
}

}  // namespace
