// The guide map: the current map in a 128 x 128 corner, scaled whole or a window around the
// player, with the server's marker, spawn icons, exit labels, landmark names and a walk to a
// double-clicked cell.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "core/options.h"
#include "platform/sprite.h"
#include "world/map_data.h"
#include "world/notify_tables.h"

namespace {

constexpr int MAP_PIXELS = 128;
// Thumbnails are frames of a shared sprite, one frame per map index, whereas the zoomed view takes
// a separate sprite for each map from CELL_PICTURE_SLOT on.
constexpr int THUMBNAIL_SLOT = 420;
constexpr int THUMBNAIL_SLOT_HIGH = 455;  // thumbnails of map index 35 and above
constexpr int THUMBNAIL_HIGH_FIRST = 35;
constexpr int CELL_PICTURE_SLOT = 421;
constexpr int PLAYER_MARKER_SLOT = 72;
constexpr int PLAYER_MARKER_FRAME = 37;
constexpr int ICON_SLOT = 50;
constexpr uint32_t MARKER_SHOW_MS = 30000;
// Distance in cells from the map's edge within which a double click starts no walk.
constexpr int EDGE_MARGIN = 30;

// A named rectangle in map cells; both ends of each range belong to it.
struct Landmark {
    int mapIndex;
    const char* name;
    int x1, x2, y1, y2;
};

// The maps by their index in the display-name table ("kessra" is the fifth row).
constexpr int TORVALE = 11, KESSRA = 4, KESFARM = 5, TORFARM = 6;

constexpr Landmark LANDMARKS[] = {
    {TORVALE, "Cityhall", 136, 154, 114, 132},
    {TORVALE, "Church", 177, 195, 63, 81},
    {TORVALE, "Command Hall", 89, 107, 151, 169},
    {TORVALE, "GuildHall", 104, 122, 87, 115},
    {TORVALE, "Magicshop", 47, 65, 108, 126},
    {TORVALE, "Shop", 119, 137, 158, 176},
    {TORVALE, "BlackSmith", 149, 177, 189, 207},
    {TORVALE, "Warehouse", 98, 116, 176, 194},
    {TORVALE, "Warehouse", 224, 242, 125, 143},
    {TORVALE, "Dungeon", 70, 88, 200, 218},
    {TORVALE, "The entrance to the Farm", 266, 284, 196, 214},
    {TORVALE, "The entrance to the Hunt-Zone", 22, 40, 267, 285},
    {TORVALE, "The entrance to the Centre Vale", 21, 39, 14, 32},
    {TORVALE, "The entrance to the Centre Vale", 247, 265, 17, 35},
    {KESSRA, "Cityhall", 136, 154, 118, 136},
    {KESSRA, "Church", 122, 140, 67, 85},
    {KESSRA, "Command Hall", 208, 226, 80, 98},
    {KESSRA, "GuildHall", 68, 86, 131, 149},
    {KESSRA, "Magicshop", 171, 189, 66, 84},
    {KESSRA, "Shop", 218, 236, 143, 161},
    {KESSRA, "BlackSmith", 217, 255, 100, 118},
    {KESSRA, "Warehouse", 74, 102, 166, 184},
    {KESSRA, "Warehouse", 191, 212, 119, 137},
    {KESSRA, "Dungeon", 252, 270, 74, 92},
    {KESSRA, "The entrance to the Farm", 265, 283, 178, 206},
    {KESSRA, "The entrance to the Hunt-Zone", 213, 231, 14, 32},
    {KESSRA, "The entrance to the Centre Vale", 17, 35, 263, 281},
    {KESSRA, "The entrance to the Centre Vale", 245, 263, 249, 267},
    {KESFARM, "Barrack", 87, 105, 140, 158},
    {KESFARM, "BlackSmith", 102, 130, 181, 199},
    {KESFARM, "Dungeon", 131, 149, 196, 214},
    {KESFARM, "Shop", 82, 100, 170, 188},
    {KESFARM, "Warehouse", 63, 81, 188, 206},
    {TORFARM, "Barrack", 46, 64, 124, 142},
    {TORFARM, "BlackSmith", 56, 84, 81, 99},
    {TORFARM, "Dungeon", 71, 89, 61, 79},
    {TORFARM, "Shop", 53, 55, 81, 99},
    {TORFARM, "Warehouse", 31, 49, 81, 99},
};

// The first matching row wins, so order would matter if rectangles of one map overlapped. Cell
// 140, 120 on map 11 gives "Cityhall"; null means the caller shows coordinates instead.
const char* LandmarkAt(int mapIndex, int cx, int cy) {
    for (const Landmark& l : LANDMARKS) {
        if (l.mapIndex == mapIndex && cx >= l.x1 && cx <= l.x2 && cy >= l.y1 && cy <= l.y2) return l.name;
    }
    return nullptr;
}

// The map index read as the signed byte it is sent as; negative means no guide map.
bool HasGuideMap(int mapIndex) { return static_cast<int8_t>(mapIndex) >= 0; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Gives the picture's screen corner (gx, gy) and the first map cell of the zoomed window (ox, oy).
// Drawing and double-clicking both take their origin from here, so a click lands on the cell that
// is seen. Near a limit the corner snaps: x below 20 becomes 0, and x above 652 becomes 672, where
// 128 pixels end at 800.
void CGame::GuideMapOrigin(int* gx, int* gy, int* ox, int* oy) {
    const CDialogBox& box = dialogs[DLG_GUIDE_MAP];
    *gx = box.x < 20 ? 0 : box.x > 652 ? 672 : box.x;
    *gy = box.y < 20 ? 0 : box.y > 399 ? 419 : box.y;
    const int w = mapData ? mapData->sizeX : 0;
    const int h = mapData ? mapData->sizeY : 0;
    // The window centres on the player and is then pushed back inside the map. On a map 300 wide
    // with the player at 280, 216 is cut to 172. On one 100 wide the upper limit is -28, which is
    // why the lower limit is tested again afterwards.
    int x = playerX - 64, y = playerY - 64;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > w - MAP_PIXELS) x = w - MAP_PIXELS;
    if (y > h - MAP_PIXELS) y = h - MAP_PIXELS;
    // A map smaller than the window starts at the frame's corner, not before it.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    *ox = x;
    *oy = y;
}

// Draws in layers, later ones covering earlier ones: frame, map picture, player, server marker,
// spawn icons, exit labels, tooltip, then the hint and the name under the pointer. Besides
// drawing, it also retires an expired marker.
void CGame::DlgBoxDraw_GuideMapDlg(int mouseX, int mouseY, int leftButton) {
    if (!HasGuideMap(mapIndex) || !mapData) return;
    const CDialogBox& box = dialogs[DLG_GUIDE_MAP];
    // The width is a divisor in the scaled view, so it is kept at 1 or more.
    const int w = mapData->sizeX > 0 ? mapData->sizeX : 1;
    const int index = static_cast<int8_t>(mapIndex);
    const bool zoomed = guideMapZoomed == 1;
    int gx, gy, ox, oy;
    GuideMapOrigin(&gx, &gy, &ox, &oy);

    for (int i = 0; i < MAP_PIXELS + 4; ++i) {
        // Two pixels on each side, at offsets -2, -1, 128 and 129, leave the 128 pixel picture
        // itself uncovered.
        for (int edge : {-2, -1, MAP_PIXELS, MAP_PIXELS + 1}) {
            display.PlotPixel(static_cast<int16_t>(gx - 2 + i), static_cast<int16_t>(gy + edge), 50, 50, 50);
            display.PlotPixel(static_cast<int16_t>(gx + edge), static_cast<int16_t>(gy - 2 + i), 50, 50, 50);
        }
    }

    // Where a map cell lands on the screen in the current view.
    auto cellX = [&](int cx) { return zoomed ? gx + cx - ox : gx + cx * MAP_PIXELS / w; };
    // The vertical axis is scaled by the map's width too. The conversions from pointer to cell,
    // here and in the double-click handler, use the same width and must change together with this.
    auto cellY = [&](int cy) { return zoomed ? gy + cy - oy : gy + cy * MAP_PIXELS / w; };
    auto inWindow = [&](int cx, int cy) {
        return cx >= ox && cx <= ox + MAP_PIXELS && cy >= oy && cy <= oy + MAP_PIXELS;
    };

    if (zoomed) {
        // Beyond the edge of a map smaller than the window the frame holds black, not the world.
        const int h = mapData->sizeY;
        if (w < MAP_PIXELS || h < MAP_PIXELS) {
            for (int y = 0; y < MAP_PIXELS; ++y) {
                // Rows within the map's height are filled from its right edge on; rows below it
                // are filled across. A map of 100 x 90 gets columns 100 to 127 in rows 0 to 89,
                // then full rows.
                for (int x = (y < h ? w : 0); x < MAP_PIXELS; ++x) {
                    display.PlotPixel(static_cast<int16_t>(gx + x), static_cast<int16_t>(gy + y), 0, 0, 0);
                }
            }
        }
        const int slot = CELL_PICTURE_SLOT + index;
        // The slot grows with the map index, so it is checked against the table's size before the
        // table is read.
        if (slot < SPRITE_GENERAL_COUNT && sprites[slot]) {
            if (transparentDialogs) sprites[slot]->Blit_Alpha50Window128(gx, gy, ox, oy, frameTime);
            else sprites[slot]->Blit_OpaqueWindow128(gx, gy, ox, oy, frameTime);
        }
    } else {
        const int slot = index < THUMBNAIL_HIGH_FIRST ? THUMBNAIL_SLOT : THUMBNAIL_SLOT_HIGH;
        // Index 10 takes frame 10 of the first sheet; index 40 takes frame 5 of the second.
        const int frame = index < THUMBNAIL_HIGH_FIRST ? index : index - THUMBNAIL_HIGH_FIRST;
        if (sprites[slot]) {
            if (transparentDialogs) sprites[slot]->Blit_Alpha50(gx, gy, frame, frameTime);
            else sprites[slot]->Blit_Opaque(gx, gy, frame, frameTime);
        }
    }

    auto drawPlayer = [&] {
        DrawInterfaceSprite(PLAYER_MARKER_SLOT, cellX(playerX), cellY(playerY), PLAYER_MARKER_FRAME, 0, 0);
    };
    drawPlayer();

    // Time 0 means no marker is set.
    if (mapMarkerTime != 0) {
        const uint32_t now = zoomed ? gameFrameTime : frameTime;
        if (now - mapMarkerTime < MARKER_SHOW_MS) {
            // The marker blinks, visible for 370 of every 500 ms. Lying outside the zoomed window
            // only hides it; its 30 seconds still run.
            if (gameFrameTime % 500 < 370 && (!zoomed || inWindow(mapMarkerX, mapMarkerY))) {
                DrawInterfaceSprite(ICON_SLOT, cellX(mapMarkerX), cellY(mapMarkerY), mapMarkerFrame, 0, 0);
            }
        } else {
            mapMarkerTime = 0;
            mapMarkerFrame = 0;
        }
    }

    // Spawn icons and exit labels share this one tooltip. Labels are handled later, so a hovered
    // label overwrites the icon's text and position.
    char tip[64] = {};
    bool tipIsLabel = false;
    int tipX = 0, tipY = 0;

    // The count is held to the arrays' size before it drives the loop.
    const int iconCount = Clamp(spawnIconCount, 0, SPAWN_ICON_MAX);
    if (optMinimapIcons == 1 && iconCount > 0) {
        const int r = zoomed ? 7 : 5;
        int hovered = -1, hx = 0, hy = 0;
        CSprite* icons = sprites[ICON_SLOT];
        for (int i = 0; i < iconCount; ++i) {
            const int cx = spawnIconX[i], cy = spawnIconY[i];
            if (zoomed && !inWindow(cx, cy)) continue;
            const int px = cellX(cx), py = cellY(cy);
            const int kind = static_cast<int16_t>(spawnIconType[i]);
            // Without the sprite, or with a type that is not one of its frames, a 5 x 5 red square
            // with a black rim stands in for the icon.
            if (!icons || kind < 0 || kind >= icons->frameCount) {
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        const bool ring = dx == -2 || dx == 2 || dy == -2 || dy == 2;
                        display.PlotPixel(static_cast<int16_t>(px + dx), static_cast<int16_t>(py + dy), ring ? 0 : 235,
                                          ring ? 0 : 70, ring ? 0 : 50);
                    }
                }
            } else if (zoomed) {
                icons->Blit_Keyed(px, py, kind, frameTime);
            } else {
                icons->Blit_HalfSize(px, py, kind, frameTime);
            }
            // Where icons overlap, the last match is kept, which is also the one drawn on top.
            if (mouseX - px <= r && px - mouseX <= r && mouseY - py <= r && py - mouseY <= r) {
                hovered = i, hx = px, hy = py;
            }
        }
        if (hovered >= 0) {
            GetOwnerTypeName(static_cast<int16_t>(spawnIconType[hovered]), tip);
            tipX = hx, tipY = hy;
        }
        // The player's marker is drawn again because the icons may have covered it.
        drawPlayer();
    }

    const int labelCount = Clamp(mapLabelCount, 0, MAP_LABEL_MAX);
    int hoveredLabel = -1, lx = 0, ly = 0;
    for (int i = 0; i < labelCount; ++i) {
        const int cx = mapLabelX[i], cy = mapLabelY[i];
        if (zoomed && !inWindow(cx, cy)) continue;
        const int px = cellX(cx), py = cellY(cy);
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                // The distance is the sum of both offsets, which makes a diamond: 3 is the black
                // rim, less is the gold filling.
                const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
                if (d > 3) continue;
                if (d == 3) display.PlotPixel(static_cast<int16_t>(px + dx), static_cast<int16_t>(py + dy), 0, 0, 0);
                else display.PlotPixel(static_cast<int16_t>(px + dx), static_cast<int16_t>(py + dy), 255, 215, 60);
            }
        }
        if (mouseX - px < 6 && px - mouseX < 6 && mouseY - py < 6 && py - mouseY < 6) hoveredLabel = i, lx = px, ly = py;
    }
    if (hoveredLabel >= 0) {
        // One byte more than the stored field, and zeroed, so the copy is terminated even if the
        // name fills the field.
        char internal[sizeof mapLabelText[0] + 1] = {};
        std::memcpy(internal, mapLabelText[hoveredLabel], sizeof mapLabelText[0]);
        // This local array hides the display member until the block ends, so no pixels can be
        // plotted through that member in here.
        char display[MAP_DISPLAY_NAME_SIZE] = {};
        GetMapDisplayName(internal, display, sizeof display);
        std::snprintf(tip, sizeof tip, "To: %s", display[0] ? display : internal);
        tipIsLabel = true;
        tipX = lx, tipY = ly;
    }

    if (tip[0]) {
        // The width allows 7 pixels per character plus 8 for padding. A tip of 20 characters is
        // 148 wide: at tipX 700 it would reach 857, past 799, so it moves to the left of its point
        // and starts at 543.
        const int tw = 7 * static_cast<int>(std::strlen(tip)) + 8;
        int left = tipX + 9;
        if (left + tw > 799) left = tipX - tw - 9;
        int top = tipY - 8;
        if (top < 0) top = 0;
        if (top + 16 > 599) top = 583;
        for (int yy = top; yy < top + 16; ++yy) {
            for (int xx = left; xx < left + tw; ++xx) {
                const bool ring = yy == top || yy == top + 15 || xx == left || xx == left + tw - 1;
                if (!ring) display.PlotPixel(static_cast<int16_t>(xx), static_cast<int16_t>(yy), 15, 12, 10);
                else if (tipIsLabel) display.PlotPixel(static_cast<int16_t>(xx), static_cast<int16_t>(yy), 255, 215, 60);
                else display.PlotPixel(static_cast<int16_t>(xx), static_cast<int16_t>(yy), 200, 160, 70);
            }
        }
        if (tipIsLabel) DrawUiTextShadowed(left + 4, top + 1, tip, 255, 235, 150);
        else DrawUiTextShadowed(left + 4, top + 1, tip, 255, 230, 120);
    }

    if (!leftButton && mouseX >= gx && mouseX < gx + box.height && mouseY >= gy && mouseY < gy + box.height) {
        const char* hint = zoomed ? "(-) : Minimize map" : "(+) : Maximize map";
        // The hint goes below the map when the map is high on the screen, otherwise 17 pixels
        // above it.
        DrawUiText(gx, gy < 214 ? gy + box.height + 4 : gy - 17, hint, RGB(200, 200, 120));
        // The reverse of cellX: on a map 300 wide, pixel 64 of the scaled picture is cell 150.
        const int cx = zoomed ? ox + mouseX - gx : (mouseX - gx) * w / MAP_PIXELS;
        const int cy = zoomed ? oy + mouseY - gy : (mouseY - gy) * w / MAP_PIXELS;
        char cell[32];
        const char* name = LandmarkAt(index, cx, cy);
        if (!name) {
            std::snprintf(cell, sizeof cell, "%d, %d", cx, cy);
            name = cell;
        }
        DrawUiText(mouseX - 10, mouseY - 13, name, RGB(200, 200, 120));
    }
}

