// The fishing dialog: the fish the server offers, its value and the chance of a catch, and one
// try per opening.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "platform/sprite.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

bool OverTryNow(int x, int y, int mx, int my) { return In(mx, x + 160, x + 253) && In(my, y + 70, y + 90); }

}  // namespace

void CGame::DlgBoxDraw_FishingDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_FISHING];
    const int x = box.x, y = box.y;
    DrawInterfaceSprite(60, x, y, 2, 0, 0);
    if (box.mode != 0) return;
    CSprite** picture = box.v[2] >= 0 ? SpriteSlot(300 + box.v[2]) : nullptr;
    if (picture && *picture) (*picture)->Blit_Keyed(x + 53, y + 35, box.v[3], frameTime);
    char fish[ITEM_NAME_SIZE] = {};
    std::memcpy(fish, box.text, ITEM_NAME_SIZE - 1);
    char name[ITEM_TEXT_SIZE], line2[ITEM_TEXT_SIZE], line3[ITEM_TEXT_SIZE];
    DescribeItemByAttr(fish, 0, name, line2, line3);
    DrawUiText(x + 98, y + 14, name, kWhite);
    char line[48];
    std::snprintf(line, sizeof line, "Value: %d Gold", box.v[1]);
    DrawUiText(x + 98, y + 28, line, kBlack);
    DrawUiText(x + 97, y + 43, "Probability:", kBlack);
    std::snprintf(line, sizeof line, "%d %%", box.v[0]);
    DrawBitmapText(x + 157, y + 40, line, 10, 0, 0);
    if (OverTryNow(x, y, mouseX, mouseY)) DrawBitmapText(x + 160, y + 70, "Try Now!", 6, 6, 20);
    else DrawBitmapText(x + 160, y + 70, "Try Now!", 0, 0, 7);
}

void CGame::DlgBoxClick_FishingDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_FISHING];
    if (box.mode != 0 || !OverTryNow(box.x, box.y, mouseX, mouseY)) return;
    // Held back by the client (a teleport pending): the dialog stays for another try.
    if (!SendRequest(MSG_COMMAND, CMD_FISH, 0, 0, 0, 0, nullptr, 0)) return;
    PushEventLine("Attempting to Fish....", TRADE_LINE_KIND, 1);
    CloseDialog(DLG_FISHING);
    ClickSound(*this);
}
