// The held bag item: the pixel-accurate pick from the bag, the raise of a picked picture to the
// top, and the release of a held item over the world (hand-over, quantity, confirmation, drop).
#include <cstring>
#include "world/owner_types.h"
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "platform/sprite.h"
#include "world/map_data.h"
#include "ui/item_picture.h"

namespace {
// Carries a bag item from the press that picks it up to its release over the world. The press
// walks bagDrawOrder from the end, so the item raised last is tested first, then raises its find
// and records it in dragId with the grab offset. The release looks up who stands on the focused
// cell and from that opens a dialog or sends a request at once. Both halves share itemInUse: a
// completed release sets it, and the press skips items that have it set.
constexpr int ITEM_PICTURE_BASE = 300;
constexpr int AREA_X = 32;
constexpr int AREA_Y = 44;
constexpr int REACH = 8;
// Lies outside the valid bag indices, so the press loop skips such entries by its range test.
constexpr uint8_t EMPTY_ORDER = 255;

bool IsStack(const CItem& item) { return item.kind == ITEMKIND_STACK || item.kind == ITEMKIND_STACK_USE; }
bool SameName10(const char* a, const char* b) { return std::strncmp(a, b, 10) == 0; }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Places a dialog the drop opens at the cursor less (140, 70), not off the top edge. It may
// reach past the left edge, as a drag can take it; it stays draggable and takes its Enter.
void PlaceAtCursor(CDialogBox& box, int mouseX, int mouseY) {
    box.x = static_cast<int16_t>(mouseX - 140);
    // With the cursor at y 50 the difference is -20, and the dialog lands at 0.
    box.y = static_cast<int16_t>(mouseY - 70 < 0 ? 0 : mouseY - 70);
}
}  // namespace

int CGame::DlgBoxPress_InventoryDlg(int mouseX, int mouseY) {
    // No new item can be picked while a quantity or drop confirmation is still open for an earlier
    // one.
    if (!dialogEnabled[DLG_INVENTORY] || dialogEnabled[DLG_QUANTITY] || dialogEnabled[DLG_ITEM_DROP_CONFIRM]) return 0;
    const int x = dialogs[DLG_INVENTORY].x, y = dialogs[DLG_INVENTORY].y;
    for (int k = MAX_BAG_ITEMS - 1; k >= 0; --k) {
        const uint8_t i = bagDrawOrder[k];
        if (i >= MAX_BAG_ITEMS || !bagItems[i]) continue;
        const CItem& item = *bagItems[i];
        CSprite** slot = SpriteSlot(ITEM_PICTURE_BASE + item.sprite);
        if (!slot || !*slot) continue;
        CSprite& s = **slot;
        if (item.frame < 0 || item.frame >= s.frameCount) continue;
        const int px = x + AREA_X + item.bagX, py = y + AREA_Y + item.bagY;
        // Items with the same picture share one sprite and so one lastRect. The rectangle must be
        // computed anew for this item before it is read below.
        s.ComputeFrameRect(px, py, item.frame);
        if (itemInUse[i] || itemEquipped[i]) continue;
        const RECT& r = s.lastRect;
        if (!(mouseX > r.left && mouseX < r.right && mouseY > r.top && mouseY < r.bottom)) continue;
        // A miss here goes on to the next entry, so an item lying beneath can still be picked
        // through a gap in the picture above it.
        if (!s.HitTest(px, py, item.frame, mouseX, mouseY)) continue;

        RaiseBagItem(i);
        // While a use-on-item item waits for its target, a press on a different item supplies that
        // target and starts no drag. A press on the waiting item itself falls through and drags
        // it.
        if (targetMode == 1 && targetAction >= 0 && targetAction < MAX_BAG_ITEMS && targetAction != i &&
            bagItems[targetAction] && bagItems[targetAction]->kind == ITEMKIND_USE_ON_ITEM) {
            ApplySelectionAt(0, 0, i);
            targetMode = 0;
            return 1;
        }
        dragKind = 2;
        dragId = i;
        grabOffsetX = static_cast<int16_t>(mouseX - px);
        grabOffsetY = static_cast<int16_t>(mouseY - py);
        return 1;
    }
    return 0;
}

// Takes the index out of the order, closes the gap and puts it into the first empty entry. Raising
// 3 in 3, 7, 9, empty gives 7, 9, 3, empty. An index that was not listed is appended; if no entry
// is empty, nothing changes.
void CGame::RaiseBagItem(int bagIndex) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS) return;
    for (uint8_t& entry : bagDrawOrder) {
        if (entry == bagIndex) entry = EMPTY_ORDER;
    }
    // The hole moves up one place per step, so the entries behind it keep their relative order.
    for (int k = 1; k < MAX_BAG_ITEMS; ++k) {
        if (bagDrawOrder[k - 1] == EMPTY_ORDER) {
            bagDrawOrder[k - 1] = bagDrawOrder[k];
            bagDrawOrder[k] = EMPTY_ORDER;
        }
    }
    for (uint8_t& entry : bagDrawOrder) {
        if (entry == EMPTY_ORDER) {
            entry = static_cast<uint8_t>(bagIndex);
            return;
        }
    }
}

