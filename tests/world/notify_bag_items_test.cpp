// Notices about bag and warehouse items, fed through the game-message dispatcher.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "bag_notice_fixture.h"
#include "core/dialog_box.h"
#include "core/message_ids.h"

namespace {

using Texts = std::vector<std::string>;

// The fixture serves tests that all run the same round: put items into the game's tables, build a
// notice whose fields start at offset 6, send it through Dispatch, then compare the tables, the
// event lines, the sounds and the requests sent. Two readers behave differently and decide where a
// test must clear up. Lines() keeps growing until ClearLines(), while Sounds() empties its list as
// it is read, so a bare call to Sounds() discards what came before.
class BagItemsTest : public qvtest::BagNoticeTest {
protected:
    // An acquired (or bought) item record at offset 7.
    static kit::Payload NewItem(uint16_t subType, const char* name, int32_t count, uint8_t kind) {
        // The two records share their first 46 bytes and then part. An acquired one has a special
        // value byte at 46 and a 32-bit attribute at 47, so it ends at 51; a bought one has a
        // 16-bit price at 46 and ends at 48. The length has to match the sub-type, because a
        // record even one byte short is dropped whole.
        kit::Payload p = Notice(subType, subType == NOTE_ITEM_ACQUIRED ? 51 : 48);
        p.Str(7, name).U32(27, count).U8(31, kind);
        return p;
    }
    // Shared by the notices that name a slot at 6, a count at 8 and a receiver at 12. An empty
    // receiver is meaningful for the gift to an NPC, where it selects the line about a failed
    // transfer.
    static kit::Payload SlotCount(uint16_t subType, int slot, int32_t count, const char* receiver = "") {
        return Notice(subType, 32).U16(6, slot).U32(8, count).Str(12, receiver);
    }
};

// Merging goes by name: the record says 50, the stack in slot 7 holds 10, and the result is 60 in
// the same slot with no new item and no position request.
TEST_F(BagItemsTest, AcquiredStackGrowsTheFirstStackOfItsName) {
    PutItem(2, "Arrow", ITEMKIND_STACK_USE, 5).bagX = 1;
    PutItem(7, "Arrow", ITEMKIND_STACK_USE, 10);
    // Slot 2 is emptied again so that the search for a namesake has to step over a null entry
    // before it reaches slot 7.
    delete game->bagItems[2];
    game->bagItems[2] = nullptr;
    game->itemInUse[7] = 1;
    // Entry 0 of the draw order stands for the stack already shown. A free entry holds 255, so
    // entry 1 still being 255 afterwards proves that a merge adds nothing to the order.
    game->bagDrawOrder[0] = 7;

    Dispatch(NewItem(NOTE_ITEM_ACQUIRED, "Arrow", 50, ITEMKIND_STACK_USE));
    EXPECT_EQ(Lines(), Texts{"You got 50 Arrow."});
    EXPECT_EQ(Sounds(), Texts{"E20"});
    EXPECT_EQ(game->bagItems[7]->count, 60);
    EXPECT_EQ(game->itemInUse[7], 0);
    EXPECT_EQ(game->bagItems[2], nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(game->bagDrawOrder[1], 255);

    // A bought stack merges too, but keeps the in-use mark and plays nothing.
    game->itemInUse[7] = 1;
    ClearLines();
    // The count of 100 raises the stack from 60 to 160, yet the line speaks of one Arrow and gives
    // the price of 250 from offset 46. No sound is expected, and the earlier E20 cannot interfere
    // because reading Sounds() above already removed it.
    Dispatch(NewItem(NOTE_ITEM_BOUGHT, "Arrow", 100, ITEMKIND_STACK_USE).U16(46, 250));
    EXPECT_EQ(Lines(), Texts{"You bought a Arrow with 250 Gold."});
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(game->bagItems[7]->count, 160);
    EXPECT_EQ(game->itemInUse[7], 1);
}

// Slot 0 is taken, so the sword goes to slot 1 and is appended to the draw order as entry 1. With
// no other LongSword in the bag it starts at 40, 30, and that position is reported to the server
// in one request.
TEST_F(BagItemsTest, AcquiredItemTakesTheFirstFreeSlotAndItsNamesakesPosition) {
    PutItem(0, "Shield");
    game->bagDrawOrder[0] = 0;
    // A mark left on an empty slot must not stick to the item that moves in, so it is set here and
    // expected to be 0 after the record.
    game->itemInUse[1] = 1;
    kit::Payload sword = NewItem(NOTE_ITEM_ACQUIRED, "LongSword", 1, ITEMKIND_EQUIP);
    sword.U8(32, EQUIP_WEAPON).U16(34, 12).U8(36, 1).U16(37, 900).U16(39, 1500).U16(41, 8).U16(43, 33);
    // The byte 0xFE at 46 is read with its sign and becomes -2. The attribute follows unaligned at
    // 47.
    sword.U8(45, 4).U8(46, 0xFE).U32(47, 0x00710001);
    Dispatch(sword);

    // The line carries a prefix that the stored name does not: the item itself is still called
    // LongSword, which is what later searches by name compare.
    EXPECT_EQ(Lines(), Texts{"You got a Sharp LongSword."});
    const CItem* item = game->bagItems[1];
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->name, "LongSword");
    EXPECT_EQ(item->bagX, 40);
    EXPECT_EQ(item->bagY, 30);
    EXPECT_EQ(item->kind, ITEMKIND_EQUIP);
    EXPECT_EQ(item->equipPos, EQUIP_WEAPON);
    EXPECT_EQ(item->level, 12);
    EXPECT_EQ(item->genderLimit, 1);
    EXPECT_EQ(item->endurance, 900);
    EXPECT_EQ(item->weight, 1500);
    EXPECT_EQ(item->sprite, 8);
    EXPECT_EQ(item->frame, 33);
    EXPECT_EQ(item->colour, 4);
    EXPECT_EQ(item->specialValue, -2);
    EXPECT_EQ(item->attribute, 0x00710001u);
    EXPECT_EQ(game->itemInUse[1], 0);
    EXPECT_EQ(game->bagDrawOrder[1], 1);
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_ITEM_POSITION);
    EXPECT_EQ(sent[0].U8(6), 1);
    // The request holds each coordinate as two bytes, low byte first, x at 7 and y at 9. The shift
    // binds tighter than the bitwise or, so no brackets are needed.
    EXPECT_EQ(sent[0].payload[7] | sent[0].payload[8] << 8, 40);
    EXPECT_EQ(sent[0].payload[9] | sent[0].payload[10] << 8, 30);

