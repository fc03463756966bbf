// One frame of an interface sprite, and the blend of a back-buffer rectangle toward a colour.
#include "platform/interface_sprites.h"
#include "core/game.h"
#include "platform/sprite.h"

void CGame::DrawInterfaceSprite(int slot, int x, int y, int frame, int opaque, int translucent) {
    if (slot < 0 || slot >= SPRITE_GENERAL_COUNT) return;
    CSprite* sprite = sprites[slot];
    if (!sprite) return;
    if (opaque) {
        sprite->Blit_Opaque(x, y, frame, frameTime);
    } else if (translucent == 1) {
        sprite->Blit_Alpha50(x, y, frame, frameTime);
    } else {
        sprite->Blit_Keyed(x, y, frame, frameTime);
    }
}

namespace {

// c + (target - c) * alpha / 256, floored.
int BlendComponent(int c, int target, int alpha) { return c + ((target - c) * alpha >> 8); }

}  // namespace

void BlendFillRect(DXC_ddraw* display, int x1, int y1, int x2, int y2, int r, int g, int b, int alpha) {
    if (!display || alpha <= 0) return;
    if (alpha > 255) alpha = 255;
    auto component = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    r = component(r);
    g = component(g);
    b = component(b);
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > 799) x2 = 799;
    if (y2 > 599) y2 = 599;
    if (x2 < x1 || y2 < y1 || !display->backBufferPixels) return;
    const bool rgb565 = display->pixelFormat == 1;
    for (int y = y1; y <= y2; ++y) {
        uint16_t* row = display->backBufferPixels + y * display->pitchPixels;
        for (int x = x1; x <= x2; ++x) {
            uint16_t p = row[x];
            int r8, g8;
            const int b8 = (p & 31) * 8;
            if (rgb565) {
                r8 = (p >> 11) * 8;
                g8 = ((p >> 5) & 63) * 4;
            } else {
                r8 = ((p >> 10) & 31) * 8;
                g8 = ((p >> 5) & 31) * 8;
            }
            const int nr = BlendComponent(r8, r, alpha);
            const int ng = BlendComponent(g8, g, alpha);
            const int nb = BlendComponent(b8, b, alpha);
            if (rgb565) {
                row[x] = static_cast<uint16_t>(((nr >> 3) << 11) | ((ng >> 2) << 5) | (nb >> 3));
            } else {
                row[x] = static_cast<uint16_t>(((nr >> 3) << 10) | ((ng >> 3) << 5) | (nb >> 3));
            }
        }
    }
}
