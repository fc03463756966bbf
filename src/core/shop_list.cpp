// The goods of a shop, "contents\contents%d.txt" with the shop number, read when the shop
// dialog opens.
#include "core/content_files.h"
#include "core/game.h"
#include "core/item.h"

void CGame::LoadShopContents(int8_t shopNumber) {
    std::string text;
    if (!ReadContentFile(NumberedContentPath(shopNumber), &text)) return;
    ParseShopContents(text.c_str());
}

// Tokens after "Item": name, kind, equip position, (ignored), six values, full durability,
// (ignored), sprite, frame, price, weight, (ignored), speed, level. The goods replace the old
// ones; a 141st record stops the parse with the first 140 kept.
int32_t CGame::ParseShopContents(const char* source) {
    DeleteTableEntries(shopItems);
    CItem* item = nullptr;
    int count = 0;
    auto open = [&] {
        if (count >= MAX_SHOP_ITEMS) return false;
        item = shopItems[count++] = new CItem;
        return true;
    };
    return WalkKeywordRecords(source, "= ,\t\n", "Item", 19, open, [&](int k, const char* token) {
        int32_t value = ContentNumber(token);
        switch (k) {
            case 1: CopyTextField(item->name, token); break;
            case 2: item->kind = static_cast<uint8_t>(value); break;
            case 3: item->equipPos = static_cast<uint8_t>(value); break;
            case 5: case 6: case 7: case 8: case 9: case 10:
                item->values[k - 5] = static_cast<int16_t>(value);
                break;
            case 11: item->maxEndurance = static_cast<int16_t>(value); break;
            case 13: item->sprite = static_cast<int16_t>(value); break;
            case 14: item->frame = static_cast<int16_t>(value); break;
            case 15: item->price = static_cast<int16_t>(value); break;
            case 16: item->weight = static_cast<int16_t>(value); break;
            case 18: item->speed = static_cast<uint8_t>(value); break;
            case 19:
                item->level = static_cast<int16_t>(value);
                item->count = 1;
                break;
            default: break;  // tokens 4, 12 and 17 are read and ignored
        }
        return true;
    });
}
