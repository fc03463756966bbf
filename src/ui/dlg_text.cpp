// The text window: a page of up to 300 lines with a scroll bar, a thumb, wheel scrolling and a
// close button; a leading ';' or '_' picks the colour of the rest of the line.
#include "core/game.h"
#include "platform/msg.h"

namespace {

// Scrolling is handled entirely in the per-frame draw call, and the click handler deals with
// nothing but the close button. box.view holds the index of the first line shown and carries the
// scroll position from frame to frame. Each frame applies the wheel, clamps view, draws the thumb
// and the lines from it, and reads the held left button last, so a drag shows on the next frame.
constexpr int SLOT_FRAME = 61;
constexpr int SLOT_BUTTONS = 71;
constexpr int VISIBLE_LINES = 17;

bool OverCloseButton(int x, int y, int mouseX, int mouseY) {
    return x + 154 < mouseX && mouseX < x + 228 && y + 292 < mouseY && mouseY < y + 312;
}

}  // namespace

// Counts filled slots wherever they stand, so the scroll range built on it fits the page only
// while the lines are packed from slot 0.
int CGame::CountPageLines(CMsg* const* lines) {
    int n = 0;
    for (int i = 0; i < MAX_TEXT_LINES; ++i) {
        if (lines[i]) ++n;
    }
    return n;
}

void CGame::DlgBoxDraw_TextDlg(int mouseX, int mouseY, int wheel, int leftButton) {
    CDialogBox& box = dialogs[DLG_TEXT];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 0, 0, 0);

    const int count = CountPageLines(textLines);
    const int range = count > VISIBLE_LINES ? count - VISIBLE_LINES : 0;
    if (range > 0) DrawInterfaceSprite(SLOT_FRAME, x, y, 1, 0, 0);

    const bool top = GetTopDialog() == DLG_TEXT;
    if (top && wheel != 0) {
        // The division truncates: a delta of 120 gives -2, two lines up, and one below 60 moves
        // nothing. The delta is then cleared so that the next frame does not apply it again.
        box.view = static_cast<int16_t>(box.view + wheel / -60);
        mouseInput.wheelDelta = 0;
    }
    if (box.view < 0) box.view = 0;
    if (box.view > range) box.view = static_cast<int16_t>(range);

    if (range > 0) {
        DrawInterfaceSprite(SLOT_FRAME, x + 242, y + 35 + static_cast<int>(box.view * 274.0 / range + 0.5), 7, 0, 0);
    }

    for (int i = 0; i < VISIBLE_LINES; ++i) {
        const int k = box.view + i;
        if (k < 0 || k >= MAX_TEXT_LINES || !textLines[k] || !textLines[k]->text) continue;
        const char* text = textLines[k]->text;
        const int lineTop = y + 50 + 13 * i;
        if (transparentDialogs) {
            DrawUiTextCentred(x + 24, x + 236, lineTop, text, 0, 0, 0);
        } else if (text[0] == ';') {
            DrawUiTextCentred(x + 24, x + 236, lineTop, text + 1, 4, 0, 50);
        } else if (text[0] == '_') {
            DrawUiTextCentred(x + 24, x + 236, lineTop, text + 1, 255, 255, 255);
        } else {
            DrawUiTextCentred(x + 24, x + 236, lineTop, text, 45, 25, 25);
        }
    }

    if (leftButton && range > 0 && top && mouseX >= x + 240 && mouseX <= x + 260 && mouseY >= y + 40 &&
        mouseY <= y + 320) {
        // Inverse of the thumb formula. The lowest accepted cursor is 285 below the track's start,
        // so a range of 100 would give 104; the cap brings it back to 100.
        const int view = static_cast<int>((mouseY - y - 35) * range / 274.0);
        box.view = static_cast<int16_t>(view < range ? view : range);
    }
    if (!leftButton || range <= 0) box.scrollGrab = 0;

    DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 292, OverCloseButton(x, y, mouseX, mouseY) ? 1 : 0, 0, 0);
}

void CGame::DlgBoxClick_TextDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_TEXT];
    const int x = box.x;
    const int y = box.y;
    if (mouseX >= x + 154 && mouseX <= x + 228 && mouseY > y + 292 && mouseY < y + 312) {
        CloseDialog(DLG_TEXT);
        PlaySoundEffect('E', 14, 5, 0);
    }
}
