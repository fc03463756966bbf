// The world's ground and the things that stand on it: ground tiles with their edge variants,
// trees and their shadows, walls, rocks, houses with doors, fences, lamps, signs and the small
// things of a town and a wood. Everything is shapes, shading and a fixed grain.
#include <algorithm>
#include <cmath>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"
#include "demo_maps.h"
#include "ui/area_pictures.h"
#include "demo_world_sprites.h"
#include "render/character_draw.h"

namespace tools {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kOutline = Rgb(24, 20, 16);

// Mixes two coordinates and a seed into 32 scattered bits. Unsigned arithmetic wraps by
// definition, so the same inputs give the same bits on every run and the pictures never change
// between builds. Callers cut several small values out of one result with shifts.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A colour from a few shades only, so that tiles keep a small palette.
uint32_t Step(uint32_t base, uint32_t h, int steps, int spread) {
    // The remainder is centred on zero: with 5 steps it runs 0..4, less 2 gives -2..2, and a
    // spread of 10 then shades by -20, -10, 0, 10 or 20. steps must not be zero.
    const int k = static_cast<int>(h % steps) - steps / 2;
    return Shade(base, k * spread);
}

// ---- Ground ----

const uint32_t kGrass = Rgb(78, 128, 56), kDirt = Rgb(142, 108, 70), kSand = Rgb(214, 190, 136),
               kPaving = Rgb(150, 146, 136), kCobble = Rgb(124, 118, 110), kWater = Rgb(46, 94, 150),
               kSnow = Rgb(226, 232, 240), kBoards = Rgb(150, 104, 62), kFarm = Rgb(110, 80, 50);

// Paints one 32 x 32 tile. The grain covers the whole square, so each case lays its base first and
// the details after it; the other way round the details would be lost.
void PaintGround(ArtCanvas& c, int kind, int frame) {
    // Keeps the grain of one kind and frame apart from that of another, as long as frame stays
    // below 16: kind 1 frame 0 gives 16, the number after kind 0 frame 15.
    const uint32_t seed = static_cast<uint32_t>(kind * 16 + frame);
    auto grain = [&](uint32_t base, int spread) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) c.Put(x, y, Step(base, Hash(x, y, seed), 5, spread));
    };
    switch (kind) {
        case kGroundGrass:
            grain(kGrass, 10);
            for (int i = 0; i < 26; ++i) {
                // One hash serves a whole blade: the low bits place it, the next ones give its
                // length of 2 to 4 pixels and its light or dark shade, and bit 24 decides whether
                // it leans.
                const uint32_t h = Hash(i, frame, 91);
                const int x = h % 32, y = (h >> 8) % 32, len = 2 + (h >> 16) % 3;
                const uint32_t blade = (h >> 20) % 3 ? Shade(kGrass, 36) : Shade(kGrass, -40);
                // The row wraps round the tile: a blade rooted at y 1 has its third step up at (1
                // - 3 + 32) % 32 = 30. A leaning blade moves one pixel to the right after every
                // two steps up.
                for (int k = 0; k < len; ++k) c.Put(x + ((h >> 24) & 1) * (k / 2), (y - k + 32) % 32, blade);
            }
            // Frame 1 gets a small yellow flower at x 9; the position moves with the frame, so a
            // later frame of the same remainder has it elsewhere.
            if (frame % 4 == 1) c.FillEllipse(8 + frame, 20, 1.5, 1.5, Rgb(236, 220, 96));
            break;
        case kGroundDirt:
        case kGroundPath:
            grain(kDirt, 12);
            for (int i = 0; i < 6; ++i) {
                // The kind takes no part in this hash, so dirt and path have their pebbles in the
                // same places for the same frame and differ in their grain alone.
                const uint32_t h = Hash(i, frame, 17);
                c.FillEllipse(h % 30 + 1, (h >> 8) % 30 + 1, 1.2, 1.0, Shade(kDirt, (h >> 16) % 2 ? 40 : -50));
            }
            break;
        case kGroundSand:
            grain(kSand, 8);
            // Ripples lie 9 rows apart and start at row 4, 5 or 6 by frame. The sine bends each
            // line by about a pixel, and frame * 5 shifts its phase so that neighbouring frames
            // don't repeat the same wave.
            for (int y = 4 + frame % 3; y < 32; y += 9)
                for (int x = 0; x < 32; ++x)
                    c.Put(x, y + static_cast<int>(std::lround(1.5 * std::sin((x + frame * 5) * 0.4))), Shade(kSand, -26));
            break;
        case kGroundPaving: {
            grain(kPaving, 8);
            // Two courses of slabs, 16 rows each, with the upright joint of the lower course half
            // a tile along. Even frames have the joints at x 0 and 16, odd frames at 8 and 24.
            const int off = (frame % 2) * 8;
            for (int x = 0; x < 32; ++x) {
                // Each dark joint has a light line next to it, which makes the slab's edge look
                // raised.
                c.Put(x, 0, Shade(kPaving, -60));
                c.Put(x, 16, Shade(kPaving, -60));
                c.Put(x, 1, Shade(kPaving, 30));
                c.Put(x, 17, Shade(kPaving, 30));
            }
            for (int y = 0; y < 32; ++y) {
                c.Put((y < 16 ? off : off + 16) % 32, y, Shade(kPaving, -60));
                c.Put((y < 16 ? off + 1 : off + 17) % 32, y, Shade(kPaving, 30));
            }
            break;
        }
        case kGroundCobbles:
            // The dark fill is the gap between the stones, so it has to come before them.
            c.FillRect(0, 0, 32, 32, Shade(kCobble, -70));
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 5; ++i) {
                    const uint32_t h = Hash(i, j, seed);
                    // Odd rows are shifted by half a stone. The fifth stone of an even row is
                    // centred at x 32.5, so its left half fills the right edge where the row would
                    // otherwise show a gap.
                    const double cx = i * 8 + (j % 2) * 4 + 0.5, cy = j * 8 + 4;
                    const uint32_t stone = Step(kCobble, h, 5, 14);
                    c.FillEllipse(cx, cy, 3.4, 3.0, stone);
                    c.FillEllipse(cx - 1, cy - 1, 1.6, 1.2, Shade(stone, 30));
                }
            break;
        case kGroundWater:
            grain(kWater, 5);
            for (int i = 0; i < 4; ++i) {
                const uint32_t h = Hash(i, frame, 5);
                // The limits keep the ripple inside the tile: x is at most 23 and the stroke 6
                // long, so it ends at 28, and y is at most 29 with the two ends one pixel lower.
                const int x = h % 24, y = (h >> 8) % 30;
                for (int k = 0; k < 6; ++k) c.Put(x + k, y + (k == 0 || k == 5 ? 1 : 0), Shade(kWater, 60));
            }
            break;
        case kGroundSnow:
            grain(kSnow, 5);
            for (int i = 0; i < 5; ++i) {
                const uint32_t h = Hash(i, frame, 33);
                c.FillEllipse(h % 32, (h >> 8) % 32, 2.5, 1.2, Shade(Rgb(200, 210, 232), 0));
            }
            break;
        case kGroundFloor:
            grain(kBoards, 6);
            for (int y = 0; y < 32; y += 8) {
                for (int x = 0; x < 32; ++x) c.Put(x, y, Shade(kBoards, -70));
                // The mark on each board is staggered: for frame 0 the boards at y 0, 8, 16 and 24
                // get it at x 0, 24, 16 and 8. The frame moves all four along by 11.
                c.Put((y * 3 + frame * 11) % 32, y + 4, Shade(kBoards, -50));
            }
            break;
        default:  // farm rows
            // Any kind without a case of its own ends here, so a new ground that is added without
            // a case comes out as farm rows.
            grain(kFarm, 8);
            for (int y = 2; y < 32; y += 8) {
                for (int x = 0; x < 32; ++x) {
                    c.Put(x, y, Shade(kFarm, -50));
                    c.Put(x, y + 1, Shade(kFarm, 30));
                }
                // The plants stand 7 pixels apart from 3 + frame on, so frame 0 has them at 3, 10,
                // 17, 24 and 31 and each later frame one pixel further right.
                for (int x = 3 + frame; x < 32; x += 7) c.FillEllipse(x, y + 4, 1.5, 1.5, Rgb(86, 150, 60));
            }
            break;
    }
}

