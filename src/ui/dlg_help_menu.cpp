// The help menu: fourteen topics, each reopening the text window at its page.
#include "core/game.h"

namespace {

// Lists the help topics as rows and opens the text window at the page of the row clicked. Drawing
// and clicking both walk HELP_TOPICS in order and use the same row and button tests, so what
// lights up is what reacts. The menu stays open after a topic is chosen and closes only through
// its button.
constexpr int SLOT_FRAME = 61;
constexpr int SLOT_BUTTONS = 71;
constexpr int ROW_HEIGHT = 15;

struct HelpTopic {
    const char* title;
    int page;
};

// The order here is the order on screen. Fourteen rows of 15 pixels end at y + 260, above the
// button at y + 292; a longer list must keep clear of it.
constexpr HelpTopic HELP_TOPICS[] = {
    {"News", 1000},
    {"Quorvalen World?", 900},
    {"How to move", 901},
    {"Attack, Defence, Enemy, Friend", 902},
    {"Interface", 903},
    {"Magic", 904},
    {"Specific Point, Skill System", 905},
    {"Guilds", 906},
    {"Items", 907},
    {"Communication", 908},
    {"What's the Crusade?", 909},
    {"Commands", 910},
    {"F.A.Q.", 911},
    {"Beginner's Guide", 912},
};

int RowTop(int y, int i) { return y + 50 + ROW_HEIGHT * i; }

bool OverRow(int x, int top, int mouseX, int mouseY) {
    // The lower edge is excluded so neighbouring rows never overlap: y + 65 belongs to row 1, not
    // row 0.
    return mouseX >= x + 25 && mouseX <= x + 248 && mouseY >= top && mouseY < top + ROW_HEIGHT;
}

bool OverCloseButton(int x, int y, int mouseX, int mouseY) {
    return mouseX >= x + 154 && mouseX <= x + 228 && mouseY > y + 292 && mouseY < y + 312;
}

}  // namespace

void CGame::DlgBoxDraw_HelpMenuDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_HELP_MENU];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 2, 0, 0);
    int i = 0;
    for (const HelpTopic& topic : HELP_TOPICS) {
        const int top = RowTop(y, i++);
        if (OverRow(x, top, mouseX, mouseY)) {
            DrawUiTextCentred(x, x + box.width, top, topic.title, 255, 255, 255);
        } else {
            DrawUiTextCentred(x, x + box.width, top, topic.title, 4, 0, 50);
        }
    }
    DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 292, OverCloseButton(x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
}

void CGame::DlgBoxClick_HelpMenuDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_HELP_MENU];
    const int x = box.x;
    const int y = box.y;
    int i = 0;
    for (const HelpTopic& topic : HELP_TOPICS) {
        if (OverRow(x, RowTop(y, i++), mouseX, mouseY)) {
            // The text window is closed first so that it opens afresh at the new page even if it
            // was already showing another topic.
            CloseDialog(DLG_TEXT);
            OpenDialog(DLG_TEXT, topic.page, 0, 0, nullptr);
            return;
        }
    }
    if (OverCloseButton(x, y, mouseX, mouseY)) {
        PlaySoundEffect('E', 14, 5, 0);
        CloseDialog(DLG_HELP_MENU);
    }
}
