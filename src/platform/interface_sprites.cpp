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
    // Each channel of the result depends on that channel alone: three small tables of the
    // blended channels, already in place, serve every pixel of the rectangle.
    uint16_t red[32], green[64], blue[32];
    for (int v = 0; v < 32; ++v) {
        red[v] = static_cast<uint16_t>((BlendComponent(v * 8, r, alpha) >> 3) << (rgb565 ? 11 : 10));
        blue[v] = static_cast<uint16_t>(BlendComponent(v * 8, b, alpha) >> 3);
    }
    for (int v = 0; v < 64; ++v) {
        green[v] = rgb565 ? static_cast<uint16_t>((BlendComponent(v * 4, g, alpha) >> 2) << 5)
                          : static_cast<uint16_t>((BlendComponent((v & 31) * 8, g, alpha) >> 3) << 5);
    }
    const int redShift = rgb565 ? 11 : 10;
    for (int y = y1; y <= y2; ++y) {
        uint16_t* row = display->backBufferPixels + y * display->pitchPixels;
        for (int x = x1; x <= x2; ++x) {
            const uint16_t p = row[x];
            row[x] = red[(p >> redShift) & 31] | green[(p >> 5) & 63] | blue[p & 31];
        }
    }
}
