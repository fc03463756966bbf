// The per-frame animation on the injected clock: the timing table's rows, frame steps of monsters
// and human bodies, the delay extras, ends of actions inside and outside the visible area,
// decaying corpses, cell objects and the idle refresh.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "map_fixture.h"

namespace {

// Fixture that drives the map's animation by hand: Start puts an object down at the current clock,
// StepAt sets the clock and makes one call. In the cases below the call returns 0 when nothing is
// due, -1 when something other than the own walk moved or the idle refresh is due, 1 while the own
// walk goes on and 2 when it ends.
class AnimationTest : public qvtest::MapModelTest {
protected:
    void SetUp() override {
        MapModelTest::SetUp();
        // AdvanceAnimations gets this name, and the cases name an object "Hero" when it is to
        // count as the player's own.
        std::strcpy(game->playerName, "Hero");
    }
    // Moves the clock to t and runs one animation call.
    int StepAt(uint32_t t) {
        // t is an absolute time, not a step. Most cases count from 100000, the time at which their
        // objects are placed.
        host::SetClock(t);
        return map->AdvanceAnimations(game->playerName, game->viewX, game->viewY);
    }
    // Places an object with an action at the current time.
    void Start(uint16_t id, int x, int y, int type, const char* name, int16_t action, uint32_t status = 0) {
        // A failed ASSERT leaves only this helper, not the case that called it, so the case runs
        // on without its object.
        ASSERT_EQ(Place(id, x, y, type, name, action, 5, 0, 0, status), 1);
    }
};

TEST_F(AnimationTest, TimingTableRows) {
    // lastFrame is inclusive: 14 in the first row means the fifteen frames 0 to 14. The delay is
    // in milliseconds.
    struct Row {
        int type, action, lastFrame, delay;
    } rows[] = {
        {1, 0, 14, 32}, {6, 1, 7, 34},  {3, 2, 7, 19},   {4, 4, 15, 40},  {2, 8, 12, 38},  {5, 10, 12, 40},
        {10, 1, 7, 63}, {10, 10, 7, 240}, {10, 2, 0, 0},  {15, 6, 3, 180}, {20, 0, 7, 250}, {24, 1, 7, 0},
        {38, 0, 0, 250}, {42, 10, 0, 200}, {64, 0, 40, 200}, {66, 10, 18, 65}, {68, 1, 3, 70}, {91, 6, 7, 100},
        {91, 1, 7, 0},  {99, 3, 7, 120}, {110, 0, 7, 40}, {7, 1, 7, 0},   {95, 0, 0, 0},   {119, 3, 0, 0},
        {1, 9, 0, 0},   {50, 14, 0, 0},  {0, 1, 7, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(map->timing[r.type][r.action].lastFrame, r.lastFrame) << r.type << "/" << r.action;
        EXPECT_EQ(map->timing[r.type][r.action].frameDelay, r.delay) << r.type << "/" << r.action;
    }
    // Outside the table: the defaults.
    EXPECT_EQ(map->TimingOf(500, 1).lastFrame, 7);
    // TimingOf checks both indexes, while the direct timing[type][action] used above does not and
    // must be given values inside the table.
    EXPECT_EQ(map->TimingOf(-3, 0).frameDelay, 0);
    EXPECT_EQ(map->TimingOf(10, 20).lastFrame, 0);
    EXPECT_EQ(map->TimingOf(10, -1).lastFrame, 0);
}

TEST_F(AnimationTest, MonsterWalksItsFramesThenStands) {
    Start(7, 110, 210, 10, "Slime", ACT_WALK);
    uint32_t t = 100000;
    EXPECT_EQ(StepAt(t + 63), 0);  // not more than the delay yet
    for (int frame = 1; frame <= 7; ++frame) {
        t += 63;
        // A step needs more than 63 ms, so the call comes at t + 1. The frame time then moves on
        // by 63 and not to the clock: after the step at 100064 it is 100063, which makes the next
        // step due at 100127.
        EXPECT_EQ(StepAt(t + 1), -1) << frame;
        EXPECT_EQ(Cell(110, 210).ownerFrame, frame);
        EXPECT_EQ(Cell(110, 210).ownerAction, ACT_WALK);
    }
    t += 63;
    EXPECT_EQ(StepAt(t + 1), -1);
    EXPECT_EQ(Cell(110, 210).ownerAction, ACT_STAND);
    EXPECT_EQ(Cell(110, 210).ownerFrame, 0);
    // The change to standing restarts the frame time from the clock itself, without carrying over
    // the 1 ms.
    EXPECT_EQ(Cell(110, 210).ownerFrameTime, t + 1);
}

TEST_F(AnimationTest, LateObjectsCatchUpOneFramePerCall) {
    Start(7, 110, 210, 10, "Slime", ACT_WALK);
    // The clock stands at 100500 for all three calls. Though 500 ms would cover seven delays of
    // 63, each call takes one frame, and the frame time goes 100063, 100126, 100189.
    for (int call = 1; call <= 3; ++call) {
        StepAt(100000 + 500);
        EXPECT_EQ(Cell(110, 210).ownerFrame, call);
        EXPECT_EQ(Cell(110, 210).ownerFrameTime, 100000u + 63 * call);
    }
}

TEST_F(AnimationTest, ActionsEndingOutsideTheVisibleAreaDrop) {
    // Visible area: columns 7..32, rows 8..27 of the window: map cells 107..132 and 208..227.
    struct Case {
        int x, y;
        bool stays;
    } cases[] = {{107, 208, true}, {132, 227, true}, {106, 215, false}, {133, 215, false},
                 {120, 207, false}, {120, 228, false}};
    for (const Case& c : cases) {
        // Each row starts with an empty window and the clock back at 100000, so nothing from the
        // row before can hold the cell or the text slot.
        map->Reset();
        EnterAt(100, 200);
        host::SetClock(100000);
        Start(7, c.x, c.y, 11, "Slime", ACT_DAMAGE);
        PutText(5, 7);
        // Ties text slot 5 to the object, so that dropping the object has to free its text as
        // well.
        Cell(c.x, c.y).ownerChat = 5;
        for (int i = 1; i <= 8; ++i) StepAt(100000 + 151 * i);
        EXPECT_EQ(Cell(c.x, c.y).ownerType != 0, c.stays) << c.x << "," << c.y;
        EXPECT_EQ(game->floatingTexts[5] != nullptr, c.stays) << c.x << "," << c.y;
        // For a dropped object the slot is already null and the delete does nothing. For one that
        // stays, the text must be freed here and the slot cleared before the next row fills it
        // again.
        delete game->floatingTexts[5];
        game->floatingTexts[5] = nullptr;
    }
}

// The own walk changes its frame on every second step, so frames 0 to 7 take sixteen calls. The
// first fifteen return 1, even those that leave the frame as it was, and the sixteenth returns 2
// and leaves the object standing.
TEST_F(AnimationTest, OwnWalkReportsStepsAndItsEnd) {
    Start(1, 119, 217, 1, "Hero", ACT_WALK);
    std::vector<int> results;
    std::vector<int> frames;
    for (int i = 1; i <= 16; ++i) {
        results.push_back(StepAt(100000 + 35 * i));
        frames.push_back(Cell(119, 217).ownerFrame);
    }
    std::vector<int> expected(15, 1);
    expected.push_back(2);
    EXPECT_EQ(results, expected);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0}));
    EXPECT_EQ(Cell(119, 217).ownerAction, ACT_STAND);
    // A walk begun on the other half of the phase ends one step sooner.
    Start(1, 119, 217, 1, "Hero", ACT_WALK);
    // With the toggle already at 1 the very first step changes the frame, which saves one of the
    // sixteen.
    Cell(119, 217).frameToggle = 1;
    int steps = 0;
    // The 17 carries on the clock from the sixteen calls above, so time never runs backwards. The
    // limit of 20 ends the loop should the result 2 not come.
    for (int r = 0; r != 2 && steps < 20;) r = StepAt(100000 + 35 * (17 + ++steps));
    EXPECT_EQ(steps, 15);
}

