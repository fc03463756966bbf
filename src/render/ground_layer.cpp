// The ground layer: the ground pictures of the view composed once per view cell on the 832 x 632
// ground surface, copied to the back buffer every frame, with the grid and the war markers.
#include <algorithm>
#include <cstring>
#include "core/game.h"
#include "core/options.h"
#include "platform/sprite.h"
#include "world/map_data.h"

namespace {

constexpr int GROUND_WIDTH = 832;
constexpr int GROUND_HEIGHT = 632;
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int SPR_WAR_MARKERS = 72;

}  // namespace

void CGame::DrawGround(int viewCellX, int offsetX, int viewCellY, int offsetY) {
    if (viewCellX < 0 || viewCellY < 0 || !mapData) return;
    host::Surface* ground = display.groundSurface;
    if (!ground || !ground->Pixels()) return;

    if (groundCacheDirty == 1 || viewCellX != groundCacheX || viewCellY != groundCacheY) {
        groundCacheX = viewCellX;
        groundCacheY = viewCellY;
        groundCacheDirty = 0;
        display.clipRect = RECT{0, 0, GROUND_WIDTH, GROUND_HEIGHT};
        for (int r = 0; 32 * r - offsetY < 647; ++r) {
            for (int c = 0; 32 * c - offsetX < 847; ++c) {
                const CTileSpr* cell = mapData->StaticCell(mapData->pivotX + viewCellX + c,
                                                           mapData->pivotY + viewCellY + r);
                if (!cell || cell->tileSprite < 0 || cell->tileSprite >= SPRITE_TILE_COUNT) continue;
                CSprite* tile = tileSprites[cell->tileSprite];
                if (tile) tile->Blit_OpaqueToSurface(ground, 32 * c - 16, 32 * r - 16, cell->tileFrame, gameFrameTime);
            }
        }
        display.clipRect = RECT{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    }

    // The 800 x 600 window of the ground surface at the pixel offset, row by row. A negative
    // offset (the view just left of or above the view cell) reaches past the surface: that part
    // is cleared, so no pixels of the previous frame stay on screen.
    uint16_t* dst = display.backBufferPixels;
    if (dst) {
        const int width = std::min<int>(SCREEN_WIDTH, display.pitchPixels);
        const int left = std::clamp(-offsetX, 0, width);
        const int right = std::clamp(ground->Width() - offsetX, left, width);
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            uint16_t* row = dst + static_cast<ptrdiff_t>(y) * display.pitchPixels;
            const int sy = y + offsetY;
            if (sy < 0 || sy >= ground->Height()) {
                std::memset(row, 0, width * sizeof(uint16_t));
                continue;
            }
            std::memset(row, 0, left * sizeof(uint16_t));
            const uint16_t* src = ground->Pixels() + static_cast<ptrdiff_t>(sy) * ground->PitchPixels() + offsetX;
            std::memcpy(row + left, src + left, (right - left) * sizeof(uint16_t));
            std::memset(row + right, 0, (width - right) * sizeof(uint16_t));
        }
    }

    if (optGrid) {
        for (int y = -offsetY; y < 594; y += 32) {
            for (int x = -offsetX; x < 847; x += 32) {
                DrawAdditiveLine(x - 16, y - 16, x + 16, y - 16, 5, 5, 5);
                DrawAdditiveLine(x - 16, y - 16, x - 16, y + 16, 5, 5, 5);
            }
        }
    }
    if (crusadeMode) {
        if (warBuildX != -1) DrawInterfaceSprite(SPR_WAR_MARKERS, 32 * warBuildX - viewX, 32 * warBuildY - viewY, 41, 0, 0);
        if (warTeleportX != -1) {
            DrawInterfaceSprite(SPR_WAR_MARKERS, 32 * warTeleportX - viewX, 32 * warTeleportY - viewY, 42, 0, 0);
        }
    }
}
