// The settings dialog: window mode, scaling, font and the interface switches, applied at once
// and written to the options file; and the panel frame it shares with the server panel.
#include <cstring>
#include "core/game.h"
#include "core/options.h"
#include "core/settings.h"
#include "ui/dialog_widgets.h"

namespace {

// One interface switch row: its label and option value; the "Show FPS" row follows the game's
// own frames-per-second switch, which the chat command also changes.
struct SwitchRow {
    const char* label;
    // Points at the option variable itself, so drawing and clicking work on the same value and a
    // new switch needs only a new table row.
    int* option;
    bool showFps;
};
// The order here is the order on screen. The Close button is placed from the bottom edge and not
// after the last row, so an added row needs a box high enough to hold it.
const SwitchRow kSwitchRows[] = {
    {"Monster HP bars", &optHpBars, false},     {"Target HP bar (top)", &optTargetBar, false},
    {"Target circle", &optTargetCircle, false}, {"Buff timers", &optEffectTimers, false},
    {"Minimap spawn icons", &optMinimapIcons, false}, {"Show FPS", &optShowFps, true},
    {"Map grid lines", &optGrid, false},
};
constexpr int SWITCH_ROW_COUNT = sizeof kSwitchRows / sizeof kSwitchRows[0];

// Window-mode choices: text left edges and click ranges [left, right).
const char* const kModeNames[3] = {"Fullscreen", "Borderless", "Windowed"};
constexpr int kModeTextX[3] = {120, 195, 268};
// Four pixels left of each text, where the box around the current choice also starts. With a width
// of 70 the ranges are 116 to 185, 191 to 260 and 264 to 333, so one click cannot hit two choices.
constexpr int kModeClickLeft[3] = {116, 191, 264};
// The two choices of the scaling and font rows.
constexpr int kPairTextX[2] = {120, 195};
constexpr int kPairClickLeft[2] = {116, 191};
constexpr int CHOICE_CLICK_WIDTH = 70;

bool In(int v, int low, int high) { return v >= low && v < high; }

// Rows are 20 pixels apart but only 18 high to the pointer: row 2 covers 174 to 191, and the two
// pixels below it belong to no row.
int SwitchRowTop(int i) { return 134 + 20 * i; }

// The choice of a two-way row under cx, or -1.
int PairChoiceAt(int cx) {
    // A cx of 116 to 185 gives 0 and 191 to 260 gives 1; the gap between, such as 188, gives -1
    // like any point outside.
    for (int k = 0; k < 2; ++k) {
        if (In(cx, kPairClickLeft[k], kPairClickLeft[k] + CHOICE_CLICK_WIDTH)) return k;
    }
    return -1;
}

}  // namespace

// Draws the common background of a panel, so it must come before the panel's own content. keyX and
// separatorY are measured from the box's corner, not from the screen's.
void CGame::DrawPanelFrame(int dialogId, const char* title, const char* keyName, int keyX, int separatorY) {
    const CDialogBox& box = dialogs[dialogId];
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    // The rectangle is darkened twice, so the second pass works on the result of the first and the
    // panel comes out darker than after one.
    for (int i = 0; i < 2; ++i) {
        display.DarkenRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
                           static_cast<int16_t>(y + h));
    }
    DrawRectOutline(display, x, y, x + w, y + h, 200, 160, 70);
    DrawRectOutline(display, x + 2, y + 2, x + w - 2, y + h - 2, 90, 65, 30);
    DrawUiTextShadowed(x + 14, y + 9, title, 235, 195, 100);
    DrawUiTextShadowed(x + keyX, y + 9, keyName, 150, 130, 100);
    // Both ends are drawn, 10 pixels in from each side: a box 300 wide gets pixels 10 to 289.
    for (int px = x + 10; px <= x + w - 11; ++px) {
        display.PlotPixel(static_cast<int16_t>(px), static_cast<int16_t>(y + separatorY), 120, 90, 40);
    }
}

