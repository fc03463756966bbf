// The chat log: eight of the last 80 chat lines, newest at the bottom, coloured by chat kind,
// scrolled by the wheel, the bar and its two arrows.
#include "core/game.h"
#include "platform/msg.h"

namespace {

constexpr int SLOT_FRAME = 61;
constexpr int SLOT_TITLES = 70;
constexpr int SHOWN_LINES = 8;
constexpr int MAX_VIEW = MAX_CHAT_HISTORY - SHOWN_LINES;  // 72

// The colour of a chat kind; false for kinds that are not shown.
bool ChatKindColour(uint32_t kind, uint8_t* r, uint8_t* g, uint8_t* b) {
    switch (kind) {
    case 0: *r = 230, *g = 230, *b = 230; return true;
    case 1: *r = 130, *g = 200, *b = 130; return true;
    case 2: *r = 255, *g = 130, *b = 130; return true;
    case 3: *r = 130, *g = 130, *b = 255; return true;
    case 4: *r = 230, *g = 230, *b = 130; return true;
    case 10: *r = 180, *g = 255, *b = 180; return true;
    case 20: *r = 150, *g = 150, *b = 170; return true;
    default: return false;
    }
}

}  // namespace

void CGame::DlgBoxDraw_ChatLogDlg(int mouseX, int mouseY, int wheel, int leftButton) {
    CDialogBox& box = dialogs[DLG_CHAT_LOG];
    const int x = box.x;
    const int y = box.y;
    const int clear = transparentDialogs ? 1 : 0;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 4, 0, clear);
    DrawInterfaceSprite(SLOT_TITLES, x, y, 22, 0, clear);

    const bool top = GetTopDialog() == DLG_CHAT_LOG;
    if (top && wheel != 0) {
        box.view = static_cast<int16_t>(box.view + wheel / 30);
        mouseInput.wheelDelta = 0;
    }
    if (box.view < 0) box.view = 0;
    if (box.view > MAX_VIEW) box.view = MAX_VIEW;

    DrawInterfaceSprite(SLOT_FRAME, x + 346, y + 138 - static_cast<int>(box.view * 105.0 / 72.0), 7, 0, 0);

    for (int i = 0; i < SHOWN_LINES; ++i) {
        const CMsg* line = chatHistory[box.view + i];
        if (!line || !line->text) continue;
        uint8_t r, g, b;
        if (ChatKindColour(line->time, &r, &g, &b)) DrawUiTextShadowed(x + 25, y + 127 - 13 * i, line->text, r, g, b);
    }

    if (leftButton && top && mouseX >= x + 336 && mouseX <= x + 361) {
        if (mouseY >= y + 28 && mouseY <= y + 140) {
            box.view = static_cast<int16_t>(MAX_VIEW - static_cast<int>((mouseY - y - 28) * 72.0 / 105.0));
        } else if (mouseY > y + 18 && mouseY < y + 28) {
            box.view = MAX_VIEW;
        } else if (mouseY > y + 140 && mouseY < y + 163) {
            box.view = 0;
        }
    }
    if (!leftButton || !top) box.scrollGrab = 0;
    // The bar's lowest rows reach past the newest line; the view stays in the history.
    if (box.view < 0) box.view = 0;
}
