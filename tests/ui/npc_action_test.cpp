// The NPC action menu, the quantity dialog with its Enter confirmation and the drop
// confirmation: the requests they send, their refusals and the dialogs they open.
#include <gtest/gtest.h>
#include "ui/trade_fixture.h"

namespace {

// Sets up a dialog by hand, calls its click, draw or Enter handler, then checks the collected
// requests, the last chat line and which dialogs are open. The quantity dialog feeds the menu:
// Enter sends a request, refuses with a line or opens one of the menu's item pages, whose buttons
// run their own checks before sending. Sent() hands over the requests since its previous call, so
// a step that leaves it unread passes its requests on to the next check. The distances assume the
// player at cell (100, 100), and itemInUse marks a bag item as held by a dialog.
class NpcActionTest : public TradeTest {
protected:
    // The menu as the mouse command processor opens it for an NPC.
    void OpenMenu(int mode, int v0, int v1, int ownerType) {
        // Closed first because opening a dialog that is already open only raises it, and the mode
        // of the previous menu would stay.
        game->CloseDialog(DLG_NPC_ACTION);
        game->OpenDialog(DLG_NPC_ACTION, static_cast<int8_t>(mode), v0, v1, nullptr);
        // In a service menu v[2] is the owner type. The item pages below keep the owner type in
        // v[1] and use v[2] for the amount.
        game->dialogs[DLG_NPC_ACTION].v[2] = ownerType;
        Place(DLG_NPC_ACTION, 100, 100);
    }
    // A click on the word button row at dialog x.
    void ClickButton(int x) { game->DlgBoxClick_NpcActionDlg(100 + x, 100 + 60); }
    // The menu's item page for bag item 3 offered to a target.
    void OpenItemPage(int mode, int ownerType, int amount, int cellX, int cellY) {
        game->CloseDialog(DLG_NPC_ACTION);
        // The bag index goes into v[0] and the owner type into v[1]; the remaining values have no
        // parameter and are filled in after opening.
        game->OpenDialog(DLG_NPC_ACTION, static_cast<int8_t>(mode), 3, ownerType, "Target");
        CDialogBox& box = game->dialogs[DLG_NPC_ACTION];
        box.v[2] = amount;
        // The target's object id, which the requests must carry back in value5.
        box.v[3] = 4321;
        box.v[4] = cellX;
        box.v[5] = cellY;
        Place(DLG_NPC_ACTION, 100, 100);
    }
};

// In mode 0 the button at x 50 opens the dialog named by v[0], the one at 150 talks and the one at
// 200 repairs everything. A successful click also closes the menu.
TEST_F(NpcActionTest, ServiceMenusOpenTheirDialogsAndTalk) {
    OpenMenu(0, DLG_WAREHOUSE, 0, OWNER_WAREHOUSE_KEEPER);
    ClickButton(50);
    EXPECT_TRUE(Open(DLG_WAREHOUSE));
    EXPECT_TRUE(Open(DLG_INVENTORY));
    EXPECT_FALSE(Open(DLG_NPC_ACTION));

    struct Case {
        int dialog, shop, owner, code;
        const char* line;
    };
    // Each row gives the service dialog, its shop number, the owner type, the code expected in
    // value2 of the talk request and the chat line. The owner alone is not enough to talk: dialog
    // 40 with the same owner 20 sends nothing further down.
    const Case cases[] = {{DLG_WAREHOUSE, 0, 20, 5, "Talking to Warehouse Keeper..."},
                          {DLG_GUILD_HALL, 0, 26, 1, "Talking to Guildhall Officer..."},
                          {DLG_CITY_HALL, 0, 25, 4, "Talking to Cityhall Officer..."},
                          {DLG_MAGIC_SHOP, 0, 19, 6, "Talking to Sorcerer..."}};
    for (const Case& c : cases) {
        OpenMenu(0, c.dialog, c.shop, c.owner);
        ClickButton(150);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.line;
        EXPECT_EQ(sent[0].command, CMD_NPC_TALK);
        EXPECT_EQ(sent[0].value2(), c.code);
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_FALSE(Open(DLG_NPC_ACTION));
    }
    // Talk is not offered while the NPC talk dialog is open; an unknown dialog talks to nobody.
    game->OpenDialog(DLG_NPC_TALK, 0, 0, 0, nullptr);
    OpenMenu(0, DLG_WAREHOUSE, 0, 20);
    ClickButton(150);
    EXPECT_TRUE(Open(DLG_NPC_ACTION));
    game->CloseDialog(DLG_NPC_TALK);
    // Empties the collected requests so that the check below sees only what the unknown dialog's
    // click sends.
    Sent();
    OpenMenu(0, 40, 0, 20);
    ClickButton(150);
    EXPECT_FALSE(Open(DLG_NPC_ACTION));
    EXPECT_TRUE(Sent().empty());

    // Repair All only for the merchants.
    OpenMenu(0, DLG_SHOP, 0, OWNER_SORCERER);
    ClickButton(200);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Open(DLG_NPC_ACTION));
    // The same dialog and the same button as for the sorcerer, with only the owner type changed,
    // so it is the owner type that permits the repair. The request carries it in value2.
    OpenMenu(0, DLG_SHOP, 0, OWNER_BLACKSMITH_KEEPER);
    ClickButton(200);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_REPAIR_ALL);
    EXPECT_EQ(sent[0].value2(), OWNER_BLACKSMITH_KEEPER);
    EXPECT_FALSE(Open(DLG_NPC_ACTION));
}

