// The mouse device on the headless mouse, which tests move, wheel, press and take away.
#include <gtest/gtest.h>
#include "host/backend_headless.h"
#include "platform/dinput.h"

namespace {

// The starting values differ from the 0 a quiet poll gives, so an output the poll left alone can
// be told from one it wrote as zero.
struct Poll {
    int16_t x = -1, y = -1, wheel = -1;
    uint8_t left = 0xEE, right = 0xEE;
};

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SelectBackend(host::BackendKind::Headless);
        // The cursor has to be placed before OpenMouse, which takes the system cursor as its
        // starting position; the tests below count from 400, 300.
        Mouse().cursorX = 400;
        Mouse().cursorY = 300;
        ASSERT_EQ(input.OpenMouse(nullptr, nullptr), 1);
    }
    host::HeadlessMouse& Mouse() { return host::Headless()->mouse; }
    Poll PollOnce() {
        Poll p;
        input.PollMouse(&p.x, &p.y, &p.wheel, &p.left, &p.right);
        return p;
    }
    // Keeps the values already in p, so a test can see whether a failed poll wrote over them.
    // PollOnce can't show that, as it starts from a fresh Poll.
    void PollInto(Poll& p) { input.PollMouse(&p.x, &p.y, &p.wheel, &p.left, &p.right); }

    DXC_dinput input;
};

TEST(MouseOpenTest, StartsAtTheSystemCursorAndAcquires) {
    host::SelectBackend(host::BackendKind::Headless);
    host::HeadlessMouse& mouse = host::Headless()->mouse;
    mouse.cursorX = 1500;  // beyond the screen: kept until the first poll
    mouse.cursorY = -20;
    DXC_dinput input;
    EXPECT_EQ(input.cursorX, 0);
    EXPECT_EQ(input.wheelDelta, 0);
    ASSERT_EQ(input.OpenMouse(nullptr, nullptr), 1);
    EXPECT_EQ(input.cursorX, 1500);
    EXPECT_EQ(input.cursorY, -20);
    EXPECT_TRUE(mouse.Acquired());
    int16_t x, y, wheel;
    uint8_t left, right;
    input.PollMouse(&x, &y, &wheel, &left, &right);
    // No motion was made, yet the poll still clamps: 1500 becomes 799 and -20 becomes 0.
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 0);
}

TEST(MouseOpenTest, FailedOpen) {
    host::SelectBackend(host::BackendKind::Headless);
    host::Headless()->mouse.openFails = true;
    DXC_dinput input;
    EXPECT_EQ(input.OpenMouse(nullptr, nullptr), 0);
    // Without a device nothing happens and the outputs stay as they were.
    input.SetMouseAcquired(1);
    EXPECT_FALSE(host::Headless()->mouse.Acquired());
    int16_t x = 7, y = 8, wheel = 9;
    uint8_t left = 1, right = 2;
    input.PollMouse(&x, &y, &wheel, &left, &right);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(wheel, 9);
    EXPECT_EQ(right, 2);
}

TEST_F(MouseTest, MotionIsClampedToTheScreen) {
    struct Step {
        int dx, dy, x, y;
    };
    input.cursorX = 790;
    input.cursorY = 10;
    // From 790, 10 the first step reaches 815, -20 and is held at 799, 0. The next starts from the
    // held position: 799 - 100 = 699. The last gives 0 + 3 and 599 - 2, so the overshoot of the
    // step before was not kept.
    const Step steps[] = {{25, -30, 799, 0}, {-100, 50, 699, 50}, {-800, 700, 0, 599}, {3, -2, 3, 597}};
    for (const Step& s : steps) {
        Mouse().Move(s.dx, s.dy);
        Poll p = PollOnce();
        EXPECT_EQ(p.x, s.x);
        EXPECT_EQ(p.y, s.y);
        EXPECT_EQ(input.cursorX, s.x);
    }
    // Motion between polls adds up.
    Mouse().Move(10, 0);
    Mouse().Move(5, 1);
    Poll p = PollOnce();
    // Both moves arrive in one poll: 3 + 10 + 5 = 18 and 597 + 1 = 598.
    EXPECT_EQ(p.x, 18);
    EXPECT_EQ(p.y, 598);
}

TEST_F(MouseTest, WheelStaysUntilAReaderTakesIt) {
    EXPECT_EQ(PollOnce().wheel, 0);
    Mouse().TurnWheel(1);
    EXPECT_EQ(PollOnce().wheel, 120);
    EXPECT_EQ(PollOnce().wheel, 120);
    EXPECT_EQ(PollOnce().wheel, 120);
    // Polling reports wheelDelta without clearing it, so whoever uses the value must set it to 0,
    // or the same notch of 120 is read again on the next poll.
    input.wheelDelta = 0;
    EXPECT_EQ(PollOnce().wheel, 0);
    Mouse().TurnWheel(-2);
    EXPECT_EQ(PollOnce().wheel, -240);
    EXPECT_EQ(input.wheelDelta, -240);
}

TEST_F(MouseTest, Buttons) {
    Mouse().SetButton(0, true);
    Poll p = PollOnce();
    EXPECT_NE(p.left, 0);
    EXPECT_EQ(p.right, 0);
    Mouse().SetButton(0, false);
    Mouse().SetButton(1, true);
    p = PollOnce();
    EXPECT_EQ(p.left, 0);
    EXPECT_NE(p.right, 0);
}

TEST_F(MouseTest, LostDeviceKeepsTheOutputsAndReacquires) {
    Mouse().Move(10, 10);
    Mouse().SetButton(0, true);
    Poll p = PollOnce();
    ASSERT_EQ(p.x, 410);
    Mouse().Lose();
    Mouse().Move(50, 50);  // taken by the other window
    int acquires = Mouse().acquireCount;
    Poll kept = p;
    // The device is gone, so this poll spends itself on one new acquire and delivers no values;
    // motion is read again from the poll after it.
    PollInto(kept);
    EXPECT_EQ(kept.x, p.x);
    EXPECT_EQ(kept.y, p.y);
    EXPECT_EQ(kept.wheel, p.wheel);
    EXPECT_EQ(kept.left, p.left);
    EXPECT_EQ(Mouse().acquireCount, acquires + 1);
    Mouse().Move(1, 2);
    p = PollOnce();
    // 410 + 1 and 310 + 2: the 50, 50 moved while the device was lost does not turn up later.
    EXPECT_EQ(p.x, 411);
    EXPECT_EQ(p.y, 312);
}

TEST_F(MouseTest, ActivationAcquiresAndDropsPendingMotion) {
    input.SetMouseAcquired(0);
    EXPECT_FALSE(Mouse().Acquired());
    Mouse().Move(30, 30);
    Poll p = PollOnce();  // fails and re-acquires; cursor untouched
    EXPECT_EQ(input.cursorX, 400);
    // The failed poll above acquired the device again, so it is released once more to make the
    // next call start from a released mouse.
    input.SetMouseAcquired(0);
    input.SetMouseAcquired(1);
    EXPECT_TRUE(Mouse().Acquired());
    Mouse().Move(7, 0);
    input.SetMouseAcquired(1);  // reads once, throwing the motion away
    p = PollOnce();
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 300);
}

TEST_F(MouseTest, ProgramPlacesTheCursor) {
    input.cursorX = 400;
    input.cursorY = 240;
    Mouse().Move(1, 1);
    Poll p = PollOnce();
    // Motion is added to the position the program stored, 240 + 1 = 241, and not to the 300 the
    // mouse was opened at.
    EXPECT_EQ(p.x, 401);
    EXPECT_EQ(p.y, 241);
}

}  // namespace