    // A second one lands where the first lies; a bought one keeps a fresh item's special
    // value and attribute word.
    game->bagItems[1]->bagX = 100;
    game->bagItems[1]->bagY = 55;
    // In a bought record the bytes at 46 are the price, not a special value, which is why the new
    // item keeps 0 for both the special value and the attribute. The price 0xFFFE must print as
    // 65534; read with a sign it would be -2.
    Dispatch(NewItem(NOTE_ITEM_BOUGHT, "LongSword", 1, ITEMKIND_EQUIP).U16(46, 0xFFFE));
    ASSERT_NE(game->bagItems[2], nullptr);
    EXPECT_EQ(game->bagItems[2]->bagX, 100);
    EXPECT_EQ(game->bagItems[2]->bagY, 55);
    EXPECT_EQ(game->bagItems[2]->specialValue, 0);
    EXPECT_EQ(game->bagItems[2]->attribute, 0u);
    EXPECT_EQ(Lines().back(), "You bought a LongSword with 65534 Gold.");
    EXPECT_EQ(Sent().size(), 1u);
}

// Three limits are tried in turn: no free bag slot, no free entry in the draw order, and a record
// that ends too early. Only the last one suppresses the line.
TEST_F(BagItemsTest, FullBagOrDrawOrderAndShortRecords) {
    for (int k = 0; k < MAX_BAG_ITEMS; ++k) PutItem(k, "Stone");
    // With every slot taken the notice is still told to the player, but no item is created, so
    // there is no position to send either.
    Dispatch(NewItem(NOTE_ITEM_ACQUIRED, "Gem", 3, ITEMKIND_EQUIP));
    EXPECT_EQ(Lines(), Texts{"You got 3 Gem."});
    EXPECT_TRUE(Sent().empty());

    // Room in the bag but none in the draw order.
    delete game->bagItems[9];
    game->bagItems[9] = nullptr;
    // Entry 9 repeats slot 0, so no entry holds 255 and there is nowhere to append. The item must
    // still be stored in slot 9, and the order must stay as it is rather than be written past its
    // end.
    for (int k = 0; k < MAX_BAG_ITEMS; ++k) game->bagDrawOrder[k] = static_cast<uint8_t>(k == 9 ? 0 : k);
    Dispatch(NewItem(NOTE_ITEM_ACQUIRED, "Gem", 1, ITEMKIND_EQUIP));
    ASSERT_NE(game->bagItems[9], nullptr);
    EXPECT_EQ(game->bagDrawOrder[9], 0);

    // A record cut short carries no item.
    delete game->bagItems[9];
    game->bagItems[9] = nullptr;
    ClearLines();
    kit::Payload cut = NewItem(NOTE_ITEM_ACQUIRED, "Gem", 1, ITEMKIND_EQUIP);
    // 50 of 51 bytes: only the top byte of the attribute is missing, and still nothing of the
    // record may be used.
    cut.bytes.resize(50);
    Dispatch(cut);
    kit::Payload cutBought = NewItem(NOTE_ITEM_BOUGHT, "Gem", 1, ITEMKIND_EQUIP);
    // 47 of 48 bytes cuts the price in half. Slot 9 is free at this point, so only the length can
    // keep the item out.
    cutBought.bytes.resize(47);
    Dispatch(cutBought);
    EXPECT_EQ(game->bagItems[9], nullptr);
    EXPECT_TRUE(Lines().empty());
}

