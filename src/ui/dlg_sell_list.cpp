// The sell list: up to 12 bag items (with amounts) dragged in and sold in one request.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// The limit for name and attributes together on one row, not counting brackets and comma: lengths
// of 20, 9 and 6 make 35 and fit, while one more character splits the text.
constexpr int LONG_TEXT = 36;

// Rows are 15 pixels high with both ends counted, so row 0 covers 55 to 69 and row 1 starts at 70,
// without gap or overlap. The side edges are left out.
bool OnRow(int mx, int my, int j) { return Inside(mx, 25, 250) && In(my, 55 + 15 * j, 69 + 15 * j); }

// The sell button does not light up while the list is empty; the cancel button lights up either
// way.
void DrawButtons(CGame& g, const CDialogBox& box, int mx, int my, bool empty) {
    const bool onButtons = In(my, 292, 312);
    g.DrawInterfaceSprite(71, box.x + 30, box.y + 292, onButtons && In(mx, 30, 104) && !empty ? 39 : 38, 0, 0);
    g.DrawInterfaceSprite(71, box.x + 154, box.y + 292, onButtons && In(mx, 154, 228) ? 17 : 16, 0, 0);
}

}  // namespace

void CGame::DlgBoxDraw_SellListDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SELL_LIST];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    DrawInterfaceSprite(70, x, y, 11, 0, 0);
    bool empty = true;
    char name[ITEM_TEXT_SIZE], line2[ITEM_TEXT_SIZE], line3[ITEM_TEXT_SIZE], text[3 * ITEM_TEXT_SIZE + 16];
    for (int j = 0; j < MAX_SELL_ENTRIES; ++j) {
        const CSellEntry& e = sellList[j];
        if (e.bagIndex == -1) continue;
        // Set before the item is looked up, so an entry whose item is no longer in the bag draws
        // no row but still keeps the help text away.
        empty = false;
        const CItem* item = trade::BagItem(*this, e.bagIndex);
        if (!item) continue;
        // Cleared before each description and read right after it, so a rare item cannot pass its
        // colour on to the next row.
        itemNameRare = 0;
        DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
        const bool hovered = OnRow(mx, my, j);
        const COLORREF c = hovered ? kWhite : itemNameRare ? kRare : kBrown;
        const int rowY = y + 55 + 15 * j;
        const char* sep = line2[0] && line3[0] ? ", " : "";
        // An amount above 1 takes the place of the attributes, which are then not shown at all,
        // even under the pointer.
        if (e.amount > 1) {
            std::snprintf(text, sizeof text, "%d %s", e.amount, name);
        } else if (!line2[0] && !line3[0]) {
            std::snprintf(text, sizeof text, "%s", name);
        } else if (std::strlen(name) + std::strlen(line2) + std::strlen(line3) < LONG_TEXT) {
            std::snprintf(text, sizeof text, "%s(%s%s%s)", name, line2, sep, line3);
        } else if (!hovered) {
            std::snprintf(text, sizeof text, "%s", name);
        } else {
            // A hovered long entry spreads over two rows. With the pointer on row 3, the name
            // stands on row 3 and the attributes on row 4, and drawing resumes with entry 5. For
            // the last entry the attributes go one row below the list, at y + 235.
            Centred(*this, x, x + box.width, rowY, name, kWhite);
            std::snprintf(text, sizeof text, "(%s%s%s)", line2, sep, line3);
            Centred(*this, x, x + box.width, rowY + 15, text, RGB(200, 200, 200));
            ++j;  // the attribute line takes the next entry's row
            continue;
        }
        Centred(*this, x, x + box.width, rowY, text, c);
    }
    if (empty) {
        static const struct {
            int y;
            const char* text;
        } kHelp[] = {{80, "Drag the item that you want to"},  {95, "sell from your bag. You can sell"},
                     {110, "up to 12 items simultaneously."}, {125, "You cannot sell exhausted items."},
                     {145, "If you want to remove sel-"},     {160, "ected item from the list, "},
                     {175, "click the name of the item."},    {205, "* Drop the items to sell here! *"}};
        for (const auto& h : kHelp) Centred(*this, x, x + box.width, y + h.y, h.text, kBlack);
    }
    DrawButtons(*this, box, mx, my, empty);
}

