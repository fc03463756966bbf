// Effect sprites (slot 26,000 + k): light glows, blood and sparks, explosions, fire, ice,
// lightning, healing light, auras, smoke, arrows, meteors, and the particle sheet that also holds
// the rain and snow of the weather. Most are drawn added to the picture, so they are bright
// colours on black (which adds nothing); each frame is centred on its draw point.
#include <algorithm>
#include <cmath>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"
#include "mix_bits.h"
#include "render/character_draw.h"

namespace tools {
namespace {

// Paints each effect sprite as a run of frames from a small set of recipes. KindOf and FramesOf
// turn the effect number into a recipe and a length; Make then draws one frame on a fresh canvas
// and Centred cuts it around the middle. Rand supplies scatter that is the same on every run, and
// its seed decides how long a layout lasts: a seed with the frame number in it reshuffles the
// pieces, while the effect number alone keeps them so that they can move.
constexpr double kPi = 3.14159265358979323846;

enum class Kind { Light, Blood, Explosion, Fire, Ice, Lightning, Heal, Aura, Smoke, Sparkle, Arrows, Meteor, Particles, Burst };

// A soft round glow of a colour, strongest in the middle.
void Glow(ArtCanvas& c, double cx, double cy, double r, uint32_t colour, double strength = 1.0) {
    // The loop covers whole pixels around the centre, which is cut down to a whole pixel below, so
    // a glow moves in pixel steps.
    const int r0 = static_cast<int>(std::ceil(r));
    for (int y = -r0; y <= r0; ++y)
        for (int x = -r0; x <= r0; ++x) {
            const double d = std::sqrt(static_cast<double>(x * x + y * y)) / r;
            if (d >= 1) continue;
            // Levels in steps, so that a sprite's colours fit a small palette.
            const double k = std::floor((1 - d) * (1 - d) * strength * 10) / 10;
            if (k <= 0) continue;
            const int px = static_cast<int>(cx) + x, py = static_cast<int>(cy) + y;
            const uint32_t add = Rgb(static_cast<int>(((colour >> 16) & 255) * k), static_cast<int>(((colour >> 8) & 255) * k),
                                     static_cast<int>((colour & 255) * k));
            if (!c.Painted(px, py)) {
                // Keeping the top four bits leaves 16 levels per channel, again for the sake of
                // the palette.
                c.Put(px, py, add & 0xF0F0F0);
                continue;
            }
            const uint16_t p = c.Pixel565(px, py);
            // The stored pixel is widened back to 8 bits per channel before adding. A red of 240
            // plus 51 stops at 255 and is stored as 240, so overlapping glows grow brighter
            // without wrapping round.
            const int r1 = std::min(255, ((p >> 11) << 3) + static_cast<int>((add >> 16) & 255));
            const int g1 = std::min(255, (((p >> 5) & 63) << 2) + static_cast<int>((add >> 8) & 255));
            const int b1 = std::min(255, ((p & 31) << 3) + static_cast<int>(add & 255));
            c.Put(px, py, Rgb(r1 & 0xF0, g1 & 0xF0, b1 & 0xF0));
        }
}

ArtFrame Centred(ArtCanvas c) {
    ArtFrame f = CutFrame(c, c.Width() / 2, c.Height() / 2);
    // A frame with nothing painted becomes one blank pixel, so the list keeps a picture for every
    // frame number.
    if (f.picture.Empty()) f.picture = ArtCanvas(1, 1);
    return f;
}

// A number from 0 up to, but not including, 1, fixed by seed and index. Callers use separate index
// ranges for angle, distance and size, so that these do not follow each other.
double Rand(uint32_t seed, int i) { return (MixBits(seed * 977u + static_cast<uint32_t>(i)) % 10000) / 10000.0; }

ArtFrame Make(Kind kind, int k, int f, int frames) {
    // Progress from 0 to 1. The caller passes at most 16 as the length, so in a 32-frame sprite t
    // reaches 1 at frame 15 and stays there.
    const double t = frames > 1 ? std::min(1.0, static_cast<double>(f) / (frames - 1)) : 0;
    // Changes with every frame. Used as it is, it gives flicker; divided by 7 or 3 it holds a
    // layout for up to that many frames in a row.
    const uint32_t seed = static_cast<uint32_t>(k * 131 + f);
    ArtCanvas c(128, 128);
    const double cx = 64, cy = 64;
    switch (kind) {
        case Kind::Light:
            // Three sizes in turn, with radius 20, 40 and 60; t plays no part.
            Glow(c, cx, cy, 20 + 20 * (f % 3), Rgb(120, 110, 80));
            break;
        case Kind::Blood:
            for (int i = 0; i < 10; ++i) {
                const double a = Rand(seed, i) * 2 * kPi, d = (4 + 14 * t) * Rand(seed, i + 20);
                Glow(c, cx + d * std::cos(a), cy + d * std::sin(a) * 0.7, 3 + 2 * Rand(seed, i + 40), Rgb(220, 20, 20));
            }
            Glow(c, cx, cy, 6, Rgb(255, 200, 120), 1 - t);
            break;
        case Kind::Explosion: {
            // The root makes the blast open fast and then slow down: the radius is 10 at the
            // start, 27 at a quarter of the time and 44 at the end.
            const double r = 10 + 34 * std::sqrt(t);
            Glow(c, cx, cy, r, Rgb(255, 140, 40), 1.2 - t);
            Glow(c, cx, cy, r * 0.55, Rgb(255, 240, 170), 1 - t);
            for (int i = 0; i < 12; ++i) {
                // The angle and relative distance hold for several frames while r grows, so the
                // sparks fly outward instead of jumping about.
                const double a = Rand(seed / 7, i) * 2 * kPi, d = r * (0.6 + 0.5 * Rand(seed / 7, i + 9));
                Glow(c, cx + d * std::cos(a), cy + d * std::sin(a), 5, Rgb(255, 90, 20), 1 - t);
            }
            break;
        }
        case Kind::Fire:
            for (int i = 0; i < 7; ++i) {
                const double x = cx + (Rand(seed, i) - 0.5) * 18, h = 8 + 22 * Rand(seed, i + 7);
                // Larger h puts the flame higher, and later flames are more yellow. The full seed
                // reshuffles them in each frame, which makes the fire flicker.
                Glow(c, x, cy + 10 - h * 0.6, 7 + 4 * Rand(seed, i + 14), Rgb(255, 120 + i * 12, 30));
            }
            Glow(c, cx, cy + 6, 9, Rgb(255, 240, 160));
            break;
        case Kind::Ice:
            for (int i = 0; i < 6; ++i) {
                // The spikes reach their full length of 30 at two thirds of the time, while the
                // added t goes on turning them slowly.
                const double a = i * kPi / 3 + t, len = 10 + 20 * std::sin(std::min(1.0, t * 1.5) * kPi / 2);
                c.FillCapsule(cx, cy, cx + len * std::cos(a), cy + len * std::sin(a) * 0.8, 2.2, Rgb(120, 200, 255));
                c.FillCapsule(cx, cy, cx + len * 0.8 * std::cos(a), cy + len * 0.8 * std::sin(a) * 0.8, 0.8, Rgb(230, 250, 255));
            }
            Glow(c, cx, cy, 18, Rgb(60, 120, 200), 1 - t * 0.6);
            break;
        case Kind::Lightning: {
            double x = cx + (Rand(seed, 0) - 0.5) * 10, y = 4;
            // Ten steps of 8 pixels lead from row 4 to row 84, each moved sideways by up to 8. The
            // height serves as the random index, so each step gets its own bend. The glow
            // afterwards uses the final x and y, where the bolt ends.
            while (y < cy + 20) {
                const double nx = x + (Rand(seed, static_cast<int>(y)) - 0.5) * 16, ny = y + 8;
                c.FillCapsule(x, y, nx, ny, 2.2, Rgb(120, 140, 255));
                c.FillCapsule(x, y, nx, ny, 0.9, Rgb(250, 250, 255));
                x = nx;
                y = ny;
            }
            Glow(c, x, y, 16, Rgb(160, 180, 255), 1 - t * 0.5);
            break;
        }
        case Kind::Heal:
            Glow(c, cx, cy + 10, 24, Rgb(90, 200, 110), 1 - t * 0.7);
            for (int i = 0; i < 12; ++i) {
                // Seeded by the effect number alone, so the same motes rise through all frames.
                // The remainder by 60 brings a mote back to the bottom: one starting 30 up has
                // risen 70 at t = 0.8 and shows 10 up.
                const double x = cx + (Rand(k, i) - 0.5) * 40, y = cy + 20 - std::fmod(Rand(k, i + 12) * 60 + t * 50, 60);
                Glow(c, x, y, 3.5, Rgb(255, 250, 170));
            }
            break;
        case Kind::Aura: {
            const uint32_t colour = k % 2 ? Rgb(80, 140, 255) : Rgb(120, 255, 160);
            for (int i = 0; i < 48; ++i) {
                const double a = i * 2 * kPi / 48 + t * 2;
                // Brightness runs between 0.2 and 1 in three waves around the ring, and they
                // travel as t grows. The ring is flattened and sits 10 pixels low, as if lying on
                // the ground.
                Glow(c, cx + 20 * std::cos(a), cy + 8 * std::sin(a) + 10, 3, colour, 0.6 + 0.4 * std::sin(a * 3 + t * 6));
            }
            break;
        }
        case Kind::Smoke:
            for (int i = 0; i < 6; ++i) {
                // The puffs keep their places for up to three frames, drift up by 30 pixels and
                // double in width. They are flat grey shapes and not glows.
                const double x = cx + (Rand(seed / 3, i) - 0.5) * 30, y = cy - t * 30 + (Rand(seed / 3, i + 6) - 0.5) * 20;
                c.FillEllipse(x, y, 8 + 8 * t, 7 + 6 * t, Rgb(70, 70, 76));
            }
            break;
        case Kind::Sparkle:
            for (int i = 0; i < 5; ++i) {
                const double x = cx + (Rand(seed, i) - 0.5) * 24, y = cy + (Rand(seed, i + 5) - 0.5) * 24;
                c.FillRect(static_cast<int>(x) - 3, static_cast<int>(y), 7, 1, Rgb(200, 220, 255));
                c.FillRect(static_cast<int>(x), static_cast<int>(y) - 3, 1, 7, Rgb(200, 220, 255));
                Glow(c, x, y, 3, Rgb(255, 255, 255));
            }
            break;
        case Kind::Arrows: {
            // Frame 2 d - 2 flies toward direction d.
            const int dir = f / 2 + 1;
            const double a = (dir - 1) * kPi / 4;
            const double dx = std::sin(a), dy = -std::cos(a) * 0.8;
            // The arrow has a smaller canvas of its own and returns directly; its pivot is the
            // centre of this canvas, not of the larger one above.
            ArtCanvas keyed(64, 64);
            keyed.FillCapsule(32 - 12 * dx, 32 - 12 * dy, 32 + 10 * dx, 32 + 10 * dy, 1.0, Rgb(130, 90, 50));
            keyed.FillCapsule(32 + 8 * dx, 32 + 8 * dy, 32 + 13 * dx, 32 + 13 * dy, 1.8, Rgb(200, 200, 210));
            keyed.FillCapsule(32 - 12 * dx, 32 - 12 * dy, 32 - 8 * dx, 32 - 8 * dy, 2.0, Rgb(240, 240, 240));
            return Centred(keyed);
        }
        case Kind::Meteor: {
            // Each run of 8 frames is one fall, starting 20 pixels right of and 40 above the draw
            // point and ending on it. The tail starts farther out and catches up at the end.
            const double fall = (f % 8) / 7.0;
            Glow(c, cx + 20 * (1 - fall), cy - 40 * (1 - fall), 14, Rgb(255, 150, 40));
            Glow(c, cx + 26 * (1 - fall), cy - 50 * (1 - fall), 10, Rgb(200, 60, 20), 0.7);
            Glow(c, cx + 20 * (1 - fall), cy - 40 * (1 - fall), 6, Rgb(255, 250, 200));
            break;
        }
        case Kind::Particles: {
            // Sparks 0..4, puffs 5..9, stars 10..15, raindrops 16..19, splashes 20..24, embers
            // 25..27, dust 28..38, snowflakes 39..62.
            ArtCanvas p(32, 32);
            // The branches test rising limits, so each range depends on the ones before it. A new
            // kind of particle means moving the later limits and the count in FramesOf.
            if (f < 5) Glow(p, 16, 16, 4 + f, Rgb(255, 200, 90));
            else if (f < 10) p.FillEllipse(16, 16, 3 + (f - 5), 2 + (f - 5), Rgb(120, 120, 130));
            else if (f < 16) {
                // The arms grow with the frame number: frame 10 is a cross 5 pixels wide, frame 15
                // one of 15 pixels.
                p.FillRect(16 - (f - 8), 16, 2 * (f - 8) + 1, 1, Rgb(255, 255, 200));
                p.FillRect(16, 16 - (f - 8), 1, 2 * (f - 8) + 1, Rgb(255, 255, 200));
            } else if (f < 20) p.FillCapsule(16, 8, 14, 8 + 6 + (f - 16), 0.6, Rgb(150, 170, 220));
            else if (f < 25) {
                const double r = 1 + (f - 20) * 1.2;
                p.FillEllipse(16, 16, r + 0.8, r * 0.4 + 0.6, Rgb(150, 170, 220));
                // Black over the middle leaves a ring, as black adds no light when the sprite is
                // drawn added to the picture.
                p.FillEllipse(16, 16, r, r * 0.4, Rgb(0, 0, 0));
                p.Erase(16, 16);
            } else if (f < 28) Glow(p, 16, 16, 3, Rgb(255, 120, 40));
            else if (f < 39) p.FillEllipse(16, 16, 2 + (f - 28) % 4, 1.5 + (f - 28) % 3, Rgb(160, 140, 110));
            else {
                // The whole-number division gives three frames to each size: 39 to 41 have radius
                // 1.0, and 60 to 62 have 2.4. The middle one of each three gets a bright pixel.
                const double r = 1.0 + ((f - 39) / 3) * 0.2;
                p.FillEllipse(16, 16, r, r, Rgb(240, 245, 255));
                if ((f - 39) % 3 == 1) p.Put(17, 15, Rgb(255, 255, 255));
            }
            return Centred(p);
        }
        case Kind::Burst: {
            const uint32_t colours[6] = {Rgb(255, 200, 80), Rgb(120, 200, 255), Rgb(200, 120, 255), Rgb(120, 255, 140), Rgb(255, 120, 120), Rgb(255, 255, 200)};
            const uint32_t col = colours[k % 6];
            const double r = 6 + 30 * t;
            for (int i = 0; i < 24; ++i) {
                const double a = i * 2 * kPi / 24;
                // The sparks keep their angles while the radius grows from 6 to 36, flattened to
                // 0.6 in height, and still have a fifth of their strength at the end.
                Glow(c, cx + r * std::cos(a), cy + r * std::sin(a) * 0.6, 4, col, 1 - t * 0.8);
            }
            Glow(c, cx, cy, 10 * (1 - t) + 2, Rgb(255, 255, 255), 1 - t);
            break;
        }
    }
    return Centred(c);
}

Kind KindOf(int k) {
    switch (k) {
        case 0: case 24: case 30: case 74: case 75: return Kind::Light;
        case 8: return Kind::Blood;
        case 3: case 6: case 14: case 15: case 50: case 133: case 134: case 135: case 136: case 137: case 138: case 139: return Kind::Explosion;
        case 9: case 13: case 17: case 23: case 49: case 53: return Kind::Fire;
        case 19: case 46: case 47: case 48: case 52: case 56: case 62: return Kind::Ice;
        case 20: case 32: case 33: case 34: case 42: case 43: case 60: return Kind::Lightning;
        case 22: case 58: case 59: case 61: case 63: case 102: return Kind::Heal;
        case 25: case 26: case 27: case 28: case 29: case 95: case 94: return Kind::Aura;
        case 31: case 39: case 55: return Kind::Smoke;
        case 45: case 66: case 67: case 68: case 69: case 70: case 71: return Kind::Sparkle;
        case 7: return Kind::Arrows;
        case 21: return Kind::Meteor;
        case 11: return Kind::Particles;
        // Numbers without a recipe of their own still get a picture. Effect 99 is divisible by 3
        // and sparkles; effect 100 is a burst in colour 100 % 6 = 4.
        default: return k % 3 == 0 ? Kind::Sparkle : Kind::Burst;
    }
}

// These counts must fit the way Make reads the frame number: 16 is two frames for each of eight
// directions, 63 covers particles 0 to 62, and 48 is six falls of 8.
int FramesOf(int k) {
    switch (k) {
        case 7: return 16;
        case 11: return 63;
        case 21: return 48;
        default: return 32;
    }
}

}  // namespace

bool MakeEffectArt(int slot, PackSprite* out) {
    if (slot <= SPR_EFFECT || slot >= SPR_EFFECT + 300) return false;  // effect 0's glow is the figures' own
    const int k = slot - SPR_EFFECT;
    const Kind kind = KindOf(k);
    const int n = FramesOf(k);
    std::vector<ArtFrame> frames;
    // Particles and arrows read the frame number itself and pass a length of 1, which keeps t at
    // 0. The others finish their course within 16 frames, however long the sprite is.
    for (int f = 0; f < n; ++f) frames.push_back(Make(kind, k, f, kind == Kind::Particles || kind == Kind::Arrows ? 1 : std::min(n, 16)));
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

}  // namespace tools
