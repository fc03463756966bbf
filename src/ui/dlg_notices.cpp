// The small notices the servers open: the battle-area warning, the shutdown warning and the
// spare notice record.
#include "core/game.h"

namespace {

constexpr int SLOT_FRAME = 63;
constexpr int SLOT_BUTTONS = 71;

// All four edges count as inside, so a rectangle from 127 to 147 covers 21 lines.
bool In(int mouseX, int mouseY, int left, int top, int right, int bottom) {
    return mouseX >= left && mouseX <= right && mouseY >= top && mouseY <= bottom;
}

constexpr const char* BATTLE_AREA_LINES[] = {
    "This is a dangerous area where you",
    "cannot protected from others' attack.",
    "To play the game in safe, go to the",
    " cityhall and change to civilian mode.",
};
// Entry i is the vertical offset of text line i, so both arrays must keep the same length, which
// the drawing loop fixes at four.
constexpr int BATTLE_AREA_TOPS[] = {57, 74, 92, 110};

constexpr int SHUTDOWN_LINE_COUNT = 5;
constexpr int SHUTDOWN_TOPS[SHUTDOWN_LINE_COUNT] = {31, 48, 65, 82, 99};
// The first index is the dialog mode minus one: row 0 warns before the shutdown, row 1 is for when
// it has begun.
constexpr const char* SHUTDOWN_LINES[2][SHUTDOWN_LINE_COUNT] = {
    {
        " GameServer will be shut down soon!",
        "You have to logout now to save your data",
        "safely. After beginning of shutdown, user's",
        "data are not saved and the lost data cannot",
        "be recovered. So be careful!!",
    },
    {
        " Shutdown has started.!!!!",
        "Your connection will be lost automatically",
        "soon. Don't drop items or give them other",
        "people. Data could be lost. And lost data",
        "cannot be recorvered.",
    },
};

// Used for both the highlight and the click, so the two agree. Top and bottom are excluded, which
// leaves y offsets 128 to 146.
bool OverShutdownButton(int x, int y, int mouseX, int mouseY) {
    return mouseX >= x + 210 && mouseX <= x + 284 && mouseY > y + 127 && mouseY < y + 147;
}

}  // namespace

// The frame is drawn first because texts and button lie on top of it. The text is fixed and does
// not depend on the dialog's mode.
void CGame::DlgBoxDraw_BattleAreaDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_BATTLE_AREA];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 2, 0, 0);
    DrawUiTextShadowed(x + 63, y + 35, " ** This is a battle area **", 200, 200, 25);
    for (int i = 0; i < 4; ++i) {
        DrawUiText(x + 30, y + BATTLE_AREA_TOPS[i], BATTLE_AREA_LINES[i], RGB(220, 130, 45));
    }
    DrawInterfaceSprite(SLOT_BUTTONS, x + 122, y + 127, In(mouseX, mouseY, x + 122, y + 127, x + 199, y + 147) ? 1 : 0,
                        0, 0);
}

// Closing is the sole effect: nothing is sent to the server and no sound is played.
void CGame::DlgBoxClick_BattleAreaDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_BATTLE_AREA];
    if (In(mouseX, mouseY, box.x + 120, box.y + 127, box.x + 194, box.y + 147)) CloseDialog(DLG_BATTLE_AREA);
}

void CGame::DlgBoxDraw_ShutdownNoticeDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SHUTDOWN_NOTICE];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 2, 0, 0);
    // Guards the table index below. With another mode the notice still shows its frame and button,
    // just without text, and can be closed as usual.
    if (box.mode == 1 || box.mode == 2) {
        const char* const* lines = SHUTDOWN_LINES[box.mode - 1];
        for (int i = 0; i < SHUTDOWN_LINE_COUNT; ++i) {
            // The first line serves as a heading and is drawn in dark red, the rest in black. Both
            // are centred over the width of the box.
            if (i == 0) {
                DrawUiTextCentred(x, x + box.width, y + SHUTDOWN_TOPS[i], lines[i], 100, 10, 10);
            } else {
                DrawUiTextCentred(x, x + box.width, y + SHUTDOWN_TOPS[i], lines[i], 0, 0, 0);
            }
        }
    }
    DrawInterfaceSprite(SLOT_BUTTONS, x + 210, y + 127, OverShutdownButton(x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
}

// Confirming the notice closes it and plays a sound; it does not log the player out, so that
// remains the player's own step.
void CGame::DlgBoxClick_ShutdownNoticeDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SHUTDOWN_NOTICE];
    if (OverShutdownButton(box.x, box.y, mouseX, mouseY)) {
        CloseDialog(DLG_SHUTDOWN_NOTICE);
        PlaySoundEffect('E', 14, 5, 0);
    }
}

// Uses the same rectangle as the click on the battle-area warning, relative to its own box, and
// also closes without a sound.
void CGame::DlgBoxClick_SpareNoticeDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SPARE_NOTICE];
    if (In(mouseX, mouseY, box.x + 120, box.y + 127, box.x + 194, box.y + 147)) CloseDialog(DLG_SPARE_NOTICE);
}
