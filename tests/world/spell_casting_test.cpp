// Spell costs after the worn mana-saving items, the start of a cast with its refusals, and the
// hotkey slots, through the keys where the key map calls them.
#include <gtest/gtest.h>
#include "host/keys.h"
#include "kit/key_input.h"
#include "world/player_fixture.h"

namespace {

using qvtest::PlayerTest;

// Checks what a spell costs, when a cast may start and how the hotkey slots store and replay an
// action, by setting game state and reading back the fields, text lines and requests that result.
// An accepted cast leaves its number in lastSpell and MOTION_CAST in motionCommand. The hotkeys
// build on this: with Ctrl a slot takes over lastAction, without it the stored action starts a
// cast. Tests that expect a second cast first put motionCommand back to 0, so that each check sees
// its own cast.
class SpellTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        OpenMainWindow();
        game->playerAppr[1] = static_cast<int16_t>(0x1000);  // attack mode
    }
    // A living caster with spell 12 learned, nothing worn, nothing going on.
    void ResetCaster() {
        // Frees what the last case left in the bag, such as the shield made with new. The nullptr
        // matters because the next reset deletes every slot again.
        for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
            delete game->bagItems[i];
            game->bagItems[i] = nullptr;
            game->itemEquipped[i] = 0;
        }
        PutSpell(12, "Energy-Bolt", 20);
        game->hp = 30;
        game->mp = 100;
        game->targetMode = 0;
        game->usingSkill = 0;
        game->motionCommand = 0;
        game->lastSpell = -1;
        game->lastAction = -1;
        game->targetAction = -1;
        game->playerAppr[1] = 0x1000;
        ClearLines();
    }
};

// The savings of the worn items are added up, held to 80 percent and taken off the base cost with
// the fraction dropped. 20 and 18 make 38 percent, so 30 becomes 18.6 and then 18. Safe attack
// mode raises 10 to 14, and a 10 percent wand brings that to 12.6, hence 12. The result is at
// least 1.
TEST_F(SpellTest, ManaCostAfterTheWornSavingItems) {
    struct Case {
        const char* what;
        std::vector<const char*> worn;
        int base;
        int safeAttack;
        int cost;
    } cases[] = {
        {"nothing worn", {}, 30, 0, 30},
        {"38 percent, truncated", {"MagicWand(MS20)", "MagicNecklace(MS18)"}, 30, 0, 18},
        {"96 percent stops at 80", {"MagicWand(MS30-LLF)", "DarkMageMagicWand", "DarkMageTempleWand", "ResurWand(MS.10)"},
         100, 0, 20},
        {"never below 1", {"MagicWand(MS30-LLF)", "DarkMageMagicWand", "DarkMageTempleWand"}, 1, 0, 1},
        {"a base cost of 0 costs 1", {}, 0, 0, 1},
        {"safe attack mode", {}, 10, 1, 14},
        {"safe attack mode, then the saving", {"MagicWand(MS10)"}, 10, 1, 12},
        {"names compare whole", {"MagicWand(MS20)x", "magicwand(ms20)", "MagicWand"}, 30, 0, 30},
        {"every table row", {"WizMagicWand(MS10)", "NecklaceOfLiche", "MagicNecklace(MS12)"}, 100, 0, 63},
    };
    PutSpell(12, "Energy-Bolt", 0);
    for (const Case& c : cases) {
        for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
            delete game->bagItems[i];
            game->bagItems[i] = nullptr;
            game->itemEquipped[i] = 0;
        }
        int slot = 0;
        for (const char* name : c.worn) {
            PutItem(slot, name, ITEMKIND_EQUIP, EQUIP_WEAPON);
            game->itemEquipped[slot++] = 1;
        }
        game->magicConfigs[12]->manaCost = c.base;
        game->safeAttackMode = c.safeAttack;
        EXPECT_EQ(game->SpellManaCost(12), c.cost) << c.what;
    }
    // A saving item in the bag but not worn saves nothing.
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) game->itemEquipped[i] = 0;
    game->safeAttackMode = 0;
    game->magicConfigs[12]->manaCost = 30;
    PutItem(20, "MagicWand(MS20)");
    EXPECT_EQ(game->SpellManaCost(12), 30);
    // Numbers outside the table and spells without a record cost 1.
    for (int spell : {-1, 100, 5000, 13}) EXPECT_EQ(game->SpellManaCost(spell), 1) << spell;
    // A huge base cost in safe-attack mode does not wrap.
    game->magicConfigs[12]->manaCost = INT32_MAX;
    // The safe attack surcharge has no room above INT32_MAX, so the cost has to stay there; a
    // wrapped negative value would make the spell nearly free.
    game->safeAttackMode = 1;
    EXPECT_EQ(game->SpellManaCost(12), INT32_MAX);
}

