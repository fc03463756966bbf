// The shop, the sell list and the sale or repair confirmation: prices, scrolling, quantities,
// the requests they send and their refusals.
#include <gtest/gtest.h>
#include <climits>
#include "ui/trade_fixture.h"

namespace {

// Fixture for the shop window. Items are placed straight into shopItems and the window sits at a
// fixed origin of 150, 110, so the tests give positions relative to the window and read the
// outcome from the dialog's mode, view and v fields, the last message line and the sent requests.
class ShopTest : public TradeTest {
protected:
    // Fills the first slots and deletes what each held before, so a test can call it again with a
    // larger count, as with 12, 13 and 14 goods. Slots past the count are not cleared here, so a
    // smaller second count would not shorten the list.
    void OpenShop(int goods) {
        game->OpenDialog(DLG_SHOP, 1, 0, 0, nullptr);
        for (int i = 0; i < goods; ++i) {
            delete game->shopItems[i];
            game->shopItems[i] = MakeItem(("Good" + std::to_string(i)).c_str());
        }
        Place(DLG_SHOP, 150, 110);
    }
    void ClickAt(int x, int y) { game->DlgBoxClick_ShopDlg(150 + x, 110 + y); }
    CDialogBox& Shop() { return game->dialogs[DLG_SHOP]; }
};

// The expected prices fit one percent per four points of charisma away from 10, with the division
// truncated toward zero: 14 gives 990, 9 still gives 1000 and 5 gives 1010. The discount stops at
// 499 for a base of 1000, and the extreme charisma values must neither wrap around nor turn the
// price negative.
TEST_F(ShopTest, DisplayPriceFollowsCharismaAndTheMapRate) {
    struct Case {
        int base, adjust, charisma, price;
    };
    const Case cases[] = {{1000, 0, 10, 1000}, {1000, 0, 14, 990}, {1000, 0, 50, 900}, {1000, 0, 5, 1010},
                          {1000, 0, 9, 1000},  {1000, 0, 250, 499}, {1000, 10, 10, 1100}, {1000, -20, 10, 800},
                          {-1, 0, 10, 65535},  {1000, 0, INT_MAX, 499}, {1000, 0, INT_MIN, INT32_MAX}};
    CItem item;
    for (const Case& c : cases) {
        // A base of -1 sets all 16 bits, and the table expects 65535 for it, so the price has to
        // be read back as unsigned.
        item.price = static_cast<int16_t>(c.base);
        game->shopPriceAdjust = static_cast<int8_t>(c.adjust);
        game->charisma = c.charisma;
        EXPECT_EQ(game->ShopDisplayPrice(&item), c.price) << c.base << " " << c.adjust << " " << c.charisma;
    }
}

TEST_F(ShopTest, ScrollBarOnlyBeyondThirteenGoods) {
    PutSprite(61, 21, 260, 340);
    OpenShop(12);
    // A view left over from a longer list: with everything fitting on one page, drawing puts it
    // back to 0.
    Shop().view = 3;
    game->DlgBoxDraw_ShopDlg(0, 0, 0, 0);
    EXPECT_EQ(Shop().view, 0);
    OpenShop(13);
    game->DlgBoxDraw_ShopDlg(0, 0, 0, 0);
    EXPECT_TRUE(Shows(61, 2, 151, 111));
    OpenShop(14);
    // With 14 goods the last view is 14 - 13 = 1, so the marker stands at the full travel of 274.
    // The pixel just above it still belongs to the bar, which pins the marker's upper edge.
    Shop().view = 1;
    game->DlgBoxDraw_ShopDlg(0, 0, 0, 0);
    EXPECT_TRUE(Shows(61, 3, 151, 111));
    EXPECT_TRUE(Shows(61, 7, 150 + 243, 110 + 35 + 274));
    EXPECT_TRUE(Shows(61, 3, 150 + 243, 110 + 35 + 273));
    Shop().view = 0;
    game->DlgBoxDraw_ShopDlg(0, 0, 0, 0);
    EXPECT_TRUE(Shows(61, 7, 150 + 243, 110 + 35));
    EXPECT_TRUE(Shows(61, 3, 150 + 243, 110 + 34));
}

TEST_F(ShopTest, WheelAndDragScrollTheList) {
    OpenShop(30);
    // The delta is set in the input state as well as passed to the draw, to check that drawing
    // consumes it; otherwise one wheel turn would scroll again on the next frame.
    game->mouseInput.wheelDelta = -120;
    game->DlgBoxDraw_ShopDlg(0, 0, -120, 0);
    EXPECT_EQ(Shop().view, 2);
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
    game->DlgBoxDraw_ShopDlg(0, 0, -6000, 0);
    EXPECT_EQ(Shop().view, 17);  // held to n - 13
    game->DlgBoxDraw_ShopDlg(0, 0, 6000, 0);
    EXPECT_EQ(Shop().view, 0);
    // Dragging at the bar's middle; with the button up nothing moves and the grab is let go.
    Shop().scrollGrab = 1;
    game->DlgBoxDraw_ShopDlg(150 + 245, 110 + 35 + 137, 0, 0);
    EXPECT_EQ(Shop().view, 0);
    EXPECT_EQ(Shop().scrollGrab, 0);
    // The release has just cleared the grab, so this press on the bar has to take hold by itself.
    game->DlgBoxDraw_ShopDlg(150 + 245, 110 + 35 + 137, 0, 1);
    EXPECT_EQ(Shop().view, 9);  // 137 * 17 / 274 + 0.5
    // Not the top dialog: the wheel is left alone.
    game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
    game->DlgBoxDraw_ShopDlg(0, 0, -120, 0);
    EXPECT_EQ(Shop().view, 9);
}

TEST_F(ShopTest, RowsOpenTheDetailPageUnlessTheBagIsFull) {
    OpenShop(140);
    // 127 is the last view, 140 - 13, so the thirteenth row shows good 139.
    Shop().view = 127;
    ClickAt(100, 65 + 18 * 12 + 3);
    // The page number is the good's index plus one, since 0 means the list. 140 does not fit a
    // signed byte, hence the cast before comparing.
    EXPECT_EQ(static_cast<uint8_t>(Shop().mode), 140);
    // The last good is bought from its page.
    ClickAt(50, 300);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_BUY_ITEM);
    EXPECT_EQ(sent[0].value2(), 1);
    EXPECT_EQ(sent[0].text(), "Good139");
    EXPECT_EQ(Shop().mode, 0);