// Mode 5 has three buttons, hit here at x 50 for the shop, 120 for the sell list and 180 for
// talking.
TEST_F(NpcActionTest, MerchantMenuOpensItsShopTheSellListAndTalks) {
    OpenMenu(5, DLG_SHOP, 2, OWNER_BLACKSMITH_KEEPER);
    ClickButton(155);  // between Sell and Talk: neither
    EXPECT_TRUE(Open(DLG_NPC_ACTION));
    ClickButton(180);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value2(), 3);
    EXPECT_EQ(LastLine(), "Talking to Blacksmith Keeper...");

    OpenMenu(5, DLG_SHOP, 2, OWNER_BLACKSMITH_KEEPER);
    ClickButton(50);
    EXPECT_TRUE(Open(DLG_SHOP));
    // The shop number travels from the menu's v[1] to the shop dialog's v[0].
    EXPECT_EQ(game->dialogs[DLG_SHOP].v[0], 2);
    EXPECT_FALSE(Open(DLG_NPC_ACTION));

    OpenMenu(5, DLG_SHOP, 1, OWNER_SHOP_KEEPER);
    ClickButton(120);
    EXPECT_TRUE(Open(DLG_SELL_LIST));

    // Mode 6 is given no dialog id, so the dialog it opens does not come from v[0].
    OpenMenu(6, 0, 0, OWNER_STAFF_OFFICER);
    ClickButton(50);
    EXPECT_TRUE(Open(DLG_WAR_NPC));

    // The talking NPCs: any click closes, the Talk button sends their own code.
    OpenMenu(4, 0, 0, OWNER_GUARD);
    ClickButton(10);
    EXPECT_FALSE(Open(DLG_NPC_ACTION));
    EXPECT_TRUE(Sent().empty());
    OpenMenu(4, 0, 0, OWNER_GUARD);
    ClickButton(150);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value2(), 21);
    EXPECT_EQ(LastLine(), "Talking to Guard...");
}