// The outer ground laid over the edges that the mask names, with a ragged border and, on water,
// a band of foam.
void PaintEdges(ArtCanvas& c, int outer, int mask, bool water) {
    ArtCanvas o(32, 32);
    // The outer ground is painted in full on a canvas of its own, and the pixels near the edges
    // are copied from it, so that its pattern stays whole under the ragged border.
    PaintGround(o, outer, mask % 8);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The two waves add up to at most 2.6 either way, so the band of outer ground, 7
            // pixels on average, varies between about 4.4 and 9.6 in depth.
            const double wobble = 1.6 * std::sin((x + y) * 0.7) + 1.0 * std::sin(x * 1.9 + y * 0.3);
            // Signed distance to the border, negative inside the outer ground. The minimum over
            // the named edges joins their bands, so two meeting edges fill their corner. The start
            // value of 99 lies beyond every test below.
            double d = 99;
            if (mask & kEdgeN) d = std::min(d, y - 7 - wobble);
            if (mask & kEdgeS) d = std::min(d, 31 - y - 7 - wobble);
            if (mask & kEdgeW) d = std::min(d, x - 7 - wobble);
            if (mask & kEdgeE) d = std::min(d, 31 - x - 7 - wobble);
            if (d < 0) {
                uint16_t p = o.Pixel565(x, y);
                // The canvas is read back as 5, 6 and 5 bits, and the shifts bring each channel up
                // to the 8 bits that Rgb takes; the lost low bits come back as zero.
                c.Put(x, y, Rgb((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3));
            } else if (d < 1.5) {
                c.Put(x, y, water ? Rgb(196, 220, 232) : Shade(kDirt, -40));
            } else if (water && d < 3) {
                // Past the foam, a strip of darker water up to distance 3 leads over to the open
                // water. Paths have no such strip.
                c.Put(x, y, Shade(kWater, -30));
            }
        }
    }
}

bool GroundSprite(int n, PackSprite* out) {
    // For shores and paths the frame number is itself the edge mask, so 16 frames give one picture
    // for each value from 0 to 15. Changing this count or the order of frames breaks that match.
    int frames = n == kGroundShoreGrass || n == kGroundShoreSand || n == kGroundPath ? 16
                 : n == kGroundFloor || n == kGroundFarm                              ? 4
                                                                                      : kGroundPlainFrames;
    std::vector<ArtFrame> list;
    for (int f = 0; f < frames; ++f) {
        ArtCanvas c(32, 32);
        switch (n) {
            // Both grounds take their pattern from f % 8, so frames 3 and 11, for example, differ
            // in nothing but the edges that are covered.
            case kGroundShoreGrass: PaintGround(c, kGroundWater, f % 8); PaintEdges(c, kGroundGrass, f, true); break;
            case kGroundShoreSand: PaintGround(c, kGroundWater, f % 8); PaintEdges(c, kGroundSand, f, true); break;
            case kGroundPath: PaintGround(c, kGroundDirt, f % 8); PaintEdges(c, kGroundGrass, f, false); break;
            default: PaintGround(c, n, f); break;
        }
        list.push_back(WholeFrame(std::move(c)));
    }
    *out = BuildArtSprite(SPR_TILE + n, list, 32, 32);
    return true;
}

// ---- Objects: drawn on a canvas whose cell top-left lies at (ox, oy) ----

struct Sheet {
    ArtCanvas c;
    // The canvas pixel of the cell's top-left corner. The space to its left and above is what lets
    // shapes use negative coordinates: with oy 150 a tree may rise 150 rows above its cell. Frame
    // cuts the picture relative to this point.
    int ox, oy;
    Sheet(int w, int h, int ox_, int oy_) : c(w, h), ox(ox_), oy(oy_) {}
    double X(double x) const { return ox + x; }
    double Y(double y) const { return oy + y; }
    // Shapes in cell coordinates (0..32 is the cell, y grows down).
    void Ellipse(double x, double y, double rx, double ry, uint32_t colour, bool outline = true) {
        // The outline is the same shape one pixel larger and drawn first, so a rim of it stays
        // visible around the colour.
        if (outline) c.FillEllipse(X(x), Y(y), rx + 1, ry + 1, kOutline);
        c.FillEllipse(X(x), Y(y), rx, ry, colour);
    }
    // A ball lit from the upper left.
    void Ball(double x, double y, double rx, double ry, uint32_t colour) {
        c.FillEllipse(X(x), Y(y), rx + 1, ry + 1, kOutline);
        // The dark shade fills the whole ball, and the body and highlight are smaller and moved up
        // and left, which leaves the shadow along the lower right.
        c.FillEllipse(X(x), Y(y), rx, ry, Shade(colour, -35));
        c.FillEllipse(X(x - rx * 0.15), Y(y - ry * 0.15), rx * 0.82, ry * 0.82, colour);
        c.FillEllipse(X(x - rx * 0.35), Y(y - ry * 0.4), rx * 0.35, ry * 0.3, Shade(colour, 45));
    }
    void Rect(double x, double y, double w, double h, uint32_t colour, bool outline = true) {
        // The corner is cut to whole pixels before the 1 is taken off, so that the outline and the
        // fill below round alike and the rim is one pixel wide on all sides.
        if (outline) c.FillRect(static_cast<int>(X(x)) - 1, static_cast<int>(Y(y)) - 1, static_cast<int>(w) + 2,
                                static_cast<int>(h) + 2, kOutline);
        c.FillRect(static_cast<int>(X(x)), static_cast<int>(Y(y)), static_cast<int>(w), static_cast<int>(h), colour);
    }
    // Takes the points by value because it moves them to canvas coordinates in place. It draws no
    // outline; a caller that wants one first draws a slightly larger polygon in kOutline.
    void Poly(std::vector<ArtPoint> p, uint32_t colour) {
        for (ArtPoint& q : p) q = {X(q.x), Y(q.y)};
        c.FillPolygon(p, colour);
    }
    void Stick(double x1, double y1, double x2, double y2, double r, uint32_t colour, bool outline = true) {
        if (outline) c.FillCapsule(X(x1), Y(y1), X(x2), Y(y2), r + 1, kOutline);
        c.FillCapsule(X(x1), Y(y1), X(x2), Y(y2), r, colour);
    }
    ArtFrame Frame() const {
        ArtFrame f = CutFrame(c, ox, oy);
        // A canvas with nothing painted on it gives an empty picture; a blank 1 x 1 one takes its
        // place so that the frame still has a size.
        if (f.picture.Empty()) f.picture = ArtCanvas(1, 1);
        return f;
    }
};

