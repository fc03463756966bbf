// Notification handlers of bag items: items that enter, change in or leave the bag and the
// warehouse, sale and repair quotes, upgrades and the positions of the items in the bag window.
#include <cstdio>
#include <cstring>
#include "core/dialog_box.h"
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "core/message_reader.h"

namespace {

// snprintf cuts a longer notice to 159 characters and its terminator, so a long item name shortens
// the line instead of running past the buffer.
constexpr int LINE_SIZE = 160;
constexpr int ITEM_NAME_CHARS = 20;
// Marks a free place in bagDrawOrder, which holds slot numbers as single bytes. MAX_BAG_ITEMS must
// therefore stay at 255 or less, or slot 255 would read as a free place.
constexpr uint8_t EMPTY_DRAW_PLACE = 255;
// Where a new item lands in the bag window when no item of its name is there.
constexpr int16_t NEW_ITEM_X = 40;
constexpr int16_t NEW_ITEM_Y = 30;
// The bag window's limits for item positions.
constexpr int BAG_X_MIN = 0;
constexpr int BAG_X_MAX = 170;
constexpr int BAG_Y_MIN = -10;
constexpr int BAG_Y_MAX = 95;
// Pages of the upgrade dialog.
constexpr int8_t UPGRADE_MODE_WORKING = 2;
constexpr int8_t UPGRADE_MODE_DONE = 3;
constexpr int8_t UPGRADE_MODE_UNCHANGED = 4;
// Indexed by the failure reason minus 1: reason 1 opens page 8 and reason 3 opens page 10.
constexpr int8_t UPGRADE_FAILED_MODES[] = {8, 9, 10};
constexpr int16_t WAREHOUSE_STORED_VIEW = 109;
constexpr uint16_t NOT_DYEABLE = 0xFFFF;
// Bytes of the item notices up to the end of their records; a shorter notice carries no item.
constexpr int ACQUIRED_NOTICE_LENGTH = 51;
// Each of these lengths is the offset of the last field read plus its size: 47 + 4 for the
// acquired attribute, 46 + 2 for the price here, 53 + 1 for the stored special value and 21 + 20
// for the name in a record set. Reading a further field means raising the length with it.
constexpr int BOUGHT_NOTICE_LENGTH = 48;
constexpr int STORED_NOTICE_LENGTH = 54;
constexpr int RECORD_SET_NOTICE_LENGTH = 41;

// The item of bag slot k, or null for a slot outside the bag or an empty one.
CItem* BagItem(CGame& game, int slot) {
    // Slots come straight from the wire, and those read as signed can be negative, so both bounds
    // are tested before the array is touched.
    return slot >= 0 && slot < MAX_BAG_ITEMS ? game.bagItems[slot] : nullptr;
}

// Kinds that PlaceNewBagItem adds to an entry of the same name instead of giving them a slot of
// their own.
bool IsStack(uint8_t kind) { return kind == ITEMKIND_STACK || kind == ITEMKIND_STACK_USE; }

// The first line of the item's description.
struct NameLine {
    char text[CGame::ITEM_TEXT_SIZE];
};
// Returns the text by value, so it stays valid after the item has left the bag. A call such as
// Describe(...).text inside an argument list is fine too, because the temporary lives until the
// whole statement ends. The second and third description lines are dropped.
NameLine Describe(CGame& game, const CItem* item) {
    NameLine name{};
    char line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
    game.DescribeItem(item, name.text, line2, line3);
    return name;
}
// Describes an item from its name and attribute alone, for use while no CItem exists yet, as in
// PlaceNewBagItem.
NameLine DescribeByAttr(CGame& game, const char* itemName, uint32_t attribute) {
    NameLine name{};
    char line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
    game.DescribeItemByAttr(itemName, attribute, name.text, line2, line3);
    return name;
}

// The format reaches snprintf as a variable, so the compiler may not check it: each %d needs an
// int, each %u an unsigned and each %s a char pointer, in the order of the arguments.
template <typename... Args>
void Line(CGame& game, const char* format, Args... args) {
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, format, args...);
    game.NoticeLine(line);
}

// Frees the item's equip position when the position is one of the table's.
void ClearEquipPosition(CGame& game, const CItem& item) {
    // -1 stands for an equip position with nothing in it. A position beyond the table is skipped,
    // since writing it would land outside the array.
    if (item.equipPos < CGame::EQUIP_SLOT_COUNT) game.equipSlots[item.equipPos] = -1;
}

