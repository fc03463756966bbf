// The bag dialog: placing items by dropping them, item use by double click, the two buttons and
// the drawing of the pictures; the pick of a held item and its release over the world.
#include "ui/bag_fixture.h"
#include "platform/sprite.h"
#include "sprite_pack_writer.h"
#include "world/map_data.h"
#include "world/tile.h"

namespace {

using bagtest::Request;

// Fixture for the bag window. The tests call the dialog's handlers directly with screen
// coordinates, then look at the game's fields, the message lines and the requests that went out.
// WorldDropTest builds on it for releases over map objects.
class BagDialogTest : public bagtest::BagTest {
protected:
    // The window is put at (100, 100) after it is opened, so every screen coordinate below reads
    // as 100 plus an offset inside the window. Tests that move the window would have to stop using
    // ItemX and ItemY, which have the 100 built in.
    void SetUp() override {
        BagTest::SetUp();
        game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
        game->dialogs[DLG_INVENTORY].x = 100;
        game->dialogs[DLG_INVENTORY].y = 100;
        // An item's picture is looked up at 300 plus its sprite number, and PutItem gives sprite 1
        // unless told otherwise. Tests with other sprites or higher frames put their own: 306 for
        // sprite 6, 302 for sprite 2.
        PutSprite(301, 4, 20, 20);  // item pictures: sprite 1, frames 0..3, 20 x 20
    }
    // The screen point of an item's picture plus (dx, dy).
    int ItemX(int bagX, int dx = 5) const { return 100 + 32 + bagX + dx; }
    // Bag coordinates start at (32, 44) inside the window. An item at (60, 0) is thus hit at
    // screen point (197, 149): 100 + 32 + 60 + 5 and 100 + 44 + 0 + 5. The default 5 lands inside
    // a 20 x 20 picture.
    int ItemY(int bagY, int dy = 5) const { return 100 + 44 + bagY + dy; }
    // Sets the drag state that a press would leave, without going through the pixel test. Kind 2
    // is an item from the bag, and the grab offset is the distance from the picture's corner to
    // the cursor. The index is not checked, so a test can also hold an empty or impossible slot.
    void Hold(int index, int grabX = 0, int grabY = 0) {
        game->dragKind = 2;
        game->dragId = static_cast<int16_t>(index);
        game->grabOffsetX = static_cast<int16_t>(grabX);
        game->grabOffsetY = static_cast<int16_t>(grabY);
    }
};

// The new place is the mouse minus the window corner, minus (32, 44), minus the grab offset, then
// held to x 0..170 and y -10..95. Mouse (790, 590) gives (658, 446) and is cut to (170, 95); mouse
// (50, 20) gives (-82, -124) and becomes (0, -10). A y of -8 is still within the range and stays.
TEST_F(BagDialogTest, DropPlacesTheItemWithinTheBagAndReportsIt) {
    struct Case {
        int mouseX, mouseY, bagX, bagY;
    } cases[] = {
        {100 + 32 + 50, 100 + 44 + 40, 50, 40},  // inside
        {790, 590, 170, 95},                     // far to the lower right
        {50, 20, 0, -10},                        // above and left of the window
        {100 + 32 + 5, 100 + 44 - 8, 5, -8},
    };
    CItem* item = PutItem(4, "Apple", ITEMKIND_EAT);
    for (const Case& c : cases) {
        Hold(4);
        game->DlgBoxDrop_InventoryDlg(c.mouseX, c.mouseY);
        EXPECT_EQ(item->bagX, c.bagX) << c.mouseX;
        EXPECT_EQ(item->bagY, c.bagY) << c.mouseY;
        // One request per round is expected, so each reading of Sent() must hold just what went
        // out since the reading before.
        std::vector<Request> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, MSG_ITEM_POSITION);
        EXPECT_EQ(sent[0].v1, 4);
        EXPECT_EQ(sent[0].v2, c.bagX);
        EXPECT_EQ(sent[0].v3, c.bagY);
    }
    // The grab offset is taken off.
    Hold(4, 7, 3);
    // The cursor is at bag point (50, 40); less the grab of (7, 3) the picture's corner lands at
    // (43, 37).
    game->DlgBoxDrop_InventoryDlg(100 + 32 + 50, 100 + 44 + 40);
    EXPECT_EQ(item->bagX, 43);
    EXPECT_EQ(item->bagY, 37);
}

