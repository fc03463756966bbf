// One item of the bag, the warehouse or a shop list, with its kinds, equip positions and the
// bit fields of its attribute word.
#pragma once
#include <cstdint>

// Zero is what the CItem constructor sets, so an unfilled item reads as having no kind. Values 2
// and 4 have no constant here.
constexpr uint8_t ITEMKIND_NONE = 0;
constexpr uint8_t ITEMKIND_EQUIP = 1;
constexpr uint8_t ITEMKIND_USE = 3;
constexpr uint8_t ITEMKIND_STACK = 5;
constexpr uint8_t ITEMKIND_STACK_USE = 6;
constexpr uint8_t ITEMKIND_EAT = 7;
constexpr uint8_t ITEMKIND_USE_AT_CELL = 8;
constexpr uint8_t ITEMKIND_USE_NOW = 9;
constexpr uint8_t ITEMKIND_TOOL = 10;
constexpr uint8_t ITEMKIND_USE_ON_ITEM = 11;
constexpr uint8_t ITEMKIND_MATERIAL = 12;

constexpr uint8_t EQUIP_NONE = 0;
constexpr uint8_t EQUIP_ARMOR1 = 1;
constexpr uint8_t EQUIP_ARMOR2 = 2;
constexpr uint8_t EQUIP_ARMOR3 = 3;
constexpr uint8_t EQUIP_ARMOR4 = 4;
constexpr uint8_t EQUIP_ARMOR5 = 5;
constexpr uint8_t EQUIP_SLOT6 = 6;
constexpr uint8_t EQUIP_SHIELD = 7;
constexpr uint8_t EQUIP_WEAPON = 8;
constexpr uint8_t EQUIP_TWO_HANDED = 9;
constexpr uint8_t EQUIP_SLOT10 = 10;
constexpr uint8_t EQUIP_SLOT11 = 11;
constexpr uint8_t EQUIP_SLOT12 = 12;
constexpr uint8_t EQUIP_FULL_BODY = 13;
// One more than the highest position, 13, so an array of this size can be indexed by equipPos,
// EQUIP_NONE included.
constexpr int EQUIP_POSITION_COUNT = 14;

// Primary attribute kinds (bits 20-23 of the attribute word); kind 4 has no prefix and no text.
constexpr int ATTR_CRITICAL = 1;
constexpr int ATTR_POISONING = 2;
constexpr int ATTR_RIGHTEOUS = 3;
constexpr int ATTR_AGILE = 5;
constexpr int ATTR_LIGHT = 6;
constexpr int ATTR_SHARP = 7;
constexpr int ATTR_STRONG = 8;
constexpr int ATTR_ANCIENT = 9;
constexpr int ATTR_SPECIAL = 10;
constexpr int ATTR_MANA_CONVERTING = 11;
constexpr int ATTR_CRITICAL_CHANCE = 12;

// Secondary attribute kinds (bits 12-15 of the attribute word).
constexpr int ATTR2_POISON_RESIST = 1;
constexpr int ATTR2_HIT_RATE = 2;
constexpr int ATTR2_DEFENSE_RATE = 3;
constexpr int ATTR2_HP_RECOVERY = 4;
constexpr int ATTR2_SP_RECOVERY = 5;
constexpr int ATTR2_MP_RECOVERY = 6;
constexpr int ATTR2_MAGIC_RESIST = 7;
constexpr int ATTR2_PHYSICAL_ABSORB = 8;
constexpr int ATTR2_MAGIC_ABSORB = 9;
constexpr int ATTR2_CONSECUTIVE_DAMAGE = 10;
constexpr int ATTR2_EXPERIENCE = 11;
constexpr int ATTR2_GOLD = 12;

// The fields of the attribute word.
constexpr uint32_t ITEM_ATTR_PLAYER_MADE = 0x00000001;
// Each accessor shifts its four-bit field down and masks it, so results stay within 0 to 15. For
// example 0x20732501 reads as upgrade level 2, primary kind 7 at tier 3, secondary kind 2 at tier
// 5, with the player-made bit set.
inline int ItemAttrSecondaryTier(uint32_t attribute) { return (attribute >> 8) & 0x0F; }
inline int ItemAttrSecondaryKind(uint32_t attribute) { return (attribute >> 12) & 0x0F; }
inline int ItemAttrPrimaryTier(uint32_t attribute) { return (attribute >> 16) & 0x0F; }
inline int ItemAttrPrimaryKind(uint32_t attribute) { return (attribute >> 20) & 0x0F; }
inline int ItemAttrUpgradeLevel(uint32_t attribute) { return (attribute >> 28) & 0x0F; }

constexpr int ITEM_NAME_SIZE = 21;  // 20 characters and the terminator

// The virtual destructor gives each object a hidden table pointer, so clear or copy items through
// the constructor and assignment, not with memset or memcpy over the whole object.
class CItem {
public:
    CItem();
    virtual ~CItem() = default;

    char name[ITEM_NAME_SIZE];
    uint8_t kind;
    uint8_t equipPos;
    uint8_t colour;
    uint8_t speed;
    uint8_t genderLimit;
    int16_t level;
    int16_t sprite;
    int16_t frame;
    int16_t bagX;
    int16_t bagY;
    // Shown as a percentage on player-made items: purity for materials, completion for the rest.
    int16_t specialValue;
    // The low byte is the progress percent of the primary attribute, the high byte that of the
    // secondary.
    uint16_t tierProgress;
    int16_t values[6];
    int16_t endurance;
    int16_t maxEndurance;
    int16_t price;
    int16_t weight;
    int32_t count;
    uint32_t attribute;
    // Any nonzero value adds the bound mark to the displayed name.
    int32_t bound;
};