// Both buttons measure the distance again when clicked and close the menu if the target is too
// far. The page's cell values are the target's position.
TEST_F(NpcActionTest, GiveAndExchangeNeedTheTargetWithinFourCells) {
    PutBag(3, "Dagger");
    OpenItemPage(1, 1, 1, 105, 100);
    ClickButton(50);
    EXPECT_EQ(LastLine(), "Too far to give the item.");
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Open(DLG_NPC_ACTION));

    // Four cells away on both axes still passes, so each axis is compared on its own and the two
    // are not added.
    OpenItemPage(1, 1, 1, 104, 96);
    ClickButton(180);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_REQUEST);
    EXPECT_EQ(sent[0].value1(), 3);
    EXPECT_EQ(sent[0].value2(), 1);
    EXPECT_EQ(sent[0].value3(), 104);
    EXPECT_EQ(sent[0].value4(), 96);
    EXPECT_EQ(sent[0].text(), "Dagger");
    EXPECT_EQ(sent[0].value5(), 4321);

    // Five cells on the other side: the distance counts without its sign.
    OpenItemPage(1, 1, 1, 95, 100);
    ClickButton(180);
    EXPECT_EQ(LastLine(), "Too far to exchange item.");

    // An exchange under way blocks every click.
    game->OpenDialog(DLG_EXCHANGE, 1, 0, 0, nullptr);
    // The target is one cell away, so the refusal can only come from the open exchange. Unlike the
    // distance refusal, this one leaves the menu open.
    OpenItemPage(1, 1, 1, 101, 100);
    ClickButton(50);
    EXPECT_EQ(LastLine(), "Item transaction not finished.");
    EXPECT_TRUE(Open(DLG_NPC_ACTION));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(NpcActionTest, MerchantAndWarehousePages) {
    PutBag(3, "Arrow", ITEMKIND_STACK, 40);
    // An amount of 7 makes the repair button do nothing and keeps the page open, so the same page
    // can then be used to sell.
    OpenItemPage(2, OWNER_SHOP_KEEPER, 7, 0, 0);
    ClickButton(150);  // repair needs an amount of exactly 1
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Open(DLG_NPC_ACTION));
    ClickButton(50);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_SELL_QUERY);
    // The sell query puts the bag index in value2 and leaves value1 at 0, whereas the exchange
    // request above carries the index in value1.
    EXPECT_EQ(sent[0].value1(), 0);
    EXPECT_EQ(sent[0].value2(), 3);
    EXPECT_EQ(sent[0].value3(), OWNER_SHOP_KEEPER);
    EXPECT_EQ(sent[0].value4(), 7);
    EXPECT_EQ(sent[0].value5(), 4321);

    PutBag(3, "Sword");
    OpenItemPage(2, OWNER_BLACKSMITH_KEEPER, 1, 0, 0);
    ClickButton(150);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_REPAIR_QUERY);
    EXPECT_EQ(sent[0].value3(), OWNER_BLACKSMITH_KEEPER);
    // The repair query leaves value4 at 0, the place where the sell query carries the amount.
    EXPECT_EQ(sent[0].value4(), 0);

    // The deposit page allows 8 cells and the warehouse's 120 items.
    OpenItemPage(3, OWNER_WAREHOUSE_KEEPER, 1, 108, 92);
    ClickButton(104);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
    EXPECT_EQ(sent[0].value3(), 108);
    EXPECT_EQ(sent[0].value5(), 4321);
    // Nine cells away is refused, while (108, 92), eight cells off on both axes, was accepted
    // above.
    OpenItemPage(3, OWNER_WAREHOUSE_KEEPER, 1, 109, 100);
    ClickButton(50);
    EXPECT_EQ(LastLine(), "Too far to give the item.");
    // Fills the 120 places and then stands one cell from the keeper, so only the lack of space can
    // cause the refusal.
    for (int i = 0; i < 120; ++i) PutWarehouse(i, "Stored");
    OpenItemPage(3, OWNER_WAREHOUSE_KEEPER, 1, 101, 100);
    ClickButton(50);
    EXPECT_EQ(LastLine(), "There is no empty space left in warehouse.");
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Open(DLG_NPC_ACTION));
}

TEST_F(NpcActionTest, ButtonsLightUpUnderTheCursor) {
    PutSprite(61, 8, 260, 90);
    OpenMenu(0, DLG_WAREHOUSE, 0, OWNER_WAREHOUSE_KEEPER);
    ClearScreen();
    game->DlgBoxDraw_NpcActionDlg(0, 0);
    EXPECT_TRUE(Shows(61, 5, 101, 101));
    // The buttons are words, so the same strip is captured with the cursor away and then over it;
    // any difference means that the word was drawn lit.
    const auto cold = Capture(100 + 28, 155, 100 + 100, 170);
    ClearScreen();
    game->DlgBoxDraw_NpcActionDlg(100 + 50, 100 + 60);
    const auto hot = Capture(100 + 28, 155, 100 + 100, 170);
    EXPECT_NE(cold, hot);
    // Pages 1, 3 and 5 use the other box.
    OpenMenu(5, DLG_SHOP, 1, OWNER_SHOP_KEEPER);
    game->DlgBoxDraw_NpcActionDlg(0, 0);
    EXPECT_TRUE(Shows(61, 6, 101, 101));
}

