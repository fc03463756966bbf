// Equipping bag items: the refusals, the equip request, the positions a new item releases and the
// stat pendants; and taking an item off its position.
#include <gtest/gtest.h>
#include <algorithm>
#include "world/player_fixture.h"

namespace {

using qvtest::PlayerTest;

// The exact line shown when an item comes off its position, shared by the release and unequip
// tests.
std::string Released(const char* name) { return std::string("Item ") + name + ": equipment has been released."; }

class EquipTest : public PlayerTest {
protected:
    // A wearable item of weight 1 stone at a position.
    CItem& Gear(int slot, const char* name, uint8_t position) {
        // Puts the item in the bag without wearing it. With weight 100 and level 1 it passes the
        // strength and level checks, so a test changes just the property it is about.
        CItem& item = PutItem(slot, name, ITEMKIND_EQUIP, position);
        item.weight = 100;
        item.level = 1;
        return item;
    }
};

TEST_F(EquipTest, EquippingSendsTheRequestAndWearsTheItem) {
    Gear(4, "LongSword", EQUIP_WEAPON);
    game->UseOrEquipItem(4);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EQUIP_ITEM);
    // The request names the bag slot, not the position, and lastAction keeps the same number.
    EXPECT_EQ(sent[0].Value(2), 4);
    EXPECT_EQ(game->lastAction, 4);
    // Wearing is recorded twice: equipSlots maps a position to its bag slot and itemEquipped flags
    // the bag slot. Both must agree, and both are set at once, with no answer from the server fed
    // in.
    EXPECT_EQ(game->equipSlots[EQUIP_WEAPON], 4);
    EXPECT_EQ(game->itemEquipped[4], 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"You equipped LongSword."});

    // A worn item is not equipped again.
    ClearLines();
    game->UseOrEquipItem(4);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(EquipTest, RefusalsShowTheirLineAndChangeNothing) {
    struct Case {
        const char* what;
        // Changes the game or the item so that the refusal applies. The lambdas capture nothing,
        // so they convert to plain function pointers.
        void (*set)(CGame&, CItem&);
        const char* line;
    } cases[] = {
        {"not wearable", [](CGame&, CItem& i) { i.equipPos = EQUIP_NONE; }, "The item is not available."},
        {"position past the table", [](CGame&, CItem& i) { i.equipPos = 15; }, "The item is not available."},
        {"worn out", [](CGame&, CItem& i) { i.endurance = 0; }, "The item is exhausted. Fix it to use it."},
        {"too heavy", [](CGame& g, CItem& i) { g.strength = 19; i.weight = 2000; },
         "The item is too heavy to equip, need more STR."},
        {"level too high", [](CGame& g, CItem& i) { i.level = static_cast<int16_t>(g.level + 1); },
         "Your level is too low to use it."},
        {"a skill in use", [](CGame& g, CItem&) { g.usingSkill = 1; },
         "You can't use the item while using current skill."},
        {"female item, male player", [](CGame& g, CItem& i) { g.playerType = 2; i.genderLimit = 2; },
         "The item is not for male."},
        {"male item, female player", [](CGame& g, CItem& i) { g.playerType = 5; i.genderLimit = 1; },
         "The item is not for female."},
        // The first refusal in order wins.
        {"worn out and too heavy", [](CGame& g, CItem& i) { i.endurance = 0; g.strength = 0; i.weight = 5000; },
         "The item is exhausted. Fix it to use it."},
    };
    for (const Case& c : cases) {
        ClearLines();
        // The cases share one game, so what earlier ones changed is put back. Without this,
        // usingSkill from the sixth case would still be set in the gender cases and refuse them
        // with the wrong line.
        game->usingSkill = 0;
        game->strength = 20;
        game->playerType = 1;
        CItem& item = Gear(6, "Thing", EQUIP_WEAPON);
        // Runs after Gear, which would otherwise overwrite the weight and level that the case
        // sets.
        c.set(*game, item);
        game->UseOrEquipItem(6);
        EXPECT_TRUE(Sent().empty()) << c.what;
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(game->itemEquipped[6], 0) << c.what;
        // The bag slot must not be stored as the last action when the request was not sent.
        EXPECT_EQ(game->lastAction, -1) << c.what;
        for (int p = 0; p < CGame::EQUIP_SLOT_COUNT; ++p) EXPECT_EQ(game->equipSlots[p], -1) << c.what;
    }
}