// The size of a tree's frame: even the smallest rises over the whole of a figure that stands on
// the cell north of it, so that the see-through rule shows the figure rather than its hair only.
double TreeScale(int n, int frame) {
    // The kinds are tested from the highest number range down, as in TreeFrame, so the order of
    // the tests matters. TreeShadowFrame uses the same scale, which keeps a shadow in step with
    // its tree.
    const double smallest = n >= kTreeBare ? 1.55 : n >= kTreePine ? 1.15 : 1.3;
    return smallest + 0.1 * frame;
}

// Trees: a trunk on the cell's middle and a crown above it, in four sizes.
ArtFrame TreeFrame(int n, int frame) {
    const double s = TreeScale(n, frame);
    // The canvas must hold the largest tree. A bare one of frame 3 has scale 1.85, so its trunk
    // ends at 26 - 50 * 1.85 = -66.5, and its branches rise above that; check this size when the
    // scales grow.
    Sheet t(160, 200, 64, 150);
    // The frame is left out of the hash, so all sizes of one tree share the same tint.
    const uint32_t h = Hash(n, 0, 7);
    if (n >= kTreeBare) {
        const uint32_t bark = Rgb(92, 72, 58);
        t.Stick(16, 26, 16, 26 - 50 * s, 3.5 * s, bark);
        for (int i = 0; i < 6; ++i) {
            // The branches take turns left and right, each 6 units higher and 2 units shorter than
            // the last: from 22 units at the bottom to 12 at the top, all times the scale.
            const double y = 26 - (18 + i * 6) * s, side = i % 2 ? 1 : -1, len = (22 - i * 2) * s;
            t.Stick(16, y, 16 + side * len, y - len * 0.7, 1.6 * s, bark);
            t.Stick(16 + side * len * 0.6, y - len * 0.4, 16 + side * len * 0.8, y - len * 1.1, 1.0, bark, false);
        }
        // Bare trees with an odd number get a cap of snow on the trunk's tip.
        if (n % 2) t.Ellipse(16, 26 - 50 * s, 4 * s, 2 * s, kSnow, false);
        return t.Frame();
    }
    const uint32_t bark = Rgb(104, 72, 44);
    t.Stick(16, 26, 16, 26 - 26 * s, 3.2 * s, bark);
    if (n >= kTreePine) {
        const bool snowy = n >= kTreeSnowy;
        // The hash shifts the green by -15 to 14. The cast comes before the subtraction so that
        // the result can be negative.
        const uint32_t needles = Shade(Rgb(44, 98, 64), static_cast<int>(h % 30) - 15);
        for (int i = 0; i < 4; ++i) {
            // Four tiers from the bottom up. Each is 26 units tall but starts 16 above the last,
            // so it covers the top 10 units of the tier below, which is why the lower one must be
            // drawn first.
            const double base = 26 - (12 + i * 16) * s, half = (24 - i * 5) * s, top = base - 26 * s;
            t.Poly({{16 - half - 1, base + 1}, {16, top - 1}, {16 + half + 1, base + 1}}, kOutline);
            t.Poly({{16 - half, base}, {16, top}, {16 + half, base}}, Shade(needles, -20));
            t.Poly({{16 - half * 0.8, base - 2}, {16, top + 2}, {16 + half * 0.2, base - 3}}, Shade(needles, 20));
            if (snowy) t.Poly({{16 - half * 0.55, base - 8 * s}, {16, top}, {16 + half * 0.55, base - 8 * s}}, kSnow);
        }
        return t.Frame();
    }
    const uint32_t leaves = Shade(Rgb(64, 130, 52), static_cast<int>(h % 40) - 20);
    const double cy = 26 - 46 * s;
    // Each row holds a blob's offset from the crown's centre and its radius, in units of the
    // scale.
    const double blobs[6][3] = {{-14, 6, 13}, {14, 6, 13}, {0, 10, 14}, {-8, -8, 14}, {9, -7, 14}, {0, -16, 12}};
    // Each layer is drawn for all blobs before the next begins. Drawing one blob complete at a
    // time would leave outlines running through the middle of the crown instead of around it.
    for (const auto& b : blobs) t.Ellipse(16 + b[0] * s, cy + b[1] * s, b[2] * s + 1, b[2] * s * 0.9 + 1, kOutline, false);
    for (const auto& b : blobs) t.Ellipse(16 + b[0] * s, cy + b[1] * s, b[2] * s, b[2] * s * 0.9, Shade(leaves, -30), false);
    for (const auto& b : blobs)
        t.Ellipse(16 + (b[0] - 3) * s, cy + (b[1] - 3) * s, b[2] * s * 0.7, b[2] * s * 0.6, leaves, false);
    for (const auto& b : blobs)
        t.Ellipse(16 + (b[0] - 5) * s, cy + (b[1] - 6) * s, b[2] * s * 0.3, b[2] * s * 0.25, Shade(leaves, 40), false);
    // Trees whose number divides by 3 bear red fruit. The hash has no frame in it, so the fruit
    // keeps its place in the crown at each size.
    if (n % 3 == 0) {
        for (int i = 0; i < 5; ++i) {
            const uint32_t r = Hash(n, i, 3);
            // The casts matter: without them 15 would be taken from an unsigned remainder, and a
            // small one would wrap to about four thousand million before it is scaled. With them x
            // runs from -15 to 14 and y from -12 to 11.
            t.Ellipse(16 + (static_cast<int>(r % 30) - 15) * s, cy + (static_cast<int>((r >> 8) % 24) - 12) * s, 1.6, 1.6,
                      Rgb(200, 40, 40), false);
        }
    }
    return t.Frame();
}