// Drives the quantity dialog for bag item 3 the way the game does: open it with a target, replace
// the typed text, then press Enter. Typed must come after OpenQuantity, because opening writes the
// count into the input.
class QuantityTest : public TradeTest {
protected:
    // The dialog for bag item 3 (a stack of `count`), as its opener leaves it.
    void OpenQuantity(int count, int cellX, int cellY, int purpose, int objectId = 77, const char* name = "") {
        PutBag(3, "Arrow", ITEMKIND_STACK, count);
        // The opener holds the item while the dialog is up. The tests read this flag to see
        // whether a confirmation or refusal lets it go.
        game->itemInUse[3] = 1;
        // For this dialog the second argument is the bag index and ends up in view, not in mode;
        // the third is the count that the input starts with.
        game->OpenDialog(DLG_QUANTITY, 3, count, 0, nullptr);
        CDialogBox& box = game->dialogs[DLG_QUANTITY];
        box.v[0] = cellX;
        box.v[1] = cellY;
        // The purpose is either the type of the target or one of the QUANTITY_ values, and it
        // decides what Enter does with the amount. 0 is a drop on the ground.
        box.v[2] = purpose;
        box.v[3] = objectId;
        std::strcpy(box.text, name);
        game->targetObjectId = static_cast<uint16_t>(objectId);  // as the drop's look-up left it
    }
    void Typed(const char* text) { std::strcpy(game->quantityText, text); }
    // Enter as the in-game frame takes it, with the cursor in the middle of the screen.
    int Confirm() { return game->HandleInGameEnter(400, 300); }
};

// Opening sets mode 1, in which Enter confirms the amount, and points the input at quantityText,
// already filled with the stack's count.
TEST_F(QuantityTest, OpeningStartsTheInputWithTheCount) {
    OpenQuantity(25, 0, 0, 0);
    EXPECT_EQ(game->dialogs[DLG_QUANTITY].mode, 1);
    EXPECT_EQ(game->dialogs[DLG_QUANTITY].view, 3);
    EXPECT_STREQ(game->quantityText, "25");
    EXPECT_EQ(game->inputTarget, game->quantityText);
}

TEST_F(QuantityTest, DropOnTheGroundHoldsTheAmountToTheStack) {
    struct Case {
        const char* typed;
        int sentAmount;  // 0: nothing sent
        bool stays;
        const char* line;
    };
    // With a stack of 5, "3" sends 3, while "99" and a number too large for 32 bits both send 5.
    // "0" closes without a request, a negative amount closes with a line, and an empty input
    // leaves the dialog open for typing.
    const Case cases[] = {{"0", 0, false, ""},
                          {"3", 3, false, ""},
                          {"99", 5, false, ""},
                          {"99999999999", 5, false, ""},
                          {"-2", 0, false, "The quantity you enter is not correct."},
                          {"", 0, true, ""}};
    for (const Case& c : cases) {
        OpenQuantity(5, 0, 0, 0);
        Typed(c.typed);
        Confirm();
        auto sent = Sent();
        if (c.sentAmount) {
            ASSERT_EQ(sent.size(), 1u) << c.typed;
            EXPECT_EQ(sent[0].command, CMD_ITEM_DROP);
            EXPECT_EQ(sent[0].value2(), 3);
            EXPECT_EQ(sent[0].value3(), c.sentAmount);
            EXPECT_EQ(sent[0].text(), "Arrow");
        } else {
            EXPECT_TRUE(sent.empty()) << c.typed;
        }
        EXPECT_EQ(Open(DLG_QUANTITY), c.stays) << c.typed;
        // The lock follows the dialog: it is let go in each row that closes the dialog, whether or
        // not a request was sent, and kept while the dialog stays open.
        EXPECT_EQ(game->itemInUse[3], c.stays ? 1 : 0) << c.typed;
        EXPECT_EQ(LastLine(), c.line) << c.typed;
        game->CloseDialog(DLG_QUANTITY);
    }
}

