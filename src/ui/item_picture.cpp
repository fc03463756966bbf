// Drawing an item picture by its lock and dye colour, and the item lines of the bag dialogs.
#include "ui/item_picture.h"
#include <cstdio>
#include "core/game.h"
#include "core/item.h"
#include "platform/sprite.h"
#include "ui/trade_dialogs.h"

namespace ui {

bool DyeOffsets(const CGame& game, int colour, bool weaponTables, int* dR, int* dG, int* dB) {
    if (colour <= 0 || colour >= 16) return false;
    const uint16_t* r = weaponTables ? game.weaponColourR : game.itemColourR;
    const uint16_t* g = weaponTables ? game.weaponColourG : game.itemColourG;
    const uint16_t* b = weaponTables ? game.weaponColourB : game.itemColourB;
    // Entry 0 of the item tables is the base of both the item and the weapon tables.
    *dR = r[colour] - game.itemColourR[0];
    *dG = g[colour] - game.itemColourG[0];
    *dB = b[colour] - game.itemColourB[0];
    return true;
}

void DrawItemPicture(CGame& game, CSprite* sprite, int x, int y, int frame, bool locked, int colour,
                     bool weaponTables) {
    if (!sprite) return;
    const uint32_t time = game.gameFrameTime;
    int dR = 0, dG = 0, dB = 0;
    const bool coloured = DyeOffsets(game, colour, weaponTables, &dR, &dG, &dB);
    if (!locked) {
        if (coloured) sprite->Blit_Tinted(x, y, frame, dR, dG, dB, time);
        else sprite->Blit_Keyed(x, y, frame, time);
    } else {
        if (coloured) sprite->Blit_AdditiveTinted(x, y, frame, dR, dG, dB, time);
        else sprite->Blit_Alpha50(x, y, frame, time);
    }
}

void ItemDisplayName(CGame& game, const CItem* item, char* out) {
    char line2[CGame::ITEM_TEXT_SIZE];
    char line3[CGame::ITEM_TEXT_SIZE];
    game.DescribeItem(item, out, line2, line3);
}

void DialogLine(CGame& game, const char* text, const CItem* item) {
    if (!item) {
        game.PushEventLine(text, 10, 1);
        return;
    }
    char name[CGame::ITEM_TEXT_SIZE];
    ItemDisplayName(game, item, name);
    char line[160];
    std::snprintf(line, sizeof line, text, name);
    game.PushEventLine(line, 10, 1);
}

}  // namespace ui

// Item pictures of the trade dialogs: the weapon tables by equip position or by picture.
void CGame::DrawItemPicture(const CItem* item, int x, int y, int byEquipPos) {
    if (!item) return;
    const int picture = item->sprite, pos = item->equipPos;
    const bool weaponTable = byEquipPos ? pos == EQUIP_SHIELD || pos == EQUIP_WEAPON || pos == EQUIP_TWO_HANDED
                                        : picture == 1 || picture == 2 || picture == 3 || picture == 15;
    ui::DrawItemPicture(*this, trade::ItemPictureSprite(*this, item), x, y, item->frame, false, item->colour,
                        weaponTable);
}