// A worn item is taken off before it leaves the bag.
void TakeOff(CGame& game, int slot, const CItem& item) {
    // Reads the item's name and equip position, so it has to run before RemoveBagItem. An item
    // that is not worn passes through without a notice line.
    if (game.itemEquipped[slot] != 1) return;
    Line(game, "Item %s: equipment has been released.", Describe(game, &item).text);
    ClearEquipPosition(game, item);
    game.itemEquipped[slot] = 0;
}

// Counts add as the server's 32-bit counter does, wrapping rather than overflowing.
int32_t AddCount(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is made in unsigned arithmetic: 2147483647
    // plus 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Stops at the terminator or after 20 characters, whichever comes first, so a name that fills the
// whole field still compares correctly. Case matters.
bool SameName(const CItem& item, const char* name) { return std::strncmp(item.name, name, ITEM_NAME_CHARS) == 0; }

// The fields that the acquired and the bought item records share, from offset 7.
struct BagRecord {
    char name[ITEM_NAME_SIZE];
    int32_t count;
    uint8_t kind;
    uint8_t equipPos;
    int16_t level;
    uint8_t genderLimit;
    int16_t endurance;
    int16_t weight;
    int16_t sprite;
    int16_t frame;
    uint8_t colour;
};

// Covers offsets 7 to 45, with byte 33 left unread. What follows at 46 differs between the two
// notices, so PlaceNewBagItem reads that part itself, and it checks the length before calling
// here.
BagRecord ReadBagRecord(const CMessageReader& notice) {
    BagRecord r{};
    notice.Text(7, ITEM_NAME_CHARS, r.name, sizeof r.name);
    r.count = notice.I32(27);
    r.kind = notice.U8(31);
    r.equipPos = notice.U8(32);
    r.level = notice.I16(34);
    r.genderLimit = notice.U8(36);
    r.endurance = notice.I16(37);
    r.weight = notice.I16(39);
    r.sprite = notice.I16(41);
    r.frame = notice.I16(43);
    r.colour = notice.U8(45);
    return r;
}

// The give notices: +6 uint16 bag slot, +8 int32 count, +12 char[20] receiver.
struct GiveNotice {
    int slot;
    CItem* item;
    int32_t count;
    char receiver[ITEM_NAME_CHARS + 1];
};
// The item is null when the slot is empty or outside the bag, and the callers test it before they
// use anything else. The slot is unsigned, so 65535 arrives as a large number that BagItem turns
// into null.
GiveNotice ReadGive(CGame& game, const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    GiveNotice give{};
    give.slot = notice.U16(6);
    give.item = BagItem(game, give.slot);
    give.count = notice.I32(8);
    notice.Text(12, ITEM_NAME_CHARS, give.receiver, sizeof give.receiver);
    return give;
}

}  // namespace