// Weight counts in whole hundreds: 1999 needs 19 and 2000 needs 20, which 19 of the player's own
// and 1 from the pendant reach. A player-made item skips the level limit, and player type 50 is
// not held to the gender limit.
TEST_F(EquipTest, StrengthLevelAndGenderLimits) {
    struct Case {
        const char* what;
        int weight, strength, angelStr;
        int16_t level;
        uint32_t attribute;
        uint8_t gender;
        int playerType;
        bool equipped;
    } cases[] = {
        {"weight 1999 needs STR 19", 1999, 19, 0, 1, 0, 0, 1, true},
        {"weight 2000 needs STR 20", 2000, 19, 0, 1, 0, 0, 1, false},
        {"the pendant's STR counts", 2000, 19, 1, 1, 0, 0, 1, true},
        {"level above the player's", 100, 20, 0, 11, 0, 0, 1, false},
        {"crafted: any level", 100, 20, 0, 90, ITEM_ATTR_PLAYER_MADE, 0, 1, true},
        {"male item, male player", 100, 20, 0, 1, 0, 1, 3, true},
        {"female item, female player", 100, 20, 0, 1, 0, 2, 4, true},
        {"gender limit, transformed player", 100, 20, 0, 1, 0, 1, 50, true},
    };
    for (const Case& c : cases) {
        // Clears what the last case left. An item still flagged as worn is not equipped again, so
        // the next case would send nothing.
        game->itemEquipped[8] = 0;
        game->equipSlots[EQUIP_SLOT6] = -1;
        CItem& item = Gear(8, "Ring", EQUIP_SLOT6);
        item.weight = static_cast<int16_t>(c.weight);
        item.level = c.level;
        item.attribute = c.attribute;
        item.genderLimit = c.gender;
        game->strength = c.strength;
        game->angelStr = c.angelStr;
        game->playerType = c.playerType;
        game->UseOrEquipItem(8);
        EXPECT_EQ(game->itemEquipped[8], c.equipped ? 1 : 0) << c.what;
        // Reading the requests also takes them out, so the count covers this case alone.
        EXPECT_EQ(Sent().size(), c.equipped ? 1u : 0u) << c.what;
    }
}