// A tree's shadow, drawn from the cell's middle: a flat dark shape to the lower right.
ArtFrame TreeShadowFrame(int n, int frame) {
    // The same number and frame as the tree must arrive here, since the scale and the choice
    // between a bare stem and a crown both follow from them.
    const double s = TreeScale(n, frame);
    ArtCanvas c(190, 100);
    const uint32_t shade = Rgb(40, 62, 34);
    if (n >= kTreeBare) {
        c.FillCapsule(40, 40, 40 + 40 * s, 40 + 12 * s, 2.5 * s, shade);
    } else {
        c.FillCapsule(40, 40, 40 + 20 * s, 40 + 8 * s, 3 * s, shade);
        c.FillEllipse(40 + 38 * s, 40 + 14 * s, 24 * s, 11 * s, shade);
    }
    // Cut from (40, 40), the point where the trunk meets the ground. That is the cell's middle,
    // while TreeFrame cuts from the cell's top-left corner.
    ArtFrame f = CutFrame(c, 40, 40);
    return f;
}

ArtFrame Wall(int frame) {
    Sheet t(64, 110, 16, 80);
    const uint32_t stone = Rgb(150, 140, 124);
    // Frame 1 is the taller tower with an opening, wider than its cell by 4 pixels on each side;
    // otherwise it is a plain stretch of wall that fills the cell's width.
    if (frame == 1) {
        t.Rect(-4, -52, 40, 80, Shade(stone, -10));
        for (int i = 0; i < 4; ++i) t.Rect(-4 + i * 11, -60, 7, 8, Shade(stone, -10));
        t.Rect(12, -30, 8, 14, Rgb(30, 24, 20), false);
    } else {
        t.Rect(0, -24, 32, 52, stone);
        for (int i = 0; i < 3; ++i) t.Rect(1 + i * 11, -31, 8, 7, stone);
    }
    // Courses of stone.
    for (int y = 0; y < t.c.Height(); ++y)
        for (int x = 0; x < t.c.Width(); ++x) {
            // Joints belong on stone alone. The test passes over bare canvas, black, and colours
            // with a red of less than 6 in 5 bits: the outline and the dark opening, with reds of
            // 24 and 30, both come to 3.
            if (!t.c.Painted(x, y) || t.c.Pixel565(x, y) == 0 || (t.c.Pixel565(x, y) >> 11) < 6) continue;
            // Courses are 9 rows high with upright joints 14 pixels apart, moved by 6 from one
            // course to the next: in course 1 they fall at canvas x 8, 22 and 36, in course 2 at
            // 2, 16 and 30.
            const int row = (y + 3) / 9;
            if ((y + 3) % 9 == 0 || (x + row * 6) % 14 == 0) t.c.Put(x, y, Shade(stone, -55));
        }
    // The grain goes on last so that it roughens the joints along with the stone.
    t.c.Grain(0, 0, t.c.Width(), t.c.Height(), 8, 71u + frame);
    return t.Frame();
}

ArtFrame Boulder(int frame, bool small) {
    Sheet t(90, 90, 30, 50);
    // Frames 0 to 3 shade the grey by -12, -4, 4 and 12, so the rocks differ in tone as well as in
    // shape.
    const uint32_t grey = Shade(Rgb(128, 124, 118), frame * 8 - 12);
    if (small) {
        t.Ball(12, 24, 6, 4, grey);
        if (frame % 2) t.Ball(21, 26, 4, 3, grey);
    } else {
        t.Ball(14, 18, 15, 11, grey);
        t.Ball(24, 22, 9, 7, Shade(grey, -10));
        if (frame >= 2) t.Ball(6, 24, 7, 5, Shade(grey, 8));
    }
    return t.Frame();
}

ArtFrame Bush(int frame) {
    Sheet t(70, 60, 20, 30);
    const uint32_t green = Shade(Rgb(58, 120, 48), frame * 10 - 15);
    t.Ball(8, 22, 9, 7, green);
    t.Ball(24, 22, 9, 7, green);
    t.Ball(16, 16, 10, 8, Shade(green, 10));
    if (frame >= 2) {
        const uint32_t berry = frame == 2 ? Rgb(210, 50, 60) : Rgb(240, 220, 110);
        // The remainders scatter the berries without a hash: x offsets 0, 5, 10, 15, 20, 3 and y
        // offsets 0, 7, 2, 9, 4, 11.
        for (int i = 0; i < 6; ++i) t.Ellipse(6 + (i * 5) % 22, 14 + (i * 7) % 12, 1.3, 1.3, berry, false);
    }
    return t.Frame();
}

ArtFrame Fence(bool along, int frame) {
    Sheet t(64, 64, 16, 32);
    const uint32_t wood = Rgb(150, 108, 64);
    if (along) {
        // The rails run one pixel past the cell on both sides so that neighbouring pieces join
        // without a gap. Frame 0 has its post in the middle, frame 1 near the left end.
        t.Stick(-1, 10, 33, 10, 1.6, wood);
        t.Stick(-1, 18, 33, 18, 1.6, wood);
        t.Stick(frame ? 4 : 16, 24, frame ? 4 : 16, 2, 2.4, Shade(wood, -15));
    } else {
        // The rail begins at -6 because the piece in the cell to the north ends at its own y 26,
        // which is the same height, so a column of pieces reads as one rail.
        t.Stick(16, -6, 16, 26, 1.6, wood);
        t.Stick(16, 26, 16, 4, 2.6, Shade(wood, -15));
    }
    return t.Frame();
}

ArtFrame Sign(int frame) {
    Sheet t(64, 80, 16, 50);
    const uint32_t wood = Rgb(140, 100, 60);
    t.Stick(16, 26, 16, -8, 2, Shade(wood, -20));
    t.Rect(2, -16, 28, 14, wood);
    const uint32_t mark[4] = {Rgb(200, 60, 50), Rgb(60, 120, 200), Rgb(230, 200, 80), Rgb(80, 170, 90)};
    t.Poly({{8, -9}, {22, -9}, {22, -12}, {27, -8}, {22, -4}, {22, -7}, {8, -7}}, mark[frame % 4]);
    return t.Frame();
}

ArtFrame Barrel(int frame) {
    Sheet t(60, 60, 20, 30);
    if (frame == 0) {
        t.Rect(6, 4, 20, 22, Rgb(136, 90, 50));
        // The lid comes after the body so that its front curve covers the straight upper edge. The
        // hoops follow it.
        t.Ellipse(16, 4, 10, 4, Rgb(160, 112, 70));
        t.Rect(6, 10, 20, 2, Rgb(70, 60, 56), false);
        t.Rect(6, 20, 20, 2, Rgb(70, 60, 56), false);
    } else {
        t.Rect(4, 4, 24, 22, Rgb(170, 128, 76));
        t.Rect(4, 4, 24, 2, Rgb(120, 84, 46), false);
        t.Stick(5, 5, 27, 25, 1, Rgb(120, 84, 46), false);
        t.Stick(27, 5, 5, 25, 1, Rgb(120, 84, 46), false);
    }
    return t.Frame();
}