// A new item in the bag, acquired (special value and attribute word on the wire) or bought
// (a price in their place).
void CGame::PlaceNewBagItem(const uint8_t* payload, int length, bool acquired) {
    const CMessageReader notice(payload, length);
    // The two notices have different lengths, so the check depends on which one this is. Stopping
    // here keeps a cut notice from creating an item out of missing fields.
    if (!notice.Contains(0, acquired ? ACQUIRED_NOTICE_LENGTH : BOUGHT_NOTICE_LENGTH)) return;
    const BagRecord record = ReadBagRecord(notice);
    // In a bought notice this byte belongs to the price. The value is used further down only when
    // the item was acquired.
    const int16_t specialValue = notice.I8(46);
    const uint32_t attribute = acquired ? notice.U32(47) : 0;

    const NameLine name = DescribeByAttr(*this, record.name, attribute);
    if (acquired) {
        if (record.count == 1) {
            Line(*this, "You got a %s.", name.text);
        } else {
            Line(*this, "You got %d %s.", record.count, name.text);
        }
        PlaySoundEffect('E', 20, 0, 0);
    } else {
        // The price is an unsigned 16-bit field, so it runs from 0 to 65535.
        Line(*this, "You bought a %s with %d Gold.", name.text, static_cast<int>(notice.U16(46)));
    }

    // A stack joins the first bag item of its name: 30 held and 20 arriving make 50. The early
    // return leaves slot, position and draw order as they are, and only a stack with no namesake
    // goes on to take a new slot. The attribute plays no part in the match.
    if (IsStack(record.kind)) {
        for (int k = 0; k < MAX_BAG_ITEMS; ++k) {
            if (!bagItems[k] || !SameName(*bagItems[k], record.name)) continue;
            bagItems[k]->count = AddCount(bagItems[k]->count, record.count);
            // Only an acquired notice clears the in-use mark of the existing stack; a purchase
            // leaves it set or clear as it was.
            if (acquired) itemInUse[k] = 0;
            return;
        }
    }

    // The first item with the same name lends its position, so items of one name pile up on one
    // spot in the window. The fixed position serves the first of its name.
    int16_t x = NEW_ITEM_X, y = NEW_ITEM_Y;
    for (const CItem* item : bagItems) {
        if (item && SameName(*item, record.name)) {
            x = item->bagX;
            y = item->bagY;
            break;
        }
    }

    // Takes the lowest free slot. The bound is tested before the array is read, and a slot equal
    // to MAX_BAG_ITEMS afterwards means the bag is full.
    int slot = 0;
    while (slot < MAX_BAG_ITEMS && bagItems[slot]) ++slot;
    if (slot == MAX_BAG_ITEMS) return;

    // Allocated only once a free slot is known, so the early returns above have nothing to
    // release. From its entry in bagItems on, the item is held by its slot.
    auto* item = new CItem;
    // Copies as many bytes as the item's name field has, so BagRecord's name must be at least that
    // large.
    std::memcpy(item->name, record.name, sizeof item->name);
    item->count = record.count;
    item->bagX = x;
    item->bagY = y;
    bagItems[slot] = item;
    // The position was chosen here and not read from the notice, so it is sent on together with
    // the slot.
    SendRequest(MSG_ITEM_POSITION, 0, slot, x, y, 0, nullptr, 0);
    item->kind = record.kind;
    item->equipPos = record.equipPos;
    item->level = record.level;
    item->genderLimit = record.genderLimit;
    item->endurance = record.endurance;
    item->weight = record.weight;
    item->sprite = record.sprite;
    item->frame = record.frame;
    item->colour = record.colour;
    // These arrays run parallel to bagItems by slot number, so marks left by an earlier item in
    // this slot must be reset.
    itemInUse[slot] = 0;
    itemEquipped[slot] = 0;
    if (acquired) {
        item->specialValue = specialValue;
        item->attribute = attribute;
        RebuildCraftableList();
    }

    // The slot goes into the first free place. Without the break it would fill every free place
    // and be listed many times.
    for (uint8_t& place : bagDrawOrder) {
        if (place == EMPTY_DRAW_PLACE) {
            place = static_cast<uint8_t>(slot);
            break;
        }
    }
}

void CGame::Notify_ItemAcquired(const uint8_t* payload, int length) { PlaceNewBagItem(payload, length, true); }

void CGame::Notify_ItemBought(const uint8_t* payload, int length) { PlaceNewBagItem(payload, length, false); }

void CGame::Notify_ItemWornOut(const uint8_t* payload, int length) {
    // The slot sits at offset 8 in this notice, as in Notify_EquipReleased, while most handlers
    // here read it at 6.
    const int slot = CMessageReader(payload, length).I16(8);
    CItem* item = BagItem(*this, slot);
    if (!item) return;
    Line(*this, "Item %s: exhausted!", Describe(*this, item).text);
    // Releases the item without TakeOff, which would add its own notice line to the one above. The
    // item itself stays in the bag with endurance 0.
    if (itemEquipped[slot] == 1) {
        ClearEquipPosition(*this, *item);
        itemEquipped[slot] = 0;
    }
    item->endurance = 0;
    PlaySoundEffect('E', 10, 0, 0);
}

