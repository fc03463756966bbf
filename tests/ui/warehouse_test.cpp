// The warehouse dialog: its list and scroll bar, withdrawals and deposits by drop.
#include <gtest/gtest.h>
#include "ui/trade_fixture.h"

namespace {

class WarehouseTest : public TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        game->OpenDialog(DLG_WAREHOUSE, 0, 0, 0, nullptr);
        Place(DLG_WAREHOUSE, 140, 110);
        CDialogBox& keeper = game->dialogs[DLG_NPC_CONTEXT];
        keeper.v[2] = OWNER_WAREHOUSE_KEEPER;
        keeper.v[3] = 612;
        keeper.v[4] = 103;
        keeper.v[5] = 98;
    }
    void Store(int count) {
        for (int i = 0; i < count; ++i) PutWarehouse(i, ("Kept" + std::to_string(i)).c_str());
    }
    CDialogBox& Box() { return game->dialogs[DLG_WAREHOUSE]; }
    void Draw(int mx = 0, int my = 0, int wheel = 0, int left = 0) { game->DlgBoxDraw_WarehouseDlg(mx, my, wheel, left); }
    void Drop(int index, int x = 300, int y = 200) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_WarehouseDlg(x, y);
    }
};

TEST_F(WarehouseTest, ScrollBarAndWheel) {
    PutSprite(61, 8, 260, 340);
    Store(13);
    Box().view = 2;
    Draw(0, 0, -120);
    EXPECT_TRUE(Shows(61, 2, 141, 111));
    EXPECT_EQ(Box().view, 0);
    Store(14);
    Box().view = 1;
    Draw();
    EXPECT_TRUE(Shows(61, 7, 140 + 243, 110 + 35 + 274));
    EXPECT_TRUE(Shows(61, 3, 140 + 243, 110 + 35 + 273));

    // Up to 50 stored: one row per wheel event whatever the delta.
    Store(50);
    Box().view = 10;
    Draw(0, 0, 360);
    EXPECT_EQ(Box().view, 9);
    Draw(0, 0, -1);
    EXPECT_EQ(Box().view, 10);
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
    // More than 50: four rows a notch.
    Store(51);
    Draw(0, 0, 120);
    EXPECT_EQ(Box().view, 6);
    Draw(0, 0, -1200);
    EXPECT_EQ(Box().view, 38);  // held to 51 - 13
    // The bar: its top arrow returns to the start, its track sets the row.
    Draw(140 + 240, 110 + 20, 0, 1);
    EXPECT_EQ(Box().view, 0);
    Draw(140 + 240, 110 + 35 + 137, 0, 1);
    EXPECT_EQ(Box().view, 19);
    Box().scrollGrab = 1;
    Draw(140 + 240, 110 + 200, 0, 0);
    EXPECT_EQ(Box().view, 19);
    EXPECT_EQ(Box().scrollGrab, 0);
}

TEST_F(WarehouseTest, ClickWithdrawsAndWaits) {
    Store(20);
    Box().view = 5;
    game->DlgBoxClick_WarehouseDlg(140 + 100, 110 + 110 + 15 * 2 + 3);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_WAREHOUSE_WITHDRAW);
    EXPECT_EQ(sent[0].U8(6), 7);
    EXPECT_EQ(Box().mode, -1);
    // Pending: clicks do nothing and the dialog cannot close.
    game->DlgBoxClick_WarehouseDlg(140 + 100, 110 + 113);
    EXPECT_TRUE(Sent().empty());
    game->CloseDialog(DLG_WAREHOUSE);
    EXPECT_TRUE(Open(DLG_WAREHOUSE));
    Box().mode = 0;

    // Empty rows, the edges of a row's x range and a full bag.
    Box().view = 15;
    game->DlgBoxClick_WarehouseDlg(140 + 100, 110 + 110 + 15 * 6);  // slot 21 is empty
    game->DlgBoxClick_WarehouseDlg(140 + 30, 110 + 111);
    EXPECT_TRUE(Sent().empty());
    FillBag(50);
    game->DlgBoxClick_WarehouseDlg(140 + 100, 110 + 111);
    EXPECT_EQ(LastLine(), "You cannot withdraw the item because your bag is full.");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Box().mode, 0);
}

