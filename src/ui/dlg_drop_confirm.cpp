// The drop confirmation: asks before a single item is dropped on the ground, and the names of
// items dropped before, for which the question can be switched off.
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

// Asks before one item from the bag is dropped, and keeps the names for which the question can be
// skipped. Drawing and clicking use the same rectangles, measured from the box corner, and each
// looks the item up afresh by the bag index in box.view. The left button sends the drop request,
// the right one only closes the box, and the text line flips dropNoAsk. ShouldConfirmDrop heeds
// that switch only for a name it has already recorded.
void CGame::DlgBoxDraw_ItemDropConfirmDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_ITEM_DROP_CONFIRM];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(60, x, y, 2, 0, 0);
    const CItem* item = trade::BagItem(*this, box.view);
    char name[ITEM_TEXT_SIZE] = {}, line2[ITEM_TEXT_SIZE] = {}, line3[ITEM_TEXT_SIZE] = {};
    itemNameRare = 0;
    if (item) DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
    Bold(*this, x + 35, y + 20, name, itemNameRare ? kRare : kInk);
    Bold(*this, x + 35, y + 36, "Are you sure to drop away this item?", kInk);
    const bool onButtons = In(my, 55, 75);
    DrawInterfaceSprite(71, x + 30, y + 55, onButtons && In(mx, 30, 104) ? 19 : 18, 0, 0);
    DrawInterfaceSprite(71, x + 170, y + 55, onButtons && In(mx, 170, 244) ? 3 : 2, 0, 0);
    const bool onSwitch = In(mx, 35, 240) && In(my, 80, 90);
    Bold(*this, x + 35, y + 80, dropNoAsk ? "No asking for a same item. ON" : "No asking for a same item. OFF",
         onSwitch ? kWhite : kInk);
}

void CGame::DlgBoxClick_ItemDropConfirmDlg(int mouseX, int mouseY) {
    if (motionCommand < 0) return;
    const CDialogBox& box = dialogs[DLG_ITEM_DROP_CONFIRM];
    const int mx = mouseX - box.x, my = mouseY - box.y;
    if (In(my, 55, 75) && In(mx, 30, 104)) {
        const CItem* item = trade::BagItem(*this, box.view);
        // With no item at that index nothing is sent, but the box still closes.
        if (item) SendRequest(MSG_COMMAND, CMD_ITEM_DROP, 0, box.view, 1, 0, item->name, 0);
        CloseDialog(DLG_ITEM_DROP_CONFIRM);
    } else if (In(my, 55, 75) && In(mx, 170, 244)) {
        CloseDialog(DLG_ITEM_DROP_CONFIRM);
    } else if (In(mx, 35, 240) && In(my, 80, 90)) {
        dropNoAsk = dropNoAsk ? 0 : 1;
    }
}

// Returns 1 to ask and 0 to go ahead. The first call with a name records it and returns 1 even
// with the switch on; the next call with that name finds it and returns 0 if dropNoAsk is set.
int CGame::ShouldConfirmDrop(const char* itemName) {
    if (!itemName) return 1;
    const int count = dropNoAskCount;
    if (count < 0 || count >= DROP_NO_ASK_NAMES) return 1;
    for (int i = 0; i < count; ++i) {
        if (std::strncmp(dropNoAskNames[i], itemName, sizeof dropNoAskNames[i]) == 0) return dropNoAsk ? 0 : 1;
    }
    std::strncpy(dropNoAskNames[count], itemName, sizeof dropNoAskNames[count] - 1);
    // strncpy writes no terminator when the name fills the space it is given.
    dropNoAskNames[count][sizeof dropNoAskNames[count] - 1] = 0;
    dropNoAskCount = count + 1;
    return 1;
}
