// The glow of worn equipment: the glare code a weapon layer is drawn with, and the armour sets
// whose attacks and casts give off a set glow.
#include "core/game.h"
#include "render/character_draw.h"

namespace {

constexpr int FEMALE_WEAPON_BASE = SPR_WEAPON + SPR_FEMALE_OFFSET;
constexpr int WEAPON_KIND_SLOTS = 64;
constexpr int PULSING_GLARE = 10;  // added to glare codes 1..3

// Weapon kinds whose glare pulses.
bool PulsingWeapon(int kind) {
    switch (kind) {
        case 7: case 12: case 13: case 14: case 35: case 36: case 37: return true;
        default: return false;
    }
}

// Slot s is one of the 56 slots of weapon kind k, male or female.
bool WeaponOfKind(int s, int kind) {
    for (int base : {SPR_WEAPON, FEMALE_WEAPON_BASE}) {
        const int first = base + WEAPON_KIND_SLOTS * kind;
        if (s >= first && s < first + 56) return true;
    }
    return false;
}

// One armour set: the armour, legs, helmet and upper-body nibbles and the set kind.
struct ArmorSetRow {
    int armor, legs, helm, upper, kind;
};
constexpr ArmorSetRow MALE_SETS[] = {{8, 5, 9, 3, 1}, {9, 6, 10, 4, 1}, {10, 5, 11, 3, 2}, {11, 6, 12, 4, 2}};
constexpr ArmorSetRow FEMALE_SETS[] = {{9, 6, 9, 4, 1}, {10, 7, 10, 5, 1}, {11, 6, 11, 4, 2}, {12, 7, 12, 5, 2}};

}  // namespace

void CGame::AdjustWeaponGlare(int colourNibble, int weaponSlot, int& glare) {
    if (glare >= 1 && glare <= 3) {
        const int base = weaponSlot < FEMALE_WEAPON_BASE ? SPR_WEAPON : FEMALE_WEAPON_BASE;
        const int offset = weaponSlot - base;
        if (offset >= 0 && PulsingWeapon(offset / WEAPON_KIND_SLOTS)) {
            glare += PULSING_GLARE;
            return;
        }
    }
    if (colourNibble != 9) return;
    if (WeaponOfKind(weaponSlot, 14)) glare = 3;
    else if (WeaponOfKind(weaponSlot, 37)) glare = 2;
}

// Appearance word 4 does not change the set.
int CGame::GetArmorSetKind(int appr3, int, int ownerType) {
    const uint16_t w = static_cast<uint16_t>(appr3);
    const int armor = (w & APPR3_ARMOR) >> 12, legs = (w & APPR3_LEGS) >> 8, helm = (w & APPR3_HELM) >> 4,
              upper = w & APPR3_UPPER;
    if (ownerType < 1 || ownerType > 6) return 0;
    for (const ArmorSetRow& r : ownerType <= 3 ? MALE_SETS : FEMALE_SETS) {
        if (r.armor == armor && r.legs == legs && r.helm == helm && r.upper == upper) return r.kind;
    }
    return 0;
}