    // With the bag full the refusal comes at the row click, before a detail page opens.
    FillBag(50);
    ClickAt(100, 70);
    EXPECT_EQ(LastLine(), "You cannot buy anything because your bag is full.");
    EXPECT_EQ(Shop().mode, 0);
}

TEST_F(ShopTest, QuantityIsHeldToTheFreeBagSlots) {
    OpenShop(3);
    FillBag(48);
    ClickAt(100, 70);
    ASSERT_EQ(Shop().mode, 1);
    ClickAt(150, 220);  // tens up from 1: capped at the 2 free slots
    EXPECT_EQ(Shop().v[2], 2);
    ClickAt(170, 240);  // units down
    EXPECT_EQ(Shop().v[2], 1);
    // One is the lower limit: a further step down leaves the quantity alone.
    ClickAt(170, 240);
    EXPECT_EQ(Shop().v[2], 1);

    // Emptying two more slots leaves four free, so the wheel's 1 + 4 = 5 is held to 4. The
    // pointers are nulled because FillBag and the free slot count look at these slots again.
    delete game->bagItems[47];
    game->bagItems[47] = nullptr;
    delete game->bagItems[46];
    game->bagItems[46] = nullptr;
    Shop().v[2] = 1;
    game->DlgBoxDraw_ShopDlg(0, 0, 240, 0);  // wheel up: +4
    EXPECT_EQ(Shop().v[2], 4);
    game->DlgBoxDraw_ShopDlg(0, 0, -120, 0);
    EXPECT_EQ(Shop().v[2], 2);

    // The bag filled between frames: the purchase is refused and the page left.
    Shop().v[2] = 4;
    // This leaves two slots free while four pieces are still asked for. The purchase is refused as
    // a whole rather than cut down to two, and the quantity starts again from 1.
    FillBag(48);
    ClickAt(50, 300);
    EXPECT_EQ(LastLine(), "You cannot buy anything because your bag is full.");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Shop().mode, 0);
    EXPECT_EQ(Shop().v[2], 1);

    ClickAt(100, 70);
    ClickAt(200, 300);  // cancel
    EXPECT_EQ(Shop().mode, 0);
}

