// The whole client from start-up on the demo data: loading, then the main menu.
#include <gtest/gtest.h>
#include "kit/client_harness.h"

namespace {

class LobbyE2E : public kit::ClientTest {};

TEST_F(LobbyE2E, LoadingDrawsItsBarStepByStepAndOpensTheMainMenu) {
    ASSERT_TRUE(Launch());
    EXPECT_EQ(Mode(), MODE_LOADING);
    // The first turn takes the window's activation; frames run from then on.
    ASSERT_TRUE(RunUntil([&] { return game->windowActive == 1; }, {1, 16, 2000}));
    const int presentsBefore = Host().presentCount;
    int frames = 0;
    while (Mode() == MODE_LOADING && frames < 40) {
        RunFrames(1);
        ++frames;
        // Frame k shows the picture and the bar as it stood before step k: 4k pixels wide,
        // clipped by the bar sprite's own width.
        const int drawn = (frames - 1) * 4;
        EXPECT_TRUE(Shows(51, 0, 90, 70)) << "frame " << frames;
        const int shown = drawn < 32 ? drawn : 32;
        if (shown > 0) EXPECT_TRUE(Shows(51, 1, 552 + shown - 1, 510)) << "frame " << frames;
        EXPECT_FALSE(Shows(51, 1, 552 + shown, 510)) << "frame " << frames;
    }
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(Host().presentCount - presentsBefore, 26);
    EXPECT_EQ(Mode(), MODE_MAIN_MENU);
    EXPECT_TRUE(Host().MessageBoxes().empty());
}

}  // namespace
