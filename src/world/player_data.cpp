// The player's own data from the game server: the profile numbers, the bag, warehouse, spells and
// skills, warehouse withdrawals, travel lists and refusals, citizenship and arena bookings, and the
// removal of one bag item.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/skill.h"

namespace {

// Decodes the player's own data from server messages into the fields of CGame and keeps the item
// lists consistent. OnInventoryData rebuilds bag, warehouse, spells and skills from one message;
// OnWarehouseWithdrawal and RemoveBagItem later change those lists. bagItems and warehouseItems
// own their CItem objects, and bagDrawOrder, itemEquipped and itemInUse must be kept in step with
// the bag. OnPlayerProfile zeroes the pendant bonuses that OnInventoryData sets, so the profile
// has to be handled before the inventory. The remaining replies set dialog modes, travel lists and
// event lines.
constexpr int BAG_ENTRY_SIZE = 44;
constexpr int WAREHOUSE_ENTRY_SIZE = 43;
constexpr int TRAVEL_ENTRY_SIZE = 26;
constexpr int ITEM_COLOUR_COUNT = 16;
// Used as a memset fill byte and as the mark of a free place in bagDrawOrder, so it must not be a
// usable bag index.
constexpr uint8_t EMPTY_DRAW_PLACE = 255;
constexpr int8_t WAREHOUSE_IDLE = 0;

// The stat pendants and the bonus each one sets.
struct Pendant {
    const char* name;
    // A pointer to member, which lets the inventory loop set the matching field without a branch
    // per stat.
    int32_t CGame::*bonus;
};
constexpr Pendant kPendants[] = {{"AngelicPandent(STR)", &CGame::angelStr},
                                 {"AngelicPandent(DEX)", &CGame::angelDex},
                                 {"AngelicPandent(INT)", &CGame::angelInt},
                                 {"AngelicPandent(MAG)", &CGame::angelMag}};
// The length of a whole name such as "AngelicPandent(STR)", so the stat in brackets takes part in
// the comparison.
constexpr size_t PENDANT_NAME_LENGTH = 19;

// An item entry of the bag (with its equipped byte) or the warehouse (without; later fields one
// byte earlier).
CItem* ReadItemEntry(const CMessageReader& r, int at, bool bagEntry, bool* equipped) {
    // The caller owns the new item and stores it in bagItems or warehouseItems.
    auto* item = new CItem;
    r.Text(at, 20, item->name, sizeof item->name);
    item->count = static_cast<int32_t>(r.U32(at + 20));
    item->kind = r.U8(at + 24);
    item->equipPos = r.U8(at + 25);
    if (equipped) *equipped = bagEntry && r.U8(at + 26) != 0;
    // From here on the two layouts are the same. A bag entry at 7 has its level at 34 and its
    // attribute at 47, and ends at 51, which is 7 plus BAG_ENTRY_SIZE.
    const int o = at + (bagEntry ? 27 : 26);
    item->level = r.I16(o);
    item->genderLimit = r.U8(o + 2);
    item->endurance = r.I16(o + 3);
    item->weight = r.I16(o + 5);
    const int16_t sprite = r.I16(o + 7);
    const int16_t frame = r.I16(o + 9);
    // Negative sprite or frame numbers become 0, as does a colour outside the table below, so that
    // bad values do not reach the item.
    item->sprite = sprite >= 0 ? sprite : 0;
    item->frame = frame >= 0 ? frame : 0;
    const uint8_t colour = r.U8(o + 11);
    item->colour = colour < ITEM_COLOUR_COUNT ? colour : 0;
    item->specialValue = r.I8(o + 12);
    item->attribute = r.U32(o + 13);
    // The entry carries no bag position, so every item starts at the same default place.
    item->bagX = 40;
    item->bagY = 30;
    return item;
}

}  // namespace