TEST_F(QuantityTest, OnlyTheTopDialogInTypingModeConfirms) {
    // Enter goes to the text input instead (a chat line); no amount is used.
    auto noDrop = [&] {
        // Only the drop command is ruled out, since Enter in the text input may send something of
        // its own.
        for (const auto& r : Sent()) EXPECT_NE(r.command, CMD_ITEM_DROP);
    };
    OpenQuantity(5, 0, 0, 0);
    game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
    Confirm();
    noDrop();
    EXPECT_TRUE(Open(DLG_QUANTITY));
    // Brings the dialog back to the top, so that the mode set on the next line is the only thing
    // left to stop the confirmation.
    game->OpenDialog(DLG_QUANTITY, 3, 0, 0, nullptr);
    game->dialogs[DLG_QUANTITY].mode = 20;
    Confirm();
    noDrop();
    EXPECT_TRUE(Open(DLG_QUANTITY));
    EXPECT_EQ(game->itemInUse[3], 1);
}

TEST_F(QuantityTest, PendingTransactionsRefuseAndKeepTheDialog) {
    for (int id : {DLG_ITEM_DROP_CONFIRM, DLG_SELL_REPAIR, DLG_SKILL}) {
        OpenQuantity(5, 0, 0, 0);
        game->OpenDialog(id, 1, 0, 0, nullptr);
        // Opening the other dialog put it on top, where Enter would not reach the quantity dialog,
        // so the quantity dialog is raised again before confirming.
        game->OpenDialog(DLG_QUANTITY, 3, 0, 0, nullptr);
        Typed("2");
        Confirm();
        EXPECT_EQ(LastLine(), "You can not give or drop before the actual Item transaction.") << id;
        EXPECT_TRUE(Open(DLG_QUANTITY));
        // The input still points at the amount, so the player can press Enter again once the other
        // dialog is gone.
        EXPECT_EQ(game->inputTarget, game->quantityText);
        EXPECT_TRUE(Sent().empty());
        game->CloseDialog(id);
        game->CloseDialog(DLG_QUANTITY);
    }
}

TEST_F(QuantityTest, TargetsOpenTheMenuPagesOrSend) {
    OpenQuantity(5, 100, 100, 1);
    Typed("2");
    Confirm();
    EXPECT_EQ(LastLine(), "You can not give the item to your self.");
    // Nine cells away is too far. This line spells "Item" with a capital, which tells it apart
    // from the menu's own refusal further down.
    OpenQuantity(5, 109, 100, 1);
    Typed("2");
    Confirm();
    EXPECT_EQ(LastLine(), "Too far to give the Item.");
    EXPECT_FALSE(Open(DLG_QUANTITY));

    // A player 5 cells away: the confirmation accepts, the menu's Give does not.
    OpenQuantity(5, 105, 100, 2, 555, "Bob");
    Typed("2");
    Confirm();
    ASSERT_TRUE(Open(DLG_NPC_ACTION));
    // The page receives the bag index in v[0], the purpose in v[1], the typed amount in v[2], the
    // object id in v[3] and the target's cell in v[4] and v[5]. The purpose and the amount are
    // both 2 here.
    const CDialogBox& menu = game->dialogs[DLG_NPC_ACTION];
    EXPECT_EQ(menu.mode, 1);
    EXPECT_EQ(menu.v[0], 3);
    EXPECT_EQ(menu.v[1], 2);
    EXPECT_EQ(menu.v[2], 2);
    EXPECT_EQ(menu.v[3], 555);
    EXPECT_EQ(menu.v[4], 105);
    EXPECT_EQ(menu.v[5], 100);
    EXPECT_STREQ(menu.text, "Bob");
    // The menu's place is not fixed by the test, so only its bounds are checked and the click
    // below is made relative to it.
    EXPECT_GE(menu.x, 0);
    EXPECT_LE(menu.x, 564);
    game->DlgBoxClick_NpcActionDlg(menu.x + 50, menu.y + 60);
    EXPECT_EQ(LastLine(), "Too far to give the item.");

    // A merchant's owner type leads to page mode 2 and the warehouse keeper's to mode 3, where a
    // player got mode 1.
    OpenQuantity(5, 101, 100, OWNER_SHOP_KEEPER, 88, "Shop Keeper");
    Typed("4");
    Confirm();
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].mode, 2);
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].v[1], OWNER_SHOP_KEEPER);
    // While that page is open a further confirmation is refused.
    OpenQuantity(5, 101, 100, OWNER_WAREHOUSE_KEEPER, 88, "Warehouse Keeper");
    Typed("4");
    Confirm();
    EXPECT_EQ(LastLine(), "You can not give or drop before the actual Item transaction.");
    // The refusal left both dialogs open. They are closed so that the next confirmation starts
    // without a pending page.
    game->CloseDialog(DLG_NPC_ACTION);
    game->CloseDialog(DLG_QUANTITY);
    OpenQuantity(5, 101, 100, OWNER_WAREHOUSE_KEEPER, 88, "Warehouse Keeper");
    Typed("4");
    Confirm();
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].mode, 3);
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].v[4], 101);

    // Any other NPC or monster gets the item directly.
    game->CloseDialog(DLG_NPC_ACTION);
    OpenQuantity(5, 102, 101, 55, 88, "Slime");
    Typed("4");
    Confirm();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
    EXPECT_EQ(sent[0].value1(), 3);
    EXPECT_EQ(sent[0].value2(), 4);
    EXPECT_EQ(sent[0].value3(), 102);
    EXPECT_EQ(sent[0].value4(), 101);
    // The object id 88 is not passed on: a direct gift names its target by cell only and leaves
    // value5 at 0.
    EXPECT_EQ(sent[0].value5(), 0);
}

