// The server panel: a title and the coloured lines the game server sends, three command tabs
// and clickable lines that send chat commands back.
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/dialog_widgets.h"
#include "world/notify_tables.h"

namespace {

const char* const kTabLabels[3] = {"Glory", "Contracts", "Shop"};
// Matched with the labels by position, so a new tab needs an entry in both arrays and a higher
// TAB_COUNT.
const char* const kTabCommands[3] = {"/glory", "/contracts", "/shop"};
constexpr int TAB_COUNT = 3;
constexpr int LINE_STEP = 17;

// The low end counts and the high end does not, so bands that share a border never both match.
bool In(int v, int low, int high) { return v >= low && v < high; }

// Tabs are 86 pixels wide and 90 apart: the first covers 10 to 95 and the second 100 to 185, and
// the four pixels between belong to neither.
bool TabHovered(int i, int cx, int cy) { return In(cx, 10 + 90 * i, 96 + 90 * i) && In(cy, 30, 48); }

// The lines in use, held to the table whatever the count says.
int LineCount() {
    if (infoPanelLineCount < 0) return 0;
    return infoPanelLineCount > INFO_PANEL_LINES ? INFO_PANEL_LINES : infoPanelLineCount;
}

// A line is clickable only if the server gave it a command; a line without one is plain text that
// never lights up.
bool HasCommand(int j) { return infoPanelLabel[j][0] != 0; }

bool LineHovered(int j, int w, int cx, int cy) {
    return HasCommand(j) && In(cx, 8, w - 8) && In(cy, 59 + LINE_STEP * j, 76 + LINE_STEP * j);
}

struct Rgb {
    uint8_t r, g, b;
};
// The server picks the colour with one letter per line, and an unknown letter gives light grey.
Rgb LineColour(uint8_t kind) {
    switch (kind) {
        case 'c': return {130, 210, 240};
        case 'd': return {150, 140, 125};
        case 'g': return {120, 230, 120};
        case 'r': return {240, 110, 100};
        case 'y': return {255, 210, 100};
        default: return {230, 230, 230};
    }
}

// A bounded copy of a fixed-size text field, so that a field without its zero stays inside.
template <size_t N>
void CopyField(char (&out)[N + 1], const char (&field)[N]) {
    // N comes from the field, and the target must be exactly one byte longer, so a buffer of the
    // wrong size does not compile.
    std::memcpy(out, field, N);
    out[N] = 0;
}

}  // namespace

// Draws everything afresh from the infoPanel fields, so new content from the server shows at the
// next draw without any state kept here.
void CGame::DlgBoxDraw_ServerPanelDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SERVER_PANEL];
    const int x = box.x, y = box.y, w = box.width;
    const int cx = mouseX - x, cy = mouseY - y;
    char title[sizeof infoPanelTitle + 1];
    CopyField(title, infoPanelTitle);
    DrawPanelFrame(DLG_SERVER_PANEL, title, "F11", w - 34, 53);

    for (int i = 0; i < TAB_COUNT; ++i) {
        const int left = 10 + 90 * i;
        if (TabHovered(i, cx, cy)) {
            DrawRectOutline(display, x + left, y + 30, x + left + 84, y + 47, 230, 180, 80);
            DrawUiTextShadowed(x + left + 8, y + 32, kTabLabels[i], 255, 230, 150);
        } else {
            DrawRectOutline(display, x + left, y + 30, x + left + 84, y + 47, 140, 110, 50);
            DrawUiTextShadowed(x + left + 8, y + 32, kTabLabels[i], 220, 200, 160);
        }
    }

    const int count = LineCount();
    for (int j = 0; j < count; ++j) {
        char text[sizeof infoPanelValue[0] + 1];
        CopyField(text, infoPanelValue[j]);
        // The hover colour replaces the line's own, and only lines with a command can get it.
        if (LineHovered(j, w, cx, cy)) {
            DrawRectOutline(display, x + 8, y + 58 + LINE_STEP * j, x + w - 8, y + 75 + LINE_STEP * j, 225, 170, 70);
            DrawUiTextShadowed(x + 16, y + 60 + LINE_STEP * j, text, 255, 255, 255);
        } else {
            const Rgb c = LineColour(infoPanelLineKind[j]);
            DrawUiTextShadowed(x + 16, y + 60 + LINE_STEP * j, text, c.r, c.g, c.b);
        }
    }
}

// The tabs are tried first and then the lines. The first hit sends one chat message, as if the
// player had typed the command, and ends the search. Both loops use the same hover tests as the
// drawing.
void CGame::DlgBoxClick_ServerPanelDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SERVER_PANEL];
    const int cx = mouseX - box.x, cy = mouseY - box.y;
    for (int i = 0; i < TAB_COUNT; ++i) {
        if (!TabHovered(i, cx, cy)) continue;
        SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, kTabCommands[i], 0);
        PlaySoundEffect('E', 14, 5, 0);
        return;
    }
    const int count = LineCount();
    for (int j = 0; j < count; ++j) {
        if (!LineHovered(j, box.width, cx, cy)) continue;
        char command[sizeof infoPanelLabel[0] + 1];
        // What is sent is the line's label, not the value that is drawn, so the visible text and
        // the command can differ.
        CopyField(command, infoPanelLabel[j]);
        SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, command, 0);
        PlaySoundEffect('E', 14, 5, 0);
        return;
    }
}
