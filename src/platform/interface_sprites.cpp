// One frame of an interface sprite, and the blend of a back-buffer rectangle toward a colour.
#include "platform/interface_sprites.h"
#include "core/game.h"
#include "platform/sprite.h"
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_FILL_WIDE 1
#endif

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

#if QV_FILL_WIDE
const bool kWideFill = __builtin_cpu_supports("avx2");

// The blend of sixteen pixels at a time, the same formula on the 8-bit widening of each channel:
// (target - c) * alpha / 256 floored is the high half of (2 (target - c)) * (128 alpha).
// Rows of at least sixteen pixels; one that does not end on a whole vector ends with the vector
// of its last sixteen pixels, blended from their values before the row was begun.
[[gnu::target("avx2")]] void BlendRowWide(uint16_t* row, int n, int r, int g, int b, int alpha, bool rgb565) {
    const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha * 128));
    const __m256i tr = _mm256_set1_epi16(static_cast<short>(r)), tg = _mm256_set1_epi16(static_cast<short>(g));
    const __m256i tb = _mm256_set1_epi16(static_cast<short>(b));
    const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
    auto blend = [&](__m256i c, int widen, __m256i target) __attribute__((target("avx2"))) {
        const __m256i wide = _mm256_slli_epi16(c, widen);
        const __m256i twice = _mm256_slli_epi16(_mm256_sub_epi16(target, wide), 1);
        return _mm256_srli_epi16(_mm256_add_epi16(wide, _mm256_mulhi_epi16(twice, a)), widen);
    };
    auto pixels = [&](__m256i p) __attribute__((target("avx2"))) {
        __m256i out;
        if (rgb565) {
            const __m256i red = blend(_mm256_srli_epi16(p, 11), 3, tr);
            const __m256i green = blend(_mm256_and_si256(_mm256_srli_epi16(p, 5), m6), 2, tg);
            const __m256i blue = blend(_mm256_and_si256(p, m5), 3, tb);
            out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, 11), _mm256_slli_epi16(green, 5)), blue);
        } else {
            const __m256i red = blend(_mm256_and_si256(_mm256_srli_epi16(p, 10), m5), 3, tr);
            const __m256i green = blend(_mm256_and_si256(_mm256_srli_epi16(p, 5), m5), 3, tg);
            const __m256i blue = blend(_mm256_and_si256(p, m5), 3, tb);
            out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, 10), _mm256_slli_epi16(green, 5)), blue);
        }
        return out;
    };
    auto at = [&](int x) { return reinterpret_cast<__m256i*>(row + x); };
    const __m256i last = _mm256_loadu_si256(at(n - 16));
    for (int x = 0; x + 16 <= n; x += 16) _mm256_storeu_si256(at(x), pixels(_mm256_loadu_si256(at(x))));
    if (n % 16) _mm256_storeu_si256(at(n - 16), pixels(last));
}
#endif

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
    const int width = x2 - x1 + 1;
#if QV_FILL_WIDE
    if (kWideFill && width >= 16) {
        for (int y = y1; y <= y2; ++y)
            BlendRowWide(display->backBufferPixels + y * display->pitchPixels + x1, width, r, g, b, alpha, rgb565);
        return;
    }
#endif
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