ArtFrame Well() {
    Sheet t(90, 110, 30, 70);
    t.Ellipse(16, 20, 16, 8, Rgb(140, 134, 124));
    t.Ellipse(16, 18, 11, 5, Rgb(30, 50, 80), false);
    t.Stick(2, 20, 2, -24, 2, Rgb(120, 84, 50));
    t.Stick(30, 20, 30, -24, 2, Rgb(120, 84, 50));
    t.Poly({{-6, -20}, {16, -38}, {38, -20}, {34, -16}, {16, -30}, {-2, -16}}, Rgb(150, 60, 44));
    // The rope is drawn last because it hangs in front of the roof and the water.
    t.Stick(16, -20, 16, 6, 0.6, Rgb(200, 190, 170), false);
    return t.Frame();
}

ArtFrame Flowers(int frame) {
    // This sheet has no margin around the cell, so the flowers have to fit inside it: x stays
    // within 4 to 27, and y within 6 to 27 with a stem 3 pixels longer.
    Sheet t(32, 32, 0, 0);
    const uint32_t colours[4] = {Rgb(236, 80, 90), Rgb(250, 220, 90), Rgb(170, 120, 230), Rgb(250, 250, 250)};
    for (int i = 0; i < 7; ++i) {
        const uint32_t h = Hash(frame, i, 9);
        const double x = 4 + h % 24, y = 6 + (h >> 8) % 22;
        t.Stick(x, y, x, y + 3, 0.4, Rgb(50, 110, 40), false);
        t.Ellipse(x, y, 1.6, 1.4, colours[(frame + i) % 4], false);
    }
    return t.Frame();
}

ArtFrame Stump(int frame) {
    Sheet t(70, 50, 20, 20);
    if (frame == 0) {
        t.Rect(8, 12, 16, 12, Rgb(110, 76, 46));
        t.Ellipse(16, 12, 8, 4, Rgb(196, 160, 110));
        t.Ellipse(16, 12, 4, 2, Rgb(160, 120, 80), false);
    } else {
        t.Stick(0, 20, 32, 14, 5, Rgb(110, 76, 46));
        t.Ellipse(32, 14, 3, 5, Rgb(196, 160, 110));
    }
    return t.Frame();
}

ArtFrame Reeds(int frame) {
    Sheet t(40, 60, 4, 28);
    for (int i = 0; i < 6; ++i) {
        // The stems lean left, stand straight and lean right in turn, by 3 pixels at the top. Odd
        // ones are 6 pixels taller, and the even ones carry the brown heads.
        const double x = 6 + i * 4 + frame, lean = (i % 3 - 1) * 3;
        t.Stick(x, 26, x + lean, 2 - (i % 2) * 6, 0.6, Rgb(96, 130, 60), false);
        if (i % 2 == 0) t.Ellipse(x + lean, 4 - (i % 2) * 6, 1.2, 3, Rgb(110, 70, 40), false);
    }
    return t.Frame();
}

