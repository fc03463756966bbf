// The shop dialog: the goods of one shop as a scrolling list with prices, and a detail page per
// item from which the player buys.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "platform/sprite.h"
#include "ui/trade_dialogs.h"

using namespace trade;

namespace {

// Shows one shop's goods and turns clicks into page changes and buy requests. The box's mode picks
// the page: 0 is the list, k is the detail of slot k - 1. The wheel and scroll bar take effect
// while drawing, so DrawList moves box.view and DrawDetail moves the quantity in box.v[2]; the
// click handler then reads these to find the row hit or the amount to buy. Drawing and clicking
// repeat the same pixel rectangles, which must change together.
constexpr int LIST_ROWS = 13;
constexpr int THUMB_TRAVEL = 274;

int CountShopItems(const CGame& g) {
    int n = 0;
    for (const CItem* item : g.shopItems) n += item ? 1 : 0;
    return n;
}

// The detail page's item (mode k >= 1 is item k - 1; the mode byte is read unsigned), or null.
CItem* DetailItem(CGame& g) {
    const int k = static_cast<uint8_t>(g.dialogs[DLG_SHOP].mode);
    return k >= 1 && k <= MAX_SHOP_ITEMS ? g.shopItems[k - 1] : nullptr;
}

int FreeBagSlots(CGame& g) { return MAX_BAG_ITEMS - g.BagItemCount(); }

// The floor of 1 comes last, so a full bag (cap 0) still leaves a quantity of 1. The buy test v[2]
// > cap is then 1 > 0 and refuses.
void HoldQuantity(CGame& g, CDialogBox& box) {
    const int cap = FreeBagSlots(g);
    if (box.v[2] > cap) box.v[2] = cap;
    if (box.v[2] < 1) box.v[2] = 1;
}

void DrawList(CGame& g, CDialogBox& box, int mx, int my, int wheel, int leftButton) {
    const int x = box.x, y = box.y;
    const int n = CountShopItems(g);
    const bool top = g.GetTopDialog() == DLG_SHOP;
    if (n > LIST_ROWS) {
        g.DrawInterfaceSprite(61, x, y, 3, 0, 0);
        // The thumb travels 274 pixels over n - 13 steps: with 20 items and view 7 it sits at y +
        // 309. It is placed before this draw's input, so a scroll shows on it one draw later.
        g.DrawInterfaceSprite(61, x + 242, y + 35 + static_cast<int>(box.view * double(THUMB_TRAVEL) / (n - LIST_ROWS)), 7,
                              0, 0);
    }
    if (!leftButton || n <= LIST_ROWS) {
        box.scrollGrab = 0;
    } else if (top && In(mx - x, 235, 260) && In(my - y, 10, 330)) {
        // The inverse of the thumb's formula, with 0.5 added to round to the nearest row: with 20
        // items, a mouse 172 below the top gives 137 * 7 / 274 + 0.5 = 4. At 330 it gives 8, which
        // the limit below cuts to 7.
        box.view = static_cast<int16_t>(std::trunc((my - y - 35) * double(n - LIST_ROWS) / THUMB_TRAVEL + 0.5));
    }
    if (top && wheel != 0) {
        // A turn of 120 moves the list up two rows, and less than 60 divides to 0. The delta is
        // zeroed so that the same turn is not applied again.
        box.view = static_cast<int16_t>(box.view + wheel / -60);
        g.mouseInput.wheelDelta = 0;
    }
    if (n > LIST_ROWS && box.view > n - LIST_ROWS) box.view = static_cast<int16_t>(n - LIST_ROWS);
    if (box.view < 0 || n < LIST_ROWS) box.view = 0;
    BoldCentred(g, x + 22, x + 165, y + 45, "ITEM", kBlack);
    BoldCentred(g, x + 153, x + 250, y + 45, "PRICE", kBlack);
    char name[CGame::ITEM_TEXT_SIZE], line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
    for (int i = 0; i < LIST_ROWS; ++i) {
        const int e = box.view + i;
        if (e < 0 || e >= MAX_SHOP_ITEMS || !g.shopItems[e]) continue;
        const int rowY = 65 + 18 * i;
        const COLORREF c = In(mx - x, 20, 220) && In(my - y, rowY, rowY + 14) ? kWhite : kInk;
        g.DescribeItem(g.shopItems[e], name, line2, line3);
        Centred(g, x + 10, x + 190, y + rowY, name, c);
        char price[16];
        std::snprintf(price, sizeof price, "%6d", g.ShopDisplayPrice(g.shopItems[e]));
        Centred(g, x + 148, x + 260, y + rowY, price, c);
    }
}

// The stat an armour requirement names (kinds 10 to 15), or null.
const char* RequirementText(int kind) {
    switch (kind) {
        case 10: return "Available for above Str %d";
        case 11: return "Available for above Dex %d";
        case 12: return "Available for above Vit %d";
        case 13: return "Available for above Int %d";
        case 14: return "Available for above Mag %d";
        case 15: return "Available for above Chr %d";
        default: return nullptr;
    }
}

// Called only once RequirementText has accepted the kind, so the default stands for kind 15. A new
// kind needs a case in both functions.
int32_t StatOfKind(const CGame& g, int kind) {
    switch (kind) {
        case 10: return g.strength;
        case 11: return g.dexterity;
        case 12: return g.vitality;
        case 13: return g.intelligence;
        case 14: return g.magic;
        default: return g.charisma;
    }
}

void DrawDetail(CGame& g, CDialogBox& box, int mx, int my, int wheel) {
    const int x = box.x, y = box.y;
    const CItem* item = DetailItem(g);
    if (!item) return;
    char text[96], name[CGame::ITEM_TEXT_SIZE], line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
    if (CSprite* s = ItemPictureSprite(g, item)) s->Blit_Keyed(x + 57, y + 104, item->frame, g.gameFrameTime);
    g.DescribeItem(item, name, line2, line3);
    BoldCentred(g, x + 25, x + 240, y + 50, name, kWhite);
    Bold(g, x + 90, y + 98, "PRICE", kLabel);
    std::snprintf(text, sizeof text, ": %d Gold", g.ShopDisplayPrice(item));
    g.DrawUiText(x + 140, y + 98, text, kBrown);
    // Whole hundreds, rounded down: 1350 gives 13. The number serves as the shown weight, the low
    // end of the speed range and the strength that a weapon, shield or armour needs.
    const int stones = item->weight / 100;
    Bold(g, x + 90, y + 113, "Weight", kLabel);
    std::snprintf(text, sizeof text, ": %d Stone", stones);
    g.DrawUiText(x + 140, y + 113, text, kBrown);

    const int pos = item->equipPos;
    const bool weapon = pos == EQUIP_WEAPON || pos == EQUIP_TWO_HANDED;
    const bool armour = pos >= EQUIP_ARMOR1 && pos <= EQUIP_ARMOR5;
    bool requirementRed = false;
    if (weapon) {
        // Two dice triples, 0 to 2 for (S-M) and 3 to 5 for (L): 2, 6, 1 prints as 2D6+1, and a
        // zero bonus is left off.
        const int16_t* v = item->values;
        Bold(g, x + 90, y + 145, "Damage", kLabel);
        if (v[2] != 0) {
            std::snprintf(text, sizeof text, ": %dD%d+%d (S-M)", v[0], v[1], v[2]);
        } else {
            std::snprintf(text, sizeof text, ": %dD%d (S-M)", v[0], v[1]);
        }
        g.DrawUiText(x + 140, y + 145, text, kBrown);
        if (v[5] != 0) {
            std::snprintf(text, sizeof text, ": %dD%d+%d (L)", v[3], v[4], v[5]);
        } else {
            std::snprintf(text, sizeof text, ": %dD%d (L)", v[3], v[4]);
        }
        g.DrawUiText(x + 140, y + 160, text, kBrown);
        Bold(g, x + 40, y + 175, "Speed(Min.~Max.)", kLabel);
        // Speed 5 at 13 stones prints 5(13 ~ 65). Speed 0 would make the upper end 0, so it gets a
        // fixed text.
        if (item->speed != 0) {
            std::snprintf(text, sizeof text, ": %d(%d ~ %d)", item->speed, stones, item->speed * 13);
        } else {
            std::snprintf(text, sizeof text, ": 0(10~10)");
        }
        g.DrawUiText(x + 140, y + 175, text, kBrown);
    } else if (pos == EQUIP_SHIELD || armour) {
        Bold(g, x + 90, y + 145, "Defence", kLabel);
        std::snprintf(text, sizeof text, ": +%d", item->values[0]);
        g.DrawUiText(x + 140, y + 145, text, kBrown);
        // For armour, values[3] is the requirement's kind and values[4] the stat needed; shields
        // have none. The returned string becomes the format, so each one must hold exactly one %d.
        if (const char* req = armour ? RequirementText(item->values[3]) : nullptr) {
            requirementRed = StatOfKind(g, item->values[3]) < item->values[4];
            std::snprintf(text, sizeof text, req, item->values[4]);
            BoldCentred(g, x + 25, x + 240, y + 160, text, requirementRed ? kRed : kBrown);
        }
    }
    if (item->level != 0) {
        Bold(g, x + 90, y + 190, "Level", kLabel);
        std::snprintf(text, sizeof text, ": above %d", item->level);
        g.DrawUiText(x + 140, y + 190, text, g.level < item->level ? kRed : kBrown);
    }
    const char* warning = nullptr;
    // Only the first warning that applies is shown: strength, then the stat requirement, the (M)
    // or (W) mark in the name, and level. The strength warning points into text, so that buffer
    // must not be written again before the warning is drawn.
    if ((weapon || armour || pos == EQUIP_SHIELD) && stones > g.strength) {
        std::snprintf(text, sizeof text, "*Needs %d STR to use it.", stones);
        warning = text;
    } else if (armour && requirementRed) {
        warning = "(Warning!) Your stats are too low.";
    } else if (armour && std::strstr(item->name, "(M)") && g.playerType > 3) {
        warning = "(Warning!) only for male.";
    } else if (armour && std::strstr(item->name, "(W)") && g.playerType <= 3) {
        warning = "(Warning!) only for female.";
    } else if (item->level != 0 && g.level < item->level) {
        warning = "(Warning!) Your level is too low.";
    }
    if (warning) BoldCentred(g, x + 25, x + 240, y + 258, warning, RGB(195, 25, 25));

    if (g.GetTopDialog() == DLG_SHOP && wheel != 0) {
        // A turn of 120 adds 2. HoldQuantity must follow, as the digits below are taken from the
        // corrected amount; running on each draw, it also lowers the amount when the bag has
        // filled.
        box.v[2] += wheel / 60;
        g.mouseInput.wheelDelta = 0;
    }
    HoldQuantity(g, box);
    g.DrawInterfaceSprite(61, x + 156, y + 219, 19, 0, 0);
    g.DrawInterfaceSprite(61, x + 170, y + 219, 19, 0, 0);
    Bold(g, x + 88, y + 227, "Quantity:", kLabel);
    // Tens and units are drawn apart, each between its own raise and lower areas: 37 gives '3' and
    // '7'.
    char digit[2] = {static_cast<char>('0' + box.v[2] / 10 % 10), 0};
    Bold(g, x + 151, y + 227, digit, kLabel);
    digit[0] = static_cast<char>('0' + box.v[2] % 10);
    Bold(g, x + 165, y + 227, digit, kLabel);
    g.DrawInterfaceSprite(61, x + 156, y + 244, 20, 0, 0);
    g.DrawInterfaceSprite(61, x + 170, y + 244, 20, 0, 0);
    const bool onButtons = In(my - y, 292, 312);
    g.DrawInterfaceSprite(71, x + 30, y + 292, onButtons && In(mx - x, 30, 104) ? 31 : 30, 0, 0);
    g.DrawInterfaceSprite(71, x + 154, y + 292, onButtons && In(mx - x, 154, 228) ? 17 : 16, 0, 0);
}

}  // namespace

