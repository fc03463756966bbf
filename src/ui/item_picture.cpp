// Drawing an item picture by its lock and dye colour, and the item lines of the bag dialogs.
#include "ui/item_picture.h"
#include <cstdio>
#include "core/game.h"
#include "core/item.h"
#include "platform/sprite.h"

namespace ui {

// Picks the blit for an item picture and builds the text lines that name items. DrawItemPicture
// asks DyeOffsets first: its false result leaves the offsets unused and selects an untinted blit,
// while the lock chooses between the two blits of each kind. An entry of 140 against a base of 100
// gives an offset of +40. DialogLine gets its name through ItemDisplayName.
bool DyeOffsets(const CGame& game, int colour, bool weaponTables, int* dR, int* dG, int* dB) {
    if (colour <= 0 || colour >= 16) return false;
    const uint16_t* r = weaponTables ? game.weaponColourR : game.itemColourR;
    const uint16_t* g = weaponTables ? game.weaponColourG : game.itemColourG;
    const uint16_t* b = weaponTables ? game.weaponColourB : game.itemColourB;
    *dR = r[colour] - r[0];
    *dG = g[colour] - g[0];
    *dB = b[colour] - b[0];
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

// The out buffer must hold ITEM_TEXT_SIZE characters, like the two local ones whose lines are
// dropped.
void ItemDisplayName(CGame& game, const CItem* item, char* out) {
    char line2[CGame::ITEM_TEXT_SIZE];
    char line3[CGame::ITEM_TEXT_SIZE];
    game.DescribeItem(item, out, line2, line3);
}

void DialogLine(CGame& game, const char* text, const CItem* item) {
    // Without an item the text is passed on as it stands; with one it serves as the format, so a
    // percent sign then has meaning.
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