void CGame::Notify_ItemStored(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // Read as a signed byte, so 255 becomes -1 and is refused below.
    const int slot = notice.I8(6);
    if (!notice.Contains(0, STORED_NOTICE_LENGTH)) return;
    // An occupied warehouse slot is refused as well, because writing over its pointer would lose
    // the item it holds.
    if (slot < 0 || slot >= MAX_WAREHOUSE_ITEMS || warehouseItems[slot]) return;
    // Up to the colour, the fields lie one byte later than in the bag records (name at 8 instead
    // of 7, count at 28 instead of 27), so ReadBagRecord cannot serve here.
    auto* item = new CItem;
    notice.Text(8, ITEM_NAME_CHARS, item->name, sizeof item->name);
    item->count = notice.I32(28);
    item->kind = notice.U8(32);
    item->equipPos = notice.U8(33);
    item->level = notice.I16(35);
    item->genderLimit = notice.U8(37);
    item->endurance = notice.I16(38);
    item->weight = notice.I16(40);
    item->sprite = notice.I16(42);
    item->frame = notice.I16(44);
    item->colour = notice.U8(46);
    item->values[1] = notice.I16(47);
    item->attribute = notice.U32(49);
    item->specialValue = notice.I8(53);
    warehouseItems[slot] = item;

    const NameLine name = DescribeByAttr(*this, item->name, item->attribute);
    char line[LINE_SIZE];
    if (item->count == 1) {
        std::snprintf(line, sizeof line, "Item %s: put in safekeeping.", name.text);
    } else {
        std::snprintf(line, sizeof line, "Item %d %s: put in safekeeping.", item->count, name.text);
    }
    if (dialogEnabled[DLG_WAREHOUSE]) dialogs[DLG_WAREHOUSE].view = WAREHOUSE_STORED_VIEW;
    NoticeLine(line);
}

void CGame::Notify_ItemGivenToNpc(const uint8_t* payload, int length) {
    const GiveNotice give = ReadGive(*this, payload, length);
    CItem* item = give.item;
    if (!item) return;
    const int slot = give.slot;
    const int32_t count = give.count;
    const char* receiver = give.receiver;

    const NameLine name = DescribeByAttr(*this, item->name, item->attribute);
    TakeOff(*this, slot, *item);
    // The keepers of the towns are named by their trade.
    static constexpr struct {
        const char* name;
        // Must hold one %d and then one %s, because the count and the item name are passed in that
        // order. The receiver is not passed, as the trade is already part of the text.
        const char* line;
    } KEEPERS[] = {
        {"", "You dropped %d %s. unable to transfer."},
        {"Tobrin", "You gave %d %s to Warehouse Keeper."},
        {"Halvorn", "You gave %d %s to Guildhall Officer."},
        {"Dunstal", "You gave %d %s to Cityhall Officer."},
        {"Pim", "You gave %d %s to Blacksmith Keeper."},
    };
    // Stays null when the receiver matches no table entry exactly, and the receiver's own name is
    // then printed. Giving 5 of an item to Pim reads "You gave 5 ... to Blacksmith Keeper."
    const char* format = nullptr;
    for (const auto& keeper : KEEPERS) {
        if (std::strcmp(receiver, keeper.name) == 0) format = keeper.line;
    }
    if (format) {
        Line(*this, format, count, name.text);
    } else {
        Line(*this, "You gave %d %s to %s.", count, name.text, receiver);
    }
    // Comes after the name has been copied and the equip position freed, since both need the item.
    // The craftable list is rebuilt last so that it reflects the bag without it.
    RemoveBagItem(slot);
    RebuildCraftableList();
}

void CGame::Notify_ItemDropped(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int slot = notice.I16(6);
    const int32_t count = notice.I32(8);
    CItem* item = BagItem(*this, slot);
    if (!item) return;

    const NameLine name = Describe(*this, item);
    TakeOff(*this, slot, *item);
    // With hit points left, the player threw the item away. At 0 or below it was dropped, and only
    // then does the count choose the wording, where anything under 2 counts as a single item.
    if (hp > 0) {
        Line(*this, "You threw the %s away on the ground.", name.text);
    } else if (count < 2) {
        Line(*this, "You dropped a %s.", name.text);
    } else {
        Line(*this, "You dropped %s.", name.text);
    }
    RemoveBagItem(slot);
    RebuildCraftableList();
}

