// The warehouse dialog: the items kept with the warehouse keeper; a click takes one out, a bag
// item dropped on it is put in.
#include <cmath>
#include <cstdio>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Lists the stored items and moves them in and out through server requests. box.view is the first
// slot shown, box.v[0] the number of rows, and box.mode is 0 for the list or MODE_WITHDRAWING
// while a withdrawal is awaited. The draw handler also does the scrolling and clamps box.view at
// its end, so the click handler can add the clicked row to it to find the slot. Drops take their
// request values from the box of DLG_NPC_CONTEXT.
constexpr int8_t MODE_WITHDRAWING = -1;  // 255 as a byte
constexpr int THUMB_TRAVEL = 274;

// Takes the cursor relative to the dialog's corner, not in screen coordinates; the callers
// subtract box.x and box.y first.
bool OnRow(int mx, int my, int i) { return Inside(mx, 30, 210) && In(my, 110 + 15 * i, 124 + 15 * i); }

void DrawDetail(CGame& g, const CDialogBox& box, const CItem* item, const char* name, const char* line2,
                const char* line3, bool rare) {
    const int x = box.x, y = box.y, right = x + box.width - 5;
    int lineY = y + 45;
    Centred(g, x + 70, right, lineY, name, rare ? kRare : kWhite);
    const COLORREF grey = RGB(150, 150, 150);
    char text[64];
    // Moves down before drawing, so an optional line that is left out leaves no gap in the block.
    auto next = [&](const char* t) {
        lineY += 15;
        Centred(g, x + 70, right, lineY, t, grey);
    };
    if (line2[0]) next(line2);
    if (line3[0]) next(line3);
    if (item->level != 0 && (item->attribute & ITEM_ATTR_PLAYER_MADE)) {
        std::snprintf(text, sizeof text, "%s: %d", "Level", item->level);
        next(text);
    }
    if (item->equipPos != 0 && item->weight >= 1100) {
        // Weight divided by 100 and rounded up: 1150 gives 12, and so does 1200.
        std::snprintf(text, sizeof text, "Available for above Str %d", item->weight / 100 + (item->weight % 100 ? 1 : 0));
        next(text);
    }
    g.DrawItemPicture(item, x + 60, y + 68, 1);
}

}  // namespace

void CGame::DlgBoxDraw_WarehouseDlg(int mouseX, int mouseY, int wheel, int leftButton) {
    CDialogBox& box = dialogs[DLG_WAREHOUSE];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(61, x, y, 2, 0, 0);
    DrawInterfaceSprite(70, x, y, 21, 0, 0);
    if (box.mode == MODE_WITHDRAWING) {
        DrawUiText(x + 45, y + 70, "Taking back items.", kBlack);
        DrawUiText(x + 45, y + 85, "Please wait until process is finished.", kBlack);
        return;
    }
    if (box.mode != 0) return;
    const int rows = box.v[0];
    bool hovered = false;
    char name[ITEM_TEXT_SIZE], line2[ITEM_TEXT_SIZE], line3[ITEM_TEXT_SIZE];
    for (int i = 0; i < rows && i < MAX_WAREHOUSE_ITEMS; ++i) {
        const int s = box.view + i;
        if (s < 0 || s >= MAX_WAREHOUSE_ITEMS || !warehouseItems[s]) continue;
        const CItem* item = warehouseItems[s];
        // DescribeItem reports rarity through this member, so it is cleared before the call and
        // copied straight after, before the next row's item can change it.
        itemNameRare = 0;
        DescribeItem(item, name, line2, line3);
        const bool rare = itemNameRare != 0;
        const int rowY = y + 110 + 15 * i;
        if (!hovered && OnRow(mx, my, i)) {
            hovered = true;
            Centred(*this, x, x + box.width - 5, rowY, name, kWhite);
            DrawDetail(*this, box, item, name, line2, line3, rare);
        } else {
            Centred(*this, x, x + box.width - 5, rowY, name, rare ? kRare : kBlack);
        }
    }
    const int n = WarehouseItemCount();
    const bool top = GetTopDialog() == DLG_WAREHOUSE;
    const bool scrolls = rows > 0 && n > rows;
    if (scrolls) {
        DrawInterfaceSprite(61, x, y, 3, 0, 0);
        // scrolls guarantees that n - rows is above zero, so the division is sound. With view 10
        // of 20 the thumb sits 137 pixels down its track.
        DrawInterfaceSprite(61, x + 242, y + 35 + static_cast<int>(box.view * double(THUMB_TRAVEL) / (n - rows)), 7, 0,
                            0);
    }
    if (leftButton && top && scrolls) {
        if (In(mx, 230, 260) && In(my, 40, 320)) {
            // Adding 0.5 before truncating rounds to the nearest row. With 40 items and 12 rows,
            // the lowest cursor position gives 29, which the clamp below cuts to 28.
            box.view = static_cast<int16_t>(std::trunc((mouseY - y - 35) * double(n - rows) / THUMB_TRAVEL + 0.5));
        } else if (In(mx, 230, 260) && Inside(my, 10, 40)) {
            box.view = 0;
        }
    } else {
        box.scrollGrab = 0;
    }
    if (top && wheel != 0) {
        // Long lists move by the size of the delta, 120 giving four rows; at 50 items or fewer
        // each wheel event moves one row whatever its size.
        if (n > 50) {
            box.view = static_cast<int16_t>(box.view + wheel / -30);
        } else {
            box.view = static_cast<int16_t>(box.view + (wheel > 0 ? -1 : 1));
        }
        mouseInput.wheelDelta = 0;
    }
    // Runs after both the drag and the wheel, as either can overshoot. It also pulls the view back
    // when the list has become shorter.
    if (scrolls) {
        if (box.view > n - rows) box.view = static_cast<int16_t>(n - rows);
    } else {
        box.view = 0;
    }
    if (box.view < 0) box.view = 0;
    if (!hovered) {
        Centred(*this, x, x + box.width - 5, y + 45, "Either drag an item to restore from bag", kBlack);
        Centred(*this, x, x + box.width - 5, y + 60, "or click an item to take out on the list.", kBlack);
    }
}

