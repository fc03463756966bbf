// The quantity dialog: how many of a stack to drop, give, sell, deposit or offer, typed into
// the input line and confirmed with Enter.
#include <cerrno>
#include <climits>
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

// The typed amount; a number beyond the int range is held to it.
long long TypedAmount(const char* text) {
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return v;
}

bool Opened(const CGame& g, int id) { return g.dialogEnabled[id] != 0; }

}  // namespace

void CGame::DlgBoxDraw_QuantityDlg() {
    CDialogBox& box = dialogs[DLG_QUANTITY];
    if (box.mode != MODE_TYPING && box.mode != MODE_DRAGGED) return;
    const int x = box.x, y = box.y;
    DrawInterfaceSprite(61, x, y, 5, 0, 0);
    const CItem* item = trade::BagItem(*this, box.view);
    char name[ITEM_TEXT_SIZE] = {}, line2[ITEM_TEXT_SIZE] = {}, line3[ITEM_TEXT_SIZE] = {};
    if (item) DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
    if (box.v[2] < QUANTITY_EXCHANGE) {
        char text[ITEM_TEXT_SIZE + sizeof box.text + 16];
        if (box.text[0]) {
            std::snprintf(text, sizeof text, "%s: give to %s.", name, box.text);
        } else {
            std::snprintf(text, sizeof text, " Dropping %s.", name);
        }
        DrawUiText(x + 30, y + 20, text, kQuestion);
    }
    DrawUiText(x + 30, y + 35, "Decide the quantity.", kQuestion);
    if (box.mode == MODE_DRAGGED || GetTopDialog() != DLG_QUANTITY) {
        DrawUiTextStyled(x + 40, y + 57, quantityText, kWhite, 0, 2, 0);
    }
    char range[48];
    std::snprintf(range, sizeof range, "__________ (0 ~ %d)", item ? item->count : 0);
    DrawUiText(x + 38, y + 62, range, RGB(25, 35, 25));
}

