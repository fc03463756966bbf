// The fishing dialog and the slate combination: the offer, the odds and the one try; the four
// pieces, the shaking and the request that joins them.
#include <gtest/gtest.h>
#include "ui/pages_fixture.h"

namespace {

class FishingSlateTest : public PagesTest {
protected:
    void DropPiece(int index) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_SlateCombineDlg();
    }
};

TEST_F(FishingSlateTest, FishingShowsTheOfferAndTriesOnce) {
    Dispatch(Notice(NOTE_FISHING_STARTED, 32).U16(6, 120).U16(8, PICTURE).U16(10, 2).Str(12, "Salmon"));
    ASSERT_TRUE(IsOpen(DLG_FISHING));
    EXPECT_EQ(game->usingSkill, 1);
    CDialogBox& box = Box(DLG_FISHING);
    EXPECT_EQ(box.v[1], 120);
    Dispatch(Notice(NOTE_FISHING_ODDS, 8).U16(6, 35));
    EXPECT_EQ(box.v[0], 35);
    ClearBack();
    game->DlgBoxDraw_FishingDlg(0, 0);
    EXPECT_TRUE(Shows(60, 2, box.x, box.y));
    EXPECT_TRUE(Shows(300 + PICTURE, 2, box.x + 55, box.y + 37));
    EXPECT_GT(CountColour(box.x + 98, box.y + 14, box.x + 200, box.y + 27, Rgb565(255, 255, 255)), 0);
    // A right press leaves it open.
    game->gameFrameTime = 100000;
    EXPECT_EQ(game->DialogMouseDown(box.x + 20, box.y + 20, 2), 1);
    EXPECT_TRUE(IsOpen(DLG_FISHING));
    game->DlgBoxClick_FishingDlg(box.x + 159, box.y + 80);
    EXPECT_TRUE(Sent().empty());
    // Held back while a teleport is pending: the offer stays for another try.
    game->teleportPending = 1;
    game->DlgBoxClick_FishingDlg(box.x + 253, box.y + 90);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(IsOpen(DLG_FISHING));
    EXPECT_NE(LowerLine(), "Attempting to Fish....");
    game->teleportPending = 0;
    game->DlgBoxClick_FishingDlg(box.x + 253, box.y + 90);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_FISH);
    EXPECT_EQ(LowerLine(), "Attempting to Fish....");
    EXPECT_FALSE(IsOpen(DLG_FISHING));
    EXPECT_EQ(game->usingSkill, 0);
}

TEST_F(FishingSlateTest, SlatePiecesJoinAfterTheShaking) {
    PutSprite(67, 9, 4, 4);
    CDialogBox& box = OpenAt(DLG_SLATE_COMBINE, 1, 180, 120);
    for (int i = 0; i < 4; ++i) PutBag(20 + i, "Slate", ITEMKIND_TOOL, 1, 151 + i);
    PutBag(24, "Slate", ITEMKIND_TOOL, 1, 152);
    PutBag(25, "Stick", ITEMKIND_TOOL, 1, 150);
    DropPiece(21);
    EXPECT_EQ(LowerLine(), "Item ID : 21");
    DropPiece(24);  // that place is taken
    DropPiece(25);
    EXPECT_EQ(box.v[1], 21);
    EXPECT_EQ(game->itemInUse[24], 0);
    game->DlgBoxClick_SlateCombineDlg(box.x + 130, box.y + 155);
    EXPECT_EQ(box.mode, 1);  // not all four yet
    game->OpenDialog(DLG_QUANTITY, 0, 1, 0, nullptr);
    DropPiece(20);
    EXPECT_EQ(LowerLine(), "Item transaction not finished.");
    game->CloseDialog(DLG_QUANTITY);
    DropPiece(20);
    DropPiece(22);
    DropPiece(23);
    ClearBack();
    game->DlgBoxDraw_SlateCombineDlg(0, 0);
    EXPECT_TRUE(Shows(67, 6, box.x + 20, box.y + 87));
    game->DlgBoxClick_SlateCombineDlg(box.x + 180, box.y + 165);
    ASSERT_EQ(box.mode, 2);
    Sent();
    game->gameFrameTime = 50000;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Sent().empty());
        game->gameFrameTime += 1001;
        game->DlgBoxDraw_SlateCombineDlg(0, 0);
    }
    // Held back while a teleport is pending: the shaking goes on and the request leaves later.
    game->teleportPending = 1;
    for (int i = 0; i < 200; ++i) {
        game->gameFrameTime += 1001;
        game->DlgBoxDraw_SlateCombineDlg(0, 0);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(IsOpen(DLG_SLATE_COMBINE));
    game->teleportPending = 0;
    game->DlgBoxDraw_SlateCombineDlg(0, 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_COMBINE_SLATES);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sent[0].U8(11 + i), 20 + i);
    EXPECT_FALSE(IsOpen(DLG_SLATE_COMBINE));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game->itemInUse[20 + i], 0);
}

}  // namespace