TEST_F(EquipTest, NewItemsReleaseTheirExcludedPositions) {
    struct Worn {
        int slot;
        const char* name;
        uint8_t position;
    };
    struct Case {
        const char* what;
        std::vector<Worn> worn;
        uint8_t newPosition;
        std::vector<std::string> lines;  // released lines in order, then the equip line
        // Bag slots that must still be worn afterwards. Items of the case not named here must have
        // been released.
        std::vector<int> keptSlots;
    } cases[] = {
        {"a two-hander releases weapon then shield",
         {{1, "Sword", EQUIP_WEAPON}, {2, "Shield", EQUIP_SHIELD}, {3, "Helm", EQUIP_ARMOR1}},
         EQUIP_TWO_HANDED,
         {Released("Sword"), Released("Shield")},
         {3}},
        {"a shield releases the two-hander",
         {{1, "GreatAxe", EQUIP_TWO_HANDED}},
         EQUIP_SHIELD,
         {Released("GreatAxe")},
         {}},
        {"a weapon releases the two-hander and the old weapon",
         {{1, "Dagger", EQUIP_WEAPON}, {2, "GreatAxe", EQUIP_TWO_HANDED}},
         EQUIP_WEAPON,
         {Released("Dagger"), Released("GreatAxe")},
         {}},
        {"full body releases 1 to 5 then 12",
         {{12, "Cape", EQUIP_SLOT12}, {5, "Boots", EQUIP_ARMOR5}, {1, "Helm", EQUIP_ARMOR1}, {9, "Ring", EQUIP_SLOT6},
          {3, "Mail", EQUIP_ARMOR3}},
         EQUIP_FULL_BODY,
         {Released("Helm"), Released("Mail"), Released("Boots"), Released("Cape")},
         {9}},
        {"armour and slot 12 release the full body",
         {{1, "Robe", EQUIP_FULL_BODY}},
         EQUIP_ARMOR2,
         {Released("Robe")},
         {}},
        {"slot 12 releases the full body", {{1, "Robe", EQUIP_FULL_BODY}}, EQUIP_SLOT12, {Released("Robe")}, {}},
        {"slots 6, 10 and 11 release only their own",
         {{1, "Robe", EQUIP_FULL_BODY}, {2, "Sword", EQUIP_WEAPON}, {3, "OldAmulet", EQUIP_SLOT10}},
         EQUIP_SLOT10,
         {Released("OldAmulet")},
         {1, 2}},
    };
    for (const Case& c : cases) {
        // Empties the bag and, below, the positions, so that items worn in one case cannot be
        // released in the next and add lines to it.
        for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
            delete game->bagItems[i];
            game->bagItems[i] = nullptr;
            game->itemEquipped[i] = 0;
        }
        for (int16_t& s : game->equipSlots) s = -1;
        // Wears the items directly instead of equipping them. Equipping a weapon releases a
        // two-hander and the other way round, so the case with both worn could not be set up
        // through the game's own path.
        for (const Worn& w : c.worn) WearItem(w.slot, w.name, w.position);
        ClearLines();
        // Slot 20 is used by no worn item in the table, so the new item replaces none of them in
        // the bag.
        Gear(20, "NewThing", c.newPosition);
        game->UseOrEquipItem(20);
        std::vector<std::string> expected = c.lines;
        expected.push_back("You equipped NewThing.");
        // Compares the order too. In the full body case the items are worn as Cape, Boots, Helm,
        // Ring, Mail, but the lines run by position: Helm, Mail, Boots, then Cape. The equip line
        // comes after the releases.
        EXPECT_EQ(Lines(), expected) << c.what;
        EXPECT_EQ(game->equipSlots[c.newPosition], 20) << c.what;
        for (const Worn& w : c.worn) {
            const bool kept = std::find(c.keptSlots.begin(), c.keptSlots.end(), w.slot) != c.keptSlots.end();
            EXPECT_EQ(game->itemEquipped[w.slot], kept ? 1 : 0) << c.what << ": " << w.name;
            // The new item's own position is left out, because it now holds 20 and not -1.
            if (!kept && w.position != c.newPosition) {
                EXPECT_EQ(game->equipSlots[w.position], -1) << c.what;
            }
        }
        // One request goes out however many items came off; the releases send none of their own.
        ASSERT_EQ(Sent().size(), 1u) << c.what;
    }
}

TEST_F(EquipTest, StatPendantsGiveTheirBonusAtPositionElevenOrMore) {
    struct Case {
        const char* name;
        // A pointer to the member that should receive the bonus, so one loop can check the four
        // stats.
        int32_t CGame::*bonus;
    } cases[] = {
        {"AngelicPandent(STR)", &CGame::angelStr},
        {"AngelicPandent(DEX)", &CGame::angelDex},
        {"AngelicPandent(INT)", &CGame::angelInt},
        {"AngelicPandent(MAG)", &CGame::angelMag},
    };
    for (const Case& c : cases) {
        CItem& pendant = Gear(30, c.name, EQUIP_SLOT11);
        // The upgrade level sits in the top four bits. The bonus is that level plus one, so level
        // 2 gives 3.
        pendant.attribute = 2u << 28;  // upgrade level 2
        game->UseOrEquipItem(30);
        EXPECT_EQ(game->*c.bonus, 3) << c.name;
        // Another item at the position takes the pendant off and its bonus with it.
        Gear(31, "Necklace", EQUIP_SLOT11);
        game->UseOrEquipItem(31);
        EXPECT_EQ(game->*c.bonus, 0) << c.name;
        EXPECT_EQ(game->itemEquipped[30], 0) << c.name;
        // Takes the necklace off, so the next pendant meets an empty position.
        game->UnequipSlot(EQUIP_SLOT11);
    }
    // Below position 11, or with a longer name, a pendant gives nothing.
    CItem& low = Gear(32, "AngelicPandent(STR)", EQUIP_SLOT10);
    // At position 11 or above, level 5 would give a bonus of 6, so the 0 below shows that the
    // position decides.
    low.attribute = 5u << 28;
    game->UseOrEquipItem(32);
    EXPECT_EQ(game->angelStr, 0);
    // One extra character is enough to lose the bonus, so the whole name is compared and not just
    // its beginning.
    Gear(33, "AngelicPandent(STR)+", EQUIP_SLOT11);
    game->UseOrEquipItem(33);
    EXPECT_EQ(game->angelStr, 0);
    // The item is still worn; only the bonus is withheld.
    EXPECT_EQ(game->itemEquipped[33], 1);
}