int CGame::ConfirmQuantityDlg() {
    CDialogBox& box = dialogs[DLG_QUANTITY];
    if (!dialogEnabled[DLG_QUANTITY] || box.mode != MODE_TYPING || GetTopDialog() != DLG_QUANTITY) return 0;
    FinishTextInput();
    // The dialog stays: the input line goes on so that the amount can be confirmed again.
    auto stay = [&] { OpenDialog(DLG_QUANTITY, static_cast<int8_t>(box.view), 0, 0, nullptr); };
    const int npcMode = dialogs[DLG_NPC_ACTION].mode;
    if (usingSkill || (Opened(*this, DLG_NPC_ACTION) && (npcMode == 1 || npcMode == 2)) ||
        Opened(*this, DLG_ITEM_DROP_CONFIRM) || Opened(*this, DLG_SELL_REPAIR) || Opened(*this, DLG_SKILL)) {
        Line(*this, "You can not give or drop before the actual Item transaction.");
        stay();
        return 1;
    }
    if (quantityText[0] == 0) {
        stay();
        return 1;
    }
    const int bagIndex = box.view;
    const CItem* item = trade::BagItem(*this, bagIndex);
    if (!item) {
        CloseDialog(DLG_QUANTITY);
        return 1;
    }
    long long typed = TypedAmount(quantityText);
    if (typed > item->count) typed = item->count;
    const int amount = static_cast<int>(typed);
    if (amount == 0) {
        CloseDialog(DLG_QUANTITY);
        return 1;
    }
    if (amount < 0) {
        Line(*this, "The quantity you enter is not correct.");
        CloseDialog(DLG_QUANTITY);
        return 1;
    }
    if (box.v[0] == 0) {
        SendRequest(MSG_COMMAND, CMD_ITEM_DROP, 0, bagIndex, amount, 0, item->name, 0);
        CloseDialog(DLG_QUANTITY);
        return 1;
    }
    const long long dx = static_cast<long long>(box.v[0]) - playerX, dy = static_cast<long long>(box.v[1]) - playerY;
    bool relock = false;
    if (dx == 0 && dy == 0) {
        Line(*this, "You can not give the item to your self.");
    } else if (dx > 8 || dx < -8 || dy > 8 || dy < -8) {
        Line(*this, "Too far to give the Item.");
    } else {
        const int purpose = box.v[2];
        auto openMenu = [&](int8_t mode, int ownerType, bool withCell) {
            const int cellX = box.v[0], cellY = box.v[1], objectId = box.v[3];
            char name[sizeof box.text];
            std::memcpy(name, box.text, sizeof name);
            // An open menu keeps its page when opened again, so it is closed first.
            CloseDialog(DLG_NPC_ACTION);
            OpenDialog(DLG_NPC_ACTION, mode, bagIndex, ownerType, name);
            CDialogBox& menu = dialogs[DLG_NPC_ACTION];
            menu.v[2] = amount;
            menu.v[3] = objectId;
            if (withCell) {
                menu.v[4] = cellX;
                menu.v[5] = cellY;
            }
            PlaceNpcActionMenu();
        };
        if (purpose >= 1 && purpose <= 6) {
            openMenu(1, purpose, true);
        } else if (purpose == OWNER_SHOP_KEEPER || purpose == OWNER_BLACKSMITH_KEEPER) {
            openMenu(2, purpose, false);
        } else if (purpose == OWNER_WAREHOUSE_KEEPER) {
            openMenu(3, OWNER_WAREHOUSE_KEEPER, true);
        } else if (purpose == QUANTITY_EXCHANGE) {
            int slot = -1;
            for (int i = 0; i < 4 && slot < 0; ++i) {
                if (exchangeSlots[i].sprite == -1) slot = i;
            }
            if (slot < 0) {
                stay();
                return 1;
            }
            exchangeSlots[slot].bagIndex = bagIndex;
            SendRequest(MSG_COMMAND, CMD_EXCHANGE_ADD_ITEM, 0, bagIndex, amount, 0, nullptr, 0);
        } else if (purpose == QUANTITY_SELL) {
            CSellEntry* entry = nullptr;
            for (CSellEntry& e : sellList) {
                if (e.bagIndex == -1) {
                    entry = &e;
                    break;
                }
            }
            if (entry) {
                entry->bagIndex = bagIndex;
                entry->amount = amount;
                relock = true;
            } else {
                Line(*this, "You can not see more than 12 items at the same time");
            }
        } else if (purpose == QUANTITY_DEPOSIT) {
            const CDialogBox& keeper = dialogs[DLG_NPC_CONTEXT];
            const CItem* deposit = trade::BagItem(*this, keeper.v[0]);
            if (WarehouseItemCount() >= WAREHOUSE_LIMIT) {
                Line(*this, "There is no empty space left in warehouse.");
            } else if (deposit) {
                SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, keeper.v[0], amount, keeper.v[4], keeper.v[5], deposit->name,
                            keeper.v[3]);
            }
        } else {
            SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, bagIndex, amount, box.v[0], box.v[1], item->name, 0);
        }
    }
    CloseDialog(DLG_QUANTITY);
    // A listed item stays locked while it is on the sell list.
    if (relock) trade::Lock(*this, bagIndex, 1);
    return 1;
}

void CGame::OpenQuantityFor(int purpose, int bagIndex, int mouseX, int mouseY) {
    const CItem* item = trade::BagItem(*this, bagIndex);
    if (!item) return;
    CDialogBox& box = dialogs[DLG_QUANTITY];
    box.x = static_cast<int16_t>(mouseX - 140);
    box.y = static_cast<int16_t>(mouseY - 70 < 0 ? 0 : mouseY - 70);
    box.text[0] = 0;
    OpenDialog(DLG_QUANTITY, static_cast<int8_t>(bagIndex), item->count, 0, nullptr);
    box.v[0] = playerX + 1;
    box.v[1] = playerY + 1;
    box.v[2] = purpose;
    box.v[3] = bagIndex;
}