TEST_F(AnimationTest, OwnFrameLag) {
    // Entering the map at 99000 gives the own frame time a known start, one second before the
    // object is placed.
    host::SetClock(99000);
    map->Reset();
    EnterAt(100, 200);
    host::SetClock(100000);
    Start(1, 119, 217, 1, "Hero", ACT_STAND);
    StepAt(100040);
    // 1040 ms have passed since the entry; less the delay of 32 that leaves a lag of 1008.
    EXPECT_EQ(map->ownFrameLag, 100040u - 99000u - 32u);
    EXPECT_EQ(map->ownFrameTime, 100040u);
    StepAt(100070);  // a step, but only 30 ms after the last own step: the lag stays
    EXPECT_EQ(map->ownFrameLag, 100040u - 99000u - 32u);
    StepAt(100150);  // 80 ms after the last own step: 48 ms late
    // The 80 ms count from 100070, so the step made there moved ownFrameTime although it left the
    // lag alone: 80 - 32 = 48.
    EXPECT_EQ(map->ownFrameLag, 48u);
}

// Standing changes the frame on each step, unlike the walk, which needs two. After frame 14 it
// goes back to 0 and the action does not end.
TEST_F(AnimationTest, HumanStandingLoopsEveryStep) {
    Start(2, 110, 210, 3, "Guard", ACT_STAND);
    std::vector<int> frames;
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(StepAt(100000 + 33 * i), -1);
        frames.push_back(Cell(110, 210).ownerFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1}));
}