// Reads the options anew on each draw and keeps nothing itself, so a change made by the click
// handler or elsewhere shows at the next draw.
void CGame::DlgBoxDraw_SettingsDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SETTINGS];
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    const int cx = mouseX - x, cy = mouseY - y;
    DrawPanelFrame(DLG_SETTINGS, "Settings", "F10", w - 60, 28);

    DrawUiTextShadowed(x + 14, y + 34, "Display", 220, 170, 80);
    DrawUiTextShadowed(x + 22, y + 52, "Window mode", 230, 230, 230);
    for (int k = 0; k < 3; ++k) {
        const int t = kModeTextX[k];
        // The current choice is tested before the pointer, so it keeps its box and colour even
        // when hovered.
        if (optDisplayMode == k) {
            DrawRectOutline(display, x + t - 4, y + 50, x + t + 64, y + 67, 225, 170, 70);
            DrawUiTextShadowed(x + t, y + 52, kModeNames[k], 255, 210, 110);
        } else if (In(cx, t - 4, t + 66) && In(cy, 50, 68)) {
            DrawUiTextShadowed(x + t, y + 52, kModeNames[k], 255, 255, 255);
        } else {
            DrawUiTextShadowed(x + t, y + 52, kModeNames[k], 150, 140, 125);
        }
    }

    // The scaling and font rows: a label and two choices, the current one boxed.
    struct PairRow {
        const char* label;
        int top;
        const char* names[2];
        int current;
        // Whether the label is drawn bright. The scaling label is bright only in display mode 1,
        // the borderless one; its choices look the same and can still be clicked in the other
        // modes.
        bool labelLit;
    };
    const PairRow pairs[2] = {
        {"Scaling", 72, {"Sharp", "Smooth"}, optSmoothing, optDisplayMode == 1},
        {"Font", 92, {"Classic", "Modern"}, optModernFont, true},
    };
    for (const PairRow& row : pairs) {
        const uint8_t labelGrey = row.labelLit ? 230 : 120;
        DrawUiTextShadowed(x + 22, y + row.top, row.label, labelGrey, labelGrey, labelGrey);
        for (int k = 0; k < 2; ++k) {
            const int t = kPairTextX[k];
            // A stored value other than 0 or 1 matches neither choice, and then none is boxed.
            if (row.current == k) {
                DrawRectOutline(display, x + t - 4, y + row.top - 2, x + t + 64, y + row.top + 15, 225, 170, 70);
                DrawUiTextShadowed(x + t, y + row.top, row.names[k], 255, 210, 110);
            } else {
                DrawUiTextShadowed(x + t, y + row.top, row.names[k], 150, 140, 125);
            }
        }
    }

    DrawUiTextShadowed(x + 14, y + 118, "Interface", 220, 170, 80);
    for (int i = 0; i < SWITCH_ROW_COUNT; ++i) {
        const SwitchRow& row = kSwitchRows[i];
        // The same band as in the click handler, so the row that lights up is the one a click
        // would switch.
        const bool hovered = In(cx, 10, w - 10) && In(cy, SwitchRowTop(i), SwitchRowTop(i) + 18);
        if (hovered) DrawUiTextShadowed(x + 22, y + 136 + 20 * i, row.label, 255, 230, 160);
        else DrawUiTextShadowed(x + 22, y + 136 + 20 * i, row.label, 230, 230, 230);
        // The frames-per-second row shows the game's own switch, so it stays right after the chat
        // command has changed it.
        const int value = row.showFps ? showFps : *row.option;
        DrawToggleSwitch(display, x + w - 60, y + 138 + 20 * i, value != 0);
    }

    // The button is 80 pixels wide and centred: in a box 340 wide it runs from 130 to 209.
    const int left = w / 2 - 40, right = w / 2 + 40;
    if (In(cx, left, right) && In(cy, h - 31, h - 11)) {
        DrawRectOutline(display, x + left, y + h - 31, x + right, y + h - 12, 255, 210, 110);
        DrawUiTextCentred(x + left, x + right, y + h - 28, "Close", 255, 230, 160);
    } else {
        DrawRectOutline(display, x + left, y + h - 31, x + right, y + h - 12, 200, 160, 70);
        DrawUiTextCentred(x + left, x + right, y + h - 28, "Close", 230, 230, 230);
    }
}

// Applies a click straight to the options. The bands for window mode, scaling, font and switches
// do not overlap, so one click changes at most one of them, and a single write at the end saves
// it.
void CGame::DlgBoxClick_SettingsDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SETTINGS];
    const int w = box.width, h = box.height;
    const int cx = mouseX - box.x, cy = mouseY - box.y;
    // Stays false when the click hit nothing that can change, and then neither the file is written
    // nor a sound played.
    bool changed = false;

    if (In(cy, 50, 68)) {
        for (int k = 0; k < 3; ++k) {
            // A click on the mode already in use is ignored, so no needless display change is
            // asked for.
            if (In(cx, kModeClickLeft[k], kModeClickLeft[k] + CHOICE_CLICK_WIDTH) && optDisplayMode != k) {
                optDisplayMode = k;
                // The new mode is only flagged here; this method does not switch the display
                // itself.
                displayChangePending = 1;
                changed = true;
            }
        }
    }
    if (In(cy, 70, 88)) {
        const int k = PairChoiceAt(cx);
        if (k >= 0) {
            optSmoothing = k;
            changed = true;
        }
        // The display keeps its own copy of the setting, so it must be handed over here for the
        // change to show at once.
        display.smoothing = static_cast<uint8_t>(optSmoothing);
    }
    if (In(cy, 90, 108)) {
        const int k = PairChoiceAt(cx);
        // The font is created anew only when the choice really differs, so clicking the current
        // one costs nothing.
        if (k >= 0 && optModernFont != k) {
            optModernFont = k;
            display.CreateUiFont(k);
            changed = true;
        }
    }
    if (In(cx, 10, w - 10)) {
        for (int i = 0; i < SWITCH_ROW_COUNT; ++i) {
            if (!In(cy, SwitchRowTop(i), SwitchRowTop(i) + 18)) continue;
            const SwitchRow& row = kSwitchRows[i];
            if (row.showFps) {
                // The game's switch is the one that is flipped, and the option then takes its
                // value. Flipping the option instead could save the wrong state after the chat
                // command had changed the switch.
                showFps = showFps ? 0 : 1;
                *row.option = showFps;
            } else {
                *row.option = *row.option ? 0 : 1;
            }
            changed = true;
        }
    }

    // Closing has nothing left to save, because each change was written by the click that made it.
    if (In(cx, w / 2 - 40, w / 2 + 40) && In(cy, h - 31, h - 11)) {
        CloseDialog(DLG_SETTINGS);
        PlaySoundEffect('E', 14, 5, 0);
    } else if (changed) {
        // Written after all the bands have been handled, so the file gets the new values.
        WriteOptionsFile();
        PlaySoundEffect('E', 14, 5, 0);
    }
}
