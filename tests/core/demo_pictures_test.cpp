// The demo data with drawn pictures, as a newcomer's run command writes it: the client starts
// on it, loads it and draws the main menu from it.
#include <gtest/gtest.h>
#include <string>
#include "core/entry.h"
#include "demo_data.h"
#include "kit/shared_demo.h"
#include "kit/game_fixture.h"
#include "platform/sprite.h"

namespace {

using DemoPicturesTest = qvtest::GameTest;

TEST_F(DemoPicturesTest, TheDrawnDemoStartsLoadsAndShowsTheMainMenu) {
    std::string error;
    ASSERT_TRUE(kit::WriteSharedDemoData(".", tools::LoginConfigRecord{}, tools::DemoSpriteStyle::Pictures, &error)) << error;
    MakeGame();
    OpenMainWindow();
    ASSERT_EQ(game->StartUp(g_mainWindow, nullptr, ""), 1);
    EXPECT_TRUE(Host().MessageBoxes().empty());
    for (int step = 0; step < 26; ++step) game->Screen_Loading(1);
    ASSERT_EQ(game->gameMode, MODE_MAIN_MENU);

    // Every slot the pre-game screens draw holds at least the frames they draw of it.
    const std::pair<int, int> frames[] = {{0, 9},   {27, 20},  {28, 285}, {30, 90},   {31, 95},    {52, 4},
                                          {53, 5},  {54, 1},   {55, 2},   {57, 1},    {58, 1},     {63, 8},
                                          {70, 14}, {71, 70},  {200, 3},  {218, 8},   {219, 8},    {258, 8},
                                          {516, 8}, {876, 8},  {1402, 64}, {1617, 64}, {11402, 64}, {11617, 64}};
    for (auto [slot, count] : frames) {
        ASSERT_NE(game->sprites[slot], nullptr) << slot;
        EXPECT_GE(game->sprites[slot]->frameCount, count) << slot;
    }
    ASSERT_NE(game->effectSprites[0], nullptr);
    EXPECT_GE(game->effectSprites[0]->frameCount, 2);
    // The closing screen's slot holds the closing picture and its panel, not the new-account
    // picture that stands in for a missing "CreateNewAcc".
    EXPECT_EQ(game->sprites[55]->frameCount, 2);

    // The first frame of the menu: its first entry lit in gold over the picture, the second not.
    game->RunFrame();
    auto pixel = [this](int x, int y) { return game->display.backBufferPixels[y * game->display.pitchPixels + x]; };
    EXPECT_NE(pixel(470, 240), pixel(470, 278));
    EXPECT_EQ(pixel(470, 278), pixel(470, 317)) << "two unlit entries look alike";
    EXPECT_NE(pixel(300, 100), 0) << "the picture covers the screen's middle";
}

}  // namespace