TEST_F(AnimationTest, DelayExtras) {
    struct Case {
        const char* what;
        int type;
        int16_t action;
        uint32_t status;
        int mastery;
        // The longest wait that still gives no step. Attack speed, in the low four status bits,
        // adds 12 ms a point, and the frozen bit 0x40 adds a quarter of the base delay, rounded
        // down. For status 0x43 that is 90 + 3 * 12 + 22 = 148. Mastery 100 takes 17 ms off the
        // human cast, but a delay of 0 stays 0.
        uint32_t delay;
    } cases[] = {
        {"monster attack", 10, ACT_ATTACK, 0, 0, 90},
        {"attack speed 3", 10, ACT_ATTACK, 3, 0, 126},
        {"attack speed 3 frozen", 10, ACT_ATTACK, 0x43, 0, 148},
        {"frozen walk", 10, ACT_WALK, 0x40, 0, 78},
        {"walk ignores attack speed", 10, ACT_WALK, 0x0F, 0, 63},
        {"human dash speed 2", 1, ACT_ATTACK_MOVE, 2, 0, 62},
        {"human cast", 4, ACT_CAST, 0, 0, 40},
        {"human cast, mastery 100", 4, ACT_CAST, 0, 100, 23},
        {"no cast timing, mastery 100", 10, ACT_CAST, 0, 100, 0},
    };
    for (const Case& c : cases) {
        map->Reset();
        EnterAt(100, 200);
        host::SetClock(100000);
        // Written for every row, zeros included, so that a mastery of 100 does not carry over to a
        // later row.
        game->skillMastery[4] = static_cast<uint8_t>(c.mastery);
        Start(7, 110, 210, c.type, "Mob", c.action, c.status);
        Cell(110, 210).frameToggle = 1;
        StepAt(100000 + c.delay);
        EXPECT_EQ(Cell(110, 210).ownerFrameTime, 100000u) << c.what;
        StepAt(100000 + c.delay + 1);
        EXPECT_NE(Cell(110, 210).ownerFrameTime, 100000u) << c.what;  // stepped
    }
}