// The first four refusals are silent: no move, no request, and no text is asked for. The checks
// come once after all four, because a single drop that got through would put the item at x 168
// (300 - 132) instead of 10 and leave a request behind.
TEST_F(BagDialogTest, DropRefusals) {
    CItem* item = PutItem(4, "Apple", ITEMKIND_EAT, 1, 0, 10, 10);
    Hold(4);
    game->itemInUse[4] = 1;  // locked
    game->DlgBoxDrop_InventoryDlg(300, 200);
    // Each condition is taken back before the next is set, so that every refusal has one cause.
    game->itemInUse[4] = 0;
    game->motionCommand = -1;  // dead
    game->DlgBoxDrop_InventoryDlg(300, 200);
    game->motionCommand = 0;
    Hold(7);  // an empty slot
    game->DlgBoxDrop_InventoryDlg(300, 200);
    // The bag has the slots 0..49, so this index must be turned away before it is used to look up
    // an item.
    Hold(60);  // outside the bag
    game->DlgBoxDrop_InventoryDlg(300, 200);
    EXPECT_EQ(item->bagX, 10);
    EXPECT_TRUE(Sent().empty());
    // A worn item while a skill runs.
    Hold(4);
    // Dropping a worn item in the bag also takes it off, which a running skill forbids. Unlike the
    // refusals above, this one tells the player why, and the item stays worn.
    Wear(4, EQUIP_ARMOR2);
    game->usingSkill = 1;
    game->DlgBoxDrop_InventoryDlg(300, 200);
    EXPECT_EQ(LowerLine(), "You can't release equipment while using current skill.");
    EXPECT_EQ(game->itemEquipped[4], 1);
    EXPECT_TRUE(Sent().empty());
}

// With shift held, the item in the hand stands for its name: the three arrows land on one spot,
// while the apple keeps its place. The held arrow is the middle one, so the order of the requests
// shows that the bag is walked by draw order and not from the held item on.
TEST_F(BagDialogTest, ShiftDropMovesEveryItemOfTheSameName) {
    CItem* a = PutItem(1, "Arrow", ITEMKIND_STACK, 1, 0, 0, 0);
    CItem* b = PutItem(5, "Arrow", ITEMKIND_STACK, 1, 0, 60, 0);
    CItem* other = PutItem(6, "Apple", ITEMKIND_EAT, 1, 0, 90, 0);
    CItem* c = PutItem(9, "Arrow", ITEMKIND_STACK, 1, 0, 120, 0);
    game->shiftHeld = 1;
    Hold(5);
    game->DlgBoxDrop_InventoryDlg(100 + 32 + 30, 100 + 44 + 20);
    for (CItem* item : {a, b, c}) {
        EXPECT_EQ(item->bagX, 30);
        EXPECT_EQ(item->bagY, 20);
    }
    EXPECT_EQ(other->bagX, 90);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // From the top of the draw order down.
    EXPECT_EQ(sent[0].v1, 9);
    EXPECT_EQ(sent[1].v1, 5);
    EXPECT_EQ(sent[2].v1, 1);
    // Packs both coordinates into one number, 30020 for (30, 20), so one comparison covers the
    // pair.
    for (const Request& r : sent) EXPECT_EQ(r.v2 * 1000 + r.v3, 30 * 1000 + 20);
}

// One drop sends two requests, first the new position and then the release. The client does not
// wait for an answer: the worn flag, the equipment slot and the pendant's value are cleared at
// once.
TEST_F(BagDialogTest, DroppingAWornItemInTheBagTakesItOff) {
    CItem* pendant = PutItem(3, "AngelicPandent(STR)", ITEMKIND_EQUIP);
    Wear(3, EQUIP_SLOT11);
    // Set by hand to a value other than zero, so that the clearing can be seen below.
    game->angelStr = 3;
    Hold(3);
    game->DlgBoxDrop_InventoryDlg(200, 200);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, MSG_ITEM_POSITION);
    EXPECT_EQ(sent[1].command, CMD_RELEASE_ITEM);
    EXPECT_EQ(sent[1].v2, 3);
    EXPECT_EQ(game->itemEquipped[3], 0);
    EXPECT_EQ(game->equipSlots[EQUIP_SLOT11], -1);
    EXPECT_EQ(game->angelStr, 0);
    EXPECT_NE(LowerLine().find(": equipment has been released."), std::string::npos);
    (void)pendant;
}

