// The use of a pending target selection at a cell (a bag item, a spell or a party invitation)
// and the end of a skill in use.
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "world/name_field.h"

namespace {
constexpr int8_t LINE_KIND = 10;
constexpr int TARGET_SPELL_FIRST = 100;
constexpr int TARGET_SPELL_LAST = 199;
constexpr int TARGET_PARTY = 200;
// The party dialog's text field is cleared on this many bytes before the focus name goes in.
constexpr size_t PARTY_TEXT_CLEARED = 32;
}  // namespace

// The first range that holds targetAction decides what is sent; -1 sends nothing. MAX_BAG_ITEMS
// must not exceed TARGET_SPELL_FIRST, or spell 100 would be taken for a bag index. The pending
// selection is not reset here.
void CGame::ApplySelectionAt(int32_t x, int32_t y, int32_t target) {
    if (targetAction >= 0 && targetAction < MAX_BAG_ITEMS) {
        // The bag index goes before the cell, whereas a spell number goes after it; target is
        // narrowed to a signed byte.
        SendRequest(MSG_COMMAND, CMD_USE_ITEM, 0, targetAction, x, y, "", static_cast<int8_t>(target));
        // The request has already gone out, so an empty slot only leaves usingSkill as it was.
        const CItem* item = bagItems[targetAction];
        if (item && item->kind == ITEMKIND_USE_AT_CELL) usingSkill = 1;
    } else if (targetAction >= TARGET_SPELL_FIRST && targetAction <= TARGET_SPELL_LAST) {
        SendRequest(MSG_COMMAND, CMD_CAST_SPELL, 0, x, y, targetAction, nullptr, 0);
    } else if (targetAction == TARGET_PARTY) {
        CDialogBox& party = dialogs[DLG_PARTY];
        const bool named = focusName[0] != 0 && focusName[0] != '_' && !SameCharacterName(focusName, playerName);
        if (named) {
            // Zero-filled and copied one byte short of full, so the name stays terminated even if
            // focusName has no zero.
            char name[sizeof focusName] = {};
            std::memcpy(name, focusName, strnlen(focusName, sizeof focusName - 1));
            party.mode = 3;
            std::memset(party.text, 0, PARTY_TEXT_CLEARED);
            std::memcpy(party.text, name, sizeof name);
            PlaySoundEffect('E', 14, 5, 0);
            SendRequest(MSG_COMMAND, CMD_PARTY_REQUEST, 0, 1, 0, 0, name, 0);
        } else {
            party.mode = 0;
            PlaySoundEffect('E', 14, 5, 0);
            PushEventLine("A character for party member has not been selected. You can not join party.", LINE_KIND,
                          1);
        }
    }
}

// Only mode 1 is announced, but the reset runs in any mode; -1 matches no branch of
// ApplySelectionAt.
void CGame::CancelSelectionOnHit() {
    if (targetMode == 1) PushEventLine("Canceled", LINE_KIND, 1);
    targetMode = 0;
    targetAction = -1;
    cursorFrame = 0;
    StopSkillUse();
}

void CGame::StopSkillUse() {
    if (usingSkill == 1) {
        PushEventLine("Stopped using the skill.", LINE_KIND, 1);
        CloseDialog(DLG_FISHING);
        CloseDialog(DLG_SKILL);
        if (playerType >= 1 && playerType <= 6) {
            // With the current cell as destination, an earlier walking target is dropped.
            destX = static_cast<int16_t>(playerX);
            destY = static_cast<int16_t>(playerY);
            motionCommand = 0;
        }
    }
    // Outside the test, so values other than 1 are cleared without a message.
    usingSkill = 0;
}
