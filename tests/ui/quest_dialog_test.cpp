// The quest dialog: the lines of the current quest, the cancellation notice and the close button.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "ui/pages_fixture.h"

namespace {

constexpr COLORREF kText = RGB(55, 25, 25);

// Draws the dialog for quest fields set on the game and looks for each text line at its top
// offset. Shown repaints the expected text centred on black and compares every painted pixel,
// while Blank counts pixels of exactly kText in rows top + 2 to top + 11.
class QuestDialogTest : public PagesTest {
protected:
    // The screen is cleared first, since a line left from an earlier state would make Blank fail.
    void Draw() {
        ClearBack();
        game->DlgBoxDraw_QuestDlg(0, 0);
    }
    bool Shown(int top, const std::string& text) { return ShowsCentred(DLG_QUEST, top, text.c_str(), kText); }
    bool Blank(int top) { return TextIn(DLG_QUEST, top, kText) == 0; }
};

TEST_F(QuestDialogTest, LinesFollowTheQuest) {
    game->OpenDialog(DLG_QUEST, 1, 0, 0, nullptr);
    game->questType = 1;
    game->questCompleted = 0;
    game->questRemaining = 3;
    game->questClient = 4;
    game->questTargetType = 14;
    game->questTargetCount = 10;
    game->questContribution = 5;
    game->questY = 50;
    game->questRange = 3;
    std::strcpy(game->questMapName, "NONE");
    game->questX = 40;
    // The target's name is asked of the game, so the objective line is checked against its own
    // name for type 14.
    char target[CGame::OWNER_TYPE_NAME_SIZE] = {};
    game->GetOwnerTypeName(14, target);
    Draw();
    EXPECT_TRUE(Shows(70, 4, Box(DLG_QUEST).x, Box(DLG_QUEST).y));
    EXPECT_TRUE(Shown(50, "You are on a monster conquering quest."));
    EXPECT_TRUE(Shown(70, "Rest Monster : 3"));
    EXPECT_TRUE(Shown(95, "Client: Cityhall Officer"));
    EXPECT_TRUE(Shown(110, std::string("Objective: slay 10 ") + target));
    EXPECT_TRUE(Shown(125, "Location : Anywhere"));
    EXPECT_TRUE(Shown(155, "Contribution: 5"));
    // questX is 40 here, so it is the map name "NONE" that hides the position.
    EXPECT_TRUE(Blank(140));  // anywhere: no position

    std::strcpy(game->questMapName, "huntzone1");
    char map[CGame::MAP_DISPLAY_NAME_SIZE] = {};
    game->GetMapDisplayName("huntzone1", map, sizeof map);
    // With a named map, a questX of 0 still leaves the position out.
    game->questX = 0;
    Draw();
    EXPECT_TRUE(Shown(125, std::string("Map : ") + map));
    EXPECT_TRUE(Blank(140));
    game->questX = 40;
    Draw();
    EXPECT_TRUE(Shown(140, "Position: 40, 50 Range: 3 block"));

    game->questType = 7;  // observation: no monster count
    game->questCompleted = 1;
    Draw();
    EXPECT_TRUE(Shown(50, "You accomplished observation quest."));
    EXPECT_TRUE(Blank(70));
    EXPECT_TRUE(Shown(110, "Objective: Observe the enemy"));

    // For type 9 even row 135 stays empty, so it is not treated like type 0, which prints its line
    // there.
    game->questType = 9;
    Draw();
    for (int top : {50, 95, 110, 125, 135, 155}) EXPECT_TRUE(Blank(top)) << top;
    game->questType = 0;
    Draw();
    EXPECT_TRUE(Shown(135, " You are not on a quest."));
    EXPECT_TRUE(Blank(50));
}

TEST_F(QuestDialogTest, CancelledNoticeAndClose) {
    // The notice is a bare six-byte head; it alone opens the dialog, in mode 2.
    Dispatch(Notice(NOTE_QUEST_CANCELLED));
    ASSERT_TRUE(IsOpen(DLG_QUEST));
    EXPECT_EQ(Box(DLG_QUEST).mode, 2);
    Draw();
    EXPECT_TRUE(Shown(135, "Your quest has been cancelled."));
    const CDialogBox& box = Box(DLG_QUEST);
    game->DlgBoxClick_QuestDlg(box.x + 154, box.y + 292);  // the top edge is outside
    EXPECT_TRUE(IsOpen(DLG_QUEST));
    game->DlgBoxClick_QuestDlg(box.x + 228, box.y + 311);
    EXPECT_FALSE(IsOpen(DLG_QUEST));
}

}  // namespace