TEST_F(BagDialogTest, DoubleClickUsesTheItemUnderTheCursor) {
    CItem* potion = PutItem(2, "RedPotion", ITEMKIND_USE, 1, 1, 0, 0);
    // Empty space: nothing.
    game->DlgBoxDblClick_InventoryDlg(ItemX(100), ItemY(60));
    EXPECT_TRUE(Sent().empty());
    // The potion: used, locked and pending.
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_USE_ITEM);
    EXPECT_EQ(sent[0].v2, 2);
    // Two separate guards are set by one use: a lock on this slot, and a flag for the whole bag
    // that holds back the next use until the answer comes.
    EXPECT_EQ(game->itemInUse[2], 1);
    EXPECT_EQ(game->itemUsePending, 1);
    // While the use is unanswered only the message.
    ClearLines();
    // The slot's lock is lifted while the bag-wide flag stays, so the refusal below can come only
    // from the flag.
    game->itemInUse[2] = 0;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_EQ(LowerLine(), "You can use after using the other item.");
    EXPECT_TRUE(Sent().empty());
    // A locked item with nothing under it is not found.
    game->itemUsePending = 0;
    // Now the other way round: the flag is clear and the slot is locked. The search under the
    // cursor passes over locked items, so the click acts as if on empty space.
    game->itemInUse[2] = 1;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_TRUE(Sent().empty());
    // While the exchange is open the gate refuses.
    game->itemInUse[2] = 0;
    game->dialogEnabled[DLG_EXCHANGE] = 1;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_EQ(LowerLine(), "Item transaction not finished.");
    EXPECT_TRUE(Sent().empty());
    (void)potion;
}

// Pins the limit from both sides, in milliseconds: 9999 after the damage is refused and 10000 is
// let through. The refused try must leave no lock behind, or the second click would not find the
// scroll.
TEST_F(BagDialogTest, ScrollsWaitTenSecondsAfterDamage) {
    PutSprite(306, 90, 20, 20);
    PutItem(2, "TeleportScroll", ITEMKIND_USE_NOW, 6, 9, 0, 0);
    game->lastDamageTime = game->gameFrameTime - 9999;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_NE(LowerLine().find(": Scrolls cannot be used until 10 seconds after taking damage."), std::string::npos);
    EXPECT_TRUE(Sent().empty());
    game->lastDamageTime = game->gameFrameTime - 10000;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_EQ(SentCommands(), std::vector<uint16_t>{CMD_USE_ITEM});
    EXPECT_EQ(game->itemUsePending, 0);  // used at once: nothing pending
}

// What a tool does hangs on its picture frame and, for two of the tools, on a mastery: index 12 is
// alchemy and 13 is manufacturing. A dialog of 0 in the table means that the skill dialog must
// stay closed. The two kinds that need a target open nothing and switch on target mode instead.
TEST_F(BagDialogTest, DoubleClickOnToolsAndTargetItems) {
    struct Case {
        int kind, frame;
        int alchemy, manufacturing;
        int dialog, mode;
        const char* line;
    } cases[] = {
        {ITEMKIND_TOOL, 113, 0, 0, 0, 0, "You should learn manufacturing skill to use this item.."},
        {ITEMKIND_TOOL, 113, 0, 50, DLG_SKILL, 3, "Using a manufacturing skill..."},
        {ITEMKIND_TOOL, 55, 0, 0, 0, 0, "You should learn alchemy skill to use this item."},
        {ITEMKIND_TOOL, 55, 20, 0, DLG_SKILL, 1, "Using alchemy skill..."},
        {ITEMKIND_TOOL, 0, 0, 0, DLG_SKILL, 7, "Initiating item Crafting..."},
        {ITEMKIND_TOOL, 152, 0, 0, DLG_SLATE_COMBINE, 1, ""},
        {ITEMKIND_USE_AT_CELL, 0, 0, 0, 0, 0, "Item %s: Select a position which you want to use."},
        {ITEMKIND_USE_ON_ITEM, 0, 0, 0, 0, 0, "Item %s: Select an item which you want to use."},
    };
    // The table uses frames up to 152, more than the four frames from SetUp.
    PutSprite(301, 160, 20, 20);
    for (const Case& c : cases) {
        // Closed before each round, or a dialog opened by an earlier case would satisfy a later
        // one.
        for (int id : {DLG_SKILL, DLG_SLATE_COMBINE}) game->CloseDialog(id);
        ClearLines();
        game->targetMode = 0;
        game->skillMastery[12] = static_cast<uint8_t>(c.alchemy);
        game->skillMastery[13] = static_cast<uint8_t>(c.manufacturing);
        PutItem(2, "Tool", c.kind, 1, c.frame, 0, 0);
        // 255 marks a free entry. The order is rebuilt by hand because slot 2 is filled anew in
        // each round and should stand in it once.
        std::memset(game->bagDrawOrder, 255, sizeof game->bagDrawOrder);
        game->bagDrawOrder[0] = 2;
        game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
        if (c.dialog) {
            EXPECT_EQ(game->dialogEnabled[c.dialog], 1) << c.kind << "/" << c.frame;
            EXPECT_EQ(game->dialogs[c.dialog].mode, c.mode) << c.kind << "/" << c.frame;
        } else {
            EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 0) << c.kind << "/" << c.frame;
        }
        const std::string line = c.line;
        // Where the text has a %s, the item's name is filled in, so just the parts around it are
        // compared: "Item " at the start of the line and ": Select a position which you want to
        // use." somewhere in it.
        const size_t percent = line.find("%s");
        if (percent == std::string::npos) {
            EXPECT_EQ(LowerLine(), line) << c.kind << "/" << c.frame;
        } else {
            EXPECT_EQ(LowerLine().rfind(line.substr(0, percent), 0), 0u) << LowerLine();
            EXPECT_NE(LowerLine().find(line.substr(percent + 2)), std::string::npos) << LowerLine();
            EXPECT_EQ(game->targetMode, 1);
            // The target action holds the bag slot of the item waiting for its target, here 2. The
            // press handler reads it back when the target is clicked.
            EXPECT_EQ(game->targetAction, 2);
        }
    }
    // Exhausted, busy hands, a skill in use.
    CItem* tool = PutItem(2, "Tool", ITEMKIND_TOOL, 1, 113, 0, 0);
    // The last table row left both masteries at 0, yet the exhaustion text is expected, so that
    // check comes before the one for the skill. The same holds for the skill in use below.
    tool->endurance = 0;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_EQ(LowerLine(), "You can't use this item because it is exhausted.");
    tool->endurance = 5;
    game->usingSkill = 1;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_EQ(LowerLine(), "You are already using another skill.");
}