// Unlike the bag, the warehouse slot is chosen by the notice itself. The item is created only if
// that slot exists and is empty.
TEST_F(BagItemsTest, StoredItemFillsOnlyAFreeWarehouseSlot) {
    auto stored = [](int slot, int32_t count) {
        // The last field is the special value byte at 53, which makes 54 the shortest complete
        // record. Byte 53 is set to 0xFF below and must arrive as -1.
        kit::Payload p = Notice(NOTE_ITEM_STORED, 54);
        p.U8(6, slot).Str(8, "Potion").U32(28, count).U8(32, ITEMKIND_USE).U8(33, 0).U16(35, 3).U8(37, 0);
        p.U16(38, 10).U16(40, 20).U16(42, 6).U16(44, 7).U8(46, 2).U16(47, 150).U32(49, 0x10).U8(53, 0xFF);
        return p;
    };
    // With the dialog open, storing into slot 120 moves the view to 109, which is 11 before the
    // new item. With the dialog closed, as in the second round, the view is left at 0.
    game->dialogEnabled[DLG_WAREHOUSE] = 1;
    // 120 is the highest slot the warehouse has; 121 is refused further down.
    Dispatch(stored(120, 1));
    const CItem* item = game->warehouseItems[120];
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->name, "Potion");
    EXPECT_EQ(item->kind, ITEMKIND_USE);
    EXPECT_EQ(item->level, 3);
    EXPECT_EQ(item->endurance, 10);
    EXPECT_EQ(item->weight, 20);
    EXPECT_EQ(item->sprite, 6);
    EXPECT_EQ(item->frame, 7);
    EXPECT_EQ(item->colour, 2);
    EXPECT_EQ(item->values[1], 150);
    EXPECT_EQ(item->attribute, 0x10u);
    EXPECT_EQ(item->specialValue, -1);
    EXPECT_EQ(game->dialogs[DLG_WAREHOUSE].view, 109);
    EXPECT_EQ(Lines(), Texts{"Item Potion: put in safekeeping."});

    game->dialogEnabled[DLG_WAREHOUSE] = 0;
    game->dialogs[DLG_WAREHOUSE].view = 0;
    Dispatch(stored(3, 4));
    EXPECT_EQ(Lines().back(), "Item 4 Potion: put in safekeeping.");
    EXPECT_EQ(game->dialogs[DLG_WAREHOUSE].view, 0);

    // An occupied slot, a slot outside the warehouse and a cut record change nothing.
    ClearLines();
    // Slot 3 already holds 4 potions. The new record neither replaces them nor adds to them, so
    // the count stays 4 and not 9 or 13.
    Dispatch(stored(3, 9));
    EXPECT_EQ(game->warehouseItems[3]->count, 4);
    Dispatch(stored(121, 1));
    // The slot byte 0xFF lies outside whether it is read as 255 or as -1.
    Dispatch(stored(0xFF, 1));
    kit::Payload cut = stored(5, 1);
    // One byte short, and aimed at the empty slot 5 so that no other rule could have turned it
    // away.
    cut.bytes.resize(53);
    Dispatch(cut);
    EXPECT_EQ(game->warehouseItems[5], nullptr);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BagItemsTest, GivenToNpcNamesTheKeeperAndEmptiesTheWholeSlot) {
    // Four receiver names are replaced by an office, and any other name is printed as sent. Pim
    // and Pimm stand side by side to show that the whole name is compared: matching only the first
    // three letters would turn Pimm into the blacksmith too.
    const struct {
        const char* receiver;
        const char* line;
    } cases[] = {
        {"", "You dropped 3 Potion. unable to transfer."},
        {"Tobrin", "You gave 3 Potion to Warehouse Keeper."},
        {"Halvorn", "You gave 3 Potion to Guildhall Officer."},
        {"Dunstal", "You gave 3 Potion to Cityhall Officer."},
        {"Pim", "You gave 3 Potion to Blacksmith Keeper."},
        {"Pimm", "You gave 3 Potion to Pimm."},
    };
    // The slot is filled anew in each pass because the notice before it has emptied it. The notice
    // counts 3 of the 10 potions, and the whole stack goes all the same.
    for (const auto& c : cases) {
        PutItem(4, "Potion", ITEMKIND_STACK, 10);
        ClearLines();
        Dispatch(SlotCount(NOTE_ITEM_GIVEN_TO_NPC, 4, 3, c.receiver));
        EXPECT_EQ(Lines(), Texts{c.line}) << c.receiver;
        EXPECT_EQ(game->bagItems[4], nullptr) << c.receiver;
    }

    // A worn item is taken off first.
    WearItem(6, "Helm", EQUIP_ARMOR1);
    ClearLines();
    // The release has to come before the item is removed: its line needs the name, and an equip
    // slot still pointing at bag slot 6 would refer to an item that no longer exists.
    Dispatch(SlotCount(NOTE_ITEM_GIVEN_TO_NPC, 6, 1, "Tobrin"));
    EXPECT_EQ(Lines(), (Texts{"Item Helm: equipment has been released.", "You gave 1 Helm to Warehouse Keeper."}));
    EXPECT_EQ(game->equipSlots[EQUIP_ARMOR1], -1);
    EXPECT_EQ(game->bagItems[6], nullptr);
}