void CGame::DropItemOnWorld(int bagIndex, int mouseX, int mouseY) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS) return;
    if (!CanUseBagItem(bagIndex)) return;
    CItem& item = *bagItems[bagIndex];
    const int cellX = focusCellX, cellY = focusCellY;
    // Reach is a square of 8 cells each way: from x 100, cell 108 counts and 109 does not. A zero
    // coordinate means no cell is focused.
    const bool inReach = cellX != 0 && cellY != 0 && cellX - playerX <= REACH && playerX - cellX <= REACH &&
                         cellY - playerY <= REACH && playerY - cellY <= REACH;

    char name[12] = {};
    int16_t ownerType = 0;
    uint32_t status = 0;
    uint16_t objectId = 0;
    bool found = false;
    if (inReach) {
        found = mapData && mapData->GetObjectAt(cellX, cellY, name, &ownerType, &status, &objectId) == 1;
        name[sizeof name - 1] = 0;
        targetObjectId = objectId;
    }

    // A bound item passes only toward a found owner of type 10 or higher. Everything else is
    // refused here, before a dialog opens or the item is locked.
    if (item.bound && !(found && ownerType >= 10 && !SameName10(name, playerName))) {
        ui::DialogLine(*this, "This item is Bound: it cannot be traded or dropped.");
        return;
    }

    if (inReach) {
        // Releasing the item on the player's own character ends here, so it stays unlocked.
        if (SameName10(name, playerName)) return;
        if (IsStack(item) && item.count > 1) {
            CDialogBox& quantity = dialogs[DLG_QUANTITY];
            PlaceAtCursor(quantity, mouseX, mouseY);
            // The target cell, owner type and object id travel in the dialog's fields, since the
            // request can only follow once the quantity is known.
            quantity.v[0] = cellX;
            quantity.v[1] = cellY;
            quantity.v[2] = ownerType;
            quantity.v[3] = objectId;
            std::memset(quantity.text, 0, sizeof quantity.text);
            if (ownerType < 10) std::memcpy(quantity.text, name, 10);
            else GetOwnerTypeName(ownerType, quantity.text);
            OpenDialog(DLG_QUANTITY, static_cast<int8_t>(bagIndex), item.count, 0, nullptr);
        } else {
            // Modes 1 to 3 open the action menu; any other type, 0 included, keeps mode 0 and the
            // single item is sent at once.
            int8_t mode = 0;
            if (ownerType >= 1 && ownerType <= 6) mode = 1;
            else if (ownerType == OWNER_SHOP_KEEPER || ownerType == OWNER_BLACKSMITH_KEEPER) mode = 2;
            else if (ownerType == OWNER_WAREHOUSE_KEEPER) mode = 3;
            if (mode == 0) {
                SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, bagIndex, 1, cellX, cellY, item.name, 0);
            } else {
                OpenDialog(DLG_NPC_ACTION, mode, bagIndex, ownerType, nullptr);
                CDialogBox& menu = dialogs[DLG_NPC_ACTION];
                menu.v[2] = 1;
                menu.v[3] = objectId;
                menu.v[4] = cellX;
                menu.v[5] = cellY;
                menu.x = static_cast<int16_t>(Clamp(mouseX - 117, 0, 564));
                menu.y = static_cast<int16_t>(Clamp(mouseY - 50, 0, 499));
                std::memset(menu.text, 0, sizeof menu.text);
                if (mode == 1) std::memcpy(menu.text, name, 10);
                else GetOwnerTypeName(ownerType, menu.text);
            }
        }
    } else if (IsStack(item) && item.count > 1) {
        CDialogBox& quantity = dialogs[DLG_QUANTITY];
        PlaceAtCursor(quantity, mouseX, mouseY);
        // Zeros mean no target: the branch above stores only nonzero cells, so the two cases stay
        // distinguishable.
        for (int k = 0; k < 4; ++k) quantity.v[k] = 0;
        std::memset(quantity.text, 0, sizeof quantity.text);
        OpenDialog(DLG_QUANTITY, static_cast<int8_t>(bagIndex), item.count, 0, nullptr);
    } else if (ShouldConfirmDrop(item.name)) {
        CDialogBox& confirm = dialogs[DLG_ITEM_DROP_CONFIRM];
        PlaceAtCursor(confirm, mouseX, mouseY);
        confirm.v[0] = 0;
        confirm.v[1] = 0;
        confirm.v[2] = 1;
        confirm.v[3] = 0;
        confirm.v[4] = bagIndex;
        std::memset(confirm.text, 0, sizeof confirm.text);
        OpenDialog(DLG_ITEM_DROP_CONFIRM, static_cast<int8_t>(bagIndex), item.count, 0, nullptr);
    } else {
        SendRequest(MSG_COMMAND, CMD_ITEM_DROP, 0, bagIndex, 1, 0, item.name, 0);
    }
    // Reached by every path that opened a dialog or sent a request; the early returns above leave
    // the item free.
    itemInUse[bagIndex] = 1;
}
