// The hotkey slots: Ctrl + the key remembers the last item used or spell started, the key alone
// equips that item or starts that spell again.
#include <cstdio>
#include "core/game.h"
#include "core/magic.h"
#include "core/settings.h"

namespace {

constexpr int8_t LINE_KIND = 10;
constexpr int SPELL_ENTRY_BASE = 100;

void Line(CGame& game, const char* text) { game.PushEventLine(text, LINE_KIND, 1); }

void HelpLines(CGame& game, int key) {
    char text[128];
    Line(game, " There is no item or magic for hotkey selected.");
    std::snprintf(text, sizeof text, " To Equip an item, weapon, or magic in the F%d Key", key);
    Line(game, text);
    std::snprintf(text, sizeof text, " Cast a spell first then press the [control]-[F%d] to set as a hotkey", key);
    Line(game, text);
}

}  // namespace

void CGame::UseHotkeySlot(int slot) {
    if (gameMode != MODE_IN_GAME || slot < 0 || slot >= HOTKEY_COUNT) return;
    const int key = slot + 1;
    int16_t& entry = hotkeys[slot];

    if (!ctrlHeld) {
        if (entry >= SPELL_ENTRY_BASE) {
            BeginSpellCast(entry - SPELL_ENTRY_BASE);
        } else if (entry != -1) {
            UseOrEquipItem(entry);
        } else {
            HelpLines(*this, key);
        }
        return;
    }

    if (lastAction == -1) return HelpLines(*this, key);
    entry = lastAction;
    char text[256];
    const int spell = lastAction - SPELL_ENTRY_BASE;
    if (spell >= 0 && spell < MAX_MAGIC && magicConfigs[spell]) {
        std::snprintf(text, sizeof text, "Magic(%.30s) : set to [F%d].", magicConfigs[spell]->name, key);
        Line(*this, text);
    } else if (lastAction >= 0 && lastAction < MAX_BAG_ITEMS && bagItems[lastAction]) {
        char name[ITEM_TEXT_SIZE];
        char line2[ITEM_TEXT_SIZE];
        char line3[ITEM_TEXT_SIZE];
        DescribeItem(bagItems[lastAction], name, line2, line3);
        std::snprintf(text, sizeof text, "Item(%s %s %s) : set to [F%d].", name, line2, line3, key);
        Line(*this, text);
    } else {
        // The spell record or the bag item is gone: the slot is forgotten.
        entry = -1;
        lastAction = -1;
    }
}