void CGame::Notify_ItemConsumed(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int slot = notice.U16(6);
    // Byte 8 tells a use by the player (1) from any other way the item was spent. The item leaves
    // the bag in both cases; the flag decides the text, the sound and whether the pending use
    // ends.
    const bool used = notice.I8(8) == 1;
    CItem* item = BagItem(*this, slot);
    if (!item) return;

    const NameLine name = Describe(*this, item);
    TakeOff(*this, slot, *item);
    switch (item->kind) {
        // Stacks report that they ran out whatever the used flag says.
        case ITEMKIND_STACK:
        case ITEMKIND_STACK_USE:
            Line(*this, "Item %s: exhausted.", name.text);
            break;
        case ITEMKIND_USE:
        case ITEMKIND_USE_ON_ITEM:
            used ? Line(*this, "You used %s.", name.text) : NoticeLine("");
            break;
        case ITEMKIND_EAT:
            if (!used) {
                NoticeLine("");
                break;
            }
            Line(*this, "You ate %s.", name.text);
            // Player types 1 to 3 and 4 to 6 have separate eating sounds; a type outside 1 to 6
            // plays none.
            if (playerType >= 1 && playerType <= 3) {
                PlaySoundEffect('C', 19, 0, 0);
            } else if (playerType >= 4 && playerType <= 6) {
                PlaySoundEffect('C', 20, 0, 0);
            }
            break;
        default:
            if (!used) {
                NoticeLine("");
                break;
            }
            Line(*this, "Item %s: was broken.", name.text);
            PlaySoundEffect('E', 10, 0, 0);
            break;
    }
    // A pending use is ended only by a notice that reports a use, so an item spent for another
    // reason leaves it waiting.
    if (used) itemUsePending = 0;
    RemoveBagItem(slot);
    RebuildCraftableList();
}

void CGame::Notify_ItemCountUpdate(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int slot = notice.I16(6);
    CItem* item = BagItem(*this, slot);
    if (!item) return;
    // The notice carries the new total, which replaces the old count, unlike the arrivals in
    // PlaceNewBagItem, which are added.
    item->count = notice.I32(8);
    if (notice.U8(12) == 1) itemInUse[slot] = 0;
}

void CGame::Notify_SellRefused(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int slot = notice.U16(6);
    // The slot is unsigned, so the upper bound is enough. An empty slot does not end the handler:
    // reason 4 still gives its lines and the in-use mark is still cleared.
    if (slot >= MAX_BAG_ITEMS) return;
    const CItem* item = bagItems[slot];
    // The empty text is a filler that is not printed, as each line that uses the name first tests
    // the item.
    const NameLine name = item ? Describe(*this, item) : NameLine{};
    switch (notice.U16(8)) {
        case 1:
            if (item) Line(*this, "Item %s: You can't sell this item here.", name.text);
            break;
        case 2:
            if (item) Line(*this, "Item %s: You can't sell an exhausted item.", name.text);
            break;
        case 3:
            if (item) Line(*this, "Item %s: You can't sell this item.", name.text);
            NoticeLine("You should get a citizenship to sell this item.");
            break;
        case 4:
            NoticeLine("You can't sell anymore items because your bag is full.");
            NoticeLine("Try again after removing weight off your bag.");
            break;
        default:
            break;
    }
    itemInUse[slot] = 0;
}

void CGame::Notify_SellQuote(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int32_t slot = notice.I32(6);
    // The dialog holds the slot as a bag index; a quote for no bag slot opens nothing.
    if (slot < 0 || slot >= MAX_BAG_ITEMS) return;
    // The second argument separates the two uses of this dialog: 1 for a sale quote, 2 for a
    // repair quote. The call takes the slot and the first figure; the other figures are stored
    // directly afterwards.
    OpenDialog(DLG_SELL_REPAIR, 1, slot, notice.I32(10), nullptr);
    dialogs[DLG_SELL_REPAIR].v[2] = notice.I32(14);
    dialogs[DLG_SELL_REPAIR].v[3] = notice.I32(18);
}

void CGame::Notify_RepairRefused(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int slot = notice.U16(6);
    if (slot >= MAX_BAG_ITEMS) return;
    // Only the text depends on the item. The in-use mark below is cleared for an empty slot or an
    // unknown reason too, so a refusal does not leave the slot marked.
    if (const CItem* item = bagItems[slot]) {
        const NameLine name = Describe(*this, item);
        switch (notice.U16(8)) {
            case 1:
                Line(*this, "Item %s: You don't have to repair this item.", name.text);
                break;
            case 2:
                Line(*this, "Item %s: You can't repair this item here.", name.text);
                break;
            default:
                break;
        }
    }
    itemInUse[slot] = 0;
}

void CGame::Notify_RepairQuote(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int32_t slot = notice.I32(6);
    if (slot < 0 || slot >= MAX_BAG_ITEMS) return;
    OpenDialog(DLG_SELL_REPAIR, 2, slot, notice.I32(10), nullptr);
    dialogs[DLG_SELL_REPAIR].v[2] = notice.I32(14);
}