// The end of dying moves the object from the owner fields of its cell to the corpse fields: type,
// id, name and chat slot go over and the owner is emptied.
TEST_F(AnimationTest, DyingEndsAsAStillCorpse) {
    Start(7, 110, 210, 10, "Slime", ACT_DYING);
    PutText(4, 7);
    Cell(110, 210).ownerChat = 4;
    for (int i = 1; i <= 8; ++i) StepAt(100000 + 241 * i);
    const CTile& t = Cell(110, 210);
    EXPECT_EQ(t.ownerType, 0);
    EXPECT_STREQ(t.ownerName, "");
    EXPECT_EQ(t.corpseType, 10);
    EXPECT_EQ(t.corpseId, 7);
    // Frame -1 marks a corpse that lies still; decay counts up from frame 0.
    EXPECT_EQ(t.corpseFrame, -1);
    EXPECT_EQ(t.corpseChat, 4);
    EXPECT_STREQ(t.corpseName, "Slime");
    // The last known position is kept negated once the object is dead: cell (110, 210) becomes
    // (-110, -210).
    EXPECT_EQ(map->lastX[7], -110);
    EXPECT_EQ(map->lastY[7], -210);
    EXPECT_NE(game->floatingTexts[4], nullptr);
    // Lying still, it never decays.
    EXPECT_EQ(StepAt(200000), -1);
    // The -1 returned above comes from the idle refresh, as far more than 40 ms have passed. The
    // unchanged frame is what shows that nothing decayed.
    EXPECT_EQ(t.corpseFrame, -1);

    // The player's own death ends without giving commands back.
    Start(1, 119, 217, 1, "Hero", ACT_DYING);
    int last = 0;
    for (int i = 1; i <= 26; ++i) {
        last = StepAt(200000 + 41 * i);
        // 2 is the result that ends an own walk, so it must not appear at any step of the own
        // death, the last one included.
        EXPECT_NE(last, 2);
    }
    EXPECT_EQ(Cell(119, 217).corpseType, 1);
}

TEST_F(AnimationTest, CorpsesDecayAndVanish) {
    ASSERT_EQ(map->SetCorpse(8, 112, 212, 11, 3, 0, 0, 0, 0, 0, 0, "Dead"), 1);
    CTile& t = Cell(112, 212);
    // Decay is started by hand: frame 0 in place of the resting -1, timed from 100000.
    t.corpseFrame = 0;
    t.corpseFrameTime = 100000;
    EXPECT_EQ(StepAt(100150), 0);  // not more than 150 ms yet
    EXPECT_EQ(t.corpseFrame, 0);
    uint32_t time = 100000;
    for (int frame = 1; frame <= 10; ++frame) {
        time += 151;
        EXPECT_EQ(StepAt(time), -1);
        EXPECT_EQ(t.corpseFrame, frame);
        EXPECT_EQ(t.corpseType, 11);
    }
    // Frame 10 is the last one shown; the step after it clears the corpse's type and name.
    StepAt(time + 151);
    EXPECT_EQ(t.corpseType, 0);
    EXPECT_STREQ(t.corpseName, "");
}

TEST_F(AnimationTest, CellObjectsAppearLoopAndVanish) {
    map->SetCellObject(110, 210, 0, 10, 1);
    CTile& t = Cell(110, 210);
    // A negative frame delays the object. From -3, ten steps run through -2 to 7 with kind 10, and
    // the eleventh passes frame 7 and turns it into kind 11.
    t.cellObjectFrame = -3;
    uint32_t time = 100000;
    std::vector<int> kinds;
    for (int i = 0; i < 11; ++i) {
        time += 101;
        StepAt(time);
        kinds.push_back(t.cellObjectKind);
    }
    // Frames -2..7 as kind 10, then kind 11 with a random frame.
    EXPECT_EQ(kinds, (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11}));
    for (int i = 0; i < 30; ++i) {
        time += 101;
        StepAt(time);
        EXPECT_GE(t.cellObjectFrame, 0);
        EXPECT_LE(t.cellObjectFrame, 7);
    }
    // Taking the object away is not immediate: kind 11 becomes kind 12, which lasts seven more
    // steps and is gone at the eighth.
    map->SetCellObject(110, 210, 0, 0, 1);
    EXPECT_EQ(t.cellObjectKind, 12);
    for (int i = 0; i < 7; ++i) {
        time += 101;
        StepAt(time);
    }
    EXPECT_EQ(t.cellObjectKind, 12);
    StepAt(time + 101);
    EXPECT_EQ(t.cellObjectKind, 0);
    // Steps come only once more than 100 ms have passed.
    map->SetCellObject(111, 210, 0, 6, 0);
    Cell(111, 210).cellObjectFrame = 0;
    // Exactly 100 ms after the last step of the cells, which was at time + 101. The new object
    // follows that shared clock and not the moment it was set.
    StepAt(time + 201);
    EXPECT_EQ(Cell(111, 210).cellObjectFrame, 0);
    StepAt(time + 202);
    EXPECT_EQ(Cell(111, 210).cellObjectFrame, 1);
}