TEST_F(SpellTest, CastBeginsWithTheCastCommand) {
    PutSpell(12, "Energy-Bolt", 20);
    game->OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
    game->BeginSpellCast(12);
    EXPECT_TRUE(Sent().empty());  // already in attack mode
    EXPECT_EQ(game->lastSpell, 12);
    // Spell 12 is kept as action 112, 100 plus its number, which tells it apart from a bag slot in
    // the same field.
    EXPECT_EQ(game->lastAction, 112);
    EXPECT_EQ(game->motionCommand, MOTION_CAST);
    EXPECT_EQ(game->castSpell, 12);
    EXPECT_EQ(game->targetAction, 112);
    EXPECT_EQ(game->dialogEnabled[DLG_MAGIC], 0);
    EXPECT_TRUE(Lines().empty());

    // In peace mode the combat toggle goes out first.
    game->playerAppr[1] = 0x0FFF;
    game->motionCommand = 0;
    game->BeginSpellCast(12);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_TOGGLE_COMBAT_MODE);
    EXPECT_EQ(game->motionCommand, MOTION_CAST);
}

// Each row spoils one condition of a state that could otherwise cast, so a refusal can be pinned
// to it. Refusals leave the cast fields untouched, and only the worn shield and the skill in use
// are explained with a line.
TEST_F(SpellTest, CastRefusals) {
    struct Case {
        const char* what;
        void (*set)(CGame&);
        const char* line;  // "" silent
    } cases[] = {
        {"spell not learned", [](CGame& g) { g.spellLearned[12] = 0; }, ""},
        {"no spell record", [](CGame& g) { delete g.magicConfigs[12]; g.magicConfigs[12] = nullptr; }, ""},
        {"dead", [](CGame& g) { g.hp = 0; }, ""},
        {"choosing a target", [](CGame& g) { g.targetMode = 1; }, ""},
        {"mana below the cost", [](CGame& g) { g.mp = 19; }, ""},
        {"a shield worn", [](CGame& g) {
             g.bagItems[3] = new CItem;
             g.bagItems[3]->equipPos = EQUIP_SHIELD;
             g.itemEquipped[3] = 1;
         }, "Your hands must be free for casting magic."},
        {"a skill in use", [](CGame& g) { g.usingSkill = 1; }, "Can't cast while using a skill."},
    };
    for (const Case& c : cases) {
        // Needed before every row: one row deletes the record of spell 12, and others leave hp,
        // targetMode or mp in a state that would refuse the next cast too.
        ResetCaster();
        game->playerAppr[1] = 0;  // peace mode: a cast would send the toggle
        c.set(*game);
        game->BeginSpellCast(12);
        EXPECT_TRUE(Sent().empty()) << c.what;
        EXPECT_EQ(game->motionCommand, 0) << c.what;
        EXPECT_EQ(game->lastSpell, -1) << c.what;
        EXPECT_EQ(game->targetAction, -1) << c.what;
        EXPECT_EQ(LastLine(), c.line) << c.what;
    }
    // The last row leaves usingSkill at 1, which would refuse any cast and hide whether the number
    // itself is refused.
    ResetCaster();
    // Numbers outside the table are refused silently.
    for (int spell : {-1, 100, 30000}) {
        game->BeginSpellCast(spell);
        EXPECT_EQ(game->motionCommand, 0);
    }
    // Exactly the cost in mana is enough; a wand leaves the hands free.
    game->mp = 20;
    WearItem(3, "MagicWand(MS10)", EQUIP_WEAPON);
    SetWeaponCode(34);
    game->BeginSpellCast(12);
    EXPECT_EQ(game->motionCommand, MOTION_CAST);
}

