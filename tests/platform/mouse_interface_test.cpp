#include "platform/mouse_interface.h"
#include <gtest/gtest.h>
#include "host/clock.h"

namespace {

class MouseInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetManualClock(true);
        host::SetClock(4321);
    }
    void TearDown() override { host::SetManualClock(false); }
};

TEST_F(MouseInterfaceTest, ButtonsAreNumberedInTheOrderAdded) {
    CMouseInterface mi;
    EXPECT_EQ(mi.createdTime, 4321u);
    EXPECT_EQ(mi.pressedButton, 0);
    for (int i = 0; i < 30; ++i) mi.AddButtonRect(i * 10, 0, i * 10 + 10, 10);
    EXPECT_EQ(mi.buttonRects[0], nullptr);
    ASSERT_NE(mi.buttonRects[29], nullptr);
    EXPECT_EQ(mi.buttonRects[29]->left, 280);  // the 30th rectangle was ignored
    uint8_t state = 9;
    EXPECT_EQ(mi.PollButtons(15, 5, true, &state), 2);
    EXPECT_EQ(state, 1);
}

TEST_F(MouseInterfaceTest, PressAndClick) {
    CMouseInterface mi;
    mi.AddButtonRect(100, 100, 200, 150);  // 1
    mi.AddButtonRect(300, 100, 400, 150);  // 2
    struct Step {
        int x, y;
        bool down;
        int slot;
        uint8_t state;
        int8_t pressedAfter;
    };
    const Step steps[] = {
        {100, 120, true, 0, 0, 0},   // on the left edge: no hit
        {150, 150, true, 0, 0, 0},   // on the lower edge: no hit
        {101, 101, true, 1, 1, 1},   // just inside
        {150, 120, false, 1, 2, 0},  // released inside: a click
        {350, 120, true, 2, 1, 2},
        {50, 50, false, 0, 0, 2},    // released outside: stays pressed
        {60, 60, false, 0, 0, 2},
        {350, 120, false, 2, 2, 0},  // a later poll inside with the button up fires the click
        {150, 120, false, 0, 0, 0},  // nothing pressed: nothing happens
    };
    for (const Step& s : steps) {
        uint8_t state = 77;
        EXPECT_EQ(mi.PollButtons(s.x, s.y, s.down, &state), s.slot) << s.x << "," << s.y << " down " << s.down;
        EXPECT_EQ(state, s.state) << s.x << "," << s.y;
        EXPECT_EQ(mi.pressedButton, s.pressedAfter) << s.x << "," << s.y;
    }
}

}  // namespace