TEST_F(AnimationTest, DriftingObjectStaysNearItsCell) {
    map->SetCellObject(110, 210, 0, 2, 0);
    CTile& t = Cell(110, 210);
    uint32_t time = 100000;
    for (int i = 0; i < 200; ++i) {
        time += 101;
        StepAt(time);
        // Slots 0 and 1 hold the offset from the cell, 2 and 3 the speed. The drift has a random
        // part, so the 200 steps check limits and not exact values.
        ASSERT_GE(t.cellObjectMotion[2], -12);
        ASSERT_LE(t.cellObjectMotion[2], 12);
        ASSERT_GE(t.cellObjectMotion[3], -12);
        ASSERT_LE(t.cellObjectMotion[3], 12);
        ASSERT_LE(t.cellObjectFrame, 14);
    }
    // Pulled toward the centre: from (10, 0) at rest the x speed turns west.
    t.cellObjectMotion[0] = 10;
    t.cellObjectMotion[1] = 0;
    t.cellObjectMotion[2] = 0;
    t.cellObjectMotion[3] = 0;
    StepAt(time + 101);
    // The speed changes first and is then added to the offset: 0 - 2 = -2, and 10 - 2 = 8.
    EXPECT_EQ(t.cellObjectMotion[2], -2);
    EXPECT_EQ(t.cellObjectMotion[3], 0);
    EXPECT_EQ(t.cellObjectMotion[0], 8);
}

// At its limit an effect goes back to a frame inside its run and not to 0: effect 1 from 13 to 4,
// effect 2 from 11 to 3.
TEST_F(AnimationTest, AttachedEffectsLoop) {
    Start(7, 110, 210, 10, "Slime", ACT_STAND);
    CTile& t = Cell(110, 210);
    t.ownerEffect = 1;
    t.ownerEffectLimit = 13;
    t.ownerEffectFrame = 13;
    StepAt(100101);
    EXPECT_EQ(t.ownerEffectFrame, 4);
    t.ownerEffect = 2;
    t.ownerEffectLimit = 11;
    t.ownerEffectFrame = 11;
    StepAt(100202);
    EXPECT_EQ(t.ownerEffectFrame, 3);
    StepAt(100250);  // not yet 100 ms since the last cell step
    EXPECT_EQ(t.ownerEffectFrame, 3);
}

// A refresh is due once more than 40 ms have passed since the last one. After the one at 100041,
// the call at 100081 is exactly 40 ms later and still returns 0.
TEST_F(AnimationTest, IdleRefreshEvery40Ms) {
    EXPECT_EQ(StepAt(100000), 0);  // the first call sets the activity clock
    EXPECT_EQ(StepAt(100040), 0);
    EXPECT_EQ(StepAt(100041), -1);
    EXPECT_EQ(StepAt(100060), 0);
    EXPECT_EQ(StepAt(100081), 0);
    EXPECT_EQ(StepAt(100082), -1);
    // An empty window before the first map entry only moves the clocks.
    map->Reset();
    // Reset leaves the activity clock alone: 100100 is only 18 ms after the refresh at 100082,
    // while 100200 is well past the limit.
    EXPECT_EQ(StepAt(100100), 0);
    EXPECT_EQ(StepAt(100200), -1);
}

TEST_F(AnimationTest, ClockWrapsAround) {
    // The clock starts 16 ms before its 32-bit wrap. Both calls fall after zero, yet the unsigned
    // differences are still 60 and 64 ms, on either side of the delay of 63.
    host::SetClock(0xFFFFFFF0u);
    Start(7, 110, 210, 10, "Slime", ACT_WALK);
    EXPECT_EQ(StepAt(0xFFFFFFF0u + 60), 0);
    StepAt(0xFFFFFFF0u + 64);  // past zero
    EXPECT_EQ(Cell(110, 210).ownerFrame, 1);
}

}  // namespace