TEST_F(EquipTest, HotkeyWithoutCtrlEquipsItsItem) {
    Gear(9, "Shield", EQUIP_SHIELD);
    // The hotkey stores a bag slot, here 9, and using it has the same effect as equipping from
    // that slot.
    game->hotkeys[4] = 9;
    game->UseHotkeySlot(4);
    EXPECT_EQ(game->itemEquipped[9], 1);
    EXPECT_EQ(game->equipSlots[EQUIP_SHIELD], 9);
}

TEST_F(PlayerTest, EquippingHoldsTheIndexToTheBag) {
    // Values on both sides of the bag, refused without a line or a request. 256 would become slot
    // 0 if it were cut to a byte, so the full number has to be checked.
    for (int index : {-1, 50, 256, 100000}) {
        game->UseOrEquipItem(index);
        EXPECT_TRUE(Sent().empty()) << index;
        EXPECT_TRUE(Lines().empty()) << index;
    }
}

TEST_F(PlayerTest, UnequippingAPosition) {
    WearItem(3, "AngelicPandent(DEX)", EQUIP_SLOT12);
    // Set by hand, because WearItem does not go through the equip path that grants the bonus.
    // Unequipping must bring it back to 0.
    game->angelDex = 4;
    game->UnequipSlot(EQUIP_SLOT12);
    EXPECT_EQ(Lines(), std::vector<std::string>{Released("AngelicPandent(DEX)")});
    EXPECT_EQ(game->itemEquipped[3], 0);
    EXPECT_EQ(game->equipSlots[EQUIP_SLOT12], -1);
    EXPECT_EQ(game->angelDex, 0);
    // Taking it off changes nothing on the wire: the server is told by the equip request.
    EXPECT_TRUE(Sent().empty());

    // An empty position, and positions outside the table, do nothing.
    ClearLines();
    game->UnequipSlot(EQUIP_SLOT12);
    for (int position : {-1, 15, 1000}) game->UnequipSlot(position);
    EXPECT_TRUE(Lines().empty());

    // A position naming an empty slot or an item not worn is cleared without a line.
    game->equipSlots[EQUIP_WEAPON] = 7;
    game->UnequipSlot(EQUIP_WEAPON);
    EXPECT_EQ(game->equipSlots[EQUIP_WEAPON], -1);
    // Here the item exists but is not flagged as worn, so the two tables disagree and the position
    // is simply cleared.
    PutItem(8, "Sword", ITEMKIND_EQUIP, EQUIP_WEAPON);
    game->equipSlots[EQUIP_WEAPON] = 8;
    game->UnequipSlot(EQUIP_WEAPON);
    // 400 lies outside the bag, so the stored number has to be checked before it is used as an
    // index.
    game->equipSlots[EQUIP_SHIELD] = 400;
    game->UnequipSlot(EQUIP_SHIELD);
    EXPECT_EQ(game->equipSlots[EQUIP_WEAPON], -1);
    EXPECT_EQ(game->equipSlots[EQUIP_SHIELD], -1);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