// The same double click on the same sword has two meanings. With the shop open and the NPC context
// naming type 24, it asks that NPC for a repair and leaves the sword unworn; with the shop closed,
// it equips it.
TEST_F(BagDialogTest, DoubleClickAtTheBlacksmithAsksForARepair) {
    PutItem(2, "Sword", ITEMKIND_EQUIP, 1, 0, 0, 0)->equipPos = EQUIP_WEAPON;
    game->dialogEnabled[DLG_SHOP] = 1;
    // The request takes the NPC's type from v[2] and its id from v[3]; they come back below as v3
    // and v5.
    game->dialogs[DLG_NPC_CONTEXT].v[2] = 24;
    game->dialogs[DLG_NPC_CONTEXT].v[3] = 10234;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_REPAIR_QUERY);
    EXPECT_EQ(sent[0].v2, 2);
    EXPECT_EQ(sent[0].v3, 24);
    EXPECT_EQ(sent[0].text, "Sword");
    EXPECT_EQ(sent[0].v5, 10234);
    EXPECT_EQ(game->itemEquipped[2], 0);
    // Elsewhere a wearable is equipped and the hand emptied.
    game->dialogEnabled[DLG_SHOP] = 0;
    game->playerType = 1;
    game->level = 10;
    game->strength = 50;
    game->DlgBoxDblClick_InventoryDlg(ItemX(0), ItemY(0));
    EXPECT_EQ(SentCommands(), std::vector<uint16_t>{CMD_EQUIP_ITEM});
    EXPECT_EQ(game->itemEquipped[2], 1);
    EXPECT_EQ(game->dragKind, 0);
}

