// Queries on the player's own state: the weapon's skill and attack kind, the hands, the bag and
// the warehouse, the experience of a level, the refused chat sender and the relation to others.
#include <cstdint>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "platform/msg.h"
#include "render/character_draw.h"
#include "world/name_field.h"

namespace {

// Weapon codes first..last: the skill they train and the normal and super attack kinds.
struct WeaponClass {
    // Both ends of the range are included.
    int first;
    int last;
    // Also the index into skillMastery when the super attack is checked.
    uint32_t skill;
    int32_t normalKind;
    int32_t superKind;
};
constexpr WeaponClass kWeaponClasses[] = {
    {0, 0, 5, 1, 20},    {1, 2, 7, 1, 21},    {7, 7, 9, 1, 22},    {18, 18, 9, 1, 22},  {15, 15, 8, 5, 30},
    {3, 6, 8, 1, 23},    {8, 14, 8, 1, 23},   {16, 17, 8, 1, 23},  {19, 19, 8, 1, 23},  {29, 29, 8, 1, 23},
    {33, 33, 8, 1, 23},  {20, 28, 10, 1, 24}, {30, 32, 14, 1, 26}, {34, 39, 21, 1, 27}, {40, 255, 6, 2, 25},
};

// The cast to unsigned keeps a negative appearance word from being sign-extended before the mask.
// If the mask leaves 0x0220, the code is 0x22, or 34.
int WeaponCode(const CGame& game) { return (static_cast<uint16_t>(game.playerAppr[1]) & APPR2_WEAPON) >> 4; }

const WeaponClass& ClassOfWeapon(int code) {
    // The ranges do not overlap, so the order of the rows has no effect.
    for (const WeaponClass& c : kWeaponClasses) {
        if (code >= c.first && code <= c.last) return c;
    }
    return kWeaponClasses[0];  // every code 0..255 has its row
}

constexpr int32_t EXP_CAP = 2000000000;
// The value of the lower formula at level 180: 180 / 17 is 10, and (10 * 10 * 180 + 50) * 180 =
// 3249000. It must change with that formula, or the curve jumps at 181.
constexpr int64_t EXP_LEVEL_180 = 3249000;

}  // namespace

uint32_t CGame::SkillForWeapon() { return ClassOfWeapon(WeaponCode(*this)).skill; }

int32_t CGame::AttackKindForWeapon() {
    const WeaponClass& c = ClassOfWeapon(WeaponCode(*this));
    const bool superReady = superAttacks > 0 && altHeld == 1;
    // The super kind needs a remaining super attack, altHeld and a mastery of at least 100. For
    // code 34 this gives 27 instead of 1.
    return superReady && skillMastery[c.skill] >= 100 ? c.superKind : c.normalKind;
}

int CGame::HasArrows() {
    for (const CItem* item : bagItems) {
        // The item kind alone decides; neither name nor count is looked at.
        if (item && item->kind == ITEMKIND_STACK_USE) return 1;
    }
    return 0;
}

int CGame::HandsBusy() {
    bool weapon = false;
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
        const CItem* item = bagItems[i];
        if (!item || itemEquipped[i] != 1) continue;
        // Returns at once, so a shield keeps the hands busy even beside a wand.
        if (item->equipPos == EQUIP_SHIELD || item->equipPos == EQUIP_TWO_HANDED) return 1;
        if (item->equipPos == EQUIP_WEAPON) weapon = true;
    }
    if (!weapon) return 0;
    // A wand leaves the hands free for casting.
    const int code = WeaponCode(*this);
    return code >= 34 && code <= 39 ? 0 : 1;
}

int32_t CGame::BagWeight() {
    // Summed wide and held to the int32 range: counts and weights come from the server.
    int64_t sum = 0;
    for (const CItem* item : bagItems) {
        if (!item) continue;
        if (item->kind == ITEMKIND_STACK || item->kind == ITEMKIND_STACK_USE) {
            // Gold adds no weight; other stacks count weight times number, so 20 pieces of weight
            // 5 add 100.
            if (std::strncmp(item->name, "Gold", sizeof item->name) != 0) {
                sum += static_cast<int64_t>(item->weight) * item->count;
            }
        } else {
            sum += item->weight;
        }
    }
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

int32_t CGame::BagItemCount() {
    int32_t n = 0;
    for (const CItem* item : bagItems) n += item ? 1 : 0;
    return n;
}

int32_t CGame::WarehouseItemCount() {
    int32_t n = 0;
    for (const CItem* item : warehouseItems) n += item ? 1 : 0;
    return n;
}

uint32_t CGame::ExpToReachLevel(int32_t level) {
    if (level <= 0) return 0;
    int64_t sum = 0;
    for (int64_t i = 1; i <= level; ++i) {
        int64_t term;
        if (i <= 180) {
            // Integer division raises q in steps of 17 levels. Levels 1 and 2 have q = 0 and cost
            // 50 and 100, so reaching level 2 takes 150.
            const int64_t q = i / 17;
            term = (q * q * i + 50) * i;
        } else {
            // Above 180 the cost grows by 16245 a level, so 181 costs 3265245.
            term = EXP_LEVEL_180 + (i - 180) * EXP_LEVEL_180 / 200;
        }
        sum += term;
        // Stopping here also ends the loop early for a huge level, before the sum can overflow.
        if (sum > EXP_CAP) return EXP_CAP;
    }
    return static_cast<uint32_t>(sum);
}

int CGame::IsBlockedSender(const char* name) {
    // The player's own name is never blocked, even if it matches the refused one.
    if (!ignoredSender || SameCharacterName(name, playerName)) return 0;
    return SameCharacterName(ignoredSender->text, name) ? 1 : 0;
}

int32_t CGame::RelationTo(uint32_t status) {
    // The order of the tests decides: a player with a kill count gets -1 towards everyone, even
    // criminals and the player's own side.
    if (pkCount != 0) return -1;
    if (status & STATUS_CRIMINAL) return -2;
    if (!(status & STATUS_CITIZEN) || isCitizen == 0) return 0;
    const bool firstSide = (status & STATUS_SIDE1) != 0;
    if ((firstSide && townSide == 1) || (!firstSide && townSide == 0)) return 1;
    // Comes before the hunter test, so in a crusade the other side is hostile even if one of the
    // two is a hunter.
    if (crusadeMode == 1) return -1;
    if (isHunter || (status & STATUS_HUNTER)) return 0;
    return -1;
}
