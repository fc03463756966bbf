// The exchange window and its confirmation: both sides' offers, the help texts, the item
// tooltips and the player's decisions, sent to the server, which decides the trade.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "ui/item_picture.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Draws the exchange window and its confirmation from exchangeSlots, and turns clicks and dropped
// items into requests. Slots 0 to 3 are the player's own offer and those from 4 on the partner's;
// a sprite of -1 marks a free slot. Exchange takes the window from mode 1 to mode 2 and opens the
// confirmation in mode 1, and nothing is agreed yet. The confirmation's left button sends the
// agreement and puts that box in mode 2, where it only waits. Cancel in either window goes through
// CancelExchange.
constexpr COLORREF kNames = RGB(35, 55, 35);
constexpr COLORREF kHelp = RGB(55, 25, 25);
constexpr COLORREF kTip = RGB(35, 35, 35);
constexpr COLORREF kConfirm = RGB(4, 0, 50);

bool InUse(const CExchangeSlot& s) { return s.sprite != -1; }

// The own slot a new offer goes to: the first free of 0..2, else 3.
int FirstFreeOwnSlot(const CGame& g) {
    for (int i = 0; i < 3; ++i)
        if (!InUse(g.exchangeSlots[i])) return i;
    // Slot 3 is returned untested: DlgBoxDrop_ExchangeDlg, the caller, has already turned back if
    // it is in use.
    return 3;
}

// Columns are 58 pixels apart, with 20 more between the two sides: slot 3 lies at x + 222 and slot
// 4 at x + 300.
int SlotColumn(int x, int i) { return x + 48 + 58 * i + (i >= 4 ? 20 : 0); }

void DrawSlotPicture(CGame& g, const CExchangeSlot& s, int cx, int cy) {
    // Item pictures start at entry 300 of the sprite table, so sprite 6 is entry 306. An index
    // outside the table draws nothing.
    const int slot = 300 + s.sprite;
    if (slot < 0 || slot >= SPRITE_GENERAL_COUNT) return;
    const bool weapon = s.sprite == 1 || s.sprite == 2 || s.sprite == 3 || s.sprite == 15 || s.sprite == 17;
    ui::DrawItemPicture(g, g.sprites[slot], cx, cy, s.frame, false, s.colour, weapon);
}

// Writes the name at y + 215 and the other lines from y + 235 down. The lambda adds 15 to n after
// each line, so a line that is left out leaves no gap, and n also tells how much room is used.
void DrawTooltip(CGame& g, const CExchangeSlot& s, int x, int y) {
    char name[CGame::ITEM_TEXT_SIZE] = {}, line2[CGame::ITEM_TEXT_SIZE] = {}, line3[CGame::ITEM_TEXT_SIZE] = {};
    // One byte longer than the 20 copied and zeroed beforehand, so the name is terminated even if
    // it fills the slot's field.
    char itemName[21] = {};
    std::memcpy(itemName, s.itemName, 20);
    // Cleared before the description, so that a mark left by an earlier item cannot colour this
    // name.
    g.itemNameRare = 0;
    g.DescribeItemByAttr(itemName, s.attribute, name, line2, line3);
    const COLORREF nameColour = g.itemNameRare ? kRare : kTip;
    Centred(g, x + 15, x + 155, y + 215, name, nameColour);
    // The second pass, one pixel to the right, thickens the name.
    Centred(g, x + 16, x + 156, y + 215, name, nameColour);
    int n = 0;
    auto next = [&](const char* text, COLORREF c) {
        Centred(g, x + 16, x + 155, y + 235 + n, text, c);
        n += 15;
    };
    if (line2[0]) next(line2, kBlack);
    if (line3[0]) next(line3, kBlack);
    char text[sizeof g.textBuffer + CGame::ITEM_TEXT_SIZE];
    // A count of 1 gets no line. Above 1 the text is taken from g.textBuffer after
    // FormatThousands; zero or less is printed as a plain number.
    if (s.count != 1) {
        if (s.count > 1) {
            g.FormatThousands(s.count);
            std::snprintf(text, sizeof text, "%s", g.textBuffer);
        } else {
            std::snprintf(text, sizeof text, "Quantity: %d", s.count);
        }
        next(text, kTip);
    }
    // An endurance of -1 leaves out both lines below. For sprite 6, and for sprite 22 in frames 6
    // to 9, the percentage is specialValue less 100, so 180 reads 80%; other sprites print the
    // value unchanged.
    if (s.endurance != -1) {
        // A sprite 22 item outside frames 6..9 has no value text of its own: its line repeats the name.
        if (s.sprite == 6) std::snprintf(text, sizeof text, "Purity: %d%%", s.specialValue - 100);
        else if (s.sprite == 22 && s.frame >= 6 && s.frame <= 9)
            std::snprintf(text, sizeof text, "Completion: %d%%", s.specialValue - 100);
        else if (s.sprite != 22) std::snprintf(text, sizeof text, "Completion: %d%%", s.specialValue);
        else std::snprintf(text, sizeof text, "%s", name);
        next(text, kTip);
        // Endurance is drawn only while there is room. With line2, line3 and a count of 1, n is 30
        // before the value line and 45 after it, so it is left out; with line2 alone n is 30 here
        // and it appears at y + 265.
        if (n < 45) {
            std::snprintf(text, sizeof text, "Endurance: %d/%d", s.endurance, s.maxEndurance);
            next(text, kTip);
        }
    }
}

