// The NPC talk window: an NPC's words or a quest offer, with a close button, an accept/decline
// pair or a "Next" mark by mode, and scrolling by the bar.
#include "core/game.h"
#include "core/message_ids.h"
#include "platform/msg.h"

namespace {

constexpr int SLOT_FRAME = 61;
constexpr int SLOT_BUTTONS = 71;
// The rows are 15 pixels apart from y + 57, so the seventeenth and last one starts at y + 297.
constexpr int VISIBLE_LINES = 17;

// Both edges count as inside, so a button from x + 154 to x + 228 answers on 75 columns.
bool In(int mouseX, int mouseY, int left, int top, int right, int bottom) {
    return mouseX >= left && mouseX <= right && mouseY >= top && mouseY <= bottom;
}

}  // namespace

void CGame::DlgBoxDraw_NpcTalkDlg(int mouseX, int mouseY, int leftButton) {
    CDialogBox& box = dialogs[DLG_NPC_TALK];
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(SLOT_FRAME, x, y, 2, 0, 0);

    switch (box.mode) {
    case 0:
        DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 292,
                            mouseX >= x + 154 && mouseX <= x + 228 && mouseY > y + 292 && mouseY < y + 312 ? 1 : 0,
                            0, 0);
        break;
    case 1:
        DrawInterfaceSprite(SLOT_BUTTONS, x + 30, y + 292,
                            In(mouseX, mouseY, x + 30, y + 292, x + 104, y + 312) ? 33 : 32, 0, 0);
        DrawInterfaceSprite(SLOT_BUTTONS, x + 154, y + 292,
                            In(mouseX, mouseY, x + 154, y + 292, x + 228, y + 312) ? 41 : 40, 0, 0);
        break;
    case 2:
        if (In(mouseX, mouseY, x + 190, y + 296, x + 278, y + 316)) {
            DrawBitmapText(x + 190, y + 270, "Next", 6, 6, 20);
        } else {
            DrawBitmapText(x + 190, y + 270, "Next", 0, 0, 7);
        }
        break;
    default:
        break;
    }

    for (int i = 0; i < VISIBLE_LINES; ++i) {
        // box.view is the table index of the line shown in the top row; with view 5 the rows show
        // entries 5 to 21.
        const int k = box.view + i;
        // The view is clamped only at the end of this method, so the index can still be out of
        // range here. A skipped entry leaves its row blank, because the height comes from i and
        // not from the number of lines drawn.
        if (k < 0 || k >= MAX_TEXT_LINES || !npcTalkLines[k] || !npcTalkLines[k]->text) continue;
        DrawUiTextCentred(x, x + box.width, y + 57 + 15 * i, npcTalkLines[k]->text, 45, 25, 25);
    }

    const int count = CountPageLines(npcTalkLines);
    // The number of lines that do not fit, which is also the furthest the bar can scroll; zero or
    // less means the page fits and no bar is drawn.
    const int range = count - VISIBLE_LINES;
    if (range > 0) DrawInterfaceSprite(SLOT_FRAME, x, y, 3, 0, 0);
    if (leftButton && range > 0 && GetTopDialog() == DLG_NPC_TALK &&
        In(mouseX, mouseY, x + 240, y + 40, x + 260, y + 320)) {
        // The pointer's height on the bar is scaled to the range: with 37 lines the range is 20,
        // and a pointer at y + 177 gives 137 * 20 / 274 = 10. The bar is 280 pixels long but the
        // divisor is 274, so a long page can overshoot near the bottom, and the next line holds it
        // to the range.
        const int view = static_cast<int>((mouseY - y - 40) * range / 274.0);
        box.view = static_cast<int16_t>(view < range ? view : range);
    }
    if (!leftButton || range <= 0) box.scrollGrab = 0;
    // The view set by an opener or an earlier, longer page stays inside the 300 entries.
    if (box.view < 0) box.view = 0;
    if (box.view > MAX_TEXT_LINES - VISIBLE_LINES) box.view = MAX_TEXT_LINES - VISIBLE_LINES;
}

void CGame::DlgBoxClick_NpcTalkDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_NPC_TALK];
    const int x = box.x;
    const int y = box.y;
    const bool overRight = In(mouseX, mouseY, x + 154, y + 292, x + 228, y + 312);
    switch (box.mode) {
    case 1:
        if (In(mouseX, mouseY, x + 30, y + 292, x + 104, y + 312)) {
            SendRequest(MSG_COMMAND, CMD_QUEST_ACCEPT, 0, 0, 0, 0, nullptr, 0);
            CloseDialog(DLG_NPC_TALK);
            PlaySoundEffect('E', 14, 5, 0);
            return;
        }
        // The right button does the same in all three modes, so a declined offer closes the window
        // without sending a request.
        [[fallthrough]];
    case 0:
    case 2:
        if (overRight) {
            CloseDialog(DLG_NPC_TALK);
            PlaySoundEffect('E', 14, 5, 0);
        }
        break;
    default:
        break;
    }
}