// A house on its footprint, seen from the front: walls, windows, the door on the bottom row's
// middle cell (the canvas' cell), a roof over the depth and a sign of the trade over the door.
ArtFrame House(int kind) {
    const DemoFootprint f = kHouseFootprint[kind];
    const int W = f.w * 32, D = f.h * 32;
    // The division drops the remainder, so the door cell is number w / 2 from the left. A house 4
    // cells wide starts at -64 and has two cells left of the door and one right of it.
    const int left = -(f.w / 2) * 32;  // x of the footprint's left edge from the door cell
    // Leaves 30 pixels at each side for the eaves and 150 plus the depth above the door cell for
    // the roof. The 50 below the origin take in the cell's own 32 rows.
    Sheet t(W + 60, D + 200, -left + 30, D + 150);
    struct Style {
        uint32_t wall, roof, trim;
        // Height of the front wall in pixels, measured up from the bottom of the door cell.
        int wallH;
    };
    // Indexed by kind, so the rows must keep the order of the house constants. A row too few would
    // still compile and leave the last house with zero colours and no wall height.
    const Style styles[kHouseCount] = {
        {Rgb(222, 206, 170), Rgb(176, 64, 50), Rgb(120, 80, 50), 50},   // shop
        {Rgb(160, 118, 76), Rgb(110, 84, 60), Rgb(80, 56, 36), 54},     // warehouse
        {Rgb(120, 116, 110), Rgb(70, 70, 78), Rgb(60, 50, 44), 50},     // smithy
        {Rgb(196, 190, 220), Rgb(92, 60, 150), Rgb(70, 50, 110), 56},   // magic shop
        {Rgb(230, 226, 214), Rgb(60, 90, 160), Rgb(150, 130, 90), 64},  // city hall
        {Rgb(200, 186, 150), Rgb(50, 120, 70), Rgb(110, 90, 50), 60},   // guild hall
        {Rgb(214, 196, 160), Rgb(150, 90, 50), Rgb(110, 76, 46), 44},   // cottage
    };
    const Style& s = styles[kind];
    // The depth is drawn at 80 percent, as if seen from a slant, plus 18 for the roof's rise. For
    // a depth of 64 and a wall of 50, wallTop is -18 and roofTop -87.2.
    const double bottom = 32, wallTop = bottom - s.wallH, roofTop = wallTop - D * 0.8 - 18;
    // Walls with their shaded side, then the roof over the footprint's depth.
    t.Rect(left, wallTop, W, s.wallH, s.wall);
    // Goes straight to the canvas, so the origin has to be added by hand. It comes before the
    // plinth and the roof, which stay without grain.
    t.c.Grain(static_cast<int>(t.X(left)), static_cast<int>(t.Y(wallTop)), W, s.wallH, 6, 11u + kind);
    t.Rect(left, bottom - 6, W, 6, Shade(s.wall, -40), false);
    if (kind == kHouseMagic) {
        // The magic shop's roof runs to a point instead of a ridge. The lighter polygon covers its
        // left side, and a ball sits on the tip.
        t.Poly({{left - 8.0, wallTop + 4}, {left + W / 2.0, roofTop - 40}, {left + W + 8.0, wallTop + 4}}, kOutline);
        t.Poly({{left - 6.0, wallTop + 3}, {left + W / 2.0, roofTop - 36}, {left + W + 6.0, wallTop + 3}}, s.roof);
        t.Poly({{left - 6.0, wallTop + 3}, {left + W / 2.0, roofTop - 36}, {left + W * 0.35, wallTop + 3}},
               Shade(s.roof, 25));
        t.Ellipse(left + W / 2.0, roofTop - 38, 3, 3, Rgb(250, 230, 120));
    } else {
        t.Poly({{left - 7.0, wallTop + 3}, {left + 10.0, roofTop - 1}, {left + W - 10.0, roofTop - 1},
                {left + W + 7.0, wallTop + 3}},
               kOutline);
        t.Poly({{left - 6.0, wallTop + 2}, {left + 10.0, roofTop}, {left + W - 10.0, roofTop}, {left + W + 6.0, wallTop + 2}},
               s.roof);
        // Rows of tiles or shingles.
        for (double y = roofTop + 6; y < wallTop; y += 7) {
            // k goes from 0 at the ridge to nearly 1 at the eaves, and the row widens with it from
            // 10 pixels inside the wall line to 6 outside, which follows the roof's sloping sides.
            const double k = (y - roofTop) / (wallTop - roofTop);
            const double x0 = left + 10 - 16 * k, x1 = left + W - 10 + 16 * k;
            t.c.FillRect(static_cast<int>(t.X(x0)), static_cast<int>(t.Y(y)), static_cast<int>(x1 - x0), 1,
                         Shade(s.roof, -35));
        }
        t.c.FillRect(static_cast<int>(t.X(left + 10)), static_cast<int>(t.Y(roofTop)), W - 20, 3, Shade(s.roof, 40));
    }
    if (kind == kHouseSmithy) {  // chimney with smoke
        // Placed by the right wall and drawn after the roof, so that the chimney stands in front
        // of it.
        t.Rect(left + W - 30, roofTop - 18, 12, 30, Rgb(100, 90, 84));
        t.Ellipse(left + W - 24, roofTop - 26, 6, 4, Rgb(150, 150, 150), false);
        t.Ellipse(left + W - 20, roofTop - 34, 5, 3, Rgb(170, 170, 170), false);
    }
    if (kind == kHouseCityHall || kind == kHouseGuildHall) {  // columns and a pediment
        for (int i = 0; i < 4; ++i) {
            // Spreads four columns evenly from 12 pixels inside the left wall to 12 inside the
            // right one, whatever the width of the house.
            const double x = left + 12 + i * (W - 24) / 3.0;
            t.Rect(x - 3, wallTop + 6, 6, s.wallH - 12, Shade(s.wall, 20));
        }
        // The pediment is centred on the door at x 16 and keeps its width of 80 pixels on every
        // footprint.
        t.Poly({{-24.0, wallTop + 6}, {16.0, wallTop - 16}, {56.0, wallTop + 6}}, s.trim);
    }
    // Windows left and right of the door.
    for (int i = 0; i < f.w; ++i) {
        // This is the door's cell, by the same w / 2 that sets the left edge; the two must change
        // together.
        if (i == f.w / 2) continue;
        // An offset of 9 centres the 14 pixel window in its 32 pixel cell.
        const double x = left + i * 32 + 9;
        t.Rect(x, wallTop + 14, 14, 16, Rgb(60, 80, 110));
        t.Rect(x + 1, wallTop + 15, 6, 7, Rgb(240, 220, 140), false);
        t.Rect(x + 6, wallTop + 14, 2, 16, s.trim, false);
        t.Rect(x, wallTop + 21, 14, 2, s.trim, false);
    }
    // The door, and above it the trade's sign.
    const bool wide = kind == kHouseWarehouse;
    // The door stands on the cell's bottom line, so a taller one grows upwards and takes the sign
    // with it: the sign's centre is at -10 over a common door and at -14 over the warehouse's.
    const double dw = wide ? 26 : 18, dh = wide ? 34 : 30;
    t.Rect(16 - dw / 2, bottom - dh, dw, dh, Rgb(96, 60, 36));
    t.Rect(16 - dw / 2 + 2, bottom - dh + 2, dw / 2 - 3, dh - 4, Rgb(120, 78, 46), false);
    t.Rect(16 + 1, bottom - dh + 2, dw / 2 - 3, dh - 4, Rgb(120, 78, 46), false);
    t.Ellipse(16 + dw / 2 - 4, bottom - dh / 2, 1.2, 1.2, Rgb(230, 200, 90), false);
    const double sy = bottom - dh - 12;
    t.Ellipse(16, sy, 9, 8, Rgb(236, 222, 180));
    switch (kind) {
        case kHouseShop:  // a potion
            t.Ellipse(16, sy + 2, 4.5, 4, Rgb(210, 40, 50));
            t.Rect(14, sy - 6, 4, 5, Rgb(180, 200, 210));
            break;
        case kHouseWarehouse: t.Rect(11, sy - 4, 10, 8, Rgb(170, 120, 60)); break;
        case kHouseSmithy:  // an anvil
            t.Poly({{9, sy - 3}, {23, sy - 3}, {20, sy + 1}, {18, sy + 1}, {19, sy + 5}, {13, sy + 5}, {14, sy + 1}},
                   Rgb(50, 50, 56));
            break;
        case kHouseMagic:  // a star
            t.Poly({{16, sy - 7}, {18, sy - 2}, {23, sy - 2}, {19, sy + 1}, {21, sy + 6}, {16, sy + 3}, {11, sy + 6},
                    {13, sy + 1}, {9, sy - 2}, {14, sy - 2}},
                   Rgb(120, 80, 200));
            break;
        case kHouseCityHall:  // a crown
            t.Poly({{9, sy + 4}, {9, sy - 4}, {12.5, sy}, {16, sy - 6}, {19.5, sy}, {23, sy - 4}, {23, sy + 4}},
                   Rgb(220, 170, 40));
            break;
        case kHouseGuildHall:  // a shield
            t.Poly({{10, sy - 5}, {22, sy - 5}, {22, sy}, {16, sy + 6}, {10, sy}}, Rgb(60, 120, 190));
            break;
        // A cottage has no trade, so its disc stays blank.
        default: break;
    }
    return t.Frame();
}

ArtFrame Gate(int frame) {
    Sheet t(120, 120, 44, 80);
    if (frame == 0) {
        // The pillars stand just outside the cell, from -12 to -2 and from 34 to 44, which leaves
        // the cell's full width open as the way through.
        t.Rect(-12, -40, 10, 68, Rgb(150, 140, 124));
        t.Rect(34, -40, 10, 68, Rgb(150, 140, 124));
        t.Rect(-14, -52, 60, 14, Rgb(130, 120, 104));
        return t.Frame();
    }
    // The portal: a ring of stones around a blue glow.
    t.Ellipse(16, 16, 15, 9, Rgb(60, 120, 220), false);
    t.Ellipse(16, 16, 11, 6, Rgb(120, 190, 250), false);
    t.Ellipse(16, 16, 6, 3, Rgb(220, 245, 255), false);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        // Eight stones at steps of 45 degrees on an ellipse of 16 by 10, flattened like the glow
        // so that the ring seems to lie on the ground.
        t.Ball(16 + 16 * std::cos(a), 16 + 10 * std::sin(a) - 2, 3, 2.5, Rgb(130, 126, 120));
    }
    return t.Frame();
}

ArtFrame Stall(int frame) {
    Sheet t(110, 110, 40, 70);
    const uint32_t cloth = frame ? Rgb(60, 110, 190) : Rgb(200, 60, 50);
    t.Rect(-10, 2, 52, 22, Rgb(150, 110, 66));
    t.Stick(-8, 24, -8, -26, 1.5, Rgb(110, 76, 46));
    t.Stick(40, 24, 40, -26, 1.5, Rgb(110, 76, 46));
    // The awning is six stripes of 10 pixels from -14 to 46, cloth and white in turn. It comes
    // after the posts and hides their tops.
    for (int i = 0; i < 6; ++i) t.Poly({{-14.0 + i * 10, -30}, {-4.0 + i * 10, -30}, {-4.0 + i * 10, -18}, {-14.0 + i * 10, -18}},
                                       i % 2 ? Rgb(240, 236, 220) : cloth);
    for (int i = 0; i < 5; ++i) t.Ball(-2 + i * 9, 0, 3.5, 3, i % 2 ? Rgb(220, 60, 40) : Rgb(240, 190, 60));
    return t.Frame();
}

