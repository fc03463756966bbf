// Simple walking figures for the human bodies: a figure of round parts (legs, torso, arms, head)
// turned to each of the eight directions and posed per frame, drawn back to front. The body
// sprites hold the bare figure; the underwear and hair layers hold only what of them shows over
// it, so that the client's layer order (body, underwear, hair) composes the whole figure again.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"
#include "render/character_draw.h"

namespace tools {
namespace {

using tools::ArtCanvas;
using tools::ArtFrame;
using tools::Rgb;
using tools::Shade;

constexpr double kPi = 3.14159265358979323846;

// The frame canvas and the draw point in it; the feet stand 10 pixels below the draw point (the
// centre of the map cell), so that a figure stands on its cell.
constexpr int kCanvasW = 60, kCanvasH = 92;
constexpr int kAnchorX = 30, kAnchorY = 66;

constexpr double kHeadRadius = 6.4;

enum class Pose { Stand, Walk, Run };

enum Layer : uint8_t { kBody = 1, kUnderwear = 2, kHair = 3 };

const uint32_t kSkins[3] = {Rgb(236, 200, 164), Rgb(198, 150, 104), Rgb(124, 84, 58)};
const uint32_t kUnderwearColours[8] = {Rgb(236, 232, 220), Rgb(196, 52, 40),  Rgb(52, 84, 184),  Rgb(60, 140, 64),
                                       Rgb(44, 44, 50),    Rgb(220, 186, 60), Rgb(130, 60, 150), Rgb(132, 90, 52)};
// A neutral brown that the hair tints shift into their colours.
const uint32_t kHairColour = Rgb(104, 86, 70);

struct Vec3 {
    double side, forward, up;  // to the figure's right, ahead of it, above the ground
};

// The hair that covers a head: the part of a ball around it above the hairline, and over the
// back of the head down to the nape (heights as fractions of the radius, -1 to 1).
struct Cap {
    double hairline = 0;
    double nape = 0;
    double extra = 0;  // pixels beyond the head's own radius
};

// One round part: a capsule between two points (a ball when they coincide), or a hair cap on
// the head centred at a.
struct Part {
    Vec3 a, b;
    double radius;
    uint32_t colour;
    Layer layer;
    double depthBias;
    bool isCap = false;
    Cap cap;
};

Part Round(Vec3 a, Vec3 b, double radius, uint32_t colour, Layer layer, double depthBias) {
    return Part{a, b, radius, colour, layer, depthBias, false, Cap{}};
}

struct Figure {
    bool female;
    double scale;
    double facingU, facingV;  // the facing direction on the ground: u to the right, v toward the viewer
};

Figure FigureFor(bool female, int dir, double scale) {
    const double angle = (dir - 1) * kPi / 4;  // 1 north, clockwise
    return {female, scale, std::sin(angle), -std::cos(angle)};
}

// Ground position of a body point and its depth (larger v is nearer the viewer).
void Project(const Figure& f, const Vec3& p, double* x, double* y, double* v) {
    const double rightU = -f.facingV, rightV = f.facingU;
    const double u = p.side * rightU + p.forward * f.facingU;
    const double gv = p.side * rightV + p.forward * f.facingV;
    *x = kAnchorX + u * f.scale;
    *y = kAnchorY + (10 + 0.5 * gv - p.up) * f.scale;
    *v = gv;
}

void AddBody(std::vector<Part>& parts, const Figure& f, Pose pose, int frame, uint32_t skin) {
    const double phase = 2 * kPi * frame / 8;
    const double stride = pose == Pose::Run ? 8.5 : pose == Pose::Walk ? 5.5 : 0;
    const double swing = stride * std::sin(phase);
    const double bob = pose == Pose::Stand ? 0 : std::fabs(std::cos(phase)) * (pose == Pose::Run ? 2 : 1);
    const double hipW = f.female ? 4.2 : 4.0, shoulderW = f.female ? 6.2 : 7.6;
    const double lean = pose == Pose::Run ? 2.5 : 0;
    const double hipZ = 29 + bob, chestZ = (f.female ? 41 : 42) + bob, headZ = (f.female ? 51 : 52.5) + bob;
    const uint32_t shade = Shade(skin, -30);
    for (int side : {-1, 1}) {
        const double t = side * swing;
        const double lift = std::max(0.0, side * std::cos(phase)) * (pose == Pose::Run ? 3 : 1.5);
        parts.push_back(Round({side * hipW, 0, hipZ}, {side * (hipW - 0.6), t, 2.5 + lift}, 3.1, side < 0 ? shade : skin,
                         kBody, 0));
        parts.push_back(Round({side * (hipW - 0.6), t, 1.6 + lift}, {side * (hipW - 0.6), t + 3, 1.4 + lift}, 2.1,
                         side < 0 ? shade : skin, kBody, 0.2));
        const Vec3 shoulder{side * shoulderW, lean * 0.5, chestZ - 1};
        const Vec3 hand{side * (shoulderW + 1), -t * 0.8 + lean, hipZ - 1 + (pose == Pose::Run ? 6 : 0)};
        parts.push_back(Round(shoulder, hand, 2.3, side < 0 ? shade : skin, kBody, 0.6));
    }
    parts.push_back(Round({0, 0, hipZ}, {0, lean, chestZ}, f.female ? 5.6 : 6.4, skin, kBody, 0.3));
    parts.push_back(Round({-shoulderW + 3, lean * 0.5, chestZ - 0.5}, {shoulderW - 3, lean * 0.5, chestZ - 0.5}, 3.6, skin,
                     kBody, 0.35));
    parts.push_back(Round({0, lean, chestZ + 2}, {0, lean, headZ - 4}, 2.4, skin, kBody, 0.4));
    parts.push_back(Round({0, lean, headZ}, {0, lean, headZ}, kHeadRadius, skin, kBody, 1.0));
}

void AddUnderwear(std::vector<Part>& parts, const Figure& f, Pose pose, int frame, uint32_t colour) {
    const double phase = 2 * kPi * frame / 8;
    const double stride = pose == Pose::Run ? 8.5 : pose == Pose::Walk ? 5.5 : 0;
    const double swing = stride * std::sin(phase);
    const double bob = pose == Pose::Stand ? 0 : std::fabs(std::cos(phase)) * (pose == Pose::Run ? 2 : 1);
    const double hipZ = 29 + bob, hipW = f.female ? 4.2 : 4.0;
    // Drawn over the tops of the legs they cover, which lie a little nearer the viewer.
    parts.push_back(Round({-hipW, 0, hipZ}, {hipW, 0, hipZ}, 4.0, colour, kUnderwear, 3.5));
    for (int side : {-1, 1}) {
        const double t = side * swing * 0.28;
        parts.push_back(Round({side * hipW, 0, hipZ}, {side * (hipW - 0.2), t, hipZ - 6}, 3.4, colour, kUnderwear, 3.5));
    }
    if (f.female) {
        const double lean = pose == Pose::Run ? 2.5 : 0, chestZ = 41 + bob;
        parts.push_back(Round({-3.6, lean + 2.2, chestZ - 2.5}, {3.6, lean + 2.2, chestZ - 2.5}, 3.2, colour, kUnderwear, 0.45));
    }
}

void AddHair(std::vector<Part>& parts, const Figure& f, Pose pose, int frame, int style) {
    const double phase = 2 * kPi * frame / 8;
    const double bob = pose == Pose::Stand ? 0 : std::fabs(std::cos(phase)) * (pose == Pose::Run ? 2 : 1);
    const double lean = pose == Pose::Run ? 2.5 : 0;
    const double z = (f.female ? 51 : 52.5) + bob;
    auto cap = [&](double hairline, double nape, double extra) {
        Part p = Round({0, lean, z}, {0, lean, z}, kHeadRadius, kHairColour, kHair, 1.5);
        p.isCap = true;
        p.cap = {hairline, nape, extra};
        parts.push_back(p);
    };
    auto ball = [&](double side, double forward, double up, double radius, double bias) {
        parts.push_back(Round({side, lean + forward, z + up}, {side, lean + forward, z + up}, radius, kHairColour, kHair, bias));
    };
    auto strand = [&](Vec3 a, Vec3 b, double radius, double bias) {
        a.forward += lean;
        b.forward += lean;
        a.up += z;
        b.up += z;
        parts.push_back(Round(a, b, radius, kHairColour, kHair, bias));
    };
    switch (style) {
        case 0: cap(0.15, -0.45, 0.6); break;  // short
        case 1:                               // long, down the back
            cap(0.12, -0.6, 0.9);
            strand({-2.5, -4.5, -1}, {-3.2, -4.5, -12}, 3.4, 0.9);
            strand({2.5, -4.5, -1}, {3.2, -4.5, -12}, 3.4, 0.9);
            break;
        case 2:  // spiky
            cap(0.2, -0.4, 0.5);
            for (int i = -1; i <= 1; ++i) strand({i * 2.5, -0.5, 5}, {i * 4.0, -1.0, 9.5}, 1.4, 1.6);
            break;
        case 3:  // ponytail
            cap(0.15, -0.5, 0.6);
            strand({0, -6.2, 2}, {0, -8.0, -8}, 2.3, 0.9);
            break;
        case 4:  // bun
            cap(0.15, -0.45, 0.6);
            ball(0, -4.0, 6.5, 3.4, 1.6);
            break;
        case 5:  // bob, over the ears
            cap(0.1, -0.85, 1.3);
            break;
        case 6: strand({0, 3.5, 5.2}, {0, -5.5, 3.5}, 2.0, 1.6); break;  // crest
        default: cap(0.12, -0.7, 2.2); break;                              // curls
    }
}

// The pixels of a hair cap: inside the ball around the head, above the hairline or, on the back
// of the head, above the nape.
std::vector<std::pair<int, int>> CapPixels(const Figure& f, double cx, double cy, const Part& p) {
    std::vector<std::pair<int, int>> out;
    const double head = p.radius * f.scale, outer = head + p.cap.extra * f.scale;
    for (int y = static_cast<int>(std::floor(cy - outer)); y <= static_cast<int>(std::ceil(cy + outer)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - outer)); x <= static_cast<int>(std::ceil(cx + outer)); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy > outer * outer) continue;
            // A point of the ball as the viewer sees it: right, up and toward the viewer.
            const double nx = dx / outer, ny = -dy / outer, nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            const double ahead = nx * f.facingU + nz * f.facingV;
            const bool top = ny > p.cap.hairline;
            const bool back = ahead < 0.1 && ny > p.cap.nape;
            if (top || back) out.emplace_back(x, y);
        }
    }
    return out;
}