void CGame::DlgBoxClick_WarehouseDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_WAREHOUSE];
    if (box.mode != 0 || box.v[0] <= 0) return;
    const int mx = mouseX - box.x, my = mouseY - box.y;
    for (int i = 0; i < box.v[0] && i < MAX_WAREHOUSE_ITEMS; ++i) {
        if (!OnRow(mx, my, i)) continue;
        // The slot in the warehouse, not the row on screen, is what the server is sent: row 2 with
        // view 5 asks for slot 7.
        const int s = box.view + i;
        if (s < 0 || s >= MAX_WAREHOUSE_ITEMS || !warehouseItems[s]) return;
        if (BagItemCount() == MAX_BAG_ITEMS) {
            Line(*this, "You cannot withdraw the item because your bag is full.");
            return;
        }
        // The dialog waits (and cannot be closed) only for a request that left; one the
        // connection did not take leaves the list as it was, for another click.
        if (!SendRequest(MSG_WAREHOUSE_WITHDRAW, 0, 0, s, 0, 0, nullptr, 0)) return;
        box.mode = MODE_WITHDRAWING;
        ClickSound(*this);
        return;
    }
}

void CGame::DlgBoxDrop_WarehouseDlg(int mouseX, int mouseY) {
    const int index = dragId;
    CDialogBox& keeper = dialogs[DLG_NPC_CONTEXT];
    // Written before any check, so the stored index changes even when the drop is then refused.
    keeper.v[0] = index;
    const CItem* item = trade::BagItem(*this, index);
    if (motionCommand < 0 || !item || itemInUse[index]) return;
    const int npcMode = dialogs[DLG_NPC_ACTION].mode;
    // The NPC action dialog's mode counts only while that dialog is enabled, since the field can
    // be read when it is closed too.
    if (dialogEnabled[DLG_QUANTITY] || (dialogEnabled[DLG_NPC_ACTION] && (npcMode == 1 || npcMode == 2)) ||
        dialogEnabled[DLG_SELL_REPAIR] || dialogEnabled[DLG_ITEM_DROP_CONFIRM]) {
        Line(*this, "Item transaction not finished.");
        return;
    }
    // A stack of one is handled like a single item and sent at once with a count of 1; from two
    // upwards the player is asked how many.
    const bool stack = (item->kind == ITEMKIND_STACK || item->kind == ITEMKIND_STACK_USE) && item->count >= 2;
    if (!stack) {
        if (WarehouseItemCount() < WAREHOUSE_LIMIT) {
            SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, index, 1, keeper.v[4], keeper.v[5], item->name, keeper.v[3]);
        } else {
            Line(*this, "There is no empty space left in warehouse.");
        }
        return;
    }
    // Nothing has been sent at this point; the quantity dialog receives the bag index and takes
    // the deposit from here.
    OpenQuantityFor(QUANTITY_DEPOSIT, index, mouseX, mouseY);
}