// Turns the clicked pixel into a cell and sets it as the destination of a walk, using the same
// origin and scale as the drawing.
void CGame::DlgBoxDblClick_GuideMapDlg(int mouseX, int mouseY) {
    if (cursorFrame != 0 || !HasGuideMap(mapIndex) || !mapData) return;
    const int w = mapData->sizeX;
    const int h = mapData->sizeY;
    if (w <= 0) return;
    int gx, gy, ox, oy;
    GuideMapOrigin(&gx, &gy, &ox, &oy);
    const bool zoomed = guideMapZoomed == 1;
    const int cx = zoomed ? ox + mouseX - gx : (mouseX - gx) * w / MAP_PIXELS;
    const int cy = zoomed ? oy + mouseY - gy : (mouseY - gy) * w / MAP_PIXELS;
    // On a map 300 wide, columns 30 to 270 are accepted. A map under 60 cells in either direction
    // accepts none. The test also discards clicks that convert to cells off the map, before the
    // casts to 16 bits.
    if (cx < EDGE_MARGIN || cx > w - EDGE_MARGIN || cy < EDGE_MARGIN || cy > h - EDGE_MARGIN) return;
    // Running needs both the run mode and some stamina left; otherwise the player walks.
    motionCommand = runMode == 1 && sp > 0 ? MOTION_RUN : MOTION_WALK;
    destX = static_cast<int16_t>(cx);
    destY = static_cast<int16_t>(cy);
    ChooseTurnSide();
}