int32_t CGame::ShopDisplayPrice(const CItem* item) {
    if (!item) return 0;
    const long long base = static_cast<uint16_t>(item->price);
    const int adj = shopPriceAdjust;
    // Each full 4 points of charisma above 10 take 1% of the base off, while the shop's adjustment
    // is a percentage added to it: base 1000, adjustment 20 and charisma 30 give 1200 - 50 = 1150.
    // The division truncates, so charisma 7 to 13 changes nothing.
    const long long q = (static_cast<long long>(charisma) - 10) / 4;
    const long long a = static_cast<long long>((adj + 100) / 100.0 * static_cast<double>(base));
    const long long b = static_cast<long long>(static_cast<double>(base) * (static_cast<double>(q) / 100.0));
    long long p = a - b;
    // The limit is half the unadjusted base: at base 1000 a result of 420 becomes 499.
    if (p < base / 2) p = base / 2 - 1;
    // Tested in 64 bits, since a large adjustment could exceed what the cast can hold.
    if (p > INT32_MAX) p = INT32_MAX;
    return static_cast<int32_t>(p);
}

void CGame::DlgBoxDraw_ShopDlg(int mouseX, int mouseY, int wheel, int leftButton) {
    CDialogBox& box = dialogs[DLG_SHOP];
    DrawInterfaceSprite(61, box.x, box.y, 2, 0, 0);
    DrawInterfaceSprite(70, box.x, box.y, 11, 0, 0);
    if (box.mode == 0) {
        DrawList(*this, box, mouseX, mouseY, wheel, leftButton);
    } else {
        if (!leftButton) box.scrollGrab = 0;
        DrawDetail(*this, box, mouseX, mouseY, wheel);
    }
}

