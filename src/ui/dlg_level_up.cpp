// The stat-point dialog: the free points of a level-up moved onto the six stats, sent on OK,
// and the way to the majestic-point dialog once no points are left.
#include <cstdio>
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/stat_rows.h"

namespace {

// Lets the player spread free points over six stats and shows the result before it is sent. Clicks
// move points between statPoints and pendingStats, while the stats themselves stay unchanged here.
// The table is drawn by a routine shared with the majestic-point dialog, which works on the same
// pendingStats array. Rows are tied together by index, through kStatRows, StatOfRow and
// pendingStats. OK sends the request if needed and closes the dialog, and a second button leads to
// the majestic dialog when nothing is left to assign.
constexpr int SLOT_FRAME = 61;
constexpr int SLOT_TABLE = 63;
constexpr int SLOT_TITLES = 70;
constexpr int SLOT_BUTTONS = 71;
// With Ctrl held a click moves exactly this many points, or none if fewer are available.
constexpr int CTRL_STEP = 5;

bool InButton(int left, int x, int y, int mouseX, int mouseY) {
    return mouseX >= x + left && mouseX <= x + left + 74 && mouseY > y + 292 && mouseY < y + 312;
}

}  // namespace

// Returns a reference, so a caller can also write the stat. Row 0 and any row outside 1 to 5 give
// strength. The order must match kStatRows and pendingStats.
int32_t& CGame::StatOfRow(int row) {
    switch (row) {
        case 1: return vitality;
        case 2: return dexterity;
        case 3: return intelligence;
        case 4: return magic;
        case 5: return charisma;
        default: return strength;
    }
}

// The flag selects the width, the texts, the point counter and the rule for red figures; the
// layout is the same for both dialogs.
void CGame::DrawStatTable(int x, int y, bool majestic) {
    const int width = dialogs[majestic ? DLG_MAJESTIC_STAT : DLG_LEVEL_UP].width;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 0, 0, 0);
    DrawInterfaceSprite(SLOT_TITLES, x, y, 2, 0, 0);
    DrawInterfaceSprite(SLOT_TABLE, x + 16, y + 100, 4, 0, 0);
    DrawUiTextCentred(x, x + width, y + 50, majestic ? "You can change 3 stats point" : "When level up, your specific stats",
                      0, 0, 0);
    DrawUiTextCentred(x, x + width, y + 65, majestic ? "for each Majestic Point." : "will be increased by setting.", 0,
                      0, 0);
    DrawUiText(x + 20, y + 85, majestic ? "* Majestic Points Left" : "* Points left:", RGB(0, 0, 0));
    const int points = majestic ? upgradePoints : statPoints;
    char figure[16];
    std::snprintf(figure, sizeof figure, "%d", points);
    DrawUiText(x + 73, y + 102, figure, points > 0 ? RGB(0, 255, 0) : RGB(0, 0, 0));
    for (int row = 0; row < STAT_ROW_COUNT; ++row) {
        const int labelY = y + kStatRows[row].labelY;
        const int stat = StatOfRow(row);
        // Wide: a profile may bring any stat while points are still pending.
        const int64_t result = int64_t{stat} + pendingStats[row];
        // Majestic points lower stats, so only a reduced result is marked there; otherwise any
        // pending change is. A stat of 50 with 3 pending shows 50 and a red 53.
        const bool changed = majestic ? result < stat : pendingStats[row] != 0;
        char text[16];
        DrawUiText(x + 24, labelY, kStatRows[row].label, RGB(5, 5, 5));
        std::snprintf(text, sizeof text, "%d", stat);
        DrawUiText(x + 109, labelY, text, RGB(25, 35, 25));
        // The sum of two 32-bit values needs at most 11 characters, so it fits the buffer.
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(result));
        DrawUiText(x + 162, labelY, text, changed ? RGB(255, 0, 0) : RGB(25, 35, 25));
    }
}