// Walks through the button's conditions in the order they are checked: the mastery, no other skill
// running, free hands, then a usable anvil. Each step removes one obstacle and expects the text of
// the next.
TEST_F(BagDialogTest, ManufactureButton) {
    const int bx = 100 + 150, by = 100 + 178;
    game->DlgBoxClick_InventoryDlg(bx, by);
    // LowerLine(1) is the line before the newest; this refusal writes two lines.
    EXPECT_EQ(LowerLine(1), "To manufacture item, skill of manufacturing weapon-armor need to be learned.");
    EXPECT_EQ(LowerLine(), "The manufacturing manual is purchasable in Blacksmith.");
    game->skillMastery[13] = 30;
    // A skill in use is told before busy hands; each refusal stops the button.
    PutItem(9, "Shield", ITEMKIND_EQUIP, 1, 0);
    game->bagItems[9]->equipPos = EQUIP_SHIELD;
    game->itemEquipped[9] = 1;
    // The shield is already worn here, so both refusals apply and the text shows which one wins.
    // Clearing the skill then brings out the one about the hands.
    game->usingSkill = 1;
    game->DlgBoxClick_InventoryDlg(bx, by);
    EXPECT_EQ(LowerLine(), "You are already using another skill.");
    game->usingSkill = 0;
    game->DlgBoxClick_InventoryDlg(bx, by);
    EXPECT_EQ(LowerLine(), "Your hands should be free to use this item.");
    game->itemEquipped[9] = 0;
    game->DlgBoxClick_InventoryDlg(bx, by);
    EXPECT_EQ(LowerLine(), "You need Smiths Anvil to manufacture item. It is purchasable in Blacksmith.");
    CItem* anvil = PutItem(8, "Anvil", ITEMKIND_TOOL, 1, 113);
    // An anvil is a tool with picture frame 113 and some endurance left. At 0 the skill dialog
    // stays closed; 1 is enough to open it.
    anvil->endurance = 0;
    game->DlgBoxClick_InventoryDlg(bx, by);
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 0);
    anvil->endurance = 1;
    game->DlgBoxClick_InventoryDlg(bx, by);
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 1);
    EXPECT_EQ(game->dialogs[DLG_SKILL].mode, 3);
    EXPECT_EQ(LowerLine(), "Using a manufacturing skill...");
    // The upgrade button.
    game->DlgBoxClick_InventoryDlg(100 + 23, 100 + 184);
    EXPECT_EQ(game->dialogEnabled[DLG_ITEM_UPGRADE], 1);
    EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 5);
}

// Each check samples a point two pixels inside a picture. A covers x 0..19 and B covers 10..29, so
// the sample at x 12 lies on both and shows that B is drawn later. At the places of the held and
// the worn item the window's background, sprite 67 frame 0, must show through.
TEST_F(BagDialogTest, DrawsPicturesInDrawOrderSkippingHeldAndWornItems) {
    PutSprite(67, 3, 225, 185);
    PutItem(1, "A", ITEMKIND_EAT, 1, 0, 0, 0);
    PutItem(2, "B", ITEMKIND_EAT, 1, 1, 10, 0);  // later: over A
    PutItem(3, "C", ITEMKIND_EAT, 1, 2, 50, 50);
    PutItem(4, "D", ITEMKIND_EAT, 1, 3, 100, 50);
    Wear(4, EQUIP_ARMOR2);
    Hold(3);
    game->DlgBoxDraw_InventoryDlg(0, 0);
    EXPECT_TRUE(Shows(301, 0, ItemX(0, 2), ItemY(0, 2)));
    EXPECT_TRUE(Shows(301, 1, ItemX(10, 2), ItemY(0, 2)));
    EXPECT_TRUE(Shows(67, 0, ItemX(50, 2), ItemY(50, 2)));   // held: not drawn
    EXPECT_TRUE(Shows(67, 0, ItemX(100, 2), ItemY(50, 2)));  // worn: not drawn
    // A locked item is drawn translucent; the upgrade button lights under the cursor.
    ClearScreen();
    game->itemInUse[1] = 1;
    game->DlgBoxDraw_InventoryDlg(100 + 30, 100 + 180);
    // Translucent means a blend: the pixel is no longer the picture's own colour, but it is not
    // black either.
    EXPECT_FALSE(Shows(301, 0, ItemX(0, 2), ItemY(0, 2)));
    EXPECT_NE(Pixel(ItemX(0, 2), ItemY(0, 2)), 0);
    EXPECT_TRUE(Shows(67, 1, 100 + 24, 100 + 173));
}