// Each button has a plain and a lit frame, 30 and 31 on the left, 16 and 17 on the right. Both are
// checked at each cursor position, so lighting one must leave the other plain.
TEST_F(ShopTest, DetailPageButtonsLightUp) {
    PutSprite(71, 40, 74, 20);
    OpenShop(1);
    Shop().mode = 1;
    game->DlgBoxDraw_ShopDlg(150 + 40, 110 + 300, 0, 0);
    EXPECT_TRUE(Shows(71, 31, 150 + 35, 110 + 295));
    EXPECT_TRUE(Shows(71, 16, 150 + 160, 110 + 295));
    game->DlgBoxDraw_ShopDlg(150 + 160, 110 + 300, 0, 0);
    EXPECT_TRUE(Shows(71, 30, 150 + 35, 110 + 295));
    EXPECT_TRUE(Shows(71, 17, 150 + 160, 110 + 295));
}

// Fixture for the sell list, opened empty at 250, 130. The tests watch two things that must stay
// in step: the entries of sellList, where a bagIndex of -1 marks a free one, and the itemInUse
// lock of each listed bag slot.
class SellListTest : public TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        game->OpenDialog(DLG_SELL_LIST, 0, 0, 0, nullptr);
        Place(DLG_SELL_LIST, 250, 130);
    }
    // The handler takes the dragged bag slot from dragId, so that is set first. The position
    // matters just for where the quantity window opens.
    void Drop(int index, int x = 300, int y = 200) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_SellListDlg(x, y);
    }
};

// An empty slot, a locked item and a motionCommand of -1 are refused without an entry being made.
// Each obstacle is removed before the next step, so that the following check is the one reached.
TEST_F(SellListTest, DropsAreCheckedInOrder) {
    Drop(5);  // empty slot
    EXPECT_EQ(game->sellList[0].bagIndex, -1);
    PutBag(5, "Sword");
    game->itemInUse[5] = 1;
    Drop(5);
    EXPECT_EQ(game->sellList[0].bagIndex, -1);
    game->itemInUse[5] = 0;
    game->motionCommand = -1;
    Drop(5);
    EXPECT_EQ(game->sellList[0].bagIndex, -1);
    game->motionCommand = 0;

    Drop(5);
    EXPECT_EQ(game->sellList[0].bagIndex, 5);
    EXPECT_EQ(game->sellList[0].amount, 1);
    EXPECT_EQ(game->itemInUse[5], 1);
    // With the lock still set, the drop would end at the earlier in-use check and never reach the
    // search for a duplicate.
    game->itemInUse[5] = 0;  // as though released by another path
    Drop(5);
    EXPECT_EQ(LastLine(), "That is already on the list.");

    PutBag(6, "Gold", ITEMKIND_STACK, 500);
    Drop(6);
    EXPECT_EQ(LastLine(), "You cannot sell gold.");
    PutBag(7, "Shield")->endurance = 0;
    Drop(7);
    EXPECT_EQ(LastLine(), "Item Shield: You can't sell an exhausted item.");

    PutBag(8, "Arrow", ITEMKIND_STACK, 1);
    Drop(8);
    EXPECT_EQ(game->sellList[1].bagIndex, 8);
    PutBag(9, "Arrow", ITEMKIND_STACK, 30);
    // A stack of more than one asks for a quantity first. The window opens 140 left of the drop,
    // even past the screen's edge, so 100 gives -40, while y is held at 0. The item is locked at
    // once, but its list entry waits for the answer.
    Drop(9, 100, 40);
    ASSERT_TRUE(Open(DLG_QUANTITY));
    const CDialogBox& q = game->dialogs[DLG_QUANTITY];
    EXPECT_EQ(q.x, -40);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.v[2], QUANTITY_SELL);
    EXPECT_EQ(q.v[3], 9);
    EXPECT_EQ(q.v[0], 101);
    EXPECT_EQ(q.v[1], 101);
    EXPECT_STREQ(game->quantityText, "30");
    EXPECT_EQ(game->itemInUse[9], 1);
    EXPECT_EQ(game->sellList[2].bagIndex, -1);

    // Entries 0 and 1 are already taken by slots 5 and 8, so filling 2 to 11 makes the list
    // exactly full.
    for (int i = 2; i < 12; ++i) game->sellList[i] = {20 + i, 1};
    PutBag(10, "Axe");
    Drop(10);
    EXPECT_EQ(LastLine(), "You cannot sell more than 12 items at the same time.");
}

