// The resurrection offer: another player offers to revive the dead player where they fell.
#include "core/game.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// The two hit tests serve both drawing and clicking, so a button acts exactly where it lights up.
// All edges count, and the gap from x + 105 to x + 169 belongs to neither.
bool OverConfirm(int x, int y, int mx, int my) { return In(mx, x + 30, x + 104) && In(my, y + 55, y + 75); }
bool OverBack(int x, int y, int mx, int my) { return In(mx, x + 170, x + 244) && In(my, y + 55, y + 75); }

}  // namespace

void CGame::DlgBoxDraw_ResurrectDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_RESURRECT];
    const int x = box.x, y = box.y;
    DrawInterfaceSprite(60, x, y, 2, 0, 0);
    DrawUiText(x + 50, y + 20, "Someone intend to resurrect you.", kInk);
    DrawUiText(x + 80, y + 35, "Will you revive here?", kInk);
    DrawInterfaceSprite(71, x + 30, y + 55, OverConfirm(x, y, mouseX, mouseY) ? 19 : 18, 0, 0);
    DrawInterfaceSprite(71, x + 170, y + 55, OverBack(x, y, mouseX, mouseY) ? 3 : 2, 0, 0);
}

// Each button sends its own message, which carries no further data, and then closes the window. A
// click anywhere else sends nothing and leaves the offer open.
void CGame::DlgBoxClick_ResurrectDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_RESURRECT];
    if (OverConfirm(box.x, box.y, mouseX, mouseY)) {
        SendRequest(MSG_RESURRECT_ACCEPT, 0, 0, 0, 0, 0, nullptr, 0);
        CloseDialog(DLG_RESURRECT);
    } else if (OverBack(box.x, box.y, mouseX, mouseY)) {
        SendRequest(MSG_RESURRECT_DECLINE, 0, 0, 0, 0, 0, nullptr, 0);
        CloseDialog(DLG_RESURRECT);
    }
}