// A withdrawal the connection did not take (it is still coming up, as after a move to another
// server) leaves the list as it was, closable, instead of a wait no answer ends.
TEST_F(WarehouseTest, AWithdrawalThatDidNotLeaveDoesNotWait) {
    Store(3);
    delete game->gameSocket;
    game->gameSocket = new XSocket(nullptr);
    game->gameSocket->Connect("127.0.0.1", 2848, WM_USER_GAMESOCKETEVENT);
    game->DlgBoxClick_WarehouseDlg(140 + 100, 110 + 111);
    EXPECT_EQ(Box().mode, 0);
    game->CloseDialog(DLG_WAREHOUSE);
    EXPECT_FALSE(Open(DLG_WAREHOUSE));
}

TEST_F(WarehouseTest, PendingWithdrawalShowsOnlyTheNotice) {
    PutSprite(61, 8, 20, 20);
    Store(14);
    Box().mode = -1;
    Draw();
    EXPECT_TRUE(Shows(61, 2, 141, 111));
    EXPECT_FALSE(Shows(61, 3, 141, 111));  // no scroll bar
}

TEST_F(WarehouseTest, DropsDepositOrAskTheQuantity) {
    PutBag(4, "Sword");
    Drop(4);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
    EXPECT_EQ(sent[0].value1(), 4);
    EXPECT_EQ(sent[0].value2(), 1);
    EXPECT_EQ(sent[0].value3(), 103);
    EXPECT_EQ(sent[0].value4(), 98);
    EXPECT_EQ(sent[0].text(), "Sword");
    EXPECT_EQ(sent[0].value5(), 612);
    EXPECT_EQ(game->dialogs[DLG_NPC_CONTEXT].v[0], 4);

    PutBag(5, "Arrow", ITEMKIND_STACK, 5);
    Drop(5, 400, 50);
    ASSERT_TRUE(Open(DLG_QUANTITY));
    const CDialogBox& q = game->dialogs[DLG_QUANTITY];
    EXPECT_EQ(q.x, 260);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.v[2], QUANTITY_DEPOSIT);
    EXPECT_EQ(q.v[3], 5);
    EXPECT_EQ(game->itemInUse[5], 0);
    EXPECT_TRUE(Sent().empty());
    // The quantity dialog is a transaction under way.
    Drop(4);
    EXPECT_EQ(LastLine(), "Item transaction not finished.");
    game->CloseDialog(DLG_QUANTITY);

    Store(120);
    Drop(4);
    EXPECT_EQ(LastLine(), "There is no empty space left in warehouse.");
    EXPECT_TRUE(Sent().empty());
    game->itemInUse[4] = 1;
    Drop(4);
    Drop(33);  // an empty bag slot
    Drop(-7);  // outside the bag
    Drop(500);
    EXPECT_EQ(LastLine(), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(WarehouseTest, LevelLineOnlyForPlayerMadeItems) {
    CItem* item = PutWarehouse(0, "Ring");
    // The detail rows of the hovered item with and without a level, at the row the level takes.
    auto levelRowChanges = [&](uint32_t attribute) {
        item->attribute = attribute;
        char name[64], l2[64], l3[64];
        game->DescribeItem(item, name, l2, l3);
        const int row = 110 + 45 + 15 * (1 + (l2[0] ? 1 : 0) + (l3[0] ? 1 : 0));
        item->level = 0;
        ClearScreen();
        Draw(140 + 100, 110 + 115);
        const auto without = Capture(140 + 70, row, 140 + 253, row + 12);
        item->level = 30;
        ClearScreen();
        Draw(140 + 100, 110 + 115);
        return Capture(140 + 70, row, 140 + 253, row + 12) != without;
    };
    EXPECT_FALSE(levelRowChanges(0));
    EXPECT_TRUE(levelRowChanges(ITEM_ATTR_PLAYER_MADE));
}

}  // namespace