// Lines are 15 pixels apart, so seven from y + 215 put the last at y + 305, just above the button
// row at y + 310.
void DrawLines(CGame& g, int x, int width, int top, const char* const* lines, int count) {
    for (int i = 0; i < count; ++i) Centred(g, x, x + width, top + 15 * i, lines[i], kHelp);
}

// "Cancel", lit under the cursor while the confirmation is closed.
void DrawCancel(CGame& g, int x, int y, int mx, int my) {
    if (In(my, y + 310, y + 330) && In(mx, x + 450, x + 524) && !g.dialogEnabled[DLG_EXCHANGE_CONFIRM])
        g.DrawBitmapText(x + 450, y + 310, "Cancel", 6, 6, 20);
    else g.DrawBitmapText(x + 450, y + 310, "Cancel", 0, 0, 7);
}

// Tells the server the exchange is off and closes its windows; a cancel the connection holds
// back (a teleport pending) leaves them open, so that the server and the window agree.
bool CancelExchange(CGame& g) {
    if (!g.SendRequest(MSG_COMMAND, CMD_EXCHANGE_CANCEL, 0, 0, 0, 0, nullptr, 0)) return false;
    g.CloseDialog(DLG_EXCHANGE_CONFIRM);
    g.CloseDialog(DLG_EXCHANGE);
    g.CloseDialog(DLG_AREA_MAP);
    ClickSound(g);
    return true;
}

}  // namespace

void CGame::DlgBoxDraw_ExchangeDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_EXCHANGE];
    // The cursor stays in screen coordinates here, so each rectangle adds x and y; the click
    // handler subtracts the corner instead.
    const int x = box.x, y = box.y, mx = mouseX, my = mouseY;
    DrawInterfaceSprite(59, x, y, 0, 0, 0);
    if (box.mode != 1 && box.mode != 2) return;
    const CExchangeSlot& partner = exchangeSlots[4];
    char owner[11] = {};
    std::memcpy(owner, partner.ownerName, 10);
    // One byte longer than playerName and zeroed, so the copy is terminated even when the name
    // fills its array.
    char self[sizeof playerName + 1] = {};
    std::memcpy(self, playerName, sizeof playerName);
    Centred(*this, x + 80, x + 180, y + 38, self, kNames);
    if (InUse(partner)) Centred(*this, x + 250, x + 540, y + 38, owner, kNames);
    for (int i = 0; i < MAX_EXCHANGE_SLOTS; ++i) {
        if (InUse(exchangeSlots[i])) DrawSlotPicture(*this, exchangeSlots[i], SlotColumn(x, i), y + 130);
    }
    for (int i = 0; i < MAX_EXCHANGE_SLOTS; ++i) {
        const int cx = SlotColumn(x, i);
        // The hover area is 48 pixels wide and columns are at least 58 apart, so at most one slot
        // matches and the loop can stop there.
        if (InUse(exchangeSlots[i]) && In(mx, cx - 6, cx + 42) && In(my, y + 61, y + 200)) {
            DrawTooltip(*this, exchangeSlots[i], x, y);
            break;
        }
    }
    const int w = box.width;
    if (box.mode == 2) {
        char first[64];
        std::snprintf(first, sizeof first, "Please wait until %s agrees to", owner);
        const char* lines[] = {first,
                               "exchange. The exchange can't be achieved",
                               "unless both people agree.",
                               " If other player does not decide to exchange",
                               "you can cancel the exchange by pressing the",
                               "CANCEL button. But if other player already",
                               "decided to exchange, you can't cancel anymore"};
        DrawLines(*this, x, w, y + 215, lines, 7);
        // Agreed, with the confirmation closed (by a right press): the Cancel the lines speak of
        // stays as the way out while the partner does not decide.
        if (!dialogEnabled[DLG_EXCHANGE_CONFIRM]) DrawCancel(*this, x, y, mx, my);
        return;
    }
    // The first slot of each side stands for the whole offer. If both are free, neither a help
    // text nor Exchange is drawn, only Cancel.
    const bool own = InUse(exchangeSlots[0]), theirs = InUse(partner);
    if (!own && theirs) {
        const char* lines[] = {"Other player offered an item exchange", "Select an item which you want to exc-",
                               "hange with above item, drag it to the", "blank and press the EXCHANGE button. ",
                               "And you can also reject an offer by  ", "pressing the CANCEL button."};
        DrawLines(*this, x, w, y + 215, lines, 6);
    } else if (own && !theirs) {
        const char* lines[] = {"Please wait until other player decides", "to exchange. If you want to cancel the",
                               "exchange press the CANCEL button now."};
        DrawLines(*this, x, w, y + 245, lines, 3);
    } else if (own && theirs) {
        const char* lines[] = {"The preparation for item exchange", "has been finished. Press the EXCHANGE",
                               "button to exchange as above. Press the", "CANCEL button to cancel. Occasionally",
                               "when you press the EXCHANGE button, you",
                               "will not be able to cancel the exchange."};
        DrawLines(*this, x, w, y + 215, lines, 6);
    }
    const bool onRow = In(my, y + 310, y + 330);
    if (own || theirs) {
        // With an offer from one side only, Exchange is drawn grey and does not light up, matching
        // the click handler, which ignores it until both slots are in use.
        if (!(own && theirs)) DrawBitmapText(x + 220, y + 310, "Exchange", 15, 15, 15);
        else if (onRow && In(mx, x + 220, x + 294)) DrawBitmapText(x + 220, y + 310, "Exchange", 6, 6, 20);
        else DrawBitmapText(x + 220, y + 310, "Exchange", 0, 0, 7);
    }
    DrawCancel(*this, x, y, mx, my);
}

