// The NPC action menu: the services of a clicked NPC, or what to do with an item released over
// a player, a merchant or the warehouse keeper.
#include <cstdio>
#include <cstdlib>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Shared by drawing and clicking, so moving the button row takes one change here.
constexpr int BUTTON_Y = 55;
constexpr COLORREF kShadow = RGB(45, 25, 25);

// Returns null for a type without a title; Title then draws nothing, so callers need no test of
// their own.
const char* OwnerTitle(int type) {
    switch (type) {
        case OWNER_SHOP_KEEPER: return "Shop Keeper";
        case OWNER_SORCERER: return "Sorcerer";
        case OWNER_WAREHOUSE_KEEPER: return "Warehouse Keeper";
        case OWNER_BLACKSMITH_KEEPER: return "BlackSmith Keeper";
        case OWNER_CITYHALL_OFFICER: return "Cityhall Officer";
        case OWNER_GUILDHALL_OFFICER: return "Guildhall Officer";
        case OWNER_STAFF_OFFICER: return "Sunderwar staff officer";
        default: return nullptr;
    }
}

// Titles for the talk-only menu of mode 4. A type can be missing here and still have a talk line,
// as the two lists are independent.
const char* TalkerTitle(int type) {
    switch (type) {
        case OWNER_GUARD: return "Guard";
        case OWNER_UNICORN: return "Unicorn";
        case 67: return "Orrick";
        case 68: return "Lisle";
        case 69: return "Quill";
        default: return nullptr;
    }
}

// Talk codes and their event lines.
struct TalkLine {
    int code;
    const char* text;
};
// Talk sends a request only for codes listed here. Codes 1 to 6 come from TalkCodeFor, while mode
// 4 passes the type of the NPC as the code, so a new talker needs an entry under its type number.
constexpr TalkLine kTalkLines[] = {
    {1, "Talking to Guildhall Officer..."}, {2, "Talking to Shop Keeper..."},
    {3, "Talking to Blacksmith Keeper..."}, {4, "Talking to Cityhall Officer..."},
    {5, "Talking to Warehouse Keeper..."},  {6, "Talking to Sorcerer..."},
    {21, "Talking to Guard..."},            {32, "Talking to Unicorn..."},
    {67, "Talking to a town man..."},       {68, "Talking to a town maiden..."},
    {69, "Talking to a town magician..."},
};

// The talk code of the dialog a menu opens (0: none).
int TalkCodeFor(int dialog, int shop) {
    switch (dialog) {
        case DLG_GUILD_HALL: return 1;
        // The shop dialog serves two keepers, told apart by the shop number: 1 gives the shop
        // keeper's code 2, and 2 the blacksmith's code 3.
        case DLG_SHOP: return shop == 1 ? 2 : shop == 2 ? 3 : 0;
        case DLG_CITY_HALL: return 4;
        case DLG_WAREHOUSE: return 5;
        case DLG_MAGIC_SHOP: return 6;
        default: return 0;
    }
}

// Looks the code up first, then sends the request and shows the line. An unknown code, including 0
// from TalkCodeFor, does neither.
void Talk(CGame& g, int code) {
    for (const TalkLine& t : kTalkLines) {
        if (t.code != code) continue;
        g.SendRequest(MSG_COMMAND, CMD_NPC_TALK, 0, code, 0, 0, nullptr, 0);
        Line(g, t.text);
        return;
    }
}

void Title(CGame& g, int x, int y, int shadowX, int shadowY, const char* text) {
    if (!text) return;
    // The shadow has to come first so that the white text lies over it.
    g.DrawUiText(x + shadowX, y + shadowY, text, kShadow);
    g.DrawUiText(x, y, text, kWhite);
}

// A word button drawn bold at y 55, white while the cursor is strictly inside its range.
void Button(CGame& g, const CDialogBox& box, int mx, int my, int textX, int left, int right, const char* text) {
    const bool hot = Inside(mx, box.x + left, box.x + right) && Inside(my, box.y + BUTTON_Y, box.y + BUTTON_Y + 15);
    Bold(g, box.x + textX, box.y + BUTTON_Y, text, hot ? kWhite : kInk);
}

// Cell distance on both axes within the limit.
bool Near(const CGame& g, int x, int y, int limit) {
    // Widening before the subtraction prevents overflow with extreme coordinates. The axes are
    // tested separately, so with limit 4 a target 4 cells away on both axes is near, and one 5
    // cells away on a single axis is not.
    return std::abs(static_cast<long long>(x) - g.playerX) <= limit &&
           std::abs(static_cast<long long>(y) - g.playerY) <= limit;
}

}  // namespace