TEST_F(BagItemsTest, ConsumedItemLinesByKindAndFlag) {
    // The kind is looked at first and the flag second. Both stack kinds report exhaustion whatever
    // the flag says; the other kinds speak and sound only for flag 1. In all of these cases the
    // item leaves the bag.
    const struct {
        uint8_t kind;
        int flag;
        const char* line;
        Texts sounds;
    } cases[] = {
        {ITEMKIND_STACK, 0, "Item Thing: exhausted.", {}},
        {ITEMKIND_STACK_USE, 1, "Item Thing: exhausted.", {}},
        {ITEMKIND_USE, 1, "You used Thing.", {}},
        {ITEMKIND_USE_ON_ITEM, 1, "You used Thing.", {}},
        {ITEMKIND_USE, 0, "", {}},
        {ITEMKIND_EAT, 1, "You ate Thing.", {"C19"}},
        {ITEMKIND_EAT, 2, "", {}},
        {ITEMKIND_EQUIP, 1, "Item Thing: was broken.", {"E10"}},
        {ITEMKIND_EQUIP, 0, "", {}},
    };
    for (const auto& c : cases) {
        PutItem(3, "Thing", c.kind);
        game->itemUsePending = 1;
        // The newest row is spoiled beforehand so that the quiet cases prove something: they
        // expect an empty text there, which can only come from the notice writing the row.
        game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text[0] = 'x';
        Dispatch(Notice(NOTE_ITEM_CONSUMED, 9).U16(6, 3).U8(8, c.flag));
        EXPECT_STREQ(game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text, c.line) << int(c.kind) << "/" << c.flag;
        EXPECT_EQ(Sounds(), c.sounds) << int(c.kind);
        // Only flag 1 ends the pending use. With 0 or 2 the client goes on waiting, even though
        // the item is gone.
        EXPECT_EQ(game->itemUsePending, c.flag == 1 ? 0 : 1) << int(c.kind);
        EXPECT_EQ(game->bagItems[3], nullptr);
    }
    // The eating sound depends on the player type: C19 with the fixture's own type, C20 with type
    // 5.
    game->playerType = 5;
    PutItem(3, "Thing", ITEMKIND_EAT);
    Dispatch(Notice(NOTE_ITEM_CONSUMED, 9).U16(6, 3).U8(8, 1));
    EXPECT_EQ(Sounds(), Texts{"C20"});
}

// The same notice is worded by hit points: thrown away while alive, dropped when they are 0. A
// worn item is released first in either order of slots, and a count above 1 replaces the article
// with the number.
TEST_F(BagItemsTest, DroppedWhileAliveOrDead) {
    WearItem(0, "Axe", EQUIP_WEAPON);
    Dispatch(Notice(NOTE_ITEM_DROPPED, 12).U16(6, 0).U32(8, 1));
    EXPECT_EQ(Lines(), (Texts{"Item Axe: equipment has been released.", "You threw the Axe away on the ground."}));
    EXPECT_EQ(game->bagItems[0], nullptr);
    EXPECT_EQ(game->itemEquipped[0], 0);

    game->hp = 0;
    PutItem(0, "Axe");
    PutItem(1, "Gold", ITEMKIND_STACK, 40);
    ClearLines();
    Dispatch(Notice(NOTE_ITEM_DROPPED, 12).U16(6, 0).U32(8, 1));
    Dispatch(Notice(NOTE_ITEM_DROPPED, 12).U16(6, 1).U32(8, 40));
    EXPECT_EQ(Lines(), (Texts{"You dropped a Axe.", "You dropped 40 Gold."}));
}

