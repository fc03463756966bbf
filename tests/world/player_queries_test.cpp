// The player-state queries: weapon classes and attack kinds, hands, bag and warehouse, the
// experience of a level, the refused sender and the relation to another character.
#include <gtest/gtest.h>
#include "platform/msg.h"
#include "world/player_fixture.h"

namespace {

using qvtest::PlayerTest;

TEST_F(PlayerTest, WeaponCodesGiveTheirSkillAndAttackKinds) {
    // Many rows stand on both sides of a change: 28 still uses skill 10 while 29 falls back to 8,
    // and 39 uses 21 while 40 uses 6. Code 15 shares skill 8 with its neighbours but has its own
    // attack kinds, 5 and 30.
    struct Case {
        int code;
        uint32_t skill;
        int32_t normalKind;
        int32_t superKind;
    } cases[] = {
        {0, 5, 1, 20},   {1, 7, 1, 21},   {2, 7, 1, 21},   {3, 8, 1, 23},   {6, 8, 1, 23},   {7, 9, 1, 22},
        {8, 8, 1, 23},   {14, 8, 1, 23},  {15, 8, 5, 30},  {16, 8, 1, 23},  {17, 8, 1, 23},  {18, 9, 1, 22},
        {19, 8, 1, 23},  {20, 10, 1, 24}, {28, 10, 1, 24}, {29, 8, 1, 23},  {30, 14, 1, 26}, {32, 14, 1, 26},
        {33, 8, 1, 23},  {34, 21, 1, 27}, {39, 21, 1, 27}, {40, 6, 2, 25},  {59, 6, 2, 25},  {255, 6, 2, 25},
    };
    for (const Case& c : cases) {
        SetWeaponCode(c.code);
        EXPECT_EQ(game->SkillForWeapon(), c.skill) << "weapon " << c.code;
        // Alt and full mastery are both granted here, so only the lack of super attacks can hold
        // the super kind back.
        game->superAttacks = 0;
        game->altHeld = 1;
        game->skillMastery[c.skill] = 100;
        EXPECT_EQ(game->AttackKindForWeapon(), c.normalKind) << "weapon " << c.code << " without super attacks";
        game->superAttacks = 3;
        EXPECT_EQ(game->AttackKindForWeapon(), c.superKind) << "weapon " << c.code << " super attack ready";
        // The reverse check: super attacks and mastery remain, and letting go of Alt alone must
        // bring the normal kind back.
        game->altHeld = 0;
        EXPECT_EQ(game->AttackKindForWeapon(), c.normalKind) << "weapon " << c.code << " without Alt";
        // Takes the mastery away again, so that a later weapon reading the wrong skill cannot pass
        // on a value left by this row.
        game->skillMastery[c.skill] = 0;
    }
}

TEST_F(PlayerTest, SuperKindNeedsFullMasteryOfTheWeaponsSkill) {
    SetWeaponCode(15);
    game->superAttacks = 1;
    game->altHeld = 1;
    // The threshold is at least 100, not exactly 100: 99 keeps kind 5, while 100 and 101 both give
    // 30.
    for (auto [mastery, kind] : {std::pair{99, 5}, {100, 30}, {101, 30}}) {
        game->skillMastery[8] = static_cast<uint8_t>(mastery);
        EXPECT_EQ(game->AttackKindForWeapon(), kind) << "mastery " << mastery;
    }
    // The weapon bits sit in word 2 among the shield and stance bits.
    game->playerAppr[1] = static_cast<int16_t>(0xF000 | (15 << 4) | 0x000F);
    // The word is now 0xF0FF, negative as an int16_t. Only its middle eight bits, 0x0F, may count,
    // which is code 15 again and so skill 8. The mastery of 101 left by the loop is what lets the
    // next line expect 30.
    EXPECT_EQ(game->SkillForWeapon(), 8u);
    EXPECT_EQ(game->AttackKindForWeapon(), 30);
}

TEST_F(PlayerTest, ArrowsAreAnyStackUseItemInTheBag) {
    EXPECT_EQ(game->HasArrows(), 0);
    PutItem(10, "Dagger", ITEMKIND_EQUIP, EQUIP_WEAPON);
    PutItem(11, "Gold", ITEMKIND_STACK);
    // A plain stack such as gold is not enough; the item kind has to be ITEMKIND_STACK_USE.
    EXPECT_EQ(game->HasArrows(), 0);
    PutItem(49, "Arrow", ITEMKIND_STACK_USE);
    EXPECT_EQ(game->HasArrows(), 1);
}

TEST_F(PlayerTest, HandsAreBusyWithAShieldATwoHanderOrANonWandWeapon) {
    struct Case {
        const char* what;
        int position;  // worn position, 0 none
        int weaponCode;
        bool worn;
        int busy;
    } cases[] = {
        {"nothing worn", 0, 0, true, 0},
        {"a shield", EQUIP_SHIELD, 0, true, 1},
        {"a two-handed weapon", EQUIP_TWO_HANDED, 0, true, 1},
        {"a sword", EQUIP_WEAPON, 8, true, 1},
        {"a wand (34)", EQUIP_WEAPON, 34, true, 0},
        {"a wand (39)", EQUIP_WEAPON, 39, true, 0},
        {"a weapon of code 40", EQUIP_WEAPON, 40, true, 1},
        {"a shield in the bag, not worn", EQUIP_SHIELD, 0, false, 0},
        {"armour", EQUIP_ARMOR1, 8, true, 0},
    };
    for (const Case& c : cases) {
        delete game->bagItems[5];
        // PutItem deletes whatever the slot points to, so the pointer must be cleared here or the
        // same item would be freed twice.
        game->bagItems[5] = nullptr;
        game->itemEquipped[5] = 0;
        SetWeaponCode(c.weaponCode);
        if (c.position) {
            PutItem(5, "Thing", ITEMKIND_EQUIP, static_cast<uint8_t>(c.position));
            // Only the flag is set and equipSlots keeps its -1, so HandsBusy has to find the worn
            // item through the bag and its flags.
            game->itemEquipped[5] = c.worn ? 1 : 0;
        }
        // The weapon code matters only while an item is worn at EQUIP_WEAPON: the armour row has
        // code 8, a sword's code in the row above, and still leaves the hands free.
        EXPECT_EQ(game->HandsBusy(), c.busy) << c.what;
    }
    // A wand with a shield beside it: the shield decides.
    SetWeaponCode(35);
    WearItem(5, "Wand", EQUIP_WEAPON);
    WearItem(6, "Shield", EQUIP_SHIELD);
    // Code 35 lies in the wand range, so the wand alone would give 0. The search must not settle
    // on the wand in slot 5 before it sees the shield in slot 6.
    EXPECT_EQ(game->HandsBusy(), 1);
}

TEST_F(PlayerTest, BagWeightCountsStacksByCountAndGoldAsNothing) {
    EXPECT_EQ(game->BagWeight(), 0);
    PutItem(0, "Arrow", ITEMKIND_STACK_USE).weight = 2;
    game->bagItems[0]->count = 100;
    PutItem(1, "Gold", ITEMKIND_STACK).weight = 1;
    game->bagItems[1]->count = 50000;
    PutItem(2, "Ore", ITEMKIND_STACK).weight = 30;
    game->bagItems[2]->count = 3;
    PutItem(3, "Sword", ITEMKIND_EQUIP).weight = 1500;
    game->bagItems[3]->count = 7;  // not a stack: weighs once
    PutItem(4, "Goldfish", ITEMKIND_STACK).weight = 5;
    game->bagItems[4]->count = 2;  // only the name "Gold" itself weighs nothing
    // Arrows give 2 x 100, ore 30 x 3, the sword 1500 once in spite of its count of 7, and
    // goldfish 5 x 2, in all 1800. The 50000 gold adds nothing.
    EXPECT_EQ(game->BagWeight(), 200 + 90 + 1500 + 10);
    // Hostile counts cannot wrap the sum.
    PutItem(5, "Lead", ITEMKIND_STACK).weight = 32000;
    game->bagItems[5]->count = 2000000000;
    // 32000 x 2000000000 is far beyond 32 bits, so the product needs a wider type before the total
    // is held at INT32_MAX.
    EXPECT_EQ(game->BagWeight(), INT32_MAX);
}

TEST_F(PlayerTest, BagAndWarehouseCountsSkipEmptySlots) {
    EXPECT_EQ(game->BagItemCount(), 0);
    EXPECT_EQ(game->WarehouseItemCount(), 0);
    // The gaps matter: a count that stopped at the first empty slot would give 1 here instead of
    // 3.
    for (int slot : {0, 7, 49}) PutItem(slot, "Thing");
    for (int slot : {0, 60, 120}) game->warehouseItems[slot] = new CItem;
    EXPECT_EQ(game->BagItemCount(), 3);
    EXPECT_EQ(game->WarehouseItemCount(), 3);
}

TEST_F(PlayerTest, ExperienceToReachALevel) {
    // The values are totals from the start, not the step from one level to the next. Up to level
    // 16 they fit 50 x (1 + 2 + ... + 16) = 50 x 136 = 6800. Level 17 then adds 1139, more than 17
    // x 50 = 850, so the steps grow faster from there. Zero and negative levels need nothing.
    struct Case {
        int32_t level;
        uint32_t exp;
    } cases[] = {
        {-5, 0},          {0, 0},           {1, 50},           {2, 150},           {16, 6800},
        {17, 7939},       {180, 119633989}, {181, 122899234},  {INT32_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(game->ExpToReachLevel(c.level), c.exp) << "level " << c.level;
    // The sum saturates, and huge levels stop at the cap at once.
    EXPECT_EQ(game->ExpToReachLevel(500), 1993657189u);
    // Level 500 is the last one below the cap of 2000000000; one level more reaches it.
    EXPECT_EQ(game->ExpToReachLevel(501), 2000000000u);
    EXPECT_EQ(game->ExpToReachLevel(INT32_MAX), 2000000000u);
    uint32_t previous = 0;
    for (int32_t level = 1; level <= 800; ++level) {
        const uint32_t exp = game->ExpToReachLevel(level);
        // Equal neighbours are allowed because the levels from 501 on stay at the cap. A sum that
        // wrapped around would show as a drop.
        ASSERT_GE(exp, previous) << "level " << level;
        previous = exp;
    }
}

TEST_F(PlayerTest, BlockedSenderComparesTenBytes) {
    EXPECT_EQ(game->IsBlockedSender("Bandit"), 0);
    game->ignoredSender = new CMsg(0, "Bandit", 0);
    EXPECT_EQ(game->IsBlockedSender("Bandit"), 1);
    // The terminator counts in the comparison, so a longer name that merely begins with the
    // refused one gets through.
    EXPECT_EQ(game->IsBlockedSender("Bandit2"), 0);
    EXPECT_EQ(game->IsBlockedSender("bandit"), 0);
    // A 10-byte name field without a terminator matches the stored name of 10 characters.
    delete game->ignoredSender;
    game->ignoredSender = new CMsg(0, "Abcdefghij", 0);
    const char field[10] = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    char wire[12];
    std::memcpy(wire, field, 10);
    wire[10] = 'X';  // bytes past the field are not the name's
    wire[11] = 0;
    // The buffer reads as "AbcdefghijX" when taken as a string, so an ordinary string comparison
    // would miss the match.
    EXPECT_EQ(game->IsBlockedSender(wire), 1);
    // The player's own name is never refused, even when it is the stored one.
    std::strcpy(game->playerName, "Abcdefghij");
    // The refused name is still stored, so the check against the player's own name has to override
    // the match.
    EXPECT_EQ(game->IsBlockedSender("Abcdefghij"), 0);
}

TEST_F(PlayerTest, RelationByTheSideBits) {
    // The town is told by one bit: SIDE1 set agrees with a townSide of 1, and SIDE1 clear with 0.
    // It only counts when CITIZEN is set too.
    constexpr uint32_t HUNTER = 0x10000000, SIDE1 = 0x20000000, CITIZEN = 0x40000000, CRIMINAL = 0x80000000;
    struct Case {
        const char* what;
        int pkCount, isCitizen, townSide, isHunter, crusade;
        uint32_t status;
        int32_t relation;
    } cases[] = {
        {"own criminal count: everyone an enemy", 2, 1, 1, 0, 0, CITIZEN | SIDE1, -1},
        {"own criminal count, a criminal", 1, 1, 1, 0, 0, CRIMINAL, -1},
        {"a criminal", 0, 1, 1, 0, 0, CRIMINAL | CITIZEN | SIDE1, -2},
        {"a traveller", 0, 1, 1, 0, 0, 0, 0},
        {"the player a traveller", 0, 0, 1, 1, 0, CITIZEN | SIDE1, 0},
        {"same side, first town", 0, 1, 1, 0, 0, CITIZEN | SIDE1, 1},
        {"same side, second town", 0, 1, 0, 0, 0, CITIZEN, 1},
        {"same side during a crusade", 0, 1, 1, 0, 1, CITIZEN | SIDE1, 1},
        {"other side", 0, 1, 1, 0, 0, CITIZEN, -1},
        {"other side, second town", 0, 1, 0, 0, 0, CITIZEN | SIDE1, -1},
        {"other side, the player a hunter", 0, 1, 1, 1, 0, CITIZEN, 0},
        {"other side, a hunter", 0, 1, 1, 0, 0, CITIZEN | HUNTER, 0},
        {"other side, a hunter during a crusade", 0, 1, 1, 1, 1, CITIZEN | HUNTER, -1},
    };
    for (const Case& c : cases) {
        // All five player fields are written for each row, so nothing carries over from the row
        // before.
        game->pkCount = c.pkCount;
        game->isCitizen = c.isCitizen;
        game->townSide = c.townSide;
        game->isHunter = c.isHunter;
        game->crusadeMode = c.crusade;
        // The order of the rules decides. The player's own criminal count comes first and gives -1
        // even for the same side or a criminal. A criminal then gives -2 although the side
        // matches, and a traveller on either part gives 0. Only after that do sides count: the
        // same one gives 1, the other -1, softened to 0 when either is a hunter, unless a crusade
        // is on.
        EXPECT_EQ(game->RelationTo(c.status), c.relation) << c.what;
    }
}

}  // namespace