ArtFrame Banner(int frame) {
    Sheet t(70, 130, 20, 100);
    const uint32_t cloth = frame ? Rgb(60, 90, 190) : Rgb(190, 50, 50);
    t.Stick(16, 26, 16, -70, 1.8, Rgb(110, 80, 50));
    t.Poly({{17, -66}, {42, -66}, {42, -26}, {30, -34}, {17, -26}}, cloth);
    t.Ellipse(29, -50, 5, 5, Rgb(240, 210, 90));
    return t.Frame();
}

ArtFrame Statue() {
    Sheet t(90, 140, 30, 110);
    // Built from the ground up, so that each part covers the joint with the one below: plinth,
    // legs, body, head, then the raised arm with its blade.
    t.Rect(2, 6, 28, 20, Rgb(150, 146, 136));
    t.Rect(6, 0, 20, 8, Rgb(170, 166, 156));
    const uint32_t bronze = Rgb(110, 150, 130);
    t.Stick(12, 0, 13, -22, 3, bronze);
    t.Stick(20, 0, 19, -22, 3, bronze);
    t.Stick(16, -22, 16, -40, 6, bronze);
    t.Ball(16, -48, 5, 5, bronze);
    t.Stick(22, -36, 30, -60, 2, bronze);
    t.Stick(30, -56, 30, -74, 1.2, Rgb(200, 200, 210));
    return t.Frame();
}

ArtFrame Lamp(int frame) {
    Sheet t(110, 220, 50, 180);
    const uint32_t iron = Rgb(50, 50, 58), glass = Rgb(255, 226, 130);
    if (frame == 4) {
        // A tall post with three lanterns where the night lights fall.
        t.Stick(16, 26, 16, -150, 2.5, iron);
        t.Stick(16, -118, 32, -112, 1.2, iron);
        t.Stick(16, -132, -20, -138, 1.2, iron);
        // The centres of the three lanterns in cell coordinates. The arms above and the short one
        // below lead to these points, so they have to move along with them.
        const double lamps[3][2] = {{1, -146}, {15, -95}, {-20, -125}};
        for (const auto& p : lamps) {
            t.Rect(p[0] - 4, p[1] - 6, 8, 10, glass);
            t.Poly({{p[0] - 6, p[1] - 6}, {p[0], p[1] - 12}, {p[0] + 6, p[1] - 6}}, iron);
        }
        t.Stick(16, -100, 15, -95, 1, iron, false);
        return t.Frame();
    }
    // Frames 0 to 3 are single lamps with posts of 44, 50, 56 and 62 pixels, measured up from y
    // 26; the lantern and its cap sit on top of that.
    const double height = 44 + frame * 6;
    t.Stick(16, 26, 16, 26 - height, 1.8, iron);
    t.Rect(16 - 5, 26 - height - 12, 10, 12, glass);
    t.Poly({{16 - 7.0, 26 - height - 12}, {16, 26 - height - 19}, {16 + 7.0, 26 - height - 12}}, iron);
    t.Rect(12, 22, 8, 5, iron, false);
    return t.Frame();
}

bool ObjectSprite(int n, PackSprite* out) {
    std::vector<ArtFrame> frames;
    // Makes the frames in rising order, so that the position in the list is the frame number the
    // maker was given.
    auto range = [&](int count, auto make) {
        for (int f = 0; f < count; ++f) frames.push_back(make(f));
    };
    if (n >= 100 && n < 150) {
        range(kTreeFrames, [n](int f) { return TreeFrame(n, f); });
    } else if (n >= 150 && n < 200) {
        // The offset turns the shadow's number back into its tree's, so that TreeShadowFrame picks
        // the same scale and kind as TreeFrame did.
        range(kTreeFrames, [n](int f) { return TreeShadowFrame(n - kTreeShadowOffset, f); });
    } else {
        switch (n) {
            case kObjWall: range(2, Wall); break;
            case kObjRock: range(4, [](int f) { return Boulder(f, false); }); break;
            case kObjStone: range(4, [](int f) { return Boulder(f, true); }); break;
            case kObjBush: range(4, Bush); break;
            case kObjFenceH: range(2, [](int f) { return Fence(true, f); }); break;
            case kObjFenceV: range(2, [](int f) { return Fence(false, f); }); break;
            case kObjSign: range(4, Sign); break;
            case kObjBarrel: range(2, Barrel); break;
            case kObjWell: range(1, [](int) { return Well(); }); break;
            case kObjFlowers: range(4, Flowers); break;
            case kObjStump: range(2, Stump); break;
            case kObjReeds: range(2, Reeds); break;
            // The frame number is passed as the house kind, so this sprite has one frame for each
            // kind.
            case kObjHouse: range(kHouseCount, House); break;
            case kObjGate: range(2, Gate); break;
            case kObjStall: range(2, Stall); break;
            case kObjBanner: range(2, Banner); break;
            case kObjStatue: range(1, [](int) { return Statue(); }); break;
            case kObjLamp: range(5, Lamp); break;
            // An unknown number leaves before the sprite is built, so out keeps what it held.
            default: return false;
        }
    }
    *out = BuildArtSprite(SPR_TILE + n, frames, 8, 8);
    return true;
}

// ---- The guide map: each demo map seen from above, one pixel a cell ----

// Map indices of the demo maps in the client's map table.
struct GuideMap {
    const char* name;
    // Used twice: as the frame number within the thumbnail slot, where it must stay below the 35
    // frames made there, and as the distance from kCellPictureSlot. Index 7 gives thumbnail frame
    // 7 and slot 428.
    int index;
};
constexpr GuideMap kGuideMaps[] = {{kDemoHuntName, 2}, {kDemoMapName, 7}, {kDemoTownName, 11}};
constexpr int kThumbnailSlot = 420, kCellPictureSlot = 421;

// Objects are asked before the ground because they hide it. The first match decides, so the
// special colours must stay ahead of the general test for blocked cells.
uint32_t CellColour(const StaticMapCell& c) {
    if (c.objSprite >= 100 && c.objSprite < 150) return c.objSprite >= kTreeSnowy ? Rgb(150, 170, 160) : Rgb(34, 80, 36);
    if (c.objSprite == kObjHouse) {
        // These repeat the roof colours of the styles in House, in the same order; a roof that is
        // repainted there needs the same change here.
        const uint32_t roofs[kHouseCount] = {Rgb(176, 64, 50), Rgb(110, 84, 60), Rgb(70, 70, 78), Rgb(92, 60, 150),
                                             Rgb(60, 90, 160), Rgb(50, 120, 70), Rgb(150, 90, 50)};
        return roofs[c.objFrame % kHouseCount];
    }
    if (c.objSprite == kObjWall) return Rgb(120, 112, 100);
    // Needs an object as well as the blocked flag, so blocked ground with nothing on it, such as
    // water, goes on to its own colour below.
    if (c.flags & kMapCellBlocked && c.objSprite) return Rgb(96, 92, 86);
    switch (c.tileSprite) {
        case kGroundGrass: return kGrass;
        case kGroundDirt: case kGroundPath: return kDirt;
        case kGroundSand: return kSand;
        case kGroundPaving: return kPaving;
        case kGroundCobbles: return kCobble;
        // A shore tile counts as water as a whole, although grass or sand covers part of it.
        case kGroundWater: case kGroundShoreGrass: case kGroundShoreSand: return kWater;
        case kGroundSnow: return kSnow;
        case kGroundFarm: return kFarm;
        default: return kBoards;
    }
}

