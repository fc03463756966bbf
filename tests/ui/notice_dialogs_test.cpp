// The battle-area warning, the shutdown warning and the spare notice, drawn and clicked.
#include <gtest/gtest.h>
#include "ui/dialog_screen_fixture.h"
#include "world/map_data.h"

namespace {

using NoticeDialogsTest = DialogScreenTest;

// Draws the warning with the cursor on its button, then tries a right click, a left click beside
// the button and one on it. Only the last may close the dialog.
TEST_F(NoticeDialogsTest, BattleAreaStaysUntilItsButton) {
    game->dialogs[DLG_BATTLE_AREA].x = 150;
    game->dialogs[DLG_BATTLE_AREA].y = 130;
    game->OpenDialog(DLG_BATTLE_AREA, 0, 0, 0, nullptr);
    const CDialogBox& box = Box(DLG_BATTLE_AREA);
    ClearBack();
    game->DlgBoxDraw_BattleAreaDlg(box.x + 199, box.y + 147);
    EXPECT_TRUE(Shows(63, 2, box.x, box.y));
    EXPECT_TRUE(Shows(71, 1, box.x + 122, box.y + 127));
    // Text is checked by counting pixels of its colour inside a rectangle, so the test does not
    // depend on the exact shape or place of the letters.
    EXPECT_GT(CountColour(box.x + 63, box.y + 35, box.x + 260, box.y + 50, Rgb565(200, 200, 25)), 0);
    EXPECT_GT(CountColour(box.x + 30, box.y + 57, box.x + 280, box.y + 125, Rgb565(220, 130, 45)), 0);

    // A right click leaves it open; its button rectangle is narrower than the lit area.
    const int x = box.x + 60, y = box.y + 60;
    // Move takes a distance, not a position, so the current cursor is subtracted to land on the
    // wanted point.
    Host().mouse.Move(x - game->mouseInput.cursorX, y - game->mouseInput.cursorY);
    int16_t mx = 0, my = 0, wheel = 0;
    uint8_t l = 0, r = 0;
    // The button has to be down before PollMouse reads the state, and it is released afterwards so
    // that the clicks below do not start with it held.
    Host().mouse.SetButton(1, true);
    game->mouseInput.PollMouse(&mx, &my, &wheel, &l, &r);
    game->HandleDialogMouse(mx, my, l, r, 0);
    Host().mouse.SetButton(1, false);
    EXPECT_TRUE(game->dialogEnabled[DLG_BATTLE_AREA]);
    // x 196 lies inside the lit area, as the draw above with the cursor at x 199 shows, yet a
    // click there does nothing. x 120 is accepted although the button picture starts at 122.
    ClickIn(DLG_BATTLE_AREA, 196, 130);
    EXPECT_TRUE(game->dialogEnabled[DLG_BATTLE_AREA]);
    ClickIn(DLG_BATTLE_AREA, 120, 147);
    EXPECT_FALSE(game->dialogEnabled[DLG_BATTLE_AREA]);
}

TEST_F(NoticeDialogsTest, ShutdownTextFollowsTheMode) {
    game->OpenDialog(DLG_SHUTDOWN_NOTICE, 1, 0, 0, nullptr);
    CDialogBox& box = Box(DLG_SHUTDOWN_NOTICE);
    const uint16_t red = Rgb565(100, 10, 10);
    ClearBack();
    game->DlgBoxDraw_ShutdownNoticeDlg(0, 0);
    EXPECT_GT(CountColour(box.x, box.y + 31, box.x + box.width, box.y + 46, red), 0);
    // Both texts use the same red in the same strip, so the pixel count serves as a fingerprint: a
    // different count for mode 2 means that a different text was drawn.
    const int warning = CountColour(box.x, box.y + 31, box.x + box.width, box.y + 46, red);
    box.mode = 2;  // a second notice sets the mode of the open dialog
    ClearBack();
    game->DlgBoxDraw_ShutdownNoticeDlg(0, 0);
    const int started = CountColour(box.x, box.y + 31, box.x + box.width, box.y + 46, red);
    EXPECT_GT(started, 0);
    EXPECT_NE(started, warning);
    box.mode = 3;
    ClearBack();
    // A mode without a text leaves the strip empty, but the button is still drawn, and lit because
    // the cursor is on it.
    game->DlgBoxDraw_ShutdownNoticeDlg(box.x + 215, box.y + 130);
    EXPECT_EQ(CountColour(box.x, box.y + 31, box.x + box.width, box.y + 46, red), 0);
    EXPECT_TRUE(Shows(71, 1, box.x + 210, box.y + 127));

    ClickIn(DLG_SHUTDOWN_NOTICE, 210, 127);  // the top edge is outside
    EXPECT_TRUE(game->dialogEnabled[DLG_SHUTDOWN_NOTICE]);
    // The button picture starts at x 210, so this point is 74 pixels into it and still counts as a
    // hit.
    ClickIn(DLG_SHUTDOWN_NOTICE, 284, 146);
    EXPECT_FALSE(game->dialogEnabled[DLG_SHUTDOWN_NOTICE]);
}

// Calls the click handler directly. The first point is left of the button and must leave the
// dialog open; the second is on it and closes the dialog.
TEST_F(NoticeDialogsTest, SpareNoticeClosesOnItsButton) {
    game->OpenDialog(DLG_SPARE_NOTICE, 0, 0, 0, nullptr);
    game->DlgBoxClick_SpareNoticeDlg(Box(DLG_SPARE_NOTICE).x + 100, Box(DLG_SPARE_NOTICE).y + 130);
    EXPECT_TRUE(game->dialogEnabled[DLG_SPARE_NOTICE]);
    game->DlgBoxClick_SpareNoticeDlg(Box(DLG_SPARE_NOTICE).x + 194, Box(DLG_SPARE_NOTICE).y + 147);
    EXPECT_FALSE(game->dialogEnabled[DLG_SPARE_NOTICE]);
}

// The area map's marker, with the 752-row maps measured as 680 rows high.
TEST_F(NoticeDialogsTest, AreaMapMarkerFollowsThePlayer) {
    PutSprite(36, 2, 4, 4);
    // The marker is frame 43, so the sprite needs 44 frames.
    PutSprite(63, 44, 2, 2);
    game->mapData->sizeX = 300;
    game->mapData->sizeY = 752;
    game->playerX = 150;
    // Row 340 is half of 680, which puts the marker in the middle of the picture's height.
    // Measured against the real 752 rows it would land at 31 + 340 * 253 / 752, about y 145
    // instead of 157.
    game->playerY = 340;
    // The last two numbers become v[0] = 1 and v[1] = 2. The checks at the end change one at a
    // time, and either change alone stops the drawing.
    game->OpenDialog(DLG_AREA_MAP, 0, 1, 2, nullptr);
    const CDialogBox& box = Box(DLG_AREA_MAP);
    ClearBack();
    game->DlgBoxDraw_AreaMapDlg();
    EXPECT_TRUE(Shows(36, 0, box.x, box.y));
    // x: 11 + 150 * 280 / 300 = 151; y: 31 + 340 * 253 / 680 = 157.5, truncated
    EXPECT_TRUE(Shows(63, 43, box.x + 151, box.y + 157));
    EXPECT_FALSE(Shows(63, 43, box.x + 151, box.y + 156));

    game->dialogs[DLG_AREA_MAP].v[1] = 12;  // no such picture
    ClearBack();
    game->DlgBoxDraw_AreaMapDlg();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
    game->dialogs[DLG_AREA_MAP].v[1] = 2;
    game->dialogs[DLG_AREA_MAP].v[0] = 0;
    // No clearing is needed before this draw, since the check above has just shown the buffer to
    // be black.
    game->DlgBoxDraw_AreaMapDlg();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
}

}  // namespace