// The press: the pixel test, overlapping pictures and the item-on-item use.
TEST_F(BagDialogTest, PressTakesTheTopmostOpaquePicture) {
    // Sprite 2: one 20 x 20 frame whose top-left 10 x 10 quarter is transparent.
    tools::PackSprite sprite;
    sprite.sheet.width = 20;
    sprite.sheet.height = 20;
    for (int y = 0; y < 20; ++y) {
        // Pixels in the key colour count as holes, both for drawing and for the press.
        for (int x = 0; x < 20; ++x) sprite.sheet.pixels.push_back(x < 10 && y < 10 ? tools::kTestKeyColour : 0x808080);
    }
    sprite.frames.push_back({0, 0, 20, 20, 0, 0});
    ASSERT_TRUE(tools::WriteSpritePack("sprites\\corner.pak", {sprite}));
    FILE* f = std::fopen("sprites/corner.pak", "rb");
    ASSERT_NE(f, nullptr);
    // The game holds its sprites by plain pointer, so the old one is freed before the slot is
    // overwritten.
    delete game->sprites[302];
    game->sprites[302] = new CSprite(f, &game->display, "corner", 0, 0);
    std::fclose(f);

    // Both pictures lie on the same spot. Corner is put second, so the draw order is {1, 2} with
    // Corner on top.
    PutItem(1, "Under", ITEMKIND_EAT, 1, 0, 0, 0);
    PutItem(2, "Corner", ITEMKIND_EAT, 2, 0, 0, 0);
    game->DlgBoxDraw_InventoryDlg(0, 0);  // the pictures are loaded by their first draw
    // The opaque part: the top picture, already on top.
    EXPECT_EQ(game->DlgBoxPress_InventoryDlg(ItemX(0, 15), ItemY(0, 15)), 1);
    EXPECT_EQ(game->dragId, 2);
    EXPECT_EQ(game->bagDrawOrder[1], 2);
    // The transparent corner falls through to the picture below, which is raised.
    EXPECT_EQ(game->DlgBoxPress_InventoryDlg(ItemX(0, 4), ItemY(0, 4)), 1);
    // At (4, 4) Corner is transparent, so the search goes on down to Under. Picking it up also
    // raises it, which turns the order {1, 2} into {2, 1}; the grab offset is the cursor's
    // distance from the picture's corner.
    EXPECT_EQ(game->dragId, 1);
    EXPECT_EQ(game->grabOffsetX, 4);
    EXPECT_EQ(game->bagDrawOrder[0], 2);
    EXPECT_EQ(game->bagDrawOrder[1], 1);
    // Nothing under the cursor, or the quantity dialog open.
    game->dragKind = 0;
    EXPECT_EQ(game->DlgBoxPress_InventoryDlg(ItemX(150), ItemY(100)), 0);
    // The point is the opaque one that worked above, so the open quantity dialog alone is what
    // stops this press. The hand was emptied before, which lets the last check prove that neither
    // press took anything.
    game->dialogEnabled[DLG_QUANTITY] = 1;
    EXPECT_EQ(game->DlgBoxPress_InventoryDlg(ItemX(0, 15), ItemY(0, 15)), 0);
    EXPECT_EQ(game->dragKind, 0);
}

// While an item waits for its target, a press on another item is a choice and not a pick-up. It
// still returns 1 as handled, but the hand stays empty and target mode ends.
TEST_F(BagDialogTest, PressAppliesAPendingItemOnItemUse) {
    PutItem(1, "Dye", ITEMKIND_USE_ON_ITEM, 1, 0, 0, 0);
    PutItem(2, "Cloak", ITEMKIND_EQUIP, 1, 1, 60, 0);
    game->targetMode = 1;
    // Slot 1, the dye, is the item waiting to be used.
    game->targetAction = 1;
    game->DlgBoxDraw_InventoryDlg(0, 0);
    // On the item being used: it simply comes into the hand.
    EXPECT_EQ(game->DlgBoxPress_InventoryDlg(ItemX(0), ItemY(0)), 1);
    EXPECT_EQ(game->dragKind, 2);
    EXPECT_EQ(game->dragId, 1);
    EXPECT_EQ(game->targetMode, 1);
    EXPECT_TRUE(Sent().empty());
    // On another item: the use is applied to it.
    game->dragKind = 0;
    EXPECT_EQ(game->DlgBoxPress_InventoryDlg(ItemX(60), ItemY(0)), 1);
    EXPECT_EQ(game->dragKind, 0);
    EXPECT_EQ(game->targetMode, 0);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_USE_ITEM);
    // v2 names the item being used and v5 the one it is used on.
    EXPECT_EQ(sent[0].v2, 1);
    EXPECT_EQ(sent[0].v5, 2);
}

// Raising takes the item out of the order, closes gaps and puts it into the first free entry. In
// {3, 255, 7}, taking out 3 leaves two gaps before the 7; one pass moves the 7 down a single place
// to {255, 7, 255}, and the 3 fills the gap in front of it. With no earlier gap, as in {3, 7, 9},
// the item ends on top.
TEST_F(BagDialogTest, RaiseCompactsTheDrawOrder) {
    struct Case {
        std::vector<int> before;
        int index;
        std::vector<int> after;
    } cases[] = {
        {{3, 7, 9}, 3, {7, 9, 3}},
        {{3, 7, 9}, 9, {3, 7, 9}},
        {{3, 255, 7}, 3, {3, 7, 255}},  // the gaps close in one pass, then the first gap takes it
        {{4}, 8, {4, 8}},
    };
    for (const Case& c : cases) {
        std::memset(game->bagDrawOrder, 255, sizeof game->bagDrawOrder);
        for (size_t k = 0; k < c.before.size(); ++k) game->bagDrawOrder[k] = static_cast<uint8_t>(c.before[k]);
        game->RaiseBagItem(c.index);
        for (size_t k = 0; k < c.after.size(); ++k) EXPECT_EQ(game->bagDrawOrder[k], c.after[k]) << c.index << " " << k;
    }
    game->RaiseBagItem(-1);
    game->RaiseBagItem(50);  // outside the bag: nothing
    // The order left by the last case, {4, 8}, must be untouched by both calls.
    EXPECT_EQ(game->bagDrawOrder[0], 4);
}