void CGame::Notify_RepairDone(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int32_t slot = notice.I32(6);
    CItem* item = BagItem(*this, slot);
    if (!item) return;
    // The endurance is set to the value sent, not raised by it.
    item->endurance = notice.I16(10);
    itemInUse[slot] = 0;
    Line(*this, "Item %s: repaired.", Describe(*this, item).text);
}

void CGame::Notify_BagPositions(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    for (int k = 0; k < MAX_BAG_ITEMS; ++k) {
        // Four bytes per slot, x before y: slot 3 has x at 18 and y at 20. An empty slot still
        // takes up its pair, so the offset follows the slot number and not the count of items.
        const int at = 6 + 4 * k;
        // A short notice moves only the items whose pair arrived whole.
        if (!notice.Contains(at, 4)) break;
        CItem* item = bagItems[k];
        if (!item) continue;
        const int x = notice.I16(at), y = notice.I16(at + 2);
        // Positions are clamped to the window's limits, not refused: a pair of 300 and -40 becomes
        // 170 and -10.
        item->bagX = static_cast<int16_t>(x < BAG_X_MIN ? BAG_X_MIN : (x > BAG_X_MAX ? BAG_X_MAX : x));
        item->bagY = static_cast<int16_t>(y < BAG_Y_MIN ? BAG_Y_MIN : (y > BAG_Y_MAX ? BAG_Y_MAX : y));
    }
}

void CGame::Notify_EquipReleased(const uint8_t* payload, int length) {
    const int slot = CMessageReader(payload, length).I16(8);
    CItem* item = BagItem(*this, slot);
    if (!item) return;
    Line(*this, "Item %s: equipment has been released.", Describe(*this, item).text);
    // Done without looking at the previous mark, so a notice for an item not marked as worn still
    // prints the line and frees its equip position.
    itemEquipped[slot] = 0;
    ClearEquipPosition(*this, *item);
    // Compares 14 characters, the length of this name, so longer names that begin with it get
    // sound 53 as well.
    PlaySoundEffect('E', std::strncmp(item->name, "AngelicPendant", 14) == 0 ? 53 : 29, 0, 0);
}

void CGame::Notify_GiveFailedDropped(const uint8_t* payload, int length) {
    const GiveNotice give = ReadGive(*this, payload, length);
    // This handler only reports. It leaves the bag as it is, unlike Notify_ItemGivenToNpc, which
    // removes the item.
    if (!give.item) return;
    const NameLine name = Describe(*this, give.item);
    if (give.count == 1) {
        Line(*this, "%s: dropped to the ground. Unable to transfer to %s.", name.text, give.receiver);
    } else {
        Line(*this, "%d %s: dropped to the ground. Unable to transfer to %s.", give.count, name.text, give.receiver);
    }
}

void CGame::Notify_ItemGivenToPlayer(const uint8_t* payload, int length) {
    const GiveNotice give = ReadGive(*this, payload, length);
    // Reports without changing the bag or the equip state; the count shown comes from the notice,
    // not from the item.
    if (!give.item) return;
    const NameLine name = DescribeByAttr(*this, give.item->name, give.item->attribute);
    if (give.count == 1) {
        Line(*this, "You gave a %s to %s.", name.text, give.receiver);
    } else {
        Line(*this, "You gave %d %s to %s.", give.count, name.text, give.receiver);
    }
}

void CGame::Notify_ItemsThrownAway(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const CItem* item = BagItem(*this, notice.U16(6));
    if (!item) return;
    const NameLine name = DescribeByAttr(*this, item->name, item->attribute);
    Line(*this, "You threw %d %s away on the ground.", notice.I32(8), name.text);
}

void CGame::Notify_ItemDyed(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    CItem* item = BagItem(*this, notice.I16(6));
    if (!item) return;
    const NameLine name = Describe(*this, item);
    const uint16_t colour = notice.U16(8);
    // Tested on all 16 bits before the cut to one byte; afterwards 0xFFFF would be 255 and look
    // like an ordinary colour. Otherwise the low byte counts, so 0x0105 gives colour 5.
    if (colour == NOT_DYEABLE) {
        Line(*this, "Item %s: can not be dyed.", name.text);
    } else {
        item->colour = static_cast<uint8_t>(colour & 0xFF);
        Line(*this, "You dyed %s.", name.text);
    }
}

