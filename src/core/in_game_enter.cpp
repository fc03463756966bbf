// The Enter key of the in-game frame: it completes the guild name of the guild hall, the amount
// of the quantity dialog or the chat line being typed, and otherwise opens the chat line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "core/game.h"
#include "core/in_game_frame.h"
#include "core/item.h"
#include "core/message_ids.h"

namespace {

constexpr int8_t LINE_KIND = 10;
constexpr uint32_t CHAT_REPEAT_MS = 700;
constexpr int MAX_GIVE_DISTANCE = 8;
constexpr int OWN_EXCHANGE_SLOTS = 4;
constexpr int32_t WAREHOUSE_FULL = 120;
constexpr int PURPOSE_EXCHANGE = 1000;
constexpr int PURPOSE_SALE = 1001;
constexpr int PURPOSE_DEPOSIT = 1002;
// The NPC action menu opens near the cursor, within the screen.
constexpr int NPC_MENU_OFFSET_X = 117;
constexpr int NPC_MENU_OFFSET_Y = 50;
constexpr int NPC_MENU_MAX_X = 564;
constexpr int NPC_MENU_MAX_Y = 499;

void Line(CGame& game, const char* text) { game.PushEventLine(text, LINE_KIND, 0); }

bool IsOpenOnTop(CGame& game, int id) {
    return game.dialogEnabled[id] && game.dialogs[id].mode == 1 && game.GetTopDialog() == id;
}

// The decimal number typed, held to the int range.
long TypedAmount(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return value;
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

const char* ItemName(const CGame& game, int bagIndex) {
    if (bagIndex < 0 || bagIndex >= MAX_BAG_ITEMS || !game.bagItems[bagIndex]) return "";
    return game.bagItems[bagIndex]->name;
}

// Opens the NPC action menu in a mode for the bag item and purpose, near the cursor. An open
// menu would keep its page and item when opened again, so it is closed first.
CDialogBox& OpenNpcAction(CGame& game, int8_t mode, int bagIndex, int purpose, int mouseX, int mouseY) {
    game.CloseDialog(DLG_NPC_ACTION);
    game.OpenDialog(DLG_NPC_ACTION, mode, bagIndex, purpose, nullptr);
    CDialogBox& menu = game.dialogs[DLG_NPC_ACTION];
    menu.x = static_cast<int16_t>(Clamp(mouseX - NPC_MENU_OFFSET_X, 0, NPC_MENU_MAX_X));
    menu.y = static_cast<int16_t>(Clamp(mouseY - NPC_MENU_OFFSET_Y, 0, NPC_MENU_MAX_Y));
    return menu;
}

void SetText(CDialogBox& box, const char* text) {
    std::memset(box.text, 0, sizeof box.text);
    std::memcpy(box.text, text, strnlen(text, sizeof box.text - 1));
}

void LockBagItem(CGame& game, int bagIndex) {
    if (bagIndex >= 0 && bagIndex < MAX_BAG_ITEMS) game.itemInUse[bagIndex] = 1;
}

// The amount typed into the quantity dialog goes to its purpose; 0 when the frame ends.
int UseQuantity(CGame& game, int mouseX, int mouseY) {
    CDialogBox& q = game.dialogs[DLG_QUANTITY];
    // The dialog stays open with its input going on, so the amount can be changed and sent again.
    auto stay = [&] {
        game.OpenDialog(DLG_QUANTITY, static_cast<int8_t>(q.view), 0, 0, nullptr);
        return 0;
    };
    if (game.usingSkill == 1 ||
        (game.dialogEnabled[DLG_NPC_ACTION] && (game.dialogs[DLG_NPC_ACTION].mode == 1 ||
                                                game.dialogs[DLG_NPC_ACTION].mode == 2)) ||
        game.dialogEnabled[DLG_ITEM_DROP_CONFIRM] || game.dialogEnabled[DLG_SELL_REPAIR] ||
        game.dialogEnabled[DLG_SKILL]) {
        Line(game, "You can not give or drop before the actual Item transaction.");
        return stay();
    }
    if (game.quantityText[0] == 0) return stay();

    const int bagIndex = q.view;
    const CItem* item = bagIndex >= 0 && bagIndex < MAX_BAG_ITEMS ? game.bagItems[bagIndex] : nullptr;
    long amount = TypedAmount(game.quantityText);
    if (item && amount > item->count) amount = item->count;
    if (!item || amount == 0) {
        game.CloseDialog(DLG_QUANTITY);
        return 1;
    }
    const int n = static_cast<int>(amount);
    // Less than one item is refused for a target as for the ground: it is never sent.
    if (n < 1) {
        Line(game, "The quantity you enter is not correct.");
        game.CloseDialog(DLG_QUANTITY);
        return 1;
    }

    if (q.v[0] == 0) {
        game.SendRequest(MSG_COMMAND, CMD_ITEM_DROP, 0, bagIndex, n, 0, item->name, 0);
        game.CloseDialog(DLG_QUANTITY);
        return 1;
    }

    const long long dx = std::llabs(static_cast<long long>(q.v[0]) - game.playerX);
    const long long dy = std::llabs(static_cast<long long>(q.v[1]) - game.playerY);
    if (dx == 0 && dy == 0) {
        Line(game, "You can not give the item to your self.");
        game.CloseDialog(DLG_QUANTITY);
        return 1;
    }
    if (dx > MAX_GIVE_DISTANCE || dy > MAX_GIVE_DISTANCE) {
        Line(game, "Too far to give the Item.");
        game.CloseDialog(DLG_QUANTITY);
        return 1;
    }

    const int purpose = q.v[2];
    bool listed = false;
    char ownerName[CGame::OWNER_TYPE_NAME_SIZE] = {};
    if (purpose >= 1 && purpose <= 6) {
        CDialogBox& menu = OpenNpcAction(game, 1, bagIndex, purpose, mouseX, mouseY);
        menu.v[2] = n;
        menu.v[3] = game.targetObjectId;
        menu.v[4] = q.v[0];
        menu.v[5] = q.v[1];
        SetText(menu, q.text);
    } else if (purpose == 15 || purpose == 24 || purpose == 20) {
        CDialogBox& menu = OpenNpcAction(game, purpose == 20 ? 3 : 2, bagIndex, purpose, mouseX, mouseY);
        menu.v[2] = n;
        menu.v[3] = game.targetObjectId;
        if (purpose == 20) {
            menu.v[4] = q.v[0];
            menu.v[5] = q.v[1];
        }
        game.GetOwnerTypeName(static_cast<int16_t>(purpose), ownerName);
        SetText(menu, ownerName);
    } else if (purpose == PURPOSE_EXCHANGE) {
        int slot = 0;
        while (slot < OWN_EXCHANGE_SLOTS && game.exchangeSlots[slot].sprite != -1) ++slot;
        if (slot == OWN_EXCHANGE_SLOTS) return 0;
        game.exchangeSlots[slot].bagIndex = q.v[3];
        game.SendRequest(MSG_COMMAND, CMD_EXCHANGE_ADD_ITEM, 0, q.v[3], n, 0, nullptr, 0);
    } else if (purpose == PURPOSE_SALE) {
        CSellEntry* free = nullptr;
        for (CSellEntry& e : game.sellList) {
            if (e.bagIndex == -1) {
                free = &e;
                break;
            }
        }
        if (free) {
            free->bagIndex = q.v[3];
            free->amount = n;
            listed = true;
        } else {
            Line(game, "You can not see more than 12 items at the same time");
        }
    } else if (purpose == PURPOSE_DEPOSIT) {
        if (game.WarehouseItemCount() >= WAREHOUSE_FULL) {
            Line(game, "There is no empty space left in warehouse.");
        } else {
            const CDialogBox& npc = game.dialogs[DLG_NPC_CONTEXT];
            game.SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, npc.v[0], n, npc.v[4], npc.v[5], ItemName(game, npc.v[0]),
                             npc.v[3]);
        }
    } else {
        game.SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, bagIndex, n, q.v[0], q.v[1], item->name, 0);
    }
    game.CloseDialog(DLG_QUANTITY);
    // The close unlocks the stack; one put on the sell list stays locked while it is listed.
    if (listed) LockBagItem(game, q.v[3]);
    return 1;
}

