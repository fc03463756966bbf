// The mana cost of a spell after the worn mana-saving items, and the start of a cast, which the
// mouse command processor then carries out as a cast motion followed by a target click.
#include <cstdint>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/magic.h"
#include "core/message_ids.h"
#include "render/character_draw.h"

namespace {

constexpr int8_t LINE_KIND = 10;
constexpr int SPELL_TARGET_BASE = 100;
constexpr int MAX_MANA_SAVING = 80;

// Worn items that lower every spell's cost by their percent (internal names, compared whole).
struct ManaSavingItem {
    const char* name;
    int percent;
};
constexpr ManaSavingItem kManaSavingItems[] = {
    {"MagicWand(MS10)", 10},      {"MagicWand(MS20)", 20},      {"MagicWand(MS30-LLF)", 30},
    {"WizMagicWand(MS10)", 10},   {"WizMagicWand(MS20)", 20},   {"MagicNecklace(MS10)", 10},
    {"DarkMageMagicStaff", 25},   {"DarkMageMagicStaffW", 25},  {"DarkMageMagicWand", 28},
    {"NecklaceOfLiche", 15},      {"DarkMageTempleWand", 28},   {"BerserkWand(MS.20)", 20},
    {"BerserkWand(MS.10)", 10},   {"VarnethWand(MS.20)", 20},   {"VarnethWand(MS.10)", 10},
    {"ResurWand(MS.20)", 20},     {"ResurWand(MS.10)", 10},     {"MagicNecklace(MS12)", 12},
    {"MagicNecklace(MS14)", 14},  {"MagicNecklace(MS16)", 16},  {"MagicNecklace(MS18)", 18},
};

int ManaSavingPercent(const CItem& item) {
    for (const ManaSavingItem& m : kManaSavingItems) {
        if (std::strncmp(item.name, m.name, sizeof item.name) == 0) return m.percent;
    }
    return 0;
}

}  // namespace

int32_t CGame::SpellManaCost(int spell) {
    if (spell < 0 || spell >= MAX_MAGIC || !magicConfigs[spell]) return 1;
    int sum = 0;
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
        if (bagItems[i] && itemEquipped[i] == 1) sum += ManaSavingPercent(*bagItems[i]);
    }
    // Wide arithmetic: the base cost comes from a content file.
    int64_t a = magicConfigs[spell]->manaCost;
    if (safeAttackMode != 0) a = a + a / 2 - a / 10;
    if (sum > 0) {
        const int m = sum < MAX_MANA_SAVING ? sum : MAX_MANA_SAVING;
        a = static_cast<int64_t>(static_cast<double>(a) - (m / 100.0) * static_cast<double>(a));
    }
    if (a < 1) return 1;
    return a > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a);
}

void CGame::BeginSpellCast(int spell) {
    if (spell < 0 || spell >= MAX_MAGIC || spellLearned[spell] == 0 || !magicConfigs[spell]) return;
    if (hp <= 0 || targetMode == 1 || SpellManaCost(spell) > mp) return;
    if (HandsBusy() == 1) {
        PushEventLine("Your hands must be free for casting magic.", LINE_KIND, 1);
        return;
    }
    if (usingSkill == 1) {
        PushEventLine("Can't cast while using a skill.", LINE_KIND, 1);
        return;
    }
    if ((static_cast<uint16_t>(playerAppr[1]) & APPR2_STANCE) == 0) {
        SendRequest(MSG_COMMAND, CMD_TOGGLE_COMBAT_MODE, 0, 0, 0, 0, nullptr, 0);
    }
    lastSpell = static_cast<int16_t>(spell);
    lastAction = static_cast<int16_t>(spell + SPELL_TARGET_BASE);
    motionCommand = MOTION_CAST;
    castSpell = spell;
    targetAction = spell + SPELL_TARGET_BASE;
    CloseDialog(DLG_MAGIC);
}