TEST_F(BagItemsTest, WornOutReleasedCountAndDye) {
    CItem& boots = WearItem(2, "Boots", EQUIP_ARMOR5);
    // This notice and the release below carry the slot at offset 8, not at 6 as most others here
    // do. The boots stay in the bag, so the reference taken above remains valid for reading the
    // endurance.
    Dispatch(Notice(NOTE_ITEM_WORN_OUT, 10).U16(8, 2));
    EXPECT_EQ(Lines(), Texts{"Item Boots: exhausted!"});
    EXPECT_EQ(Sounds(), Texts{"E10"});
    EXPECT_EQ(boots.endurance, 0);
    EXPECT_EQ(game->itemEquipped[2], 0);
    EXPECT_EQ(game->equipSlots[EQUIP_ARMOR5], -1);

    // The sound hangs on the exact spelling of the name: the form with Pendant plays E53, while
    // the form with Pandent plays E29 like an ordinary ring.
    const struct {
        const char* name;
        const char* sound;
    } pendants[] = {{"AngelicPendant(STR)", "E53"}, {"AngelicPandent(STR)", "E29"}, {"Ring", "E29"}};
    for (const auto& p : pendants) {
        WearItem(5, p.name, EQUIP_SLOT10);
        ClearLines();
        Dispatch(Notice(NOTE_EQUIP_RELEASED, 10).U16(8, 5));
        EXPECT_EQ(Lines(), Texts{std::string("Item ") + p.name + ": equipment has been released."});
        EXPECT_EQ(Sounds(), Texts{p.sound}) << p.name;
        EXPECT_EQ(game->itemEquipped[5], 0);
        EXPECT_EQ(game->equipSlots[EQUIP_SLOT10], -1);
    }

    CItem& arrows = PutItem(8, "Arrow", ITEMKIND_STACK_USE, 10);
    game->itemInUse[8] = 1;
    // The count is the new total, not a difference: 10 becomes 7, not 3. The byte at 12 decides
    // about the in-use mark, which 0 leaves and 1 clears.
    Dispatch(Notice(NOTE_ITEM_COUNT_UPDATE, 13).U16(6, 8).U32(8, 7).U8(12, 0));
    EXPECT_EQ(arrows.count, 7);
    EXPECT_EQ(game->itemInUse[8], 1);
    Dispatch(Notice(NOTE_ITEM_COUNT_UPDATE, 13).U16(6, 8).U32(8, 6).U8(12, 1));
    EXPECT_EQ(arrows.count, 6);
    EXPECT_EQ(game->itemInUse[8], 0);

    CItem& cloak = PutItem(9, "Cloak");
    cloak.colour = 3;
    ClearLines();
    // 0xFFFF is the refusal and must not be stored as a colour, so the cloak keeps 3. In the next
    // notice only the low byte of 0x0107 is kept, giving 7.
    Dispatch(Notice(NOTE_ITEM_DYED, 10).U16(6, 9).U16(8, 0xFFFF));
    EXPECT_EQ(cloak.colour, 3);
    Dispatch(Notice(NOTE_ITEM_DYED, 10).U16(6, 9).U16(8, 0x0107));
    EXPECT_EQ(cloak.colour, 7);
    EXPECT_EQ(Lines(), (Texts{"Item Cloak: can not be dyed.", "You dyed Cloak."}));
}

// These notices only word what happened. In contrast to the gift to an NPC and the drop, the stack
// must still be there with its 5 gems after all of them.
TEST_F(BagItemsTest, GiveLinesLeaveTheBagAlone) {
    PutItem(1, "Gem", ITEMKIND_STACK, 5);
    Dispatch(SlotCount(NOTE_GIVE_FAILED_DROPPED, 1, 1, "Bob"));
    Dispatch(SlotCount(NOTE_GIVE_FAILED_DROPPED, 1, 2, "Bob"));
    Dispatch(SlotCount(NOTE_ITEM_GIVEN_TO_PLAYER, 1, 1, "Bob"));
    Dispatch(SlotCount(NOTE_ITEM_GIVEN_TO_PLAYER, 1, 2, "Bob"));
    Dispatch(SlotCount(NOTE_ITEMS_THROWN_AWAY, 1, 2));
    EXPECT_EQ(Lines(), (Texts{
                           "5 Gem: dropped to the ground. Unable to transfer to Bob.",
                           "2 5 Gem: dropped to the ground. Unable to transfer to Bob.",
                           "You gave a Gem to Bob.",
                           "You gave 2 Gem to Bob.",
                           "You threw 2 Gem away on the ground.",
                       }));
    ASSERT_NE(game->bagItems[1], nullptr);
    EXPECT_EQ(game->bagItems[1]->count, 5);
}