// The same text is tried for a player, a merchant, the warehouse keeper, another NPC, the exchange
// and the sell list. Each must refuse before anything is sent, listed or opened.
TEST_F(QuantityTest, NegativeAmountsAreRefusedForEveryTarget) {
    for (int purpose : {2, OWNER_SHOP_KEEPER, OWNER_WAREHOUSE_KEEPER, 55, QUANTITY_EXCHANGE, QUANTITY_SELL}) {
        SCOPED_TRACE(purpose);
        // A sprite of -1 marks a slot as free, so the exchange has room and the refusal must come
        // from the amount.
        for (CExchangeSlot& e : game->exchangeSlots) e.sprite = -1;
        OpenQuantity(5, 103, 100, purpose, 3, "Bob");
        Typed("-2");
        Confirm();
        EXPECT_EQ(LastLine(), "The quantity you enter is not correct.");
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(Open(DLG_NPC_ACTION));
        EXPECT_FALSE(Open(DLG_QUANTITY));
        EXPECT_EQ(game->sellList[0].bagIndex, -1);
        // The slot keeps its starting value 0. An accepted item would have written bag index 3
        // here.
        EXPECT_EQ(game->exchangeSlots[0].bagIndex, 0);
    }
}

TEST_F(QuantityTest, AnOpenMenuIsOpenedAfreshForTheNewItem) {
    PutBag(7, "Gold", ITEMKIND_STACK, 40);
    // A deposit page for item 7 is already open. If the confirmation only raised it, mode 3 and
    // item 7 would stay; it has to be closed, which frees item 7, and opened again for item 3.
    game->OpenDialog(DLG_NPC_ACTION, 3, 7, OWNER_WAREHOUSE_KEEPER, nullptr);
    game->itemInUse[7] = 1;
    OpenQuantity(5, 102, 100, 2, 555, "Bob");
    Typed("2");
    Confirm();
    const CDialogBox& menu = game->dialogs[DLG_NPC_ACTION];
    EXPECT_EQ(menu.mode, 1);
    EXPECT_EQ(menu.v[0], 3);
    EXPECT_EQ(menu.v[1], 2);
    EXPECT_EQ(game->itemInUse[7], 0) << "the item of the earlier page is let go";
}