// The mode decides what box.v holds. In mode 0, v[0] is the dialog to open, v[1] its mode and v[2]
// the type of the NPC. In modes 1 to 3, v[0] is the bag slot of the item and v[2] the number
// offered. Modes 4 and 5 again keep the type in v[2].
void CGame::DlgBoxDraw_NpcActionDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_NPC_ACTION];
    const int x = box.x, y = box.y;
    const bool talkOpen = dialogEnabled[DLG_NPC_TALK] != 0;
    const int mode = box.mode;
    const bool bigBox = mode == 1 || mode == 3 || mode == 5;
    DrawInterfaceSprite(61, x, y, bigBox ? 6 : 5, 0, 0);
    // Cleared at the start, so that an item no longer in the bag gives an empty name instead of
    // undefined text.
    char name[ITEM_TEXT_SIZE] = {}, line2[ITEM_TEXT_SIZE] = {}, line3[ITEM_TEXT_SIZE] = {};
    // The extra 24 characters hold the number, the blank and the closing " to" beside a name of
    // full length.
    char offer[ITEM_TEXT_SIZE + 24] = {};
    if (mode >= 1 && mode <= 3) {
        const CItem* item = trade::BagItem(*this, box.v[0]);
        if (item) DescribeItemByAttr(item->name, item->attribute, name, line2, line3);
        // Forms the first half of a sentence, such as "3 Arrow to"; box.text on the next line
        // completes it with the receiver.
        std::snprintf(offer, sizeof offer, "%d %s to", box.v[2], name);
    }
    switch (mode) {
        case 0: {
            Title(*this, x + 32, y + 22, 1, 1, OwnerTitle(box.v[2]));
            // Just the word depends on the type. The click opens whatever dialog v[0] names, so
            // label and target must be kept in step by whoever opens the menu.
            const char* first = box.v[2] == OWNER_CITYHALL_OFFICER    ? "Offer"
                                : box.v[2] == OWNER_WAREHOUSE_KEEPER ? "Withdraw"
                                : box.v[2] == OWNER_SORCERER         ? "Learn"
                                                                     : "Trade";
            Button(*this, box, mouseX, mouseY, 28, 25, 100, first);
            if (box.v[2] == OWNER_SHOP_KEEPER || box.v[2] == OWNER_BLACKSMITH_KEEPER) {
                Button(*this, box, mouseX, mouseY, 185, 185, 247, "Repair All");
            }
            // Hidden while the talk dialog is open, and the click handler makes the same test, so
            // a second conversation cannot be started from here.
            if (!talkOpen) Button(*this, box, mouseX, mouseY, 125, 125, 180, "Talk");
            break;
        }
        case 1:
            DrawUiText(x + 24, y + 25, offer, kShadow);
            DrawUiText(x + 24, y + 40, box.text, kShadow);
            Button(*this, box, mouseX, mouseY, 28, 25, 100, "Give");
            Button(*this, box, mouseX, mouseY, 155, 155, 210, "Exchange");
            break;
        case 2: {
            DrawUiText(x + 24, y + 20, offer, kShadow);
            DrawUiText(x + 24, y + 35, box.text, kShadow);
            Button(*this, box, mouseX, mouseY, 28, 25, 100, "Sell");
            const CItem* item = trade::BagItem(*this, box.v[0]);
            const bool stack = item && (item->kind == ITEMKIND_STACK || item->kind == ITEMKIND_STACK_USE);
            // Stacked goods get no repair button.
            if (!stack) Button(*this, box, mouseX, mouseY, 125, 125, 180, "Repair");
            break;
        }
        case 3:
            Centred(*this, x, x + 240, y + 20, offer, kShadow);
            Centred(*this, x, x + 240, y + 35, box.text, kShadow);
            Button(*this, box, mouseX, mouseY, 28, 25, 100, "Deposit");
            break;
        case 4:
            Title(*this, x + 34, y + 24, 1, 1, TalkerTitle(box.v[2]));
            if (!talkOpen) Button(*this, box, mouseX, mouseY, 125, 125, 180, "Talk");
            break;
        case 5:
            // Other types show no title in this mode, since null makes Title return at once.
            Title(*this, x + 32, y + 22, 1, 1,
                  box.v[2] == OWNER_SHOP_KEEPER || box.v[2] == OWNER_BLACKSMITH_KEEPER ? OwnerTitle(box.v[2])
                                                                                       : nullptr);
            Button(*this, box, mouseX, mouseY, 28, 25, 100, "Trade");
            Button(*this, box, mouseX, mouseY, 103, 104, 155, "Sell");
            if (!talkOpen) Button(*this, box, mouseX, mouseY, 155, 155, 210, "Talk");
            break;
        case 6:
            Title(*this, x + 32, y + 22, 1, 1, "Sunderwar staff officer");
            Button(*this, box, mouseX, mouseY, 28, 25, 100, "Trade");
            break;
        default:
            break;
    }
}