TEST_F(BagItemsTest, SaleAndRepair) {
    PutItem(4, "Mace");
    // The slot, the price and two more values are 32-bit fields here. Mode 1 shows the sale and
    // mode 2 the repair; the values at 14 and 18 land in v[2] and v[3].
    Dispatch(Notice(NOTE_SELL_QUOTE, 22).U32(6, 4).U32(10, 300).U32(14, 11).U32(18, 12));
    EXPECT_EQ(game->dialogEnabled[DLG_SELL_REPAIR], 1);
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].mode, 1);
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].v[2], 11);
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].v[3], 12);
    game->CloseDialog(DLG_SELL_REPAIR);
    Dispatch(Notice(NOTE_REPAIR_QUOTE, 18).U32(6, 4).U32(10, 80).U32(14, 9));
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].mode, 2);
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].v[2], 9);
    game->CloseDialog(DLG_SELL_REPAIR);
    // A quote for no bag slot opens nothing.
    Dispatch(Notice(NOTE_SELL_QUOTE, 22).U32(6, 50).U32(10, 300));
    // 50 is one past the last slot and 0xFFFFFFFF is -1, so both ends of the slot check are
    // covered.
    Dispatch(Notice(NOTE_REPAIR_QUOTE, 18).U32(6, 0xFFFFFFFF).U32(10, 80));
    EXPECT_EQ(game->dialogEnabled[DLG_SELL_REPAIR], 0);

    // Reasons outside the known ones, 5 for a sale and 3 for a repair, say nothing. They still
    // release the slot, otherwise the item would stay locked.
    const struct {
        uint16_t subType;
        int reason;
        Texts lines;
    } refusals[] = {
        {NOTE_SELL_REFUSED, 1, {"Item Mace: You can't sell this item here."}},
        {NOTE_SELL_REFUSED, 2, {"Item Mace: You can't sell an exhausted item."}},
        {NOTE_SELL_REFUSED, 3, {"Item Mace: You can't sell this item.", "You should get a citizenship to sell this item."}},
        {NOTE_SELL_REFUSED, 4,
         {"You can't sell anymore items because your bag is full.", "Try again after removing weight off your bag."}},
        {NOTE_SELL_REFUSED, 5, {}},
        {NOTE_REPAIR_REFUSED, 1, {"Item Mace: You don't have to repair this item."}},
        {NOTE_REPAIR_REFUSED, 2, {"Item Mace: You can't repair this item here."}},
        {NOTE_REPAIR_REFUSED, 3, {}},
    };
    for (const auto& r : refusals) {
        ClearLines();
        game->itemInUse[4] = 1;
        Dispatch(Notice(r.subType, 10).U16(6, 4).U16(8, r.reason));
        EXPECT_EQ(Lines(), r.lines) << r.subType << "/" << r.reason;
        EXPECT_EQ(game->itemInUse[4], 0);
    }

    game->itemInUse[4] = 1;
    // Opened by hand for slot 4 in repair mode, so that the notice has a dialog to close as well
    // as an endurance to store.
    game->OpenDialog(DLG_SELL_REPAIR, 2, 4, 0, nullptr);
    ClearLines();
    Dispatch(Notice(NOTE_REPAIR_DONE, 12).U32(6, 4).U16(10, 777));
    EXPECT_EQ(game->dialogEnabled[DLG_SELL_REPAIR], 0);
    EXPECT_EQ(game->bagItems[4]->endurance, 777);
    EXPECT_EQ(game->itemInUse[4], 0);
    EXPECT_EQ(Lines(), Texts{"Item Mace: repaired."});

    ClearLines();
    Sounds();
    // 4000000000 is above the largest signed 32-bit number, 2147483647, so the price must be
    // printed unsigned. The value at 12 picks the line: 1 for repaired, -4 (sent as 0xFFFFFFFC)
    // for too little gold, 2 for nothing to repair.
    Dispatch(Notice(NOTE_REPAIR_ALL_RESULT, 16).U16(6, 3).U32(8, 4000000000u).U32(12, 1));
    EXPECT_EQ(Sounds(), Texts{"E23"});
    Dispatch(Notice(NOTE_REPAIR_ALL_RESULT, 16).U16(6, 3).U32(8, 1200).U32(12, 0xFFFFFFFC));
    Dispatch(Notice(NOTE_REPAIR_ALL_RESULT, 16).U32(12, 2));
    EXPECT_EQ(Lines(), (Texts{"Repaired 3 items for 4000000000 gold.",
                              "Not enough gold to repair everything (1200 needed).", "Nothing to repair here."}));
}