void CGame::DlgBoxClick_ExchangeDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_EXCHANGE];
    if (box.mode != 1 && box.mode != 2) return;
    const int mx = mouseX - box.x, my = mouseY - box.y;
    if (!In(my, 310, 330)) return;
    if (box.mode == 1 && In(mx, 220, 294)) {
        if (!InUse(exchangeSlots[0]) || !InUse(exchangeSlots[4])) return;
        ClickSound(*this);
        box.mode = 2;
        OpenDialog(DLG_EXCHANGE_CONFIRM, 0, 0, 0, nullptr);
        // Set on each opening, because an earlier agreement leaves the box in mode 2, where it
        // shows no buttons and takes no clicks.
        dialogs[DLG_EXCHANGE_CONFIRM].mode = 1;
    } else if (In(mx, 450, 524) && !dialogEnabled[DLG_EXCHANGE_CONFIRM]) {
        CancelExchange(*this);
    }
}

void CGame::DlgBoxDrop_ExchangeDlg(int mouseX, int mouseY) {
    if (motionCommand < 0 || InUse(exchangeSlots[3])) return;
    const int index = dragId;
    const CItem* item = BagItem(*this, index);
    if (!item) return;
    if (item->bound) {
        Line(*this, "This item is Bound: it cannot be traded.");
        return;
    }
    CExchangeSlot& slot = exchangeSlots[FirstFreeOwnSlot(*this)];
    // A stack of several needs an amount first, so this path opens the quantity dialog and neither
    // locks the item nor sends a request. A stack with a count of 1 takes the direct path below.
    if ((item->kind == ITEMKIND_STACK || item->kind == ITEMKIND_STACK_USE) && item->count > 1) {
        slot.bagIndex = index;
        std::memset(dialogs[DLG_QUANTITY].text, 0, 32);
        OpenQuantityFor(QUANTITY_EXCHANGE, index, mouseX, mouseY);
        return;
    }
    // The function writes only bagIndex. InUse goes by sprite, so this line alone does not make
    // the slot count as used.
    slot.bagIndex = index;
    Lock(*this, index, 1);
    SendRequest(MSG_COMMAND, CMD_EXCHANGE_ADD_ITEM, 0, index, 1, 0, nullptr, 0);
}

void CGame::DlgBoxDraw_ExchangeConfirmDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_EXCHANGE_CONFIRM];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(60, x, y, 2, 0, 0);
    if (box.mode == 1) {
        Bold(*this, x + 35, y + 30, "Do you really want to exchange?", kConfirm);
        const bool onRow = In(my, 55, 75);
        DrawInterfaceSprite(71, x + 30, y + 55, onRow && In(mx, 30, 104) ? 19 : 18, 0, 0);
        DrawInterfaceSprite(71, x + 170, y + 55, onRow && In(mx, 170, 244) ? 3 : 2, 0, 0);
    } else if (box.mode == 2) {
        Bold(*this, x + 45, y + 36, "Waiting for response...", kConfirm);
    }
}

void CGame::DlgBoxClick_ExchangeConfirmDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_EXCHANGE_CONFIRM];
    // Once the agreement is sent the box is in mode 2, so it can be neither sent twice nor
    // cancelled from here.
    if (box.mode != 1) return;
    const int mx = mouseX - box.x, my = mouseY - box.y;
    if (!In(my, 55, 75)) return;
    if (In(mx, 30, 104)) {
        // Both offers are tested again, since this is a later click than the one on Exchange. If
        // either slot is free, the press does nothing and the question stays open.
        if (!InUse(exchangeSlots[0]) || !InUse(exchangeSlots[4])) return;
        // Both wait for the server only once the agreement has left; held back (a teleport
        // pending), the question stays for another try.
        if (!SendRequest(MSG_COMMAND, CMD_EXCHANGE_CONFIRM, 0, exchangeSlots[0].sprite, exchangeSlots[0].count, 0,
                         nullptr, 0))
            return;
        ClickSound(*this);
        dialogs[DLG_EXCHANGE].mode = 2;
        box.mode = 2;
    } else if (In(mx, 170, 244)) {
        CancelExchange(*this);
    }
}
