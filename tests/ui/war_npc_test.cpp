// The resurrection offer and the war NPC: the answers and requests they send and the rows they
// offer by the player's points.
#include <gtest/gtest.h>
#include "ui/pages_fixture.h"

namespace {

// Drives the resurrection and war NPC dialogs through their draw and click handlers and checks
// what reaches the socket and the screen. Clicks are given relative to the dialog's corner, placed
// here at a fixed point. Most steps come in pairs: a click that must send nothing, then one just
// inside the row or with just enough points that must send one request. Sent empties the record on
// each call, so every check covers the clicks since the previous one.
constexpr int X = 417, Y = 117;
// Rows the player cannot take are expected in grey, those within reach in ink.
constexpr COLORREF kGrey = RGB(65, 65, 65);
constexpr COLORREF kInk = RGB(4, 0, 50);

class WarNpcTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        OpenAt(DLG_WAR_NPC, 0, X, Y);
        // Drops anything sent while the dialog was opened, so the first check in a test starts
        // from nothing.
        Sent();
    }
    void Click(int dx, int dy) { game->DlgBoxClick_WarNpcDlg(X + dx, Y + dy); }
    int Page() { return Box(DLG_WAR_NPC).mode; }
};

TEST_F(WarNpcTest, ResurrectionOfferIsAnsweredOrLeft) {
    Dispatch(Notice(NOTE_RESURRECTION_OFFER));
    ASSERT_TRUE(IsOpen(DLG_RESURRECT));
    CDialogBox& box = Box(DLG_RESURRECT);
    EXPECT_EQ(box.x, 185);
    EXPECT_EQ(box.y, 100);
    ClearBack();
    // The cursor is on the accept button's last column, so that button is expected with frame 19
    // while the other keeps frame 2.
    game->DlgBoxDraw_ResurrectDlg(box.x + 104, box.y + 75);
    EXPECT_TRUE(Shows(60, 2, 185, 100));
    EXPECT_TRUE(Shows(71, 19, box.x + 30, box.y + 55));
    EXPECT_TRUE(Shows(71, 2, box.x + 170, box.y + 55));
    // One pixel right of the button, whose last column is 104: no answer may leave.
    game->DlgBoxClick_ResurrectDlg(box.x + 105, box.y + 60);
    EXPECT_TRUE(Sent().empty());
    game->DlgBoxClick_ResurrectDlg(box.x + 104, box.y + 75);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_RESURRECT_ACCEPT);
    EXPECT_FALSE(IsOpen(DLG_RESURRECT));

    Dispatch(Notice(NOTE_RESURRECTION_OFFER));
    // The top left corner of the decline button already counts as inside.
    game->DlgBoxClick_ResurrectDlg(box.x + 170, box.y + 55);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_RESURRECT_DECLINE);

    // A right press closes it without an answer.
    Dispatch(Notice(NOTE_RESURRECTION_OFFER));
    // The two times lie far apart, so this press cannot be taken for a repeat of an earlier one.
    game->lastDialogRightPress = 0;
    game->gameFrameTime = 100000;
    EXPECT_EQ(game->DialogMouseDown(box.x + 100, box.y + 40, 2), 1);
    EXPECT_FALSE(IsOpen(DLG_RESURRECT));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(WarNpcTest, MenuOpensItsPagesAndAsksForBattleFields) {
    // Runs upwards to end on page 1, which the rest of the test uses. Row 3 is clicked at 70 + 75
    // + 1 = 146 and must open page 4; of the four rows, one alone sends a request.
    for (int row = 3; row >= 0; --row) {
        Box(DLG_WAR_NPC).mode = 0;
        Click(100, 70 + 25 * row + 1);
        EXPECT_EQ(Page(), 1 + row);
    }
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_BATTLEFIELD_LIST_REQUEST);
    EXPECT_EQ(game->teleportListCount, -1);
    // A count of 0 stands for an empty list and draws the message, unlike the -1 left by the
    // request.
    game->teleportListCount = 0;
    ClearBack();
    game->DlgBoxDraw_WarNpcDlg(0, 0);
    EXPECT_TRUE(ShowsCentred(DLG_WAR_NPC, 175, "There is no area that you can teleport.", RGB(55, 25, 25)));
    game->teleportListCount = 1;
    game->teleportList[0] = {9, "battle1", 0, 0, 100};
    Click(30, 130 + 14);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_BATTLEFIELD_TRAVEL_REQUEST);
    // The request carries the entry's first field, 9, not its position in the list.
    EXPECT_EQ(sent[0].U32(6), 9u);
    EXPECT_FALSE(IsOpen(DLG_WAR_NPC));
}

TEST_F(WarNpcTest, HiringByPointsAndNeverDuringACrusade) {
    Box(DLG_WAR_NPC).mode = 2;
    // Exactly the price of the first row and 1000 short of the second, so both sides of the limit
    // are tested.
    game->constructionPoints = 2000;
    ClearBack();
    game->DlgBoxDraw_WarNpcDlg(0, 0);
    EXPECT_TRUE(ShowsCentred(DLG_WAR_NPC, 70, "Sorceress             2000 Point", kInk));
    EXPECT_TRUE(ShowsCentred(DLG_WAR_NPC, 95, "Ancient Temple Knight 3000 Point", kGrey));
    EXPECT_TRUE(ShowsCentred(DLG_WAR_NPC, 250, "Summon points : 2000", kInk));
    Click(35, 95 + 5);
    EXPECT_TRUE(Sent().empty());
    Click(35, 70 + 5);  // the left edge takes the click
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_HIRE_SOLDIER);
    // The name field fills bytes 6 to 25, which puts the code at 26; its low 16 bits are compared.
    EXPECT_EQ(sent[0].U32(26) & 0xFFFF, 875u);  // the soldier code follows the name
    EXPECT_EQ(sent[0].TextAt(6, 20), "Vesk");
    EXPECT_TRUE(IsOpen(DLG_WAR_NPC));
    // The points are not touched here, so the crusade alone must turn the row grey and block the
    // click.
    game->crusadeMode = 1;
    ClearBack();
    game->DlgBoxDraw_WarNpcDlg(0, 0);
    EXPECT_TRUE(ShowsCentred(DLG_WAR_NPC, 70, "Sorceress             2000 Point", kGrey));
    Click(100, 75);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(WarNpcTest, FlagsAndAngelsNeedTheirPoints) {
    Box(DLG_WAR_NPC).mode = 3;
    // One kill short of the three a flag takes.
    game->enemyKills = 2;
    Click(100, 150);
    EXPECT_TRUE(Sent().empty());
    game->enemyKills = 3;
    Click(100, 165);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_TAKE_FLAG);

    Box(DLG_WAR_NPC).mode = 4;
    game->upgradePoints = 4;
    ClearBack();
    game->DlgBoxDraw_WarNpcDlg(X + 100, Y + 180);
    // No white text under the cursor: a row the player cannot pay for is not highlighted.
    EXPECT_EQ(TextIn(DLG_WAR_NPC, 175, RGB(255, 255, 255)), 0);
    Click(100, 180);
    EXPECT_TRUE(Sent().empty());
    game->upgradePoints = 5;
    Click(100, 200);  // the line between two rows
    EXPECT_TRUE(Sent().empty());
    Click(100, 201);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_TUTELARY_ANGEL_REQUEST);
    // At 201 the second row begins, and its number is what the request carries after the name.
    EXPECT_EQ(sent[0].U32(26), 2u);
    EXPECT_EQ(sent[0].TextAt(6, 20), "Vesk");
}

}  // namespace
