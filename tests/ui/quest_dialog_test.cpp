// The quest dialog: the lines of the current quest, the cancellation notice and the close button.
#include <gtest/gtest.h>
#include <cstring>
#include "ui/pages_fixture.h"

namespace {

constexpr COLORREF kText = RGB(55, 25, 25);

class QuestDialogTest : public PagesTest {
protected:
    void Draw() {
        ClearBack();
        game->DlgBoxDraw_QuestDlg(0, 0);
    }
    bool Line(int top) { return TextIn(DLG_QUEST, top, kText) > 0; }
};

TEST_F(QuestDialogTest, LinesFollowTheQuest) {
    game->OpenDialog(DLG_QUEST, 1, 0, 0, nullptr);
    game->questType = 1;
    std::strcpy(game->questMapName, "NONE");
    game->questX = 40;
    Draw();
    EXPECT_TRUE(Shows(70, 4, Box(DLG_QUEST).x, Box(DLG_QUEST).y));
    for (int top : {50, 70, 95, 110, 125, 155}) EXPECT_TRUE(Line(top)) << top;
    EXPECT_FALSE(Line(140));  // anywhere: no position

    std::strcpy(game->questMapName, "huntzone1");
    game->questX = 0;
    Draw();
    EXPECT_FALSE(Line(140));
    game->questX = 40;
    Draw();
    EXPECT_TRUE(Line(140));

    game->questType = 7;  // observation: no monster count
    Draw();
    EXPECT_FALSE(Line(70));
    EXPECT_TRUE(Line(110));

    game->questType = 9;
    Draw();
    for (int top : {50, 95, 110, 125, 135, 155}) EXPECT_FALSE(Line(top)) << top;
    game->questType = 0;
    Draw();
    EXPECT_TRUE(Line(135));
    EXPECT_FALSE(Line(50));
}

TEST_F(QuestDialogTest, CancelledNoticeAndClose) {
    Dispatch(Notice(NOTE_QUEST_CANCELLED));
    ASSERT_TRUE(IsOpen(DLG_QUEST));
    EXPECT_EQ(Box(DLG_QUEST).mode, 2);
    Draw();
    EXPECT_TRUE(Line(135));
    const CDialogBox& box = Box(DLG_QUEST);
    game->DlgBoxClick_QuestDlg(box.x + 154, box.y + 292);  // the top edge is outside
    EXPECT_TRUE(IsOpen(DLG_QUEST));
    game->DlgBoxClick_QuestDlg(box.x + 228, box.y + 311);
    EXPECT_FALSE(IsOpen(DLG_QUEST));
}

}  // namespace
