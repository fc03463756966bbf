// The top banner: its darkened strip, the text blinking in 250 ms halves and its end.
#include <gtest/gtest.h>
#include "ui/dialog_screen_fixture.h"

namespace {

using TopBannerTest = DialogScreenTest;

TEST_F(TopBannerTest, BlinksAndEndsAfterItsSeconds) {
    const uint16_t ground = Rgb565(200, 200, 200);
    const uint16_t yellow = Rgb565(255, 255, 0);
    auto drawAt = [&](uint32_t ms) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = ground;
        game->frameTime = 1000 + ms;
        game->DrawTopBanner();
    };
    game->frameTime = 1000;
    game->ShowTopBanner("The war has begun", 5);
    struct Case {
        uint32_t ms;
        bool text, strip;
    } cases[] = {{0, true, true},     {249, true, true},    {250, false, true}, {499, false, true},
                 {500, true, true},   {4999, false, true},  {5000, true, true}};
    for (const Case& c : cases) {
        drawAt(c.ms);
        EXPECT_EQ(CountColour(0, 0, 799, 30, yellow) > 0, c.text) << c.ms;
        EXPECT_EQ(Pixel(3, 3) == Darkened(ground), c.strip) << c.ms;
        EXPECT_EQ(Pixel(3, 33), ground);
    }
    drawAt(5001);  // the last frame still darkens, then the banner is gone
    EXPECT_EQ(Pixel(3, 3), Darkened(ground));
    EXPECT_EQ(game->topMessage[0], 0);
    drawAt(5002);
    EXPECT_EQ(Pixel(3, 3), ground);

    // A second banner replaces the text and restarts the time.
    game->frameTime = 1000;
    game->ShowTopBanner("First", 5);
    game->frameTime = 3000;
    game->ShowTopBanner("A much longer text than sixty-three characters fits into the banner field", 1);
    EXPECT_EQ(std::string(game->topMessage).size(), 63u);
    game->frameTime = 3900;
    game->DrawTopBanner();
    EXPECT_NE(game->topMessage[0], 0);
}

}  // namespace
