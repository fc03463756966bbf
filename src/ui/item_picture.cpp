// Item pictures of the trade dialogs, tinted by the item's dye colour.
#include "core/game.h"
#include "core/item.h"
#include "platform/sprite.h"
#include "ui/trade_dialogs.h"

void CGame::DrawItemPicture(const CItem* item, int x, int y, int byEquipPos) {
    if (!item) return;
    CSprite* sprite = trade::ItemPictureSprite(*this, item);
    if (!sprite) return;
    const int c = item->colour;
    if (c == 0 || c >= 16) {
        sprite->Blit_Keyed(x, y, item->frame, gameFrameTime);
        return;
    }
    const int picture = item->sprite, pos = item->equipPos;
    const bool weaponTable = byEquipPos ? pos == EQUIP_SHIELD || pos == EQUIP_WEAPON || pos == EQUIP_TWO_HANDED
                                        : picture == 1 || picture == 2 || picture == 3 || picture == 15;
    const uint16_t* r = weaponTable ? weaponColourR : itemColourR;
    const uint16_t* g = weaponTable ? weaponColourG : itemColourG;
    const uint16_t* b = weaponTable ? weaponColourB : itemColourB;
    sprite->Blit_Tinted(x, y, item->frame, r[c] - itemColourR[0], g[c] - itemColourG[0], b[c] - itemColourB[0],
                        gameFrameTime);
}