// Draws the parts back to front, each with a darker rim. With ids, every part is painted in the
// colour of its layer number instead, giving a map of which layer shows where.
ArtCanvas Paint(const Figure& f, std::vector<Part> parts, bool ids) {
    struct Placed {
        double x1, y1, x2, y2, depth;
        const Part* part;
    };
    std::vector<Placed> placed;
    for (const Part& p : parts) {
        Placed q{};
        double v1, v2;
        Project(f, p.a, &q.x1, &q.y1, &v1);
        Project(f, p.b, &q.x2, &q.y2, &v2);
        q.depth = (v1 + v2) / 2 + p.depthBias;
        q.part = &p;
        placed.push_back(q);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    ArtCanvas c(kCanvasW, kCanvasH);
    for (const Placed& q : placed) {
        const Part& p = *q.part;
        const uint32_t fill = ids ? Rgb(p.layer << 3, 0, 0) : p.colour;
        const uint32_t rim = ids ? fill : Shade(p.colour, -110);
        if (p.isCap) {
            const auto pixels = CapPixels(f, q.x1, q.y1, p);
            std::vector<std::vector<uint8_t>> in(kCanvasH, std::vector<uint8_t>(kCanvasW, 0));
            for (const auto& [x, y] : pixels) {
                if (x >= 0 && y >= 0 && x < kCanvasW && y < kCanvasH) in[y][x] = 1;
            }
            auto inside = [&in](int x, int y) { return x >= 0 && y >= 0 && x < kCanvasW && y < kCanvasH && in[y][x]; };
            for (const auto& [x, y] : pixels) {
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                c.Put(x, y, edge ? rim : fill);
            }
            continue;
        }
        const double r = p.radius * f.scale;
        c.FillCapsule(q.x1, q.y1, q.x2, q.y2, r + 0.9, rim);
        c.FillCapsule(q.x1, q.y1, q.x2, q.y2, r, fill);
    }
    return c;
}

// Eyes on the head when the face is turned toward the viewer.
void AddEyes(ArtCanvas& c, const Figure& f, Pose pose, int frame) {
    const double phase = 2 * kPi * frame / 8;
    const double bob = pose == Pose::Stand ? 0 : std::fabs(std::cos(phase)) * (pose == Pose::Run ? 2 : 1);
    const double lean = pose == Pose::Run ? 2.5 : 0;
    const double z = (f.female ? 51 : 52.5) + bob;
    for (int side : {-1, 1}) {
        double x, y, v, cx, cy, cv;
        Project(f, {side * 2.4, lean + 5.6, z + 0.3}, &x, &y, &v);
        Project(f, {0, lean, z}, &cx, &cy, &cv);
        if (v <= cv + 2.0) continue;
        c.FillRect(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), 1, f.scale > 1.1 ? 2 : 1,
                   Rgb(30, 22, 18));
    }
}