TEST_F(BagItemsTest, BagPositionsAreHeldToTheWindow) {
    PutItem(0, "A");
    PutItem(2, "B");
    PutItem(49, "C");
    // Each slot has four bytes, x at 6 + 4k and y at 8 + 4k, whether it holds an item or not. Slot
    // 2 therefore starts at 14 and slot 49 at 202.
    kit::Payload p = Notice(NOTE_BAG_POSITIONS, 6 + 4 * MAX_BAG_ITEMS);
    p.U16(6, static_cast<uint16_t>(-5)).U16(8, 200);
    p.U16(14, 171).U16(16, static_cast<uint16_t>(-11));
    p.U16(6 + 4 * 49, 17).U16(8 + 4 * 49, 18);
    Dispatch(p);
    EXPECT_EQ(game->bagItems[0]->bagX, 0);
    EXPECT_EQ(game->bagItems[0]->bagY, 95);
    EXPECT_EQ(game->bagItems[2]->bagX, 170);
    EXPECT_EQ(game->bagItems[2]->bagY, -10);
    EXPECT_EQ(game->bagItems[49]->bagX, 17);
    EXPECT_EQ(game->bagItems[49]->bagY, 18);

    // A notice cut inside the last pair moves only the items before it.
    p.U16(6, 50).U16(6 + 4 * 49, 90);
    // 205 bytes leave slot 49 its complete x but only half of its y. The pair counts as a whole,
    // so x stays 17 instead of becoming 90.
    p.bytes.resize(6 + 4 * 49 + 3);
    Dispatch(p);
    EXPECT_EQ(game->bagItems[0]->bagX, 50);
    EXPECT_EQ(game->bagItems[49]->bagX, 17);
}

TEST_F(BagItemsTest, Upgrades) {
    CItem& blade = PutItem(3, "Blade");
    blade.attribute = 0x10000000;
    auto result = [](uint16_t subType, uint32_t attribute, int32_t special) {
        return Notice(subType, 20).U16(6, 3).U32(8, attribute).U32(12, 99).U32(16, special);
    };
    // An upgrade is judged by comparing attributes. The notice repeats the one the blade already
    // has, which means failure: E24, and no change of mode while the dialog is closed.
    Dispatch(result(NOTE_ITEM_UPGRADE_RESULT, 0x10000000, 0));
    EXPECT_EQ(Sounds(), Texts{"E24"});
    EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 0);
    EXPECT_TRUE(Lines().empty());

    for (uint16_t subType : {NOTE_ITEM_UPGRADE_RESULT, NOTE_ITEM_UPGRADE_RESULT_ALT}) {
        blade.attribute = 0x10000000;
        blade.specialValue = 1;
        Sounds();
        game->OpenDialog(DLG_ITEM_UPGRADE, 1, 0, 0, nullptr);
        // The attribute differs, so this is a success and the dialog goes to mode 3. The special
        // value is cut to 16 bits, 0x00012345 becoming 0x2345.
        Dispatch(result(subType, 0x20000000, 0x00012345));
        EXPECT_EQ(blade.attribute, 0x20000000u);
        EXPECT_EQ(blade.specialValue, 0x2345);
        EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 3);
        EXPECT_EQ(Sounds(), (Texts{"E23", "C21"})) << subType;
        // The same attribute a second time is now a failure, since the blade already took it over.
        // The special value of 0 must be ignored, and the mode becomes 4.
        Dispatch(result(subType, 0x20000000, 0));
        EXPECT_EQ(blade.specialValue, 0x2345);
        EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 4);
    }

    // The points are a signed 16-bit field, stored even when negative. The line depends on the
    // value at 8 alone.
    Dispatch(Notice(NOTE_ITEM_UPGRADE_POSSIBLE, 12).U16(6, static_cast<uint16_t>(-3)).U32(8, 0));
    EXPECT_EQ(game->upgradePoints, -3);
    EXPECT_TRUE(Lines().empty());
    Dispatch(Notice(NOTE_ITEM_UPGRADE_POSSIBLE, 12).U16(6, 7).U32(8, 1));
    EXPECT_EQ(game->upgradePoints, 7);
    EXPECT_EQ(Lines(), Texts{"Item upgrade is possible."});

    game->dialogs[DLG_ITEM_UPGRADE].mode = 1;
    Sounds();
    // The name field at 21 fills the last 20 of the 41 bytes. The item is rewritten in place, so
    // the reference to the blade stays good, and the byte 0x80 becomes -128.
    kit::Payload record = Notice(NOTE_ITEM_RECORD_SET, 41);
    record.U16(6, 3).U8(8, ITEMKIND_EQUIP).U16(9, 500).U16(11, 21).U16(13, 22).U8(15, 5).U8(16, 0x80);
    record.U32(17, 0x30000000).Str(21, "Blade+");
    Dispatch(record);
    EXPECT_STREQ(blade.name, "Blade+");
    EXPECT_EQ(blade.endurance, 500);
    EXPECT_EQ(blade.sprite, 21);
    EXPECT_EQ(blade.frame, 22);
    EXPECT_EQ(blade.colour, 5);
    EXPECT_EQ(blade.specialValue, -128);
    EXPECT_EQ(blade.attribute, 0x30000000u);
    EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 3);
    EXPECT_EQ(Sounds(), (Texts{"E23", "C21"}));

    // Indexed by reason - 1; reasons 3 and 4 share mode 10.
    const int modes[] = {8, 9, 10, 10};
    for (int reason = 1; reason <= 4; ++reason) {
        Dispatch(Notice(NOTE_ITEM_UPGRADE_FAILED, 8).U16(6, reason));
        EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, modes[reason - 1]);
        EXPECT_EQ(Sounds(), Texts{"E24"});
    }
    game->CloseDialog(DLG_ITEM_UPGRADE);
    // Set after closing, so an unchanged 1 shows that a failure notice does nothing, sound
    // included, when the dialog is not open.
    game->dialogs[DLG_ITEM_UPGRADE].mode = 1;
    Dispatch(Notice(NOTE_ITEM_UPGRADE_FAILED, 8).U16(6, 1));
    EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 1);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BagItemsTest, ReleaseRefusedPutsTheItemOnAgain) {
    game->level = 10;
    game->strength = 50;
    CItem& ring = PutItem(6, "Ring");
    ring.equipPos = EQUIP_SLOT10;
    // The ring starts off the body. The notice must find the place through the item's own equipPos
    // and fill both tables, the mark per bag slot and the bag slot per place.
    Dispatch(Notice(NOTE_RELEASE_REFUSED, 7).U8(6, 6));
    EXPECT_EQ(Lines().front(), "Item cannot be released");
    EXPECT_EQ(game->itemEquipped[6], 1);
    EXPECT_EQ(game->equipSlots[EQUIP_SLOT10], 6);
}