// Handles one click by mode, with the same meaning of box.v as in drawing. A served button closes
// the menu, also when its action was refused for distance, space or a missing item.
void CGame::DlgBoxClick_NpcActionDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_NPC_ACTION];
    // An open exchange blocks the whole menu, which stays open so that the player can return to it
    // afterwards.
    if (dialogEnabled[DLG_EXCHANGE]) {
        Line(*this, "Item transaction not finished.");
        return;
    }
    // Offsets from the box corner let hit use the same numbers that were given to Button.
    const int mx = mouseX - box.x, my = mouseY - box.y;
    const bool onRow = Inside(my, BUTTON_Y, BUTTON_Y + 15);
    auto hit = [&](int left, int right) { return onRow && Inside(mx, left, right); };
    const bool talkOpen = dialogEnabled[DLG_NPC_TALK] != 0;
    // Meaningful in modes 1 to 3, where v[0] is a bag slot; in mode 0 the same field is a dialog
    // number and the item is not used. It may be null and is tested before its name is read.
    const CItem* item = trade::BagItem(*this, box.v[0]);
    switch (box.mode) {
        case 0:
            if (hit(25, 100)) {
                const int target = box.v[0], targetMode = box.v[1];
                // One branch serves the different keepers, because the menu was opened with the
                // target dialog and its mode already stored.
                OpenDialog(target, static_cast<int8_t>(targetMode), 0, 0, nullptr);
                CloseDialog(DLG_NPC_ACTION);
            } else if (hit(185, 247) && (box.v[2] == OWNER_SHOP_KEEPER || box.v[2] == OWNER_BLACKSMITH_KEEPER)) {
                SendRequest(MSG_COMMAND, CMD_REPAIR_ALL, 0, box.v[2], 0, 0, nullptr, 0);
                ClickSound(*this);
                CloseDialog(DLG_NPC_ACTION);
            } else if (hit(125, 180) && !talkOpen) {
                Talk(*this, TalkCodeFor(box.v[0], box.v[1]));
                CloseDialog(DLG_NPC_ACTION);
            }
            break;
        case 1:
            if (hit(25, 100) || hit(155, 210)) {
                const bool give = hit(25, 100);
                if (!item) {
                    // The offered item has gone from the bag meanwhile.
                } else if (Near(*this, box.v[4], box.v[5], 4)) {
                    // Giving and exchanging send the same data and differ in the command alone.
                    // The receiver's position, v[4] and v[5], was stored when the menu opened, and
                    // the distance is measured to that place.
                    SendRequest(MSG_COMMAND, give ? CMD_GIVE_ITEM : CMD_EXCHANGE_REQUEST, box.v[0], box.v[2], box.v[4],
                                box.v[5], item->name, box.v[3]);
                } else {
                    Line(*this, give ? "Too far to give the item." : "Too far to exchange item.");
                }
                CloseDialog(DLG_NPC_ACTION);
            }
            break;
        case 2:
            if (hit(25, 100)) {
                // This asks for a price with a query; the item is not removed from the bag here.
                if (item) SendRequest(MSG_COMMAND, CMD_SELL_QUERY, 0, box.v[0], box.v[1], box.v[2], item->name, box.v[3]);
                CloseDialog(DLG_NPC_ACTION);
            } else if (hit(125, 180) && box.v[2] == 1) {
                if (item) SendRequest(MSG_COMMAND, CMD_REPAIR_QUERY, 0, box.v[0], box.v[1], 0, item->name, box.v[3]);
                CloseDialog(DLG_NPC_ACTION);
            }
            break;
        case 3:
            if (hit(25, 105)) {
                // The tests run in order and the first that fails gives its message: within 8
                // cells, then room in the warehouse, then the item still in the bag. A missing
                // item closes the menu without a message.
                if (!Near(*this, box.v[4], box.v[5], 8)) {
                    Line(*this, "Too far to give the item.");
                } else if (WarehouseItemCount() >= WAREHOUSE_LIMIT) {
                    Line(*this, "There is no empty space left in warehouse.");
                } else if (item) {
                    SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, box.v[0], box.v[2], box.v[4], box.v[5], item->name,
                                box.v[3]);
                }
                CloseDialog(DLG_NPC_ACTION);
            }
            break;
        case 4:
            // The NPC's type is itself the talk code here, whereas modes 0 and 5 derive it from
            // the dialog.
            if (hit(125, 180) && !talkOpen) Talk(*this, box.v[2]);
            // In this mode a click anywhere closes the menu, not just one on the button.
            CloseDialog(DLG_NPC_ACTION);
            break;
        case 5:
            if (hit(25, 100)) {
                const int shop = box.v[1];
                // The shop number in v[1] becomes the mode of the shop dialog, which selects the
                // keeper's goods, and TalkCodeFor reads the same number below.
                OpenDialog(DLG_SHOP, static_cast<int8_t>(shop), 0, 0, nullptr);
                CloseDialog(DLG_NPC_ACTION);
            } else if (hit(100, 155)) {
                // Selling from here opens the sell list instead of naming one item, as no item was
                // released on the NPC.
                OpenDialog(DLG_SELL_LIST, 0, 0, 0, nullptr);
                CloseDialog(DLG_NPC_ACTION);
            } else if (hit(155, 210) && !talkOpen) {
                Talk(*this, TalkCodeFor(box.v[0], box.v[1]));
                CloseDialog(DLG_NPC_ACTION);
            }
            break;
        case 6:
            if (hit(25, 100)) {
                // The staff officer's menu has this single service and does not ask for the
                // distance or an item.
                OpenDialog(DLG_WAR_NPC, 0, 0, 0, nullptr);
                CloseDialog(DLG_NPC_ACTION);
            }
            break;
        default:
            break;
    }
}