// The map's cells scaled onto w x h pixels at (ox, oy).
void PaintMap(ArtCanvas& c, const StaticMap& m, int ox, int oy, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Takes one cell for each pixel without blending. For a map 200 wide on 128 pixels, x
            // 127 reads cell 127 * 200 / 128 = 198; since x is less than w, the result stays
            // inside the map. A larger target repeats cells.
            const int cx = x * m.width / w, cy = y * m.height / h;
            // The cells lie row after row. The row is widened before the multiplication so that
            // the index of a large map is not worked out in int.
            c.Put(ox + x, oy + y, CellColour(m.cells[static_cast<size_t>(cy) * m.width + cx]));
        }
}

// The picture is square whatever the map's shape, so a map that isn't square is stretched or
// squeezed to fit. Passing the map's width gives one pixel a cell across.
ArtCanvas MapPicture(const StaticMap& m, int size) {
    ArtCanvas c(size, size);
    PaintMap(c, m, 0, 0, size, size);
    return c;
}

bool GuideMapSprite(int slot, PackSprite* out) {
    std::vector<ArtFrame> frames;
    if (slot == kThumbnailSlot) {
        // Sized for the frame numbers of the whole slot, not just for the demo's maps; the other
        // frames stay as they were constructed, as does that of a map that can't be found.
        frames.resize(35);
        for (const GuideMap& g : kGuideMaps)
            if (const DemoWorldMap* w = FindDemoWorldMap(g.name)) frames[g.index] = WholeFrame(MapPicture(w->map, 128));
    } else {
        frames.resize(1);
        for (const GuideMap& g : kGuideMaps)
            if (slot == kCellPictureSlot + g.index)
                if (const DemoWorldMap* w = FindDemoWorldMap(g.name)) frames[0] = WholeFrame(MapPicture(w->map, w->map.width));
    }
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

// Slots 35..39: the area maps, two pictures a slot, each demo map drawn where the area map
// dialog places its cells, in a framed 290 x 290 panel.
bool AreaMapSprite(int slot, PackSprite* out) {
    // Both frames exist from the start, so a picture without a demo map keeps its place and the
    // other one its number.
    std::vector<ArtFrame> frames(2);
    for (const char* name : {kDemoTownName, kDemoHuntName, kDemoMapName}) {
        const int p = DemoAreaPicture(name);
        const DemoWorldMap* w = FindDemoWorldMap(name);
        // The order matters: the map and the range are checked before either is used. A negative p
        // also has to go before the slot test, since -1 / 2 is 0 and would match the first slot.
        if (!w || p < 0 || p >= AREA_PICTURE_COUNT || AREA_PICTURE_FIRST_SLOT + p / 2 != slot) continue;
        const AreaPicture& a = AREA_PICTURES[p];
        ArtCanvas c(290, 290);
        // The dark square is filled first and the parchment 3 pixels inside it, which leaves a 3
        // pixel frame on all sides.
        c.FillRect(0, 0, 290, 290, Rgb(40, 26, 14));
        c.FillRect(3, 3, 284, 284, Rgb(196, 176, 136));
        PaintMap(c, w->map, a.ox, a.oy, a.sx, a.sy);
        // Two pictures share a slot, so picture 3 is frame 1 of the second slot.
        frames[static_cast<size_t>(p % 2)] = WholeFrame(std::move(c));
    }
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

// Slot 72: the marks on the guide map and the war's markers on the ground.
bool MarkSprite(PackSprite* out) {
    std::vector<ArtFrame> frames(45);
    for (int f = 0; f < 45; ++f) {
        ArtCanvas c(9, 9);
        const uint32_t colour = f == 37 ? Rgb(255, 230, 60) : f == 41 ? Rgb(240, 120, 40) : f == 42 ? Rgb(90, 160, 255) : Rgb(230, 230, 230);
        c.FillEllipse(4.5, 4.5, 4.5, 4.5, Rgb(20, 16, 10));
        c.FillEllipse(4.5, 4.5, 3.2, 3.2, colour);
        // The offset of -4 in both directions puts the middle of the 9 x 9 dot on the marked
        // place.
        frames[f] = WholeFrame(std::move(c), -4, -4);
    }
    for (int f : {41, 42}) {  // the war's construction and teleport places, a ring on the ground
        ArtCanvas c(40, 24);
        const uint32_t colour = f == 41 ? Rgb(240, 140, 40) : Rgb(90, 160, 255);
        c.FillEllipse(20, 12, 19, 11, colour);
        // Black serves as a stencil: the inner ellipse is painted with it and the loop below
        // erases each pixel whose value is 0, which leaves a ring with the ground visible through
        // it. The ring's own colour must therefore never be black.
        c.FillEllipse(20, 12, 15, 8, Rgb(0, 0, 0));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                if (c.Pixel565(x, y) == 0) c.Erase(x, y);
        // Half the canvas size, so that the ring is centred on its spot.
        frames[f] = WholeFrame(std::move(c), -20, -12);
    }
    *out = BuildArtSprite(72, frames, 32, 32);
    return true;
}

}  // namespace

// Sends a slot to the function that draws it. It returns false for a slot with no picture here,
// and out is then left untouched.
bool MakeWorldArt(int slot, PackSprite* out) {
    if (slot == kThumbnailSlot) return GuideMapSprite(slot, out);
    for (const GuideMap& g : kGuideMaps)
        if (slot == kCellPictureSlot + g.index) return GuideMapSprite(slot, out);
    if (slot == 72) return MarkSprite(out);
    // The count is rounded up before it is halved, so that a last picture without a partner still
    // gets its slot: 9 pictures would take 5 slots.
    if (slot >= AREA_PICTURE_FIRST_SLOT && slot < AREA_PICTURE_FIRST_SLOT + (AREA_PICTURE_COUNT + 1) / 2)
        return AreaMapSprite(slot, out);
    if (slot < SPR_TILE || slot >= SPR_EFFECT) return false;
    const int n = slot - SPR_TILE;
    // Tile numbers start with the grounds, so anything from kGroundCount on is looked up as an
    // object, where a gap in the numbering returns false.
    if (n < kGroundCount) return GroundSprite(n, out);
    return ObjectSprite(n, out);
}

}  // namespace tools