// A click on a filled row takes that entry off the list; otherwise the two buttons are tried. The
// rows end at 234 and the buttons start at 292, so one click cannot mean both.
void CGame::DlgBoxClick_SellListDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SELL_LIST];
    const int mx = mouseX - box.x, my = mouseY - box.y;
    for (int j = 0; j < MAX_SELL_ENTRIES; ++j) {
        if (!OnRow(mx, my, j)) continue;
        if (sellList[j].bagIndex == -1) return;
        // The bag index must be read before the shift below, which overwrites entry j.
        trade::Lock(*this, sellList[j].bagIndex, 0);
        // Closing the gap keeps the used entries together at the front: removing entry 2 moves
        // entries 3 to 11 down to 2 to 10, and the last one is then marked empty.
        for (int k = j; k + 1 < MAX_SELL_ENTRIES; ++k) sellList[k] = sellList[k + 1];
        sellList[MAX_SELL_ENTRIES - 1] = {-1, 0};
        ClickSound(*this);
        return;
    }
    if (In(my, 292, 312) && In(mx, 30, 104)) {
        // The arguments name no items, and the request goes out before the dialog is closed.
        SendRequest(MSG_SELL_LIST, 0, 0, 0, 0, 0, nullptr, 0);
        ClickSound(*this);
        CloseDialog(DLG_SELL_LIST);
    } else if (In(my, 292, 312) && In(mx, 154, 228)) {
        ClickSound(*this);
        CloseDialog(DLG_SELL_LIST);
    }
}

void CGame::DlgBoxDrop_SellListDlg(int mouseX, int mouseY) {
    const int index = dragId;
    CItem* item = trade::BagItem(*this, index);
    // The item is tested first, so itemInUse is read only for an index that has an item. An item
    // already in use is refused without a message.
    if (!item || itemInUse[index] || motionCommand < 0) return;
    for (const CSellEntry& e : sellList) {
        if (e.bagIndex == index) {
            Line(*this, "That is already on the list.");
            return;
        }
    }
    if (std::strcmp(item->name, "Gold") == 0) {
        Line(*this, "You cannot sell gold.");
        return;
    }
    // An endurance of 0 marks an exhausted item, and the refusal names it so that the player knows
    // which one was meant.
    if (item->endurance == 0) {
        char name[ITEM_TEXT_SIZE], line2[ITEM_TEXT_SIZE], line3[ITEM_TEXT_SIZE], text[ITEM_TEXT_SIZE + 48];
        DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
        std::snprintf(text, sizeof text, "Item %s: You can't sell an exhausted item.", name);
        Line(*this, text);
        return;
    }
    // A stack of several needs an amount first, so the quantity dialog takes over and no entry is
    // made here. A stack of one goes on below and is listed with amount 1.
    if ((item->kind == ITEMKIND_STACK || item->kind == ITEMKIND_STACK_USE) && item->count > 1) {
        OpenQuantityFor(QUANTITY_SELL, index, mouseX, mouseY);
        // Marked while the amount is still being chosen, so a second drop of the same stack ends
        // at the first check of this method.
        itemInUse[index] = 1;
        return;
    }
    // The used entries stand together at the front, so the first empty one is the end of the list;
    // running out of the loop means that all 12 are taken.
    for (CSellEntry& e : sellList) {
        if (e.bagIndex == -1) {
            e.bagIndex = index;
            e.amount = 1;
            itemInUse[index] = 1;
            return;
        }
    }
    Line(*this, "You cannot sell more than 12 items at the same time.");
}
