// The guide map: origin snapping, the double-click walk, the icon fallback square and the
// server marker's blink and expiry.
#include <gtest/gtest.h>
#include <vector>
#include "core/message_ids.h"
#include "core/options.h"
#include "ui/dialog_screen_fixture.h"
#include "world/map_data.h"
#include "world/notify_tables.h"

namespace {

class GuideMapTest : public DialogScreenTest {
protected:
    void SetUp() override {
        DialogScreenTest::SetUp();
        game->mapData->sizeX = 300;
        game->mapData->sizeY = 300;
        game->mapIndex = 11;
        game->playerX = game->playerY = 150;
        game->guideMapZoomed = 1;
        game->OpenDialog(DLG_GUIDE_MAP, 0, 0, 0, nullptr);
        Box(DLG_GUIDE_MAP).x = 671;
        Box(DLG_GUIDE_MAP).y = 30;
        spawnIconCount = 0;
        mapLabelCount = 0;
        optMinimapIcons = 0;
    }
    void TearDown() override {
        spawnIconCount = 0;
        optMinimapIcons = 0;
        DialogScreenTest::TearDown();
    }
    void Reset() {
        game->motionCommand = 0;
        game->destX = game->destY = -1;
    }
};

TEST_F(GuideMapTest, DoubleClickWalksToTheCell) {
    // Snapped to x 672; the window starts at column 150 - 64 = 86.
    game->DlgBoxDblClick_GuideMapDlg(700, 30 + 50);
    EXPECT_EQ(game->motionCommand, MOTION_WALK);
    EXPECT_EQ(game->destX, 86 + 28);
    EXPECT_EQ(game->destY, 86 + 50);

    Reset();
    game->runMode = 1;
    game->sp = 0;
    game->DlgBoxDblClick_GuideMapDlg(700, 80);
    EXPECT_EQ(game->motionCommand, MOTION_WALK);
    game->sp = 5;
    game->DlgBoxDblClick_GuideMapDlg(700, 80);
    EXPECT_EQ(game->motionCommand, MOTION_RUN);

    // 29 cells from the top edge: the player near the top puts row 29 under the cursor.
    Reset();
    game->playerY = 10;  // window row 0
    game->DlgBoxDblClick_GuideMapDlg(700, 30 + 29);
    EXPECT_EQ(game->motionCommand, 0);
    game->DlgBoxDblClick_GuideMapDlg(700, 30 + 30);
    EXPECT_EQ(game->destY, 30);

    // No guide map, or a cursor other than the arrow: nothing.
    Reset();
    game->mapIndex = 200;  // negative as a signed byte
    game->DlgBoxDblClick_GuideMapDlg(700, 80);
    game->mapIndex = 11;
    game->cursorFrame = 3;
    game->DlgBoxDblClick_GuideMapDlg(700, 80);
    EXPECT_EQ(game->motionCommand, 0);
}

TEST_F(GuideMapTest, MapSmallerThanTheWindowStartsAtTheFrameCorner) {
    // A 96 x 96 map: the window starts at cell (0, 0) wherever the player stands, the picture
    // fills the frame from its corner and the rest of the frame is black.
    game->mapData->sizeX = game->mapData->sizeY = 96;
    game->playerX = 90, game->playerY = 10;
    PutSprite(421 + 11, 1, 96, 96);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0x07E0;
    }
    game->DlgBoxDraw_GuideMapDlg(0, 0, 0);
    EXPECT_TRUE(Shows(421 + 11, 0, 672, 30));
    EXPECT_TRUE(Shows(421 + 11, 0, 672 + 95, 30 + 95));
    EXPECT_EQ(Pixel(672 + 96, 30 + 10), 0);
    EXPECT_EQ(Pixel(672 + 10, 30 + 96), 0);
    EXPECT_EQ(Pixel(672 + 127, 30 + 127), 0);

    game->DlgBoxDblClick_GuideMapDlg(672 + 40, 30 + 35);
    EXPECT_EQ(game->destX, 40);
    EXPECT_EQ(game->destY, 35);
}