// Pixels of one layer, taken from a painting of the whole figure and its layer map.
ArtCanvas LayerOf(const ArtCanvas& picture, const ArtCanvas& ids, Layer layer) {
    ArtCanvas out(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (!ids.Painted(x, y) || (ids.Pixel565(x, y) >> 11) != layer) continue;
            const uint16_t p = picture.Pixel565(x, y);
            out.Put(x, y, Rgb((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3));
        }
    }
    return out;
}

ArtFrame Frame(const ArtCanvas& picture) {
    ArtFrame f = tools::CutFrame(picture, kAnchorX, kAnchorY);
    // A layer hidden in this pose is an empty frame, not a missing one.
    if (f.picture.Empty()) f.picture = ArtCanvas(1, 1);
    return f;
}

// What one figure shows in a pose: the bare body, or one layer over body and underwear.
struct Look {
    bool female;
    int skin = 0;       // 0..2
    int underwear = -1; // the layer wanted: underwear colour, or
    int hair = -1;      // hair style
};

ArtFrame Render(const Look& look, int dir, Pose pose, int frame, double scale) {
    const Figure f = FigureFor(look.female, dir, scale);
    std::vector<Part> parts;
    AddBody(parts, f, pose, frame, kSkins[look.skin]);
    if (look.underwear < 0 && look.hair < 0) {
        ArtCanvas body = Paint(f, parts, false);
        AddEyes(body, f, pose, frame);
        return Frame(body);
    }
    AddUnderwear(parts, f, pose, frame, kUnderwearColours[look.underwear >= 0 ? look.underwear : 0]);
    if (look.hair >= 0) AddHair(parts, f, pose, frame, look.hair);
    const ArtCanvas picture = Paint(f, parts, false);
    const ArtCanvas ids = Paint(f, parts, true);
    return Frame(LayerOf(picture, ids, look.hair >= 0 ? kHair : kUnderwear));
}