void CGame::OnPlayerProfile(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    angelStr = angelDex = angelInt = angelMag = 0;
    hp = r.I32(6);
    mp = r.I32(10);
    sp = r.I32(14);
    level = r.I32(26);
    strength = r.I32(30);
    intelligence = r.I32(34);
    vitality = r.I32(38);
    dexterity = r.I32(42);
    magic = r.I32(46);
    charisma = r.I32(50);
    statPoints = r.U16(54) - 3;
    experience = r.I32(61);
    enemyKills = r.I32(65);
    pkCount = r.I32(69);
    rewardGold = r.I32(73);
    r.Text(77, 10, townName, sizeof townName);
    // Has to follow the read above, since the rule is applied to the new town name.
    ApplyHomeTownRule(townName);
    r.Text(87, 20, guildName, sizeof guildName);
    // "NONE" stands for no guild and is stored as an empty name. Underscores are then turned into
    // spaces, so "Iron_Wolves" becomes "Iron Wolves".
    if (std::strcmp(guildName, "NONE") == 0) std::memset(guildName, 0, sizeof guildName);
    for (char& c : guildName) {
        if (c == '_') c = ' ';
    }
    guildRank = r.I32(107);
    superAttacks = r.I8(111);
    arenaReservation = r.I32(112);
    maxStat = r.I16(116);
    const int16_t capacity = r.I16(122);
    // A capacity outside 50 to 1000 is replaced by 100 rather than moved to the nearer limit: 49
    // gives 100, not 50.
    weightCapacityPercent = capacity >= 50 && capacity <= 1000 ? capacity : 100;
}

void CGame::OnInventoryData(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    std::memset(bagDrawOrder, EMPTY_DRAW_PLACE, sizeof bagDrawOrder);
    for (int16_t& s : equipSlots) s = -1;
    std::memset(itemInUse, 0, sizeof itemInUse);
    // Worn flags of slots the new list leaves empty would mark the next item put there.
    std::memset(itemEquipped, 0, sizeof itemEquipped);
    // The old items are freed and their slots nulled before reading, because a shorter new list
    // does not overwrite the slots after its end.
    for (CItem*& item : bagItems) {
        delete item;
        item = nullptr;
    }
    for (CItem*& item : warehouseItems) {
        delete item;
        item = nullptr;
    }

    int at = 6;
    // The count is a signed byte; a negative one runs no loop and reads no entries.
    const int bagCount = r.I8(at++);
    for (int i = 0; i < bagCount; ++i, at += BAG_ENTRY_SIZE) {
        if (i >= MAX_BAG_ITEMS) continue;  // entries past the bag are read past
        bool worn = false;
        CItem* item = ReadItemEntry(r, at, true, &worn);
        bagItems[i] = item;
        // The draw order starts out equal to the slot order.
        bagDrawOrder[i] = static_cast<uint8_t>(i);
        itemEquipped[i] = worn ? 1 : 0;
        if (!worn) continue;
        // equipPos comes from the message, so it is checked before it indexes equipSlots.
        if (item->equipPos < EQUIP_SLOT_COUNT) equipSlots[item->equipPos] = static_cast<int16_t>(i);
        if (item->kind == ITEMKIND_EQUIP && item->equipPos >= 11) {
            for (const Pendant& p : kPendants) {
                if (std::strncmp(item->name, p.name, PENDANT_NAME_LENGTH) == 0) {
                    // An upgrade level of 0 gives a bonus of 1, and level 3 gives 4. The value is
                    // assigned, not added, so two pendants of the same stat do not sum up.
                    this->*p.bonus = static_cast<int32_t>(ItemAttrUpgradeLevel(item->attribute)) + 1;
                }
            }
        }
    }
    // This count directly follows the last bag entry: with 2 entries it is at 7 + 2 * 44 = 95.
    // That is why skipped entries must still advance the offset.
    const int warehouseCount = r.I8(at++);
    for (int i = 0; i < warehouseCount; ++i, at += WAREHOUSE_ENTRY_SIZE) {
        if (i >= MAX_WAREHOUSE_ITEMS) continue;
        warehouseItems[i] = ReadItemEntry(r, at, false, nullptr);
    }
    // The spell bytes follow the last warehouse entry and the skill bytes follow them, with no
    // counts, so both table sizes are part of the message format.
    r.Bytes(at, MAX_MAGIC, spellLearned);
    at += MAX_MAGIC;
    r.Bytes(at, MAX_SKILLS, skillMastery);
    for (int k = 0; k < MAX_SKILLS; ++k) {
        // The mastery is kept twice, in skillMastery and in the skill's config if that is loaded;
        // both must change together.
        if (skillConfigs[k]) skillConfigs[k]->mastery = static_cast<int8_t>(skillMastery[k]);
    }
}

