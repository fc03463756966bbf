// The area map: one of ten area pictures with the player's marker and cell coordinates.
#include <cstdio>
#include "core/game.h"
#include "ui/area_pictures.h"
#include "world/map_data.h"

namespace {

constexpr int MARKER_SLOT = 63;
constexpr int MARKER_FRAME = 43;
constexpr int COORDINATE_DYE = 13;

}  // namespace

void CGame::DlgBoxDraw_AreaMapDlg() {
    const CDialogBox& box = dialogs[DLG_AREA_MAP];
    if (box.v[0] != 1) return;
    const int p = box.v[1];
    // A picture number from the server outside the ten pictures draws nothing.
    if (p < 0 || p >= AREA_PICTURE_COUNT) return;
    const int x = box.x;
    const int y = box.y;
    DrawInterfaceSprite(AREA_PICTURE_FIRST_SLOT + p / 2, x, y, p % 2, 0, transparentDialogs ? 1 : 0);

    if (!mapData || mapData->sizeX <= 0 || mapData->sizeY <= 0) return;
    const AreaPicture& area = AREA_PICTURES[p];
    const double w = mapData->sizeX;
    const double h = mapData->sizeY == 752 ? 680.0 : mapData->sizeY;
    const int px = x + area.ox + static_cast<int>(playerX * area.sx / w);
    const int py = y + area.oy + static_cast<int>(playerY * area.sy / h);
    DrawInterfaceSprite(MARKER_SLOT, px, py, MARKER_FRAME, 0, 0);

    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", playerX, playerY);
    DrawBitmapTextInFont(px + 5, py + 4, text, static_cast<int16_t>(itemColourR[COORDINATE_DYE] * 4),
                         static_cast<int16_t>(itemColourG[COORDINATE_DYE] * 4),
                         static_cast<int16_t>(itemColourB[COORDINATE_DYE] * 4), 0, 2);
}
