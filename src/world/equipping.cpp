// Equipping a bag item: the refusals, the equip request, the positions a new item releases and
// the stat bonus of the four stat pendants. The client marks an item worn at once; the server's
// item notices correct it when it disagrees.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"

namespace {

constexpr int8_t LINE_KIND = 10;
constexpr int PENDANT_POSITION_FIRST = 11;

void Line(CGame& game, const char* text) { game.PushEventLine(text, LINE_KIND, 1); }

// The stat pendants and the bonus field each one feeds.
struct StatPendant {
    const char* name;
    int32_t CGame::*bonus;
};
constexpr StatPendant kStatPendants[] = {
    {"AngelicPandent(STR)", &CGame::angelStr},
    {"AngelicPandent(DEX)", &CGame::angelDex},
    {"AngelicPandent(INT)", &CGame::angelInt},
    {"AngelicPandent(MAG)", &CGame::angelMag},
};

// The bonus field of a stat pendant worn at a position, or null for any other item.
int32_t CGame::*PendantBonus(const CItem& item, int position) {
    if (item.kind != ITEMKIND_EQUIP || position < PENDANT_POSITION_FIRST) return nullptr;
    for (const StatPendant& p : kStatPendants) {
        if (std::strncmp(item.name, p.name, sizeof item.name) == 0) return p.bonus;
    }
    return nullptr;
}

// The positions a new item releases besides its own, in the order they are released.
struct ReleasedPositions {
    uint8_t count;
    uint8_t positions[6];
};
ReleasedPositions PositionsReleasedBy(int position) {
    switch (position) {
        case EQUIP_ARMOR1:
        case EQUIP_ARMOR2:
        case EQUIP_ARMOR3:
        case EQUIP_ARMOR4:
        case EQUIP_ARMOR5:
        case EQUIP_SLOT12:
            return {1, {EQUIP_FULL_BODY}};
        case EQUIP_FULL_BODY:
            return {6, {EQUIP_ARMOR1, EQUIP_ARMOR2, EQUIP_ARMOR3, EQUIP_ARMOR4, EQUIP_ARMOR5, EQUIP_SLOT12}};
        case EQUIP_SHIELD:
        case EQUIP_WEAPON:
            return {1, {EQUIP_TWO_HANDED}};
        case EQUIP_TWO_HANDED:
            return {2, {EQUIP_WEAPON, EQUIP_SHIELD}};
        default:
            return {0, {}};
    }
}

// A line with the item's display name in it.
void LineWithItem(CGame& game, const char* format, const CItem* item) {
    char name[CGame::ITEM_TEXT_SIZE];
    char line2[CGame::ITEM_TEXT_SIZE];
    char line3[CGame::ITEM_TEXT_SIZE];
    game.DescribeItem(item, name, line2, line3);
    char text[160];
    std::snprintf(text, sizeof text, format, name);
    Line(game, text);
}

}  // namespace

void CGame::UnequipSlot(int position) {
    if (position < 0 || position >= EQUIP_SLOT_COUNT) return;
    const int index = equipSlots[position];
    if (index < 0) return;
    // A position that names an empty bag slot or an item not worn is stale: cleared silently.
    if (index >= MAX_BAG_ITEMS || !bagItems[index] || itemEquipped[index] != 1) {
        equipSlots[position] = -1;
        return;
    }
    const CItem* item = bagItems[index];
    if (int32_t CGame::*bonus = PendantBonus(*item, position)) this->*bonus = 0;
    LineWithItem(*this, "Item %s: equipment has been released.", item);
    itemEquipped[index] = 0;
    equipSlots[position] = -1;
}

void CGame::UseOrEquipItem(int bagIndex) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS) return;
    if (CanUseBagItem(bagIndex) == 0 || !bagItems[bagIndex] || itemEquipped[bagIndex] == 1) return;
    const CItem* item = bagItems[bagIndex];
    const int position = item->equipPos;

    // Refusals, each with its line and nothing else.
    const bool male = playerType >= 1 && playerType <= 3;
    const bool female = playerType >= 4 && playerType <= 6;
    if (position == EQUIP_NONE || position >= EQUIP_SLOT_COUNT) return Line(*this, "The item is not available.");
    if (item->endurance == 0) return Line(*this, "The item is exhausted. Fix it to use it.");
    if (item->weight / 100 > static_cast<int64_t>(strength) + angelStr) {
        return Line(*this, "The item is too heavy to equip, need more STR.");
    }
    if (!(item->attribute & ITEM_ATTR_PLAYER_MADE) && item->level > level) {
        return Line(*this, "Your level is too low to use it.");
    }
    if (usingSkill == 1) return Line(*this, "You can't use the item while using current skill.");
    if (item->genderLimit == 2 && male) return Line(*this, "The item is not for male.");
    if (item->genderLimit == 1 && female) return Line(*this, "The item is not for female.");

    SendRequest(MSG_COMMAND, CMD_EQUIP_ITEM, 0, bagIndex, 0, 0, nullptr, 0);
    lastAction = static_cast<int16_t>(bagIndex);

    UnequipSlot(position);
    const ReleasedPositions released = PositionsReleasedBy(position);
    for (int k = 0; k < released.count; ++k) UnequipSlot(released.positions[k]);

    equipSlots[position] = static_cast<int16_t>(bagIndex);
    itemEquipped[bagIndex] = 1;
    if (int32_t CGame::*bonus = PendantBonus(*item, position)) {
        this->*bonus = ItemAttrUpgradeLevel(item->attribute) + 1;
    }
    LineWithItem(*this, "You equipped %s.", item);
    PlaySoundEffect('E', 28, 0, 0);
}