Pose PoseOfMotion(int motion) {
    if (motion == BMOTION_WALK || motion == BMOTION_WALK_ARMED) return Pose::Walk;
    if (motion == BMOTION_RUN) return Pose::Run;
    return Pose::Stand;
}

// Standing shows frames 0..14; the other motions 0..7.
int BodyFrames(int motion) { return motion == BMOTION_STAND || motion == BMOTION_STAND_ARMED ? 15 : 8; }

// Poses are shared by many motions; each is rendered once.
class FigureCache {
public:
    const ArtFrame& Get(const Look& look, int dir, Pose pose, int frame) {
        const long key = ((((look.female * 3L + look.skin) * 9 + (look.underwear + 1)) * 9 + (look.hair + 1)) * 9 + dir) *
                             3 * 8 +
                         static_cast<int>(pose) * 8 + frame % 8;
        auto it = frames_.find(key);
        if (it == frames_.end()) it = frames_.emplace(key, Render(look, dir, pose, frame % 8, 1.0)).first;
        return it->second;
    }

private:
    std::map<long, ArtFrame> frames_;
};

FigureCache& Cache() {
    static FigureCache cache;
    return cache;
}

bool BodySprite(int slot, tools::PackSprite* out) {
    const int type = (slot - SPR_BODY) / 120, rest = (slot - SPR_BODY) % 120;
    const int motion = rest / 8, dir = rest % 8 + 1;
    Look look{type >= 4, (type - 1) % 3};
    std::vector<ArtFrame> frames;
    for (int i = 0; i < BodyFrames(motion); ++i) frames.push_back(Cache().Get(look, dir, PoseOfMotion(motion), i));
    *out = tools::BuildArtSprite(slot, frames, 8, 8);
    return true;
}