void CGame::OnWarehouseWithdrawal(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    CDialogBox& box = dialogs[DLG_WAREHOUSE];
    const int ws = r.I8(6);
    const int bs = r.I8(7);
    const bool slotsValid = ws >= 0 && ws < MAX_WAREHOUSE_ITEMS && bs >= 0 && bs < MAX_BAG_ITEMS;
    // A refusal, a slot out of range or an empty warehouse slot moves nothing and just returns the
    // dialog to idle.
    if (r.Command() == MSGTYPE_REJECT || !slotsValid || !warehouseItems[ws]) {
        box.mode = WAREHOUSE_IDLE;
        return;
    }
    CItem* item = warehouseItems[ws];
    char nameLine[ITEM_TEXT_SIZE], line2[ITEM_TEXT_SIZE], line3[ITEM_TEXT_SIZE];
    // The texts are made first, because the item may be deleted below.
    DescribeItem(item, nameLine, line2, line3);
    char text[128];
    std::snprintf(text, sizeof text, "You took out %s.", nameLine);
    PushEventLine(text, 10, 1);

    if (bagItems[bs]) {
        if (item->kind != ITEMKIND_STACK && item->kind != ITEMKIND_STACK_USE) return;  // stays pending
        // The server merged the stack into the bag item.
        delete item;
        warehouseItems[ws] = nullptr;
    } else {
        int16_t x = 40, y = 30;
        for (const CItem* other : bagItems) {
            if (other && std::strncmp(other->name, nameLine, 20) == 0) {
                x = static_cast<int16_t>(other->bagX + 1);
                y = static_cast<int16_t>(other->bagY + 1);
                break;
            }
        }
        item->bagX = x;
        item->bagY = y;
        bagItems[bs] = item;
        warehouseItems[ws] = nullptr;
        SendRequest(MSG_ITEM_POSITION, 0, bs, x, y, 0, nullptr, 0);
        // The item takes the first free draw place. Without an entry in this list, the bag item
        // would have no place in the draw order.
        for (uint8_t& place : bagDrawOrder) {
            if (place == EMPTY_DRAW_PLACE) {
                place = static_cast<uint8_t>(bs);
                break;
            }
        }
        // Clears what an earlier item in this slot may have left, so the new one does not count as
        // worn or in use.
        itemEquipped[bs] = 0;
        itemInUse[bs] = 0;
    }
    // One pass closes the gap in the warehouse list.
    for (int i = 0; i < MAX_WAREHOUSE_ITEMS - 2; ++i) {
        if (!warehouseItems[i] && warehouseItems[i + 1]) {
            warehouseItems[i] = warehouseItems[i + 1];
            warehouseItems[i + 1] = nullptr;
        }
    }
    box.mode = WAREHOUSE_IDLE;
}