void CGame::Notify_ItemUpgradeResult(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    CItem* item = BagItem(*this, notice.I16(6));
    if (!item) {
        // The item is already gone: a dialog waiting for this verdict goes to its failure page,
        // whose drawer tells (and sounds) that the item was lost.
        CDialogBox& box = dialogs[DLG_ITEM_UPGRADE];
        // Only a dialog still on its working page is moved, so one that already shows a result
        // keeps it.
        if (dialogEnabled[DLG_ITEM_UPGRADE] && box.mode == UPGRADE_MODE_WORKING) box.mode = UPGRADE_MODE_UNCHANGED;
        return;
    }
    // Kept because success is judged by comparison: the upgrade counts as done when the attribute
    // differs from this value. A new special value alone still counts as unchanged.
    const uint32_t before = item->attribute;
    item->attribute = notice.U32(8);
    const int32_t special = notice.I32(16);
    // Zero means no new special value, so the old one stays. Of other values the low 16 bits are
    // kept: 70000 becomes 4464.
    if (special != 0) item->specialValue = static_cast<int16_t>(special & 0xFFFF);
    const bool changed = item->attribute != before;
    // The page changes only while the dialog is open, but the sounds below play either way.
    if (dialogEnabled[DLG_ITEM_UPGRADE]) {
        dialogs[DLG_ITEM_UPGRADE].mode = changed ? UPGRADE_MODE_DONE : UPGRADE_MODE_UNCHANGED;
    }
    if (changed) {
        PlaySoundEffect('E', 23, 5, 0);
        PlaySuccessVoice();
    } else {
        PlaySoundEffect('E', 24, 5, 0);
    }
}

void CGame::Notify_ItemUpgradePossible(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // The points are stored whatever the flag at offset 8 says; the flag only decides whether the
    // line is shown.
    upgradePoints = notice.I16(6);
    if (notice.I32(8) == 1) NoticeLine("Item upgrade is possible.");
}

void CGame::Notify_ItemRecordSet(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    CItem* item = BagItem(*this, notice.I16(6));
    // The whole length is checked before the first write, so a cut notice cannot leave the item
    // half old and half new. Count, equip position, level, gender limit and weight are not part of
    // this notice and keep their values.
    if (!item || !notice.Contains(0, RECORD_SET_NOTICE_LENGTH)) return;
    item->kind = notice.U8(8);
    item->endurance = notice.I16(9);
    item->sprite = notice.I16(11);
    item->frame = notice.I16(13);
    item->colour = notice.U8(15);
    item->specialValue = notice.I8(16);
    item->attribute = notice.U32(17);
    notice.Text(21, ITEM_NAME_CHARS, item->name, sizeof item->name);
    if (dialogEnabled[DLG_ITEM_UPGRADE]) dialogs[DLG_ITEM_UPGRADE].mode = UPGRADE_MODE_DONE;
    PlaySoundEffect('E', 23, 5, 0);
    PlaySuccessVoice();
}

void CGame::Notify_ItemUpgradeFailed(const uint8_t* payload, int length) {
    // With the dialog closed the notice is ignored entirely, sound included.
    if (!dialogEnabled[DLG_ITEM_UPGRADE]) return;
    PlaySoundEffect('E', 24, 5, 0);
    const int reason = CMessageReader(payload, length).I16(6);
    // The range test protects the table index. A reason outside 1 to 3 leaves the page unchanged,
    // though the sound has already played.
    if (reason >= 1 && reason <= 3) dialogs[DLG_ITEM_UPGRADE].mode = UPGRADE_FAILED_MODES[reason - 1];
}

void CGame::Notify_ReleaseRefused(const uint8_t* payload, int length) {
    // The byte is taken as signed: 0 to 127 come through unchanged and 255 becomes -1.
    const int slot = static_cast<int8_t>(CMessageReader(payload, length).U8(6));
    NoticeLine("Item cannot be released");
    UseOrEquipItem(slot);
}

void CGame::Notify_RepairAllResult(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    // The result code sits behind the figures it explains. The sum at offset 8 is the gold paid
    // for code 1 and the gold needed for code -4; every other code, 0 included, reports that there
    // is nothing to repair.
    switch (notice.I32(12)) {
        case 1:
            Line(*this, "Repaired %d items for %u gold.", static_cast<int>(notice.I16(6)), notice.U32(8));
            PlaySoundEffect('E', 23, 5, 0);
            break;
        case -4:
            Line(*this, "Not enough gold to repair everything (%u needed).", notice.U32(8));
            break;
        default:
            NoticeLine("Nothing to repair here.");
            break;
    }
}