TEST_F(SpellTest, F4CastsTheLastSpell) {
    PutSpell(7, "Heal", 5);
    game->lastSpell = 7;
    qvtest::TapKey(VK_F4);
    EXPECT_EQ(game->castSpell, 7);
    EXPECT_EQ(game->motionCommand, MOTION_CAST);
}

TEST_F(SpellTest, CtrlHotkeyStoresTheLastSpellAndTheKeyCastsIt) {
    PutSpell(12, "Energy-Bolt", 20);
    game->BeginSpellCast(12);
    game->motionCommand = 0;
    // Ctrl stores lastAction, which the cast above set to 112. Slots count from 0 and keys from
    // F1, so F2 is slot 1.
    qvtest::TapKeyWith(VK_CONTROL, VK_F2);
    EXPECT_EQ(game->hotkeys[1], 112);
    EXPECT_EQ(LastLine(), "Magic(Energy-Bolt) : set to [F2].");

    game->castSpell = -1;
    game->lastSpell = -1;
    qvtest::TapKey(VK_F2);
    EXPECT_EQ(game->castSpell, 12);
    EXPECT_EQ(game->motionCommand, MOTION_CAST);
    EXPECT_EQ(game->lastSpell, 12);
}

TEST_F(SpellTest, CtrlHotkeyStoresTheLastItemWithItsDescription) {
    PutItem(5, "Dagger", ITEMKIND_EQUIP, EQUIP_WEAPON);
    game->lastAction = 5;
    game->ctrlHeld = 1;
    game->UseHotkeySlot(2);
    EXPECT_EQ(game->hotkeys[2], 5);
    char name[64], line2[64], line3[64];
    game->DescribeItem(game->bagItems[5], name, line2, line3);
    EXPECT_EQ(LastLine(), std::string("Item(") + name + " " + line2 + " " + line3 + ") : set to [F3].");
}

// Storing checks that the action still points at something. Empty bag slot 5, spell 12 without a
// record, and 60 and 250, which belong to neither table, clear both the slot and lastAction.
TEST_F(SpellTest, CtrlHotkeyForgetsWhatIsGone) {
    struct Case {
        int lastAction;
    } cases[] = {{5}, {112}, {60}, {250}};  // an empty bag slot, a spell without record, no table
    game->ctrlHeld = 1;
    for (const Case& c : cases) {
        ClearLines();
        // An old value goes in first, so that -1 proves the slot was emptied and not merely left
        // alone.
        game->hotkeys[0] = 7;
        game->lastAction = static_cast<int16_t>(c.lastAction);
        game->UseHotkeySlot(0);
        EXPECT_EQ(game->hotkeys[0], -1) << c.lastAction;
        EXPECT_EQ(game->lastAction, -1) << c.lastAction;
        EXPECT_TRUE(Lines().empty()) << c.lastAction;
    }
}

TEST_F(SpellTest, EmptyHotkeysShowTheHelpLines) {
    const std::vector<std::string> help = {
        " There is no item or magic for hotkey selected.",
        " To Equip an item, weapon, or magic in the F4 Key",
        " Cast a spell first then press the [control]-[F4] to set as a hotkey",
    };
    game->UseHotkeySlot(3);
    EXPECT_EQ(Lines(), help);
    // With Ctrl and nothing done yet, the same lines, and the slot stays empty.
    ClearLines();
    game->ctrlHeld = 1;
    game->UseHotkeySlot(3);
    EXPECT_EQ(Lines(), help);
    EXPECT_EQ(game->hotkeys[3], -1);
}

// In game an empty slot shows the help lines, so a text window without lines means the call did
// nothing. Valid slots are 0 to 4, and 5 is the first past the end.
TEST_F(SpellTest, HotkeysActOnlyInGameAndOnTheirFiveSlots) {
    game->SetGameMode(MODE_SELECT_CHARACTER);
    qvtest::TapKey(VK_F2);
    EXPECT_TRUE(Lines().empty());
    game->SetGameMode(MODE_IN_GAME);
    for (int slot : {-1, 5, 100}) {
        game->UseHotkeySlot(slot);
        EXPECT_TRUE(Lines().empty()) << slot;
    }
}

}  // namespace