// Releases every reference to the slot by number before the item is freed: hotkeys, last action
// and draw order. An index outside the bag is ignored.
void CGame::RemoveBagItem(int n) {
    if (n < 0 || n >= MAX_BAG_ITEMS) return;
    // The five hotkey slots are not consecutive keys: slot 3 is F10 and slot 4 is F11.
    static constexpr int kKeyNumbers[5] = {1, 2, 3, 10, 11};
    for (int slot = 0; slot < 5; ++slot) {
        if (hotkeys[slot] != n) continue;
        char l1[ITEM_TEXT_SIZE], l2[ITEM_TEXT_SIZE], l3[ITEM_TEXT_SIZE];
        // Needs the item still alive, so this loop must stay ahead of the delete.
        DescribeItem(bagItems[n], l1, l2, l3);
        char text[256];
        std::snprintf(text, sizeof text, "Item (%s %s %s) : has been released from hotkey [F%d].", l1, l2, l3,
                      kKeyNumbers[slot]);
        PushEventLine(text, 10, 1);
        hotkeys[slot] = -1;
    }
    // lastAction holds either a bag slot or, as BeginSpellCast sets it, 100 plus a spell number.
    if (lastAction == n) lastAction = -1;
    for (uint8_t& place : bagDrawOrder) {
        if (place == n) place = EMPTY_DRAW_PLACE;
    }
    // Moves the gap to the end in one pass and keeps the order: 4, 7, 2 without 7 becomes 4, 255,
    // 2 and then 4, 2, 255.
    for (int i = 1; i < MAX_BAG_ITEMS; ++i) {
        if (bagDrawOrder[i - 1] == EMPTY_DRAW_PLACE) {
            bagDrawOrder[i - 1] = bagDrawOrder[i];
            bagDrawOrder[i] = EMPTY_DRAW_PLACE;
        }
    }
    delete bagItems[n];
    bagItems[n] = nullptr;
    itemEquipped[n] = 0;
    itemInUse[n] = 0;
}

void CGame::OnTravelDestinations(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    const int32_t count = r.I32(6);
    // The count is kept as sent only within the list; entries past 20 are not stored.
    teleportListCount = count < 0 ? 0 : (count > MAX_TELEPORT_DESTS ? MAX_TELEPORT_DESTS : count);
    for (int i = 0; i < teleportListCount; ++i) {
        // Entries start after the count at offset 10, so the second one is at 36.
        const int at = 10 + i * TRAVEL_ENTRY_SIZE;
        CTeleportDest& d = teleportList[i];
        d.id = r.I32(at);
        r.Text(at + 4, 10, d.mapName, sizeof d.mapName);
        d.x = r.I32(at + 14);
        d.y = r.I32(at + 18);
        d.cost = r.I32(at + 22);
    }
}

void CGame::OnTravelRefused(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    static constexpr const char* kReasons[] = {
        nullptr,
        "Your level is too low to go to the area.",
        "Civilians cannot go to the area.",
        "Travellers cannot go to the area.",
        "Criminals cannot go to the area.",
        "You may not teleport to the same town.",
        "You need more gold to teleport.",
    };
    const int reason = r.I16(6);
    // Index 0 is an empty filler that lets the codes 1 to 6 index the table directly. Any other
    // code prints the dotted line.
    const bool listed = reason >= 1 && reason < static_cast<int>(sizeof kReasons / sizeof kReasons[0]);
    PushEventLine(listed ? kReasons[reason] : "..........................", 10, 1);
}

void CGame::OnCitizenshipReply(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    switch (r.Command()) {
        case 0:
            dialogs[DLG_CITY_HALL].mode = 4;
            break;
        case 1:
            dialogs[DLG_CITY_HALL].mode = 3;
            r.Text(6, 10, townName, sizeof townName);
            ApplyHomeTownRule(townName);
            break;
        default:
            break;
    }
}

void CGame::OnArenaBookingReply(const uint8_t* payload, int length) {
    const CMessageReader r(payload, length);
    CDialogBox& hall = dialogs[DLG_GUILD_HALL];
    switch (r.Command()) {
        case MSGTYPE_CONFIRM:
            PushEventLine("You were successful on booking arena!", 10, 1);
            hall.mode = 14;
            // The reply does not name the arena, so the number kept in arenaRequest is taken over;
            // a refusal clears it instead.
            arenaReservation = arenaRequest;
            break;
        case MSGTYPE_REJECT: {
            PushEventLine("Failed on booking arena.", 10, 1);
            arenaRequest = 0;
            static constexpr int8_t kModes[] = {15, 16, 17, 21, 22};  // by reason 0, -1, .. -4
            const int32_t reason = r.I32(6);
            // The reason is negated to index the table, so -3 selects mode 21. Reasons outside 0
            // to -4 leave the mode as it was.
            if (reason <= 0 && reason >= -4) hall.mode = kModes[-reason];
            break;
        }
        default:
            break;
    }
}