TEST_F(SellListTest, ClickingAnEntryRemovesItAndSellSendsTheList) {
    for (int i = 0; i < 12; ++i) {
        PutBag(i, "Item");
        game->sellList[i] = {i, i + 1};
        game->itemInUse[i] = 1;
    }
    // Rows start at 55 and are 15 high, so 57 hits the first entry. Removing it unlocks its item
    // and moves the later entries up, leaving no gap.
    game->DlgBoxClick_SellListDlg(250 + 100, 130 + 57);
    EXPECT_EQ(game->itemInUse[0], 0);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(game->sellList[i].bagIndex, i + 1);
    EXPECT_EQ(game->sellList[11].bagIndex, -1);
    game->DlgBoxClick_SellListDlg(250 + 100, 130 + 55 + 15 * 11 + 2);  // the freed row
    EXPECT_EQ(game->sellList[10].bagIndex, 11);

    game->DlgBoxClick_SellListDlg(250 + 50, 130 + 300);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_SELL_LIST);
    // This byte carries the first entry's bag slot, which is 1 now that slot 0 was removed. For an
    // empty list the same byte is 255, the -1 of a free entry.
    EXPECT_EQ(sent[0].U8(6), 1);
    EXPECT_FALSE(Open(DLG_SELL_LIST));
    // Sending the list also releases the locks and clears the entries; otherwise the items would
    // stay unusable after the window has closed.
    EXPECT_EQ(game->itemInUse[1], 0);
    EXPECT_EQ(game->sellList[0].bagIndex, -1);

    // An empty list is sent too.
    game->OpenDialog(DLG_SELL_LIST, 0, 0, 0, nullptr);
    game->DlgBoxClick_SellListDlg(250 + 50, 130 + 300);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U8(6), 255);
}

// The cursor is on the button in both draws, so the change from frame 38 to 39 comes from the list
// no longer being empty.
TEST_F(SellListTest, SellButtonLightsOnlyWithItems) {
    PutSprite(71, 40, 74, 20);
    game->DlgBoxDraw_SellListDlg(250 + 40, 130 + 300);
    EXPECT_TRUE(Shows(71, 38, 250 + 35, 130 + 295));
    PutBag(0, "Item");
    game->sellList[0] = {0, 1};
    game->DlgBoxDraw_SellListDlg(250 + 40, 130 + 300);
    EXPECT_TRUE(Shows(71, 39, 250 + 35, 130 + 295));
}

TEST_F(SellListTest, LongHoveredEntryHidesTheNext) {
    PutBag(0, "Item")->attribute = (7u << 20) | (5u << 16) | (2u << 12) | (6u << 8);
    PutBag(1, "Another");
    game->sellList[0] = {0, 1};
    game->sellList[1] = {1, 1};
    char name[64], l2[64], l3[64];
    game->DescribeItemByAttr("Item", game->bagItems[0]->attribute, name, l2, l3);
    // The case needs a description long enough to spill into the next row. When the texts add up
    // to fewer than 36 characters it is skipped rather than failed.
    if (std::strlen(name) + std::strlen(l2) + std::strlen(l3) < 36) GTEST_SKIP() << "attribute texts too short";
    ClearScreen();
    game->DlgBoxDraw_SellListDlg(0, 0);
    // The captured band is the second row, 15 below the first. The cursor rests on the first row
    // in the later draw, so a difference here comes from the hovered entry above.
    const auto plain = Capture(250, 130 + 70, 250 + 257, 130 + 82);
    ClearScreen();
    game->DlgBoxDraw_SellListDlg(250 + 100, 130 + 57);
    const auto hovered = Capture(250, 130 + 70, 250 + 257, 130 + 82);
    EXPECT_NE(plain, hovered);
}

class SellRepairTest : public TradeTest {
protected:
    // Sets up a quote for the item in bag slot 4, which is locked as it would be while the window
    // is open. Mode 1 is a sale and mode 2 a repair; v[2] holds the price and v[3] the amount,
    // written after opening.
    void Quote(int mode, int amount) {
        PutBag(4, "Sword");
        game->itemInUse[4] = 1;
        game->OpenDialog(DLG_SELL_REPAIR, static_cast<int8_t>(mode), 4, 70, nullptr);
        game->dialogs[DLG_SELL_REPAIR].v[2] = 1234;
        game->dialogs[DLG_SELL_REPAIR].v[3] = amount;
        Place(DLG_SELL_REPAIR, 417, 117);
    }
    void ClickAt(int x, int y) { game->DlgBoxClick_SellRepairDlg(417 + x, 117 + y); }
};

