// The majestic-point dialog: one majestic point lowers up to three stats by one each, turning
// them into free stat points; the choice is sent on OK.
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/stat_rows.h"

namespace {

constexpr int SLOT_TABLE = 63;
constexpr int SLOT_BUTTONS = 71;
constexpr int LOWEST_STAT = 10;

// The sides are inclusive but top and bottom are not: with left 30 it accepts x offsets 30 to 104
// and y offsets 293 to 311.
bool InButton(int left, int x, int y, int mouseX, int mouseY) {
    return mouseX >= x + left && mouseX <= x + left + 74 && mouseY > y + 292 && mouseY < y + 312;
}

}  // namespace

void CGame::DlgBoxDraw_MajesticStatDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_MAJESTIC_STAT];
    const int x = box.x;
    const int y = box.y;
    DrawStatTable(x, y, true);
    // Draws the highlighted arrow over the table for the row under the cursor, so it has to follow
    // DrawStatTable.
    for (int row = 0; row < STAT_ROW_COUNT; ++row) {
        if (mouseX >= x + 210 && mouseX <= x + 220 && InStatArrowRows(row, y, mouseY)) {
            DrawInterfaceSprite(SLOT_TABLE, x + 210, y + kStatRows[row].labelY + 2, 6, 0, 0);
        }
    }
    DrawInterfaceSprite(SLOT_BUTTONS, x + 30, y + 292, InButton(30, x, y, mouseX, mouseY) ? 17 : 16, 0, 0);
    DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 292, InButton(154, x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
}

// A choice is recorded in three places that must change together: a code in one of the three
// slots, minus one in pendingStats and plus one in statPoints. Taking it back reverses all three.
void CGame::DlgBoxClick_MajesticStatDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_MAJESTIC_STAT];
    const int x = box.x;
    const int y = box.y;
    int* choices = majesticStatChoices;

    if (mouseX >= x + 195 && mouseX <= x + 205 && (choices[0] || choices[1] || choices[2])) {
        for (int row = 0; row < STAT_ROW_COUNT; ++row) {
            // A row without a lowered point has nothing to give back and is skipped.
            if (!InStatArrowRows(row, y, mouseY) || pendingStats[row] >= 0) continue;
            for (int slot = 0; slot < 3; ++slot) {
                if (choices[slot] == kStatRows[row].majesticCode) {
                    choices[slot] = 0;
                    statPoints -= 1;
                    pendingStats[row] += 1;
                    // Stop after one slot, since the same stat may fill several and a click gives
                    // back a single point.
                    break;
                }
            }
            PlaySoundEffect('E', 14, 5, 0);
            return;
        }
    }

    // Two choices are enough when no upgrade points remain; otherwise the third slot must be
    // filled too. Once complete, the lowering arrows no longer react and OK does.
    const bool complete = choices[0] && choices[1] && (choices[2] || upgradePoints <= 0);
    if (complete) {
        if (InButton(154, x, y, mouseX, mouseY)) {
            SendRequest(MSG_MAJESTIC_STATS, 0, 0, 0, 0, 0, nullptr, 0);
            CloseDialog(DLG_MAJESTIC_STAT);
            PlaySoundEffect('E', 14, 5, 0);
            return;
        }
    } else if (mouseX >= x + 210 && mouseX <= x + 220) {
        for (int row = 0; row < STAT_ROW_COUNT; ++row) {
            if (!InStatArrowRows(row, y, mouseY) || StatOfRow(row) <= LOWEST_STAT) continue;
            // Picks the first empty slot. Slot 2 can be taken without a test, because with all
            // three filled the choice would be complete and this branch not reached. If slot 0 was
            // given back, it is filled again first.
            const int slot = choices[0] == 0 ? 0 : (choices[1] != 0 ? 2 : 1);
            choices[slot] = kStatRows[row].majesticCode;
            pendingStats[row] -= 1;
            statPoints += 1;
            PlaySoundEffect('E', 14, 5, 0);
            return;
        }
    }

    if (InButton(30, x, y, mouseX, mouseY)) {
        CloseDialog(DLG_MAJESTIC_STAT);
        PlaySoundEffect('E', 14, 5, 0);
    }
}
