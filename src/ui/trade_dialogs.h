// What the shop, warehouse, NPC action, quantity and drop dialogs share: purposes of the
// quantity dialog, NPC owner types, colours and the small drawing and hit-test helpers.
#pragma once
#include "world/owner_types.h"
#include <cstdint>
#include "core/game.h"
#include "core/item.h"
#include "host/win_types.h"

// Purposes of the quantity dialog beyond owner types.
constexpr int QUANTITY_EXCHANGE = 1000;
constexpr int QUANTITY_SELL = 1001;
constexpr int QUANTITY_DEPOSIT = 1002;

// Event lines of these dialogs are of this kind.
constexpr int8_t TRADE_LINE_KIND = 10;
constexpr int WAREHOUSE_LIMIT = 120;  // items the client lets the warehouse hold

namespace trade {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(4, 0, 50);
constexpr COLORREF kBrown = RGB(45, 25, 25);
constexpr COLORREF kLabel = RGB(40, 10, 10);
constexpr COLORREF kRed = RGB(125, 25, 25);
constexpr COLORREF kRare = RGB(0, 255, 50);

// Inclusive and open ranges.
inline bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
inline bool Inside(int v, int lo, int hi) { return v > lo && v < hi; }

inline void Line(CGame& g, const char* text) { g.PushEventLine(text, TRADE_LINE_KIND, 1); }
inline void ClickSound(CGame& g) { g.PlaySoundEffect('E', 14, 5, 0); }

// Text drawn twice, the second time one pixel to the right.
inline void Bold(CGame& g, int x, int y, const char* text, COLORREF colour) {
    g.DrawUiText(x, y, text, colour);
    g.DrawUiText(x + 1, y, text, colour);
}
inline void Centred(CGame& g, int left, int right, int top, const char* text, COLORREF c) {
    g.DrawUiTextCentred(left, right, top, text, GetRValue(c), GetGValue(c), GetBValue(c));
}
inline void BoldCentred(CGame& g, int left, int right, int top, const char* text, COLORREF c) {
    Centred(g, left, right, top, text, c);
    Centred(g, left + 1, right + 1, top, text, c);
}

// The bag item at an index from outside, or null.
inline CItem* BagItem(CGame& g, int index) {
    return index >= 0 && index < MAX_BAG_ITEMS ? g.bagItems[index] : nullptr;
}
inline void Lock(CGame& g, int index, int value) {
    if (index >= 0 && index < MAX_BAG_ITEMS) g.itemInUse[index] = value;
}

// The sprite of an item's picture (slot 300 + picture, within the general slots), or null.
inline CSprite* ItemPictureSprite(CGame& g, const CItem* item) {
    const int slot = 300 + item->sprite;
    return slot >= 0 && slot < SPRITE_GENERAL_COUNT ? g.sprites[slot] : nullptr;
}

}  // namespace trade