// The typed chat line is kept as the last line and sent at most once per 700 ms, filtered;
// 0 when the frame ends.
int SendChatLine(CGame& game) {
    game.FinishTextInput();
    game.CopyTextInput(game.textBuffer);
    std::memset(game.lastChatText, 0, sizeof game.lastChatText);
    std::memcpy(game.lastChatText, game.textBuffer, strnlen(game.textBuffer, sizeof game.lastChatText - 1));
    if (game.gameFrameTime - lastChatSendTime < CHAT_REPEAT_MS) return 1;
    lastChatSendTime = game.gameFrameTime;
    game.chatFilter.FilterLine(game.textBuffer, static_cast<int32_t>(std::strlen(game.textBuffer)));
    if (game.textBuffer[0] == 0) return 1;
    if ((game.textBuffer[0] == '!' || game.textBuffer[0] == '~') && !game.misc.IsSevenBitAscii(game.textBuffer)) {
        return 0;
    }
    game.SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, game.textBuffer, 0);
    return 1;
}

}  // namespace

int CGame::HandleInGameEnter(int mouseX, int mouseY) {
    if (IsOpenOnTop(*this, DLG_GUILD_HALL)) {
        FinishTextInput();
        if (guildName[0] == 0) return 0;
        if (std::strcmp(guildName, "NONE") != 0) {
            SendRequest(MSG_GUILD_CREATE, MSGTYPE_CONFIRM, 0, 0, 0, 0, nullptr, 0);
            dialogs[DLG_GUILD_HALL].mode = 2;
        }
        return 1;
    }
    if (IsOpenOnTop(*this, DLG_QUANTITY)) {
        FinishTextInput();
        return UseQuantity(*this, mouseX, mouseY);
    }
    if (inputActive) return SendChatLine(*this);

    OpenChatLine();
    const char first = lastChatText[0];
    if (first == '!' || first == '#' || first == '$' || first == '@' || first == '^') {
        std::memset(chatInput, 0, sizeof chatInput);
        chatInput[0] = first;
    } else {
        ClearTextInput();
    }
    return 1;
}