void CGame::DlgBoxClick_ShopDlg(int mouseX, int mouseY) {
    CDialogBox& box = dialogs[DLG_SHOP];
    const int mx = mouseX - box.x, my = mouseY - box.y;
    if (box.mode == 0) {
        for (int i = 0; i < LIST_ROWS; ++i) {
            const int rowY = 65 + 18 * i;
            if (!In(mx, 20, 220) || !In(my, rowY, rowY + 14)) continue;
            // A full bag stops the click before the detail page opens. The test sits inside the
            // row match, so clicks beside the rows print nothing.
            if (BagItemCount() == MAX_BAG_ITEMS) {
                Line(*this, "You cannot buy anything because your bag is full.");
                return;
            }
            ClickSound(*this);
            const int e = box.view + i;
            // Storing slot + 1 leaves 0 for the list. Slot 130 becomes 131, which the signed byte
            // holds as -125 and DetailItem reads as 131 again.
            if (e >= 0 && e < MAX_SHOP_ITEMS && shopItems[e]) box.mode = static_cast<int8_t>(static_cast<uint8_t>(e + 1));
            return;
        }
        return;
    }
    const int cap = FreeBagSlots(*this);
    // With 37 free slots, 30 raised by 10 stops at 37; 5 lowered by 10 stops at 1.
    auto raise = [&](int by) { box.v[2] = box.v[2] + by > cap ? cap : box.v[2] + by; };
    auto lower = [&](int by) { box.v[2] = box.v[2] - by < 1 ? 1 : box.v[2] - by; };
    const bool up = In(my, 209, 230), down = In(my, 234, 251);
    if (In(mx, 145, 162) && (up || down)) {
        up ? raise(10) : lower(10);
    } else if (In(mx, 163, 180) && (up || down)) {
        up ? raise(1) : lower(1);
    } else if (In(my, 292, 312) && In(mx, 30, 104)) {
        const CItem* item = DetailItem(*this);
        // The free slots are counted at the click, so a bag that filled since the last draw is
        // noticed. The request must read the quantity before it is reset below; the page closes
        // whether or not anything was sent.
        if (box.v[2] > cap) {
            Line(*this, "You cannot buy anything because your bag is full.");
        } else if (item) {
            SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, box.v[2], 0, 0, item->name, 0);
        }
        box.mode = 0;
        box.v[2] = 1;
        ClickSound(*this);
    } else if (In(my, 292, 312) && In(mx, 154, 228)) {
        box.mode = 0;
        box.v[2] = 1;
        ClickSound(*this);
    }
}