TEST_F(GuideMapTest, LandmarksBelongToTheMapOfTheirIndex) {
    // Cell (140, 120) lies in the city hall of both towns; the zoomed window starts at (86, 86).
    const int mx = 672 + 140 - 86, my = 30 + 120 - 86;
    auto hover = [&](int index) {
        game->mapIndex = static_cast<uint8_t>(index);
        ClearBack();
        game->DlgBoxDraw_GuideMapDlg(mx, my, 0);
        std::vector<bool> lit;
        for (int y = my - 13; y < my + 3; ++y)
            for (int x = mx - 10; x < mx + 60; ++x) lit.push_back(Pixel(x, y) != 0);
        return lit;
    };
    char display[32];
    EXPECT_EQ(game->GetMapDisplayName("kessra", display, sizeof display), 4);
    const auto torvaleHall = hover(11);
    EXPECT_EQ(hover(4), torvaleHall) << "\"Cityhall\" on the kessra map too";
    EXPECT_NE(hover(3), torvaleHall) << "the garden has no landmarks: the cell is shown";
}

TEST_F(GuideMapTest, WholeMapScalesBothAxesByTheWidth) {
    game->guideMapZoomed = 0;
    game->mapData->sizeY = 200;
    Box(DLG_GUIDE_MAP).x = 100;
    Box(DLG_GUIDE_MAP).y = 100;
    game->DlgBoxDblClick_GuideMapDlg(100 + 64, 100 + 64);
    EXPECT_EQ(game->destX, 150);
    EXPECT_EQ(game->destY, 150);
    Reset();
    game->DlgBoxDblClick_GuideMapDlg(100 + 64, 100 + 100);  // row 234 lies past 200 - 30
    EXPECT_EQ(game->motionCommand, 0);
}

TEST_F(GuideMapTest, UnknownIconKindShowsTheRedSquare) {
    PutSprite(50, 3, 4, 4);
    optMinimapIcons = 1;
    spawnIconCount = 2;
    spawnIconX[0] = 100, spawnIconY[0] = 100, spawnIconType[0] = 99;
    spawnIconX[1] = 120, spawnIconY[1] = 100, spawnIconType[1] = 2;
    ClearBack();
    game->DlgBoxDraw_GuideMapDlg(0, 0, 0);
    const int px = 672 + 100 - 86, py = 30 + 100 - 86;
    EXPECT_EQ(Pixel(px, py), Rgb565(235, 70, 50));
    EXPECT_EQ(Pixel(px + 2, py + 2), 0);
    EXPECT_EQ(Pixel(px + 3, py), 0);
    EXPECT_TRUE(Shows(50, 2, px + 20, py));
    // The frame around the map.
    EXPECT_EQ(Pixel(670, 28), Rgb565(50, 50, 50));
    EXPECT_EQ(Pixel(700, 30 + 129), Rgb565(50, 50, 50));

    optMinimapIcons = 0;
    ClearBack();
    game->DlgBoxDraw_GuideMapDlg(0, 0, 0);
    EXPECT_EQ(Pixel(px, py), 0);
}

TEST_F(GuideMapTest, ServerMarkerBlinksAndExpires) {
    PutSprite(50, 6, 2, 2);
    game->mapMarkerX = game->mapMarkerY = 140;
    game->mapMarkerFrame = 5;
    game->mapMarkerTime = 1000;
    const int px = 672 + 140 - 86, py = 30 + 140 - 86;
    struct Case {
        uint32_t time;
        bool shown;
    };
    for (const Case c : {Case{1000, true}, Case{1369, true}, Case{1370, false}, Case{30999, false},
                         Case{30860, true}}) {
        game->gameFrameTime = c.time;
        ClearBack();
        game->DlgBoxDraw_GuideMapDlg(0, 0, 0);
        EXPECT_EQ(Shows(50, 5, px, py), c.shown) << c.time;
    }
    game->gameFrameTime = 31000;
    game->DlgBoxDraw_GuideMapDlg(0, 0, 0);
    EXPECT_EQ(game->mapMarkerTime, 0u);
    EXPECT_EQ(game->mapMarkerFrame, 0);
    game->gameFrameTime = 31100;
    ClearBack();
    game->DlgBoxDraw_GuideMapDlg(0, 0, 0);
    EXPECT_FALSE(Shows(50, 0, px, py));
}

}  // namespace
