// The sale or repair confirmation: the server's quote for one item offered to a merchant, the
// confirmation, and the processing notice until the outcome closes it.
#include <cstdio>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

// Modes 1 and 2 show the quote for a sale and for a repair, 3 and 4 the matching processing
// notice. The quote lies in box.v: the bag index in 0, the endurance in 1, the price in 2 and the
// amount in 3.
void CGame::DlgBoxDraw_SellRepairDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SELL_REPAIR];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    const int mode = box.mode;
    if (mode < 1 || mode > 4) return;
    const bool sale = mode == 1 || mode == 3;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    DrawInterfaceSprite(70, x, y, sale ? 11 : 10, 0, 0);
    // The processing pages return before the buttons are drawn, just as the click handler ignores
    // clicks in these modes.
    if (mode >= 3) {
        DrawUiText(x + 55, y + 100, sale ? " Processing the item sale.." : " Processing the item repair...", kBrown);
        DrawUiText(x + 55, y + 120, "You cannot give or sell", kBrown);
        DrawUiText(x + 55, y + 135, "until this finishes. ", kBrown);
        return;
    }
    const CItem* item = trade::BagItem(*this, box.v[0]);
    char name[ITEM_TEXT_SIZE] = {}, line2[ITEM_TEXT_SIZE], line3[ITEM_TEXT_SIZE], text[ITEM_TEXT_SIZE + 16];
    // Cleared first, because the name's colour is chosen from it below even when there is no item
    // to describe.
    itemNameRare = 0;
    if (item) {
        DrawItemPicture(item, x + 77, y + 114, 0);
        if (sale) {
            DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
        } else {
            DescribeItem(item, name, line2, line3);
        }
    }
    // Only a sale has an amount worth showing: a v[3] of 5 puts \"5 \" before the name, while a
    // repair shows the name alone.
    if (sale && box.v[3] != 1) {
        std::snprintf(text, sizeof text, "%d %s", box.v[3], name);
    } else {
        std::snprintf(text, sizeof text, "%s", name);
    }
    BoldCentred(*this, x + 25, x + 240, y + 60, text, itemNameRare ? kRare : kBrown);
    std::snprintf(text, sizeof text, "Endurance: %d", box.v[1]);
    DrawUiText(x + 110, y + 113, text, kBrown);
    std::snprintf(text, sizeof text, sale ? "Value: %d Gold" : "Cost: %d Gold", box.v[2]);
    DrawUiText(x + 110, y + 128, text, kBrown);
    DrawUiText(x + 55, y + 190, sale ? "Do you want to sell?" : "Do you want to repair?", kBrown);
    const bool onButtons = In(my, 292, 312);
    // The confirm button has one pair of frames for each kind, 38 and 39 for a sale, 42 and 43 for
    // a repair, with the second of each pair lit.
    const int okFrame = sale ? 38 : 42;
    DrawInterfaceSprite(71, x + 30, y + 292, okFrame + (onButtons && In(mx, 30, 104) ? 1 : 0), 0, 0);
    DrawInterfaceSprite(71, x + 154, y + 292, onButtons && In(mx, 154, 228) ? 17 : 16, 0, 0);
}

void CGame::DlgBoxClick_SellRepairDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SELL_REPAIR];
    // Once a confirmation has gone out the mode is 3 or 4, so a second click cannot send it again.
    if (box.mode != 1 && box.mode != 2) return;
    const int mx = mouseX - box.x, my = mouseY - box.y;
    if (!In(my, 292, 312)) return;
    if (In(mx, 30, 104)) {
        const CItem* item = trade::BagItem(*this, box.v[0]);
        // The request needs the item's name, so without the item the click does nothing and the
        // quote stays open.
        if (!item) return;
        // The processing page waits for the server's outcome, so it is shown only once the
        // confirmation has left; one held back (a teleport pending) leaves the quote for another try.
        const bool sale = box.mode == 1;
        // A sale sends the amount and the quoted price along with the bag index; a repair sends 0
        // for both.
        if (!SendRequest(MSG_COMMAND, sale ? CMD_SELL_CONFIRM : CMD_REPAIR_CONFIRM, 0, box.v[0], sale ? box.v[3] : 0,
                         sale ? box.v[2] : 0, item->name, 0))
            return;
        box.mode = sale ? 3 : 4;
    } else if (In(mx, 154, 228)) {
        // Backing out sends nothing to the server; it only calls Lock with 0 for the item and
        // closes the window.
        trade::Lock(*this, box.v[0], 0);
        CloseDialog(DLG_SELL_REPAIR);
    }
}
