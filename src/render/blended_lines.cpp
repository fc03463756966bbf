// One-pixel lines added into the back buffer, and the lightning bolts built from them.
#include <cstdlib>
#include "core/game.h"
#include "host/random.h"
#include "platform/sprite.h"

namespace {

constexpr int SPARK_SPRITE = 6;
constexpr int BOLT_SEGMENTS = 100;
constexpr int BOLT_PULL = 5;
constexpr int BOLT_SPEED = 20;

// A number below n; n is a divisor and must not be 0.
int R(int n) { return host::rand() % n; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Walks the line from (x0, y0) to one step past (x1, y1), adding (r, g, b) to every pixel but the
// first through the red/blue and green tables. The last column and row are never touched.
void BlendLine(DXC_ddraw& d, const int32_t (*rb)[BLEND_SIZE], const int32_t (*gt)[BLEND_SIZE], int x0, int y0, int x1,
               int y1, int r, int g, int b) {
    // The first segment of every bolt has no length and ends here.
    if (x0 == x1 && y0 == y1) return;
    if (!d.backBufferPixels || (d.pixelFormat != 1 && d.pixelFormat != 2)) return;
    // The added channels are column numbers in the blend tables, so they must stay below
    // BLEND_SIZE.
    r = Clamp(r, 0, BLEND_SIZE - 1);
    g = Clamp(g, 0, BLEND_SIZE - 1);
    b = Clamp(b, 0, BLEND_SIZE - 1);
    const bool rgb565 = d.pixelFormat == 1;
    // Green starts at bit 5 in both formats; only its width and the place of red differ.
    const int redShift = rgb565 ? 11 : 10;
    const int greenMask = rgb565 ? 63 : 31;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0;
    const int sy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int x = x0, y = y0, error = 0;
    for (int step = 0; step <= major; ++step) {
        // The longer axis moves on every step, the shorter one when the error passes the longer
        // length. With lengths 4 and 2 the error runs 2, 4, 6 (back to 2), 4, 6 (back to 2), so
        // the short axis moves on the third and fifth steps.
        error += minor;
        if (xMajor) {
            x += sx;
            if (error > major) { error -= major; y += sy; }
        } else {
            y += sy;
            if (error > major) { error -= major; x += sx; }
        }
        // Skips the pixel but walks on, since a line that starts outside the screen may still
        // enter it.
        if (x < 0 || x >= 799 || y < 0 || y >= 599) continue;
        uint16_t& p = d.backBufferPixels[static_cast<ptrdiff_t>(y) * d.pitchPixels + x];
        const int pr = (p >> redShift) & 31, pg = (p >> 5) & greenMask, pb = p & 31;
        // Each table is read by the old channel value first and the added amount second.
        p = static_cast<uint16_t>((rb[pr][r] << redShift) | (gt[pg][g] << 5) | rb[pb][b]);
    }
}

}  // namespace

void CGame::DrawAdditiveLine(int x0, int y0, int x1, int y1, int r, int g, int b) {
    BlendLine(display, display.blendAdd100RB, display.blendAdd100G, x0, y0, x1, y1, r, g, b);
}

void CGame::DrawHalfAdditiveLine(int x0, int y0, int x1, int y1, int r, int g, int b) {
    BlendLine(display, display.blendAdd50RB, display.blendAdd50G, x0, y0, x1, y1, r, g, b);
}

// The bolt's head chases a guide point that moves along the straight line to (x1, y1). The jitter
// is the head's starting velocity, and each pass draws the segment found by the pass before, then
// steers and moves the head.
void CGame::DrawLightningBolt(int x0, int y0, int x1, int y1, int jitterX, int jitterY, int mode) {
    struct Channels { uint16_t r = 0, g = 0, b = 0; };
    auto split = [&](uint8_t r, uint8_t g, uint8_t b) {
        Channels c;
        misc.SplitColour(display.pixelFormat, RGB(r, g, b), &c.r, &c.g, &c.b);
        return c;
    };
    // DrawAdditiveLine takes channel values at the depth of the back buffer, so the colours are
    // split for the current pixel format.
    const Channels a = split(50, 50, 100), bb = split(30, 30, 100), c = split(0, 0, 30), d = split(50, 50, 200);
    // Mode 1 draws the core line and three rings of shifted copies around it.
    struct Shift { int dx, dy; const Channels* colour; };
    const Shift rings[] = {{-1, 0, &a}, {1, 0, &a}, {0, -1, &a}, {0, 1, &a},
                           {-2, 0, &bb}, {2, 0, &bb}, {0, -2, &bb}, {0, 2, &bb},
                           {-1, -1, &c}, {1, -1, &c}, {-1, 1, &c}, {1, 1, &c}};
    int sX = x0, sY = y0, eX = x0, eY = y0;
    int vx = jitterX, vy = jitterY;
    for (int i = 0; i < BOLT_SEGMENTS; ++i) {
        if (mode == 1) {
            DrawAdditiveLine(sX, sY, eX, eY, 15, 15, 20);
            for (const Shift& s : rings) {
                DrawAdditiveLine(sX + s.dx, sY + s.dy, eX + s.dx, eY + s.dy, s.colour->r, s.colour->g, s.colour->b);
            }
        } else if (mode == 2) {
            DrawHalfAdditiveLine(sX, sY, eX, eY, d.r, d.g, d.b);
        }
        // The guide point is worked out afresh from the start on each pass, 10 * i steps along: 0,
        // 10, 20 and so on.
        int32_t pX = x0, pY = y0, error = 0;
        misc.StepAlongLine(x0, y0, x1, y1, &pX, &pY, &error, 10 * i);
        sX = eX;
        sY = eY;
        // Directions run clockwise from 1, which is up; each pulls the velocity towards the guide
        // point.
        switch (misc.GetDirection(eX, eY, pX, pY)) {
        case 1: vy -= BOLT_PULL; break;
        case 2: vy -= BOLT_PULL; vx += BOLT_PULL; break;
        case 3: vx += BOLT_PULL; break;
        case 4: vx += BOLT_PULL; vy += BOLT_PULL; break;
        case 5: vy += BOLT_PULL; break;
        case 6: vx -= BOLT_PULL; vy += BOLT_PULL; break;
        case 7: vx -= BOLT_PULL; break;
        case 8: vx -= BOLT_PULL; vy -= BOLT_PULL; break;
        default: break;
        }
        // Limits the speed on each axis: a velocity of 18 pulled by 5 becomes 20, not 23.
        vx = Clamp(vx, -BOLT_SPEED, BOLT_SPEED);
        vy = Clamp(vy, -BOLT_SPEED, BOLT_SPEED);
        eX = sX + vx;
        eY = sY + vy;
        // The guide point is tested, not the head, so the bolt can stop a little away from (x1,
        // y1).
        if (std::abs(pX - x1) < 5 && std::abs(pY - y1) < 5) break;
    }
    // The spark sits where the head came to rest, in frame 0 or 1 at random.
    if (mode == 1 && effectSprites[SPARK_SPRITE]) effectSprites[SPARK_SPRITE]->Blit_Additive100(eX, eY, R(2), gameFrameTime);
}

// Every bolt falls from row 0 in the column of its end point.
void CGame::DrawLightningBurst(int x, int y) {
    // Six groups of three bolts onto points around (x, y); from group 3 on the thin bolts lean down.
    struct Group { int dx, dy; int thinJitterY; };
    static constexpr Group groups[] = {{30, -10, 0}, {-20, -35, 0}, {-10, 30, 2}, {50, 35, 2}, {65, -5, 2}, {45, -50, 2}};
    for (const Group& g : groups) {
        // The three bolts of a group share this value, so they set out almost together and part by
        // 2 to either side.
        const int r = R(20) - 10;
        const int px = x + g.dx, py = y + g.dy;
        DrawLightningBolt(px, 0, px, py, r, r, 1);
        DrawLightningBolt(px, 0, px, py, r + 2, r + g.thinJitterY, 2);
        DrawLightningBolt(px, 0, px, py, r - 2, r + g.thinJitterY, 2);
    }
    // A field of thin bolts. A step of 0 would never leave its loop, so every step is at least 1.
    for (int px = x - 50; px <= x + 100;) {
        // Rows advance by 1 to 44 and columns by 1 to 34, so the number of bolts changes from call
        // to call.
        for (int py = y - 30; py <= y + 50;) {
            const int q = R(20) - 10;
            DrawLightningBolt(px, 0, px, py, q, q, 2);
            const int step = R(45);
            py += step > 0 ? step : 1;
        }
        const int step = R(35);
        px += step > 0 ? step : 1;
    }
}