// A layer sprite holds eight frames per direction; standing reads up to seven frames further.
bool LayerSprite(int slot, bool female, bool hair, int variant, int motion, tools::PackSprite* out) {
    Look look{female};
    (hair ? look.hair : look.underwear) = variant;
    const int count = motion == BMOTION_STAND || motion == BMOTION_STAND_ARMED ? 71 : 64;
    std::vector<ArtFrame> frames;
    for (int i = 0; i < count; ++i) {
        const int dir = (i / 8) % 8 + 1;
        frames.push_back(Cache().Get(look, dir, PoseOfMotion(motion), i % 8));
    }
    *out = tools::BuildArtSprite(slot, frames, 8, 8);
    return true;
}

// The paper doll, facing the viewer, hangs below its draw point.
ArtFrame Doll(const Look& look) {
    ArtFrame f = Render(look, 5, Pose::Stand, 0, 1.2);
    const Figure figure = FigureFor(look.female, 5, 1.2);
    double x, y, v;
    Project(figure, {0, 0, 60}, &x, &y, &v);
    // The draw point is the top of the head, in the middle.
    f.pivotX += kAnchorX - static_cast<int>(std::lround(x)) + 0;
    f.pivotY += kAnchorY - static_cast<int>(std::lround(y));
    return f;
}

bool DollSprite(int slot, bool female, int kind, tools::PackSprite* out) {
    std::vector<ArtFrame> frames;
    for (int i = 0; i < (kind == 0 ? 3 : 8); ++i) {
        Look look{female};
        if (kind == 0) look.skin = i;
        if (kind == 1) look.hair = i;
        if (kind == 2) look.underwear = i;
        frames.push_back(Doll(look));
    }
    *out = tools::BuildArtSprite(slot, frames, 8, 8);
    return true;
}

bool Glow(tools::PackSprite* out) {
    // Frame 1 of the first effect sprite lies under the lobby figures, added as light.
    std::vector<ArtFrame> frames(8);
    ArtCanvas c(48, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) {
            const double dx = (x + 0.5 - 24) / 24, dy = (y + 0.5 - 8) / 8, d = dx * dx + dy * dy;
            if (d < 1) c.Put(x, y, Rgb(static_cast<int>(24 * (1 - d)) + 4, static_cast<int>(40 * (1 - d)) + 4,
                                       static_cast<int>(70 * (1 - d)) + 8));
        }
    }
    frames[1] = tools::WholeFrame(std::move(c), -24, 2);
    *out = tools::BuildArtSprite(SPR_EFFECT, frames, 8, 8);
    return true;
}

}  // namespace

bool MakeFigureArt(int slot, tools::PackSprite* out) {
    // Bodies of owner types 1..6, motions 0..11.
    if (slot >= SPR_BODY + 120 && slot < SPR_BODY + 7 * 120 && (slot - SPR_BODY) % 120 < 96) return BodySprite(slot, out);
    for (int female = 0; female < 2; ++female) {
        const int offset = female ? SPR_FEMALE_OFFSET : 0;
        for (int hair = 0; hair < 2; ++hair) {
            const int base = offset + (hair ? SPR_HAIR : SPR_UNDERWEAR);
            const int rel = slot - base;
            if (rel >= 0 && rel < 15 * 8 && rel % 15 < 12) return LayerSprite(slot, female, hair, rel / 15, rel % 15, out);
        }
    }
    switch (slot) {
        case 200: return DollSprite(slot, false, 0, out);
        case 218: return DollSprite(slot, false, 1, out);
        case 219: return DollSprite(slot, false, 2, out);
        case 240: return DollSprite(slot, true, 0, out);
        case 258: return DollSprite(slot, true, 1, out);
        case 259: return DollSprite(slot, true, 2, out);
        case SPR_EFFECT: return Glow(out);
        default: return false;
    }
}

}  // namespace tools