TEST_F(SellRepairTest, ConfirmationsSendAndWait) {
    Quote(1, 3);
    ClickAt(50, 300);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_SELL_CONFIRM);
    EXPECT_EQ(sent[0].value2(), 4);
    EXPECT_EQ(sent[0].value3(), 3);
    EXPECT_EQ(sent[0].value4(), 1234);
    EXPECT_EQ(sent[0].text(), "Sword");
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].mode, 3);
    // Once the request has left, both buttons are dead: a second press must not sell twice, and
    // cancel must not unlock an item the server is dealing with.
    ClickAt(50, 300);
    ClickAt(200, 300);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Open(DLG_SELL_REPAIR));
    game->CloseDialog(DLG_SELL_REPAIR);

    Quote(2, 0);
    ClickAt(50, 300);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_REPAIR_CONFIRM);
    EXPECT_EQ(sent[0].value3(), 0);
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].mode, 4);
    game->CloseDialog(DLG_SELL_REPAIR);

    Quote(1, 1);
    // Cancelling a quote sends nothing but has to unlock the bag slot.
    ClickAt(200, 300);
    EXPECT_FALSE(Open(DLG_SELL_REPAIR));
    EXPECT_EQ(game->itemInUse[4], 0);
    EXPECT_TRUE(Sent().empty());
}

// The processing page, which nothing but the outcome closes, comes only after a confirmation
// that left; one held back during a teleport leaves the quote for another try.
TEST_F(SellRepairTest, AHeldBackConfirmationStaysOnTheQuote) {
    for (int mode : {1, 2}) {
        Quote(mode, 1);
        game->teleportPending = 1;
        ClickAt(50, 300);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].mode, mode);
        game->teleportPending = 0;
        // The same press works once the teleport is over, without a new quote. The waiting page is
        // the quote's mode plus two: 3 for a sale, 4 for a repair.
        ClickAt(50, 300);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, mode == 1 ? CMD_SELL_CONFIRM : CMD_REPAIR_CONFIRM);
        EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].mode, mode + 2);
        game->CloseDialog(DLG_SELL_REPAIR);
    }
}

TEST_F(SellRepairTest, TitleAndButtonByMode) {
    PutSprite(70, 22, 20, 20);
    PutSprite(71, 44, 74, 20);
    Quote(1, 1);
    game->DlgBoxDraw_SellRepairDlg(417 + 50, 117 + 300);
    EXPECT_TRUE(Shows(70, 11, 418, 118));
    EXPECT_TRUE(Shows(71, 39, 417 + 35, 117 + 295));
    game->CloseDialog(DLG_SELL_REPAIR);
    Quote(2, 1);
    game->DlgBoxDraw_SellRepairDlg(0, 0);
    EXPECT_TRUE(Shows(70, 10, 418, 118));
    EXPECT_TRUE(Shows(71, 42, 417 + 35, 117 + 295));
    game->dialogs[DLG_SELL_REPAIR].mode = 4;
    // Without clearing, the button drawn for the quote would still be on the screen and the check
    // for its absence would fail.
    ClearScreen();
    game->DlgBoxDraw_SellRepairDlg(0, 0);
    EXPECT_TRUE(Shows(70, 10, 418, 118));
    EXPECT_FALSE(Shows(71, 42, 417 + 35, 117 + 295));
}

TEST_F(SellRepairTest, DyedPictureIsTintedByItsTable) {
    PutSprite(305, 2, 10, 10);
    Quote(1, 1);
    CItem* item = game->bagItems[4];
    // Item pictures start at sprite 300, so picture 5 is the test sprite 305.
    item->sprite = 5;
    item->frame = 1;
    ClearScreen();
    game->DlgBoxDraw_SellRepairDlg(0, 0);
    const uint16_t keyed = Pixel(417 + 80, 117 + 117);
    EXPECT_EQ(keyed, Colour(305, 1));
    item->colour = 3;
    // A strong red in dye 3 makes the tinted pixel differ from the plain one, which was taken
    // first as the reference.
    game->itemColourR[3] = 200;
    game->DlgBoxDraw_SellRepairDlg(0, 0);
    EXPECT_NE(Pixel(417 + 80, 117 + 117), keyed);
    item->colour = 200;  // outside the 16 dyes: drawn plain
    game->DlgBoxDraw_SellRepairDlg(0, 0);
    EXPECT_EQ(Pixel(417 + 80, 117 + 117), keyed);
}

}  // namespace