// Slots outside the bag, empty slots and notices cut anywhere read and write nothing outside
// the tables.
TEST_F(BagItemsTest, BadSlotsAndShortNoticesAreHarmless) {
    const uint16_t subTypes[] = {
        NOTE_ITEM_WORN_OUT,       NOTE_ITEM_GIVEN_TO_NPC,    NOTE_ITEM_DROPPED,        NOTE_ITEM_CONSUMED,
        NOTE_ITEM_COUNT_UPDATE,   NOTE_SELL_REFUSED,         NOTE_SELL_QUOTE,          NOTE_REPAIR_REFUSED,
        NOTE_REPAIR_QUOTE,        NOTE_REPAIR_DONE,          NOTE_EQUIP_RELEASED,      NOTE_GIVE_FAILED_DROPPED,
        NOTE_ITEM_GIVEN_TO_PLAYER, NOTE_ITEMS_THROWN_AWAY,   NOTE_ITEM_DYED,           NOTE_ITEM_UPGRADE_RESULT,
        NOTE_ITEM_RECORD_SET,     NOTE_RELEASE_REFUSED,      NOTE_BAG_POSITIONS,       NOTE_ITEM_STORED,
    };
    // The item is worn as a weapon, but its own place is then set to 200, far outside the equip
    // table. Code that indexed the table with it unchecked would write elsewhere.
    WearItem(1, "Sword", EQUIP_WEAPON).equipPos = 200;
    for (uint16_t subType : subTypes) {
        // One past the bag, -1 as 16 bits, the largest positive 16-bit number, -1 as 32 bits, and
        // a valid slot that is empty.
        for (uint32_t slot : {50u, 0xFFFFu, 0x7FFFu, 0xFFFFFFFFu, 12u}) {
            // The second write overlaps the upper half of the first, so 16-bit slots at 6 and at 8
            // both see the value. A 32-bit slot at 6 then reads 0x00320032 for 50, which is out of
            // range as well.
            Dispatch(Notice(subType, 60).U32(6, slot).U32(8, slot));
        }
        for (size_t length = 4; length < 12; ++length) Dispatch(Notice(subType, length));
    }
    ASSERT_NE(game->bagItems[1], nullptr);
    // Nothing above named slot 1, so the weapon place must still point to it and all the others
    // must still be -1.
    for (int k = 0; k < CGame::EQUIP_SLOT_COUNT; ++k) EXPECT_EQ(game->equipSlots[k], k == EQUIP_WEAPON ? 1 : -1);
}

}  // namespace