TEST_F(QuantityTest, SellListDepositAndExchangePurposes) {
    // Six of the nine arrows go into the first sell entry, which stores the bag index and the
    // amount.
    OpenQuantity(9, 101, 101, QUANTITY_SELL, 3);
    Typed("6");
    Confirm();
    EXPECT_EQ(game->sellList[0].bagIndex, 3);
    EXPECT_EQ(game->sellList[0].amount, 6);
    EXPECT_EQ(game->itemInUse[3], 1);  // stays locked while listed
    EXPECT_FALSE(Open(DLG_QUANTITY));
    // Occupies each entry with another bag index, so the new item finds no place and the limit's
    // line appears.
    for (CSellEntry& e : game->sellList) e = {40, 1};
    OpenQuantity(9, 101, 101, QUANTITY_SELL, 3);
    Typed("6");
    Confirm();
    EXPECT_EQ(LastLine(), "You can not see more than 12 items at the same time");

    // The deposit takes its target from this dialog and not from the quantity dialog: the request
    // must carry cell (98, 97) and object id 999, although the quantity dialog was opened with
    // cell (101, 101).
    CDialogBox& keeper = game->dialogs[DLG_NPC_CONTEXT];
    keeper.v[0] = 3;
    keeper.v[3] = 999;
    keeper.v[4] = 98;
    keeper.v[5] = 97;
    OpenQuantity(9, 101, 101, QUANTITY_DEPOSIT, 3);
    Typed("6");
    Confirm();
    auto sent = Sent();
    // One request in total also shows that the two sell list steps above sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
    EXPECT_EQ(sent[0].value1(), 3);
    EXPECT_EQ(sent[0].value2(), 6);
    EXPECT_EQ(sent[0].value3(), 98);
    EXPECT_EQ(sent[0].value4(), 97);
    EXPECT_EQ(sent[0].value5(), 999);

    for (CExchangeSlot& s : game->exchangeSlots) s.sprite = -1;
    // With slot 0 taken, the item must go to the first free slot, which is slot 1.
    game->exchangeSlots[0].sprite = 5;
    OpenQuantity(9, 101, 101, QUANTITY_EXCHANGE, 3);
    Typed("6");
    Confirm();
    EXPECT_EQ(game->exchangeSlots[1].bagIndex, 3);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_ADD_ITEM);
    EXPECT_EQ(sent[0].value2(), 3);
    EXPECT_EQ(sent[0].value3(), 6);
    // With slots 0 to 3 taken there is no place to offer the item. The dialog then stays open and
    // nothing is sent.
    for (int i = 0; i < 4; ++i) game->exchangeSlots[i].sprite = 5;
    OpenQuantity(9, 101, 101, QUANTITY_EXCHANGE, 3);
    Typed("6");
    Confirm();
    EXPECT_TRUE(Open(DLG_QUANTITY));
    EXPECT_TRUE(Sent().empty());
}

// In mode 1 the input line shows the typed text, so the dialog leaves it out; in mode 20 the
// dialog draws it itself. The captured strip therefore differs between the two, and mode 0 draws
// nothing at all.
TEST_F(QuantityTest, TypedTextIsDrawnOnlyWhenTheInputLineDoesNot) {
    OpenQuantity(5, 0, 0, 0);
    Place(DLG_QUANTITY, 80, 60);
    std::strcpy(game->quantityText, "8888");
    ClearScreen();
    game->DlgBoxDraw_QuantityDlg();
    const auto onTop = Capture(80 + 40, 60 + 57, 80 + 80, 60 + 61);
    game->dialogs[DLG_QUANTITY].mode = 20;
    ClearScreen();
    game->DlgBoxDraw_QuantityDlg();
    const auto dragged = Capture(80 + 40, 60 + 57, 80 + 80, 60 + 61);
    EXPECT_NE(onTop, dragged);
    game->dialogs[DLG_QUANTITY].mode = 0;
    ClearScreen();
    game->DlgBoxDraw_QuantityDlg();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
}

using DropConfirmTest = TradeTest;