void CGame::DlgBoxDraw_LevelUpDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_LEVEL_UP];
    const int x = box.x;
    const int y = box.y;
    DrawStatTable(x, y, false);

    bool nonePending = true;
    for (int row = 0; row < STAT_ROW_COUNT; ++row) {
        const int arrowY = y + kStatRows[row].labelY + 2;
        // Checked before the cursor test skips the row, so that pending points count in every row
        // and not just the one under the mouse.
        if (pendingStats[row] != 0) nonePending = false;
        if (!InStatArrowRows(row, y, mouseY)) continue;
        if (mouseX >= x + 195 && mouseX <= x + 205 && StatOfRow(row) < maxStat) {
            DrawInterfaceSprite(SLOT_TABLE, x + 195, arrowY, 5, 0, 0);
        }
        if (mouseX >= x + 210 && mouseX <= x + 220 && pendingStats[row] > 0) {
            DrawInterfaceSprite(SLOT_TABLE, x + 210, arrowY, 6, 0, 0);
        }
    }
    DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 292, InButton(154, x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
    // The way to the majestic dialog is offered only when no points are free and none are waiting
    // to be sent.
    if (nonePending && statPoints <= 0) {
        DrawInterfaceSprite(SLOT_BUTTONS, x + 30, y + 292, InButton(30, x, y, mouseX, mouseY) ? 21 : 20, 0, 0);
    }
}

void CGame::DlgBoxClick_LevelUpDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_LEVEL_UP];
    const int x = box.x;
    const int y = box.y;
    // Both dialogs share pendingStats, so no points are moved here while the majestic dialog is
    // open.
    const bool majesticOpen = dialogEnabled[DLG_MAJESTIC_STAT] != 0;
    for (int row = 0; row < STAT_ROW_COUNT; ++row) {
        if (!InStatClickRows(row, y, mouseY)) continue;
        int& pending = pendingStats[row];
        // The click areas are a little wider than the arrows drawn at 195 to 205 and 210 to 220,
        // and they meet at 207 and 208 without a gap.
        if (mouseX >= x + 192 && mouseX <= x + 207) {
            if (int64_t{StatOfRow(row)} + pending < maxStat && statPoints > 0) {
                // With Ctrl held and 3 points left the step is 0 and nothing moves; with 7 left it
                // is 5.
                const int step = ctrlHeld ? (statPoints >= CTRL_STEP ? CTRL_STEP : 0) : 1;
                if (!majesticOpen && step > 0) {
                    pending += step;
                    // Whatever a row gains leaves the free points, so the total of free and
                    // pending points stays constant.
                    statPoints -= step;
                }
                PlaySoundEffect('E', 14, 5, 0);
            }
            return;
        }
        if (mouseX >= x + 208 && mouseX <= x + 223) {
            // Only points added in this dialog can be taken back, so a stat never drops below its
            // current value.
            if (pending > 0) {
                const int step = ctrlHeld ? (pending >= CTRL_STEP ? CTRL_STEP : 0) : 1;
                if (!majesticOpen && step > 0) {
                    pending -= step;
                    statPoints += step;
                }
                PlaySoundEffect('E', 14, 5, 0);
            }
            return;
        }
    }
    if (InButton(154, x, y, mouseX, mouseY)) {
        // No request goes out when statPoints equals box.v[0]; the dialog then just closes.
        if (statPoints != box.v[0]) SendRequest(MSG_STAT_POINTS, 0, 0, 0, 0, 0, nullptr, 0);
        CloseDialog(DLG_LEVEL_UP);
        PlaySoundEffect('E', 14, 5, 0);
        return;
    }
    if (InButton(30, x, y, mouseX, mouseY)) {
        bool nonePending = true;
        for (int pending : pendingStats) {
            if (pending != 0) nonePending = false;
        }
        // Needs majestic points to spend and no level-up points free or pending, since pending
        // entries would otherwise carry over into the shared array.
        if (upgradePoints > 0 && statPoints <= 0 && nonePending) {
            CloseDialog(DLG_LEVEL_UP);
            OpenDialog(DLG_MAJESTIC_STAT, 0, 0, 0, nullptr);
        }
    }
}
