// The quantity dialog: how many of a stack to drop, give, sell, deposit or offer, typed into
// the input line; the in-game frame's Enter confirms it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

constexpr int8_t MODE_TYPING = 1;
constexpr int8_t MODE_DRAGGED = 20;
constexpr COLORREF kQuestion = RGB(55, 25, 25);

}  // namespace

void CGame::DlgBoxDraw_QuantityDlg() {
    CDialogBox& box = dialogs[DLG_QUANTITY];
    // In any other mode nothing is drawn, not even the frame.
    if (box.mode != MODE_TYPING && box.mode != MODE_DRAGGED) return;
    const int x = box.x, y = box.y;
    DrawInterfaceSprite(61, x, y, 5, 0, 0);
    // box.view is read as a bag index. If the bag has no item there, the name stays empty and the
    // range below reads 0 ~ 0.
    const CItem* item = trade::BagItem(*this, box.view);
    char name[ITEM_TEXT_SIZE] = {}, line2[ITEM_TEXT_SIZE] = {}, line3[ITEM_TEXT_SIZE] = {};
    if (item) DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
    // Purposes below QUANTITY_EXCHANGE get a line that says what happens to the item; the others
    // show only the question.
    if (box.v[2] < QUANTITY_EXCHANGE) {
        char text[ITEM_TEXT_SIZE + sizeof box.text + 16];
        // A text in the box is the receiver's name and turns the line from dropping into giving.
        if (box.text[0]) {
            std::snprintf(text, sizeof text, "%s: give to %s.", name, box.text);
        } else {
            std::snprintf(text, sizeof text, " Dropping %s.", name);
        }
        DrawUiText(x + 30, y + 20, text, kQuestion);
    }
    DrawUiText(x + 30, y + 35, "Decide the quantity.", kQuestion);
    // The typed amount is drawn here only while the window is dragged or is not the top dialog.
    if (box.mode == MODE_DRAGGED || GetTopDialog() != DLG_QUANTITY) {
        DrawUiTextStyled(x + 40, y + 57, quantityText, kWhite, 0, 2, 0);
    }
    char range[48];
    std::snprintf(range, sizeof range, "__________ (0 ~ %d)", item ? item->count : 0);
    DrawUiText(x + 38, y + 62, range, RGB(25, 35, 25));
}

// Opens the dialog near the pointer, with the whole stack as the amount handed to OpenDialog. An
// index without an item opens nothing.
void CGame::OpenQuantityFor(int purpose, int bagIndex, int mouseX, int mouseY) {
    const CItem* item = trade::BagItem(*this, bagIndex);
    if (!item) return;
    CDialogBox& box = dialogs[DLG_QUANTITY];
    box.x = static_cast<int16_t>(mouseX - 140);
    // The top edge is held on the screen: a pointer at height 50 would give -20 and gets 0.
    box.y = static_cast<int16_t>(mouseY - 70 < 0 ? 0 : mouseY - 70);
    box.text[0] = 0;
    OpenDialog(DLG_QUANTITY, static_cast<int8_t>(bagIndex), item->count, 0, nullptr);
    box.v[0] = playerX + 1;
    box.v[1] = playerY + 1;
    box.v[2] = purpose;
    box.v[3] = bagIndex;
}