TEST_F(DropConfirmTest, RemembersTwentyOneNames) {
    EXPECT_EQ(game->ShouldConfirmDrop("Apple"), 1);
    EXPECT_EQ(game->ShouldConfirmDrop("Apple"), 1);  // switch off: always asks
    // The name was remembered while the switch was still off, so turning it on silences "Apple" at
    // once.
    game->dropNoAsk = 1;
    EXPECT_EQ(game->ShouldConfirmDrop("Apple"), 0);
    EXPECT_EQ(game->ShouldConfirmDrop("Apples"), 1);  // exact names only
    // "Apple" and "Apples" are the first two names, and the loop adds Item2 to Item20, nineteen
    // more, which makes 21.
    for (int i = 2; i < 21; ++i) game->ShouldConfirmDrop(("Item" + std::to_string(i)).c_str());
    EXPECT_EQ(game->dropNoAskCount, 21);
    // Once 21 names are held every drop asks, and the 22nd name is never remembered.
    EXPECT_EQ(game->ShouldConfirmDrop("Item20"), 1);
    EXPECT_EQ(game->ShouldConfirmDrop("Late"), 1);
    EXPECT_EQ(game->dropNoAskCount, 21);
}

TEST_F(DropConfirmTest, YesDropsNoClosesAndTheSwitchToggles) {
    PutSprite(60, 3, 270, 105);
    // The buttons use frames 18 and 19 for Yes and 2 and 3 for No, the second of each pair being
    // lit, so 20 frames are needed.
    PutSprite(71, 20, 74, 20);
    PutBag(7, "Shield");
    game->itemInUse[7] = 1;
    // Locks a second item that this dialog does not hold, to show that closing frees only the item
    // it was opened for.
    game->itemInUse[2] = 1;
    game->OpenDialog(DLG_ITEM_DROP_CONFIRM, 0, 0, 0, nullptr);
    // The dialog finds its bag item through view, which is set after opening.
    game->dialogs[DLG_ITEM_DROP_CONFIRM].view = 7;
    Place(DLG_ITEM_DROP_CONFIRM, 80, 60);

    game->DlgBoxDraw_ItemDropConfirmDlg(80 + 40, 60 + 60);
    EXPECT_TRUE(Shows(71, 19, 80 + 35, 60 + 58));
    EXPECT_TRUE(Shows(71, 2, 80 + 175, 60 + 58));
    game->DlgBoxDraw_ItemDropConfirmDlg(80 + 200, 60 + 60);
    EXPECT_TRUE(Shows(71, 18, 80 + 35, 60 + 58));
    EXPECT_TRUE(Shows(71, 3, 80 + 175, 60 + 58));

    // This point is on the switch below the buttons. It turns dropNoAsk on and leaves the dialog
    // open.
    game->DlgBoxClick_ItemDropConfirmDlg(80 + 100, 60 + 85);
    EXPECT_EQ(game->dropNoAsk, 1);
    EXPECT_TRUE(Open(DLG_ITEM_DROP_CONFIRM));
    game->motionCommand = -1;  // dead: nothing
    game->DlgBoxClick_ItemDropConfirmDlg(80 + 50, 60 + 60);
    EXPECT_TRUE(Open(DLG_ITEM_DROP_CONFIRM));
    game->motionCommand = 0;
    game->DlgBoxClick_ItemDropConfirmDlg(80 + 50, 60 + 60);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_ITEM_DROP);
    EXPECT_EQ(sent[0].value2(), 7);
    EXPECT_EQ(sent[0].value3(), 1);
    EXPECT_EQ(sent[0].text(), "Shield");
    EXPECT_FALSE(Open(DLG_ITEM_DROP_CONFIRM));
    EXPECT_EQ(game->itemInUse[7], 0);
    EXPECT_EQ(game->itemInUse[2], 1);  // another dialog's lock is kept

    // The drop has let the item go, so it is locked again to show that No frees it as well, this
    // time without a request.
    game->itemInUse[7] = 1;
    game->OpenDialog(DLG_ITEM_DROP_CONFIRM, 0, 0, 0, nullptr);
    game->dialogs[DLG_ITEM_DROP_CONFIRM].view = 7;
    game->DlgBoxClick_ItemDropConfirmDlg(80 + 200, 60 + 60);
    EXPECT_FALSE(Open(DLG_ITEM_DROP_CONFIRM));
    EXPECT_EQ(game->itemInUse[7], 0);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