// A release over the ground sends nothing by itself: it locks the item and opens a dialog, and the
// request waits for the player's answer. The check for an empty outbox at the end covers all the
// releases in this test.
TEST_F(BagDialogTest, ReleaseOverTheGround) {
    CItem* arrows = PutItem(1, "Arrow", ITEMKIND_STACK);
    arrows->count = 30;
    PutItem(2, "Apple", ITEMKIND_EAT);
    // A stack asks for the quantity with its full count.
    game->DropItemOnWorld(1, 300, 40);
    EXPECT_EQ(game->dialogEnabled[DLG_QUANTITY], 1);
    // The dialog opens 140 to the left of the mouse and 70 above it: 300 - 140 is 160, while 40 -
    // 70 would be -30 and is held at 0.
    EXPECT_EQ(game->dialogs[DLG_QUANTITY].x, 160);
    EXPECT_EQ(game->dialogs[DLG_QUANTITY].y, 0);
    EXPECT_EQ(game->itemInUse[1], 1);
    game->CloseDialog(DLG_QUANTITY);
    // While it is open the gate refuses anything else.
    game->dialogEnabled[DLG_EXCHANGE] = 1;
    game->DropItemOnWorld(2, 300, 300);
    EXPECT_EQ(LowerLine(), "Item transaction not finished.");
    // The gate comes before the lock. A refused item that stayed locked could no longer be picked
    // or used.
    EXPECT_EQ(game->itemInUse[2], 0);
    game->dialogEnabled[DLG_EXCHANGE] = 0;
    // A single item: the drop confirmation.
    game->DropItemOnWorld(2, 300, 300);
    EXPECT_EQ(game->dialogEnabled[DLG_ITEM_DROP_CONFIRM], 1);
    EXPECT_EQ(game->dialogs[DLG_ITEM_DROP_CONFIRM].v[4], 2);
    EXPECT_EQ(game->dialogs[DLG_ITEM_DROP_CONFIRM].x, 160);
    EXPECT_EQ(game->itemInUse[2], 1);
    // A bound item over the ground stays unlocked.
    CItem* ring = PutItem(3, "Ring", ITEMKIND_EQUIP);
    ring->bound = 1;
    game->CloseDialog(DLG_ITEM_DROP_CONFIRM);
    game->DropItemOnWorld(3, 300, 300);
    EXPECT_EQ(LowerLine(), "This item is Bound: it cannot be traded or dropped.");
    EXPECT_EQ(game->itemInUse[3], 0);
    // Slots outside 0..49 are ignored on both sides of the range.
    game->DropItemOnWorld(-5, 300, 300);
    game->DropItemOnWorld(50, 300, 300);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace

namespace {

// Releases over an object within reach: the map model holds a character or an NPC at a cell.
class WorldDropTest : public BagDialogTest {
protected:
    // The player stands at cell (120, 120), and the map's pivot of (100, 100) keeps the cells
    // around it inside the window that PutObject writes to. Reach is counted from the player's
    // cell.
    void SetUp() override {
        BagDialogTest::SetUp();
        if (!game->mapData) game->mapData = new CMapData(game);
        game->mapData->pivotX = 100;
        game->mapData->pivotY = 100;
        game->playerX = 120;
        game->playerY = 120;
    }
    // Puts an owner on a cell and points the focus at it. The release goes by the focus cell and
    // not by the mouse, which is why tests can use the same screen point for different objects.
    // Earlier objects stay on the map; just the focus moves on. A failed ASSERT leaves this
    // helper, but the calling test runs on.
    void PutObject(int x, int y, int ownerType, const char* name, int id) {
        CTile* t = game->mapData->WindowCell(x, y);
        ASSERT_NE(t, nullptr);
        t->ownerType = static_cast<int16_t>(ownerType);
        t->ownerId = static_cast<int16_t>(id);
        // Cleared first, so that a shorter name does not keep the tail of a longer one.
        std::memset(t->ownerName, 0, sizeof t->ownerName);
        std::strncpy(t->ownerName, name, 10);
        game->focusCellX = x;
        game->focusCellY = y;
    }
};

// The owner type decides the result: type 1 is a player and gets a menu, type 50 is a monster and
// gets the item without asking. The lock is lifted by hand between the steps so that each release
// starts with a free item.
TEST_F(WorldDropTest, HandsOverToCharactersAndNpcsWithinReach) {
    PutItem(2, "Apple", ITEMKIND_EAT);
    // A player: the action menu in mode 1 with the target's cell and id.
    PutObject(126, 118, 1, "Friend", 77);
    game->DropItemOnWorld(2, 400, 300);
    const CDialogBox& menu = game->dialogs[DLG_NPC_ACTION];
    EXPECT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 1);
    EXPECT_EQ(menu.mode, 1);
    EXPECT_EQ(menu.v[3], 77);
    EXPECT_EQ(menu.v[4], 126);
    EXPECT_EQ(menu.v[5], 118);
    // The menu opens at the mouse less (117, 50): 400 - 117 is 283 and 300 - 50 is 250.
    EXPECT_EQ(menu.x, 283);
    EXPECT_EQ(menu.y, 250);
    EXPECT_STREQ(menu.text, "Friend");
    EXPECT_EQ(game->targetObjectId, 77);
    EXPECT_EQ(game->itemInUse[2], 1);
    game->CloseDialog(DLG_NPC_ACTION);
    game->itemInUse[2] = 0;
    // A monster: the item is given at once.
    PutObject(121, 121, 50, "", 10400);
    game->DropItemOnWorld(2, 400, 300);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
    EXPECT_EQ(sent[0].v1, 2);
    EXPECT_EQ(sent[0].v3, 121);
    EXPECT_EQ(sent[0].text, "Apple");
    game->itemInUse[2] = 0;
    // The player's own character: nothing, unlocked.
    PutObject(120, 120, 1, "Hero", 5);
    game->DropItemOnWorld(2, 400, 300);
    EXPECT_EQ(game->itemInUse[2], 0);
    EXPECT_TRUE(Sent().empty());
}

// Reach ends at 8 cells: the keeper at x 128 is 8 away from the player at 120 and gets the menu in
// mode 2. At 129 the release counts as one over the ground, where a bound item is refused. The
// player at 125 is near enough, but a bound item may not go to players.
TEST_F(WorldDropTest, BoundItemsGoOnlyToNpcsWithinReach) {
    CItem* ring = PutItem(3, "Ring", ITEMKIND_EQUIP);
    ring->bound = 1;
    PutObject(128, 120, 15, "", 10200);  // a shop keeper 8 cells away
    game->DropItemOnWorld(3, 400, 300);
    EXPECT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 1);
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].mode, 2);
    game->CloseDialog(DLG_NPC_ACTION);
    game->itemInUse[3] = 0;
    for (auto [x, type] : {std::pair{129, 15}, std::pair{125, 1}}) {  // 9 cells away; another player
        ClearLines();
        PutObject(x, 120, type, "Other", 10200);
        game->DropItemOnWorld(3, 400, 300);
        EXPECT_EQ(LowerLine(), "This item is Bound: it cannot be traded or dropped.") << x;
        EXPECT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 0) << x;
        EXPECT_EQ(game->itemInUse[3], 0) << x;
    }
}

// Over an object, the quantity dialog must remember who the stack is for until the number is
// entered: v[0] and v[1] hold the cell, v[2] the owner type and v[3] the id.
TEST_F(WorldDropTest, StacksAskForTheQuantityToGive) {
    CItem* gold = PutItem(4, "Gold", ITEMKIND_STACK);
    gold->count = 500;
    PutObject(122, 119, 20, "", 10300);  // a warehouse keeper
    game->DropItemOnWorld(4, 100, 100);
    const CDialogBox& quantity = game->dialogs[DLG_QUANTITY];
    EXPECT_EQ(game->dialogEnabled[DLG_QUANTITY], 1);
    EXPECT_EQ(quantity.v[0], 122);
    EXPECT_EQ(quantity.v[1], 119);
    EXPECT_EQ(quantity.v[2], 20);
    EXPECT_EQ(quantity.v[3], 10300);
    // Only the top edge holds it: near the left edge it reaches past the screen.
    EXPECT_EQ(quantity.x, -40);
    EXPECT_EQ(quantity.y, 30);
}

}  // namespace
