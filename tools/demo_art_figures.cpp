// Figures: a body of round parts (legs, torso, arms, head) turned to each of the eight directions
// and posed per frame for every motion, drawn back to front. The body sprites hold the bare
// figure; each layer (underwear, hair, clothes, armour, helmet, cape, weapon, shield) holds only
// what of it shows over the bare figure, so that the client's layer order composes the whole
// figure again. Keepers and monsters of human shape are whole figures in one sprite.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "core/loading_table.h"
#include "demo_art.h"
#include "demo_figure_looks.h"
#include "render/character_draw.h"

namespace tools {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The frame canvas and the draw point in it; the feet stand 10 pixels below the draw point (the
// centre of the map cell), so that a figure stands on its cell.
constexpr int kCanvasW = 96, kCanvasH = 136;
constexpr int kAnchorX = 48, kAnchorY = 100;

constexpr double kHeadRadius = 6.4;

const uint32_t kSkins[3] = {Rgb(236, 200, 164), Rgb(198, 150, 104), Rgb(124, 84, 58)};
const uint32_t kUnderwearColours[8] = {Rgb(236, 232, 220), Rgb(196, 52, 40),  Rgb(52, 84, 184),  Rgb(60, 140, 64),
                                       Rgb(44, 44, 50),    Rgb(220, 186, 60), Rgb(130, 60, 150), Rgb(132, 90, 52)};
// A neutral brown that the hair tints shift into their colours.
const uint32_t kHairColour = Rgb(104, 86, 70);

struct Vec3 {
    double side, forward, up;  // to the figure's right, ahead of it, above the ground
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.side + b.side, a.forward + b.forward, a.up + b.up}; }
Vec3 operator*(Vec3 a, double k) { return {a.side * k, a.forward * k, a.up * k}; }
Vec3 Lerp(Vec3 a, Vec3 b, double k) { return a + (b + a * -1) * k; }

// The hair that covers a head: the part of a ball around it above the hairline, and over the
// back of the head down to the nape (heights as fractions of the radius, -1 to 1).
struct Cap {
    double hairline = 0;
    double nape = 0;
    double extra = 0;  // pixels beyond the head's own radius
};

// One round part: a capsule between two points (a ball when they coincide), or a cap on the
// head centred at a.
struct Part {
    Vec3 a, b;
    double radius;
    uint32_t colour;
    FigureLayer layer;
    double depthBias;
    bool isCap = false;
    Cap cap;
};

Part Round(Vec3 a, Vec3 b, double radius, uint32_t colour, FigureLayer layer, double depthBias) {
    return Part{a, b, radius, colour, layer, depthBias, false, Cap{}};
}

struct Figure {
    double scale;
    double facingU, facingV;  // the facing direction on the ground: u to the right, v toward the viewer
};

Figure FigureFor(int dir, double scale) {
    const double angle = (dir - 1) * kPi / 4;  // 1 north, clockwise
    return {scale, std::sin(angle), -std::cos(angle)};
}

// ---- Poses: where the joints are in one frame of one motion ----

struct Joints {
    double hipZ, chestZ, headZ, hipW, shoulderW;
    Vec3 head, neckTop, chest, hip;
    Vec3 shoulder[2], hand[2], hipJoint[2], foot[2];
    Vec3 weaponDir;  // from the right hand along the held weapon
    double lean = 0;  // the upper body tilted forward around the hips (radians)
    double fall = 0;  // the whole figure tipped backward around the feet (radians)
};

Joints PoseJoints(const FigureBuild& b, int motion, int frame) {
    Joints j;
    const bool female = b.female;
    const double bulk = b.bulk;
    const double phase = 2 * kPi * (frame % 8) / 8;
    const bool walk = motion == BMOTION_WALK || motion == BMOTION_WALK_ARMED, run = motion == BMOTION_RUN;
    const double stride = run ? 8.5 : walk ? 5.5 : 0;
    const double swing = stride * std::sin(phase);
    const double bob = run || walk ? std::fabs(std::cos(phase)) * (run ? 2 : 1)
                       : motion <= BMOTION_STAND_ARMED ? 0.4 * std::sin(phase)
                                                       : 0;
    j.hipW = (female ? 4.2 : 4.0) * bulk;
    j.shoulderW = (female ? 6.2 : 7.6) * bulk;
    j.hipZ = 29 * b.height + bob;
    j.chestZ = (female ? 41 : 42) * b.height + bob;
    j.headZ = (female ? 51 : 52.5) * b.height + bob;
    const double lean0 = run ? 2.5 : 0;
    j.hip = {0, 0, j.hipZ};
    j.chest = {0, lean0, j.chestZ};
    j.neckTop = {0, lean0, j.headZ - 4};
    j.head = {0, lean0, j.headZ};
    for (int s = 0; s < 2; ++s) {
        const double side = s ? 1 : -1;
        const double t = side * swing;
        const double lift = std::max(0.0, side * std::cos(phase)) * (run ? 3 : walk ? 1.5 : 0);
        j.hipJoint[s] = {side * j.hipW, 0, j.hipZ};
        j.foot[s] = {side * (j.hipW - 0.6), t, 2.5 + lift};
        j.shoulder[s] = {side * j.shoulderW, lean0 * 0.5, j.chestZ - 1};
        j.hand[s] = {side * (j.shoulderW + 1), -t * 0.8 + lean0, j.hipZ - 1 + (run ? 6 : 0)};
    }
    const bool armed = motion == BMOTION_STAND_ARMED || motion == BMOTION_WALK_ARMED || run;
    j.weaponDir = armed ? Vec3{0.1, 0.55, 0.83} : Vec3{0.15, 0.75, -0.6};
    if (armed) j.hand[1] = {j.shoulderW + 0.5, 5, j.hipZ + 5 + bob};
    const double armLen = 12 * b.height;
    auto armAt = [&](int s, double phi, double out) {  // phi 0 straight up, pi/2 ahead, pi down
        j.hand[s] = j.shoulder[s] + Vec3{(s ? 1 : -1) * out, std::sin(phi) * armLen, std::cos(phi) * armLen};
    };
    const int f = frame;
    switch (motion) {
        case BMOTION_ATTACK: {  // a punch with the right hand
            const double e[8] = {0, 0.2, 0.6, 1, 1, 0.6, 0.3, 0};
            j.hand[1] = Lerp(j.shoulder[1] + Vec3{-1, 4, -6}, j.shoulder[1] + Vec3{-2, 12, 0}, e[f % 8]);
            j.hand[0] = j.shoulder[0] + Vec3{1, 5, -5};
            j.lean = 0.15 * e[f % 8];
            break;
        }
        case BMOTION_ATTACK_MELEE: {  // a swing from over the shoulder down ahead
            const double phi[8] = {-0.7, -0.5, 0.1, 1.1, 1.9, 2.1, 1.6, 0.9};
            armAt(1, phi[f % 8], 1.5);
            armAt(0, 2.6, 1.5);
            j.weaponDir = {0, std::sin(phi[f % 8] + 0.35), std::cos(phi[f % 8] + 0.35)};
            j.lean = f % 8 >= 3 && f % 8 <= 5 ? 0.25 : 0.05;
            j.foot[1].forward += f % 8 >= 3 && f % 8 <= 6 ? 4 : 0;
            break;
        }
        case BMOTION_ATTACK_BOW: {  // the bow held out ahead in the left hand, the string drawn
            const double pull[8] = {0, 0.4, 0.8, 1, 1, 0.2, 0, 0};
            j.hand[0] = j.shoulder[0] + Vec3{1.5, 11, 1};
            j.hand[1] = Lerp(j.hand[0] + Vec3{2, -1, 0}, j.shoulder[1] + Vec3{-3, 1, 1}, pull[f % 8]);
            j.weaponDir = {0, 0, 1};
            break;
        }
        case BMOTION_CAST: {  // both arms rise over the head, then thrust ahead
            double phi;
            if (f < 6) phi = kPi - f / 6.0 * (kPi - 0.15);
            else if (f < 10) phi = 0.15;
            else if (f < 13) phi = 0.15 + (f - 9) / 3.0 * 1.35;
            else phi = 1.5 + (f - 12) / 3.0 * 1.5;
            armAt(0, phi, f < 10 ? 3 : 1);
            armAt(1, phi, f < 10 ? 3 : 1);
            j.lean = f >= 10 && f < 13 ? 0.15 : 0;
            break;
        }
        case BMOTION_PICKUP: {  // a bow to the ground
            const double lean[4] = {0.15, 0.55, 0.9, 0.5};
            j.lean = lean[f % 4];
            armAt(0, kPi * 0.8, 1);
            armAt(1, kPi * 0.8, 1);
            break;
        }
        case BMOTION_DAMAGED: {  // knocked back: leaning away, arms thrown out
            const double lean[4] = {-0.2, -0.35, -0.25, -0.1};
            j.lean = lean[f % 4];
            armAt(0, 2.3, 3);
            armAt(1, 2.3, 3);
            break;
        }
        case BMOTION_DYING: {  // falling backward; the last frame lies on the ground
            const double fall[8] = {0, 0.15, 0.4, 0.75, 1.05, 1.35, 1.52, 1.57};
            j.fall = fall[f % 8];
            j.lean = -0.2 * std::min(1.0, f / 3.0);
            armAt(0, 2.0 - 0.3 * (f % 8) / 7.0, 3);
            armAt(1, 2.0 - 0.3 * (f % 8) / 7.0, 3);
            break;
        }
        default: break;
    }
    return j;
}

// A body point placed by the pose's lean and fall.
Vec3 Posed(const Joints& j, Vec3 p) {
    if (j.lean != 0 && p.up > j.hipZ) {
        const double h = p.up - j.hipZ;
        p.forward += h * std::sin(j.lean);
        p.up = j.hipZ + h * std::cos(j.lean);
    }
    if (j.fall != 0) {
        const double f = p.forward, h = p.up;
        p.forward = f * std::cos(j.fall) - h * std::sin(j.fall);
        p.up = std::max(1.5, f * std::sin(j.fall) + h * std::cos(j.fall));
    }
    return p;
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

// ---- Parts of the body and of what it wears ----

void AddBody(std::vector<Part>& parts, const Joints& j, uint32_t skin, bool female) {
    const uint32_t shade = Shade(skin, -30);
    for (int s = 0; s < 2; ++s) {
        const uint32_t c = s ? skin : shade;
        const Vec3 foot = j.foot[s];
        parts.push_back(Round(j.hipJoint[s], {foot.side, foot.forward, foot.up}, 3.1, c, kLayerBody, 0));
        parts.push_back(Round({foot.side, foot.forward, foot.up - 0.9}, {foot.side, foot.forward + 3, foot.up - 1.1}, 2.1, c,
                              kLayerBody, 0.2));
        parts.push_back(Round(j.shoulder[s], j.hand[s], 2.3, c, kLayerBody, 0.6));
    }
    parts.push_back(Round(j.hip, j.chest, female ? 5.6 : 6.4, skin, kLayerBody, 0.3));
    parts.push_back(Round(j.shoulder[0] + Vec3{3, 0, 0.5}, j.shoulder[1] + Vec3{-3, 0, 0.5}, 3.6, skin, kLayerBody, 0.35));
    parts.push_back(Round(j.chest + Vec3{0, 0, 2}, j.neckTop, 2.4, skin, kLayerBody, 0.4));
    parts.push_back(Round(j.head, j.head, kHeadRadius, skin, kLayerBody, 1.0));
}

void AddUnderwear(std::vector<Part>& parts, const Joints& j, uint32_t colour, bool female) {
    // Drawn over the tops of the legs they cover, which lie a little nearer the viewer.
    parts.push_back(Round({-j.hipW, 0, j.hipZ}, {j.hipW, 0, j.hipZ}, 4.0, colour, kLayerUnderwear, 3.5));
    for (int s = 0; s < 2; ++s)
        parts.push_back(Round(j.hipJoint[s], Lerp(j.hipJoint[s], j.foot[s], 0.22), 3.4, colour, kLayerUnderwear, 3.5));
    if (female) {
        const Vec3 c = j.chest;
        parts.push_back(Round(c + Vec3{-3.6, 2.2, -2.5}, c + Vec3{3.6, 2.2, -2.5}, 3.2, colour, kLayerUnderwear, 0.45));
    }
}

void AddHair(std::vector<Part>& parts, const Joints& j, int style) {
    const Vec3 h = j.head;
    auto cap = [&](double hairline, double nape, double extra) {
        Part p = Round(h, h, kHeadRadius, kHairColour, kLayerHair, 1.5);
        p.isCap = true;
        p.cap = {hairline, nape, extra};
        parts.push_back(p);
    };
    auto strand = [&](Vec3 a, Vec3 b, double radius, double bias) {
        parts.push_back(Round(h + a, h + b, radius, kHairColour, kLayerHair, bias));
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
            strand({0, -4.0, 6.5}, {0, -4.0, 6.5}, 3.4, 1.6);
            break;
        case 5:  // bob, over the ears
            cap(0.1, -0.85, 1.3);
            break;
        case 6: strand({0, 3.5, 5.2}, {0, -5.5, 3.5}, 2.0, 1.6); break;  // crest
        default: cap(0.12, -0.7, 2.2); break;                              // curls
    }
}

// Clothes, armour, helmets and capes from their look.
void AddGarment(std::vector<Part>& parts, const Joints& j, const GarmentLook& g, bool female) {
    const FigureLayer L = g.layer;
    const uint32_t c = g.colour, trim = g.trim;
    auto limb = [&](Vec3 a, Vec3 b, double r, uint32_t colour, double bias) { parts.push_back(Round(a, b, r, colour, L, bias)); };
    switch (g.shape) {
        case GarmentShape::Tunic:
        case GarmentShape::Mail:
        case GarmentShape::Plate:
        case GarmentShape::Shirt: {
            const double r = (female ? 5.9 : 6.8) + (g.shape == GarmentShape::Plate ? 0.7 : 0.3);
            const double low = g.shape == GarmentShape::Mail ? -5 : g.shape == GarmentShape::Shirt ? -1 : -2.5;
            limb(j.hip + Vec3{0, 0, low}, j.chest, r, c, 0.5);
            limb(j.shoulder[0] + Vec3{3, 0, 0.5}, j.shoulder[1] + Vec3{-3, 0, 0.5}, 3.9, c, 0.55);
            const double sleeve = g.shape == GarmentShape::Shirt ? 0.9 : g.shape == GarmentShape::Tunic ? 0.35 : 0.5;
            for (int s = 0; s < 2; ++s) limb(j.shoulder[s], Lerp(j.shoulder[s], j.hand[s], sleeve), 2.7, c, 2.1);
            if (g.shape == GarmentShape::Plate)
                for (int s = 0; s < 2; ++s) limb(j.shoulder[s], j.shoulder[s], 3.6, Shade(c, 25), 0.8);
            limb(j.hip + Vec3{-r * 0.9, 0, 0.5}, j.hip + Vec3{r * 0.9, 0, 0.5}, 1.2, trim, 0.9);  // belt
            if (g.shape == GarmentShape::Mail || g.shape == GarmentShape::Tunic)
                for (int s = 0; s < 2; ++s) limb(j.hipJoint[s], Lerp(j.hipJoint[s], j.foot[s], 0.35), 3.7, c, 3.6);
            break;
        }
        case GarmentShape::Bodice: {
            const double r = 6.0;
            limb(j.hip + Vec3{0, 0, 2}, j.chest + Vec3{0, 0, -0.5}, r, c, 0.5);
            limb(j.hip + Vec3{-r, 0, 2}, j.hip + Vec3{r, 0, 2}, 1.1, trim, 0.9);
            break;
        }
        case GarmentShape::Robe: {
            // A long gown widening to the ankles, with sleeves.
            for (int k = 0; k <= 4; ++k) {
                const double t = k / 4.0, z = j.chestZ - t * (j.chestZ - 4);
                limb(Lerp(j.chest, Vec3{0, 0, 4}, t) + Vec3{0, 0, 0}, Lerp(j.chest, Vec3{0, 0, 4}, t) + Vec3{0, 0, 0},
                     6.2 + 2.8 * t, k % 2 ? c : Shade(c, -12), 0.5 + 3.0 * t);
                (void)z;
            }
            limb(j.shoulder[0] + Vec3{3, 0, 0.5}, j.shoulder[1] + Vec3{-3, 0, 0.5}, 3.9, c, 0.55);
            for (int s = 0; s < 2; ++s) limb(j.shoulder[s], Lerp(j.shoulder[s], j.hand[s], 0.85), 3.0, c, 2.1);
            limb(j.chest + Vec3{0, 3, -1}, Vec3{0, 3.5, 6}, 1.0, trim, 4.0);
            break;
        }
        case GarmentShape::Trousers:
        case GarmentShape::Leggings:
        case GarmentShape::Hoses:
            for (int s = 0; s < 2; ++s) {
                const double r = g.shape == GarmentShape::Hoses ? 3.3 : g.shape == GarmentShape::Leggings ? 3.8 : 3.6;
                limb(j.hipJoint[s], j.foot[s], r, c, 1.0);
                if (g.shape == GarmentShape::Leggings) {
                    const Vec3 knee = Lerp(j.hipJoint[s], j.foot[s], 0.5);
                    limb(knee, knee, 2.8, Shade(c, 30), 1.2);
                }
            }
            limb({-j.hipW, 0, j.hipZ}, {j.hipW, 0, j.hipZ}, 4.3, c, 3.4);
            break;
        case GarmentShape::Skirt:
            for (int k = 0; k <= 2; ++k) {
                const double z = j.hipZ - k * 5.5;
                limb({0, 0, z}, {0, 0, z}, 5.0 + 1.6 * k, k % 2 ? c : Shade(c, -14), 3.5 + k);
            }
            break;
        case GarmentShape::Shoes:
        case GarmentShape::Boots:
            for (int s = 0; s < 2; ++s) {
                const Vec3 foot = j.foot[s];
                limb({foot.side, foot.forward, foot.up - 0.9}, {foot.side, foot.forward + 3, foot.up - 1.1}, 2.5, c, 1.4);
                if (g.shape == GarmentShape::Boots)
                    limb(Lerp(j.hipJoint[s], j.foot[s], 0.62), {foot.side, foot.forward, foot.up}, 3.4, c, 1.3);
            }
            break;
        case GarmentShape::Cape: {
            // Folds hanging from the shoulders down the back to the knees, wider below.
            const Vec3 top = Lerp(j.shoulder[0], j.shoulder[1], 0.5) + Vec3{0, -3.2, 0.5};
            for (int k = -3; k <= 3; ++k) {
                const Vec3 a = top + Vec3{k * 1.6, 0, 0};
                const Vec3 b = Vec3{k * 2.6, top.forward - 4.5 - std::fabs(k) * 0.3, 11};
                limb(a, b, 1.9, k % 2 ? c : Shade(c, -18), -1.5);
            }
            limb(j.shoulder[0] + Vec3{1, 1, 1}, j.shoulder[1] + Vec3{-1, 1, 1}, 1.2, trim, 0.95);
            break;
        }
        case GarmentShape::Helm:
        case GarmentShape::Hat: {
            Part p = Round(j.head, j.head, kHeadRadius, c, L, 1.5);
            p.isCap = true;
            p.cap = g.shape == GarmentShape::Helm ? Cap{-0.05, -0.8, 1.1} : Cap{0.3, -0.2, 1.0};
            parts.push_back(p);
            if (g.shape == GarmentShape::Helm) {
                limb(j.head + Vec3{0, 6, 1}, j.head + Vec3{0, 6.6, -3}, 0.9, trim, 1.7);  // nose guard
                if (g.crest == 1) limb(j.head + Vec3{0, 2, 7}, j.head + Vec3{0, -5, 9}, 1.6, trim, 1.8);
                if (g.crest == 2)
                    for (int s = 0; s < 2; ++s) limb(j.head + Vec3{(s ? 1 : -1) * 5.5, 0, 3}, j.head + Vec3{(s ? 1.0 : -1.0) * 9, 0, 8}, 1.2, trim, 1.7);
            } else {
                limb(j.head + Vec3{-7, 0, 2}, j.head + Vec3{7, 0, 2}, 1.3, Shade(c, -25), 1.6);  // brim
                if (g.crest) limb(j.head + Vec3{3, -1, 5}, j.head + Vec3{7, -6, 10}, 0.8, trim, 1.7);  // feather
            }
            break;
        }
    }
}

// The held weapon: along weaponDir from the right hand (a bow stands upright in the left).
void AddWeapon(std::vector<Part>& parts, const Joints& j, const WeaponLook& w) {
    const FigureLayer L = kLayerWeapon;
    const Vec3 hand = j.hand[1];
    const Vec3 d = j.weaponDir;
    auto at = [&](double k) { return hand + d * k; };
    auto put = [&](Vec3 a, Vec3 b, double r, uint32_t c, double bias) { parts.push_back(Round(a, b, r, c, L, bias)); };
    const double n = w.length;
    switch (w.shape) {
        case WeaponShape::Blade:
            put(at(-2.5), at(1.5), 1.0, w.grip, 0.9);
            put(at(1.5) + Vec3{-3, 0, 0}, at(1.5) + Vec3{3, 0, 0}, 0.9, w.trim, 0.95);
            put(at(2), at(n), w.width, w.metal, 0.9);
            break;
        case WeaponShape::Axe:
            put(at(-3), at(n), 0.9, w.grip, 0.9);
            put(at(n - 3) + Vec3{0, -d.up * 4, d.forward * 4}, at(n - 3) + Vec3{0, d.up * 1, -d.forward * 1}, w.width, w.metal,
                0.95);
            break;
        case WeaponShape::Hammer:
            put(at(-3), at(n), 0.9, w.grip, 0.9);
            put(at(n) + Vec3{-3, 0, 0}, at(n) + Vec3{3, 0, 0}, w.width, w.metal, 0.95);
            break;
        case WeaponShape::Pick:
            put(at(-3), at(n), 0.9, w.grip, 0.9);
            put(at(n) + Vec3{0, -d.up * 5, d.forward * 5}, at(n) + Vec3{0, d.up * 5, -d.forward * 5}, w.width, w.metal, 0.95);
            break;
        case WeaponShape::Staff:
            put(at(-6), at(n), 1.0, w.grip, 0.9);
            put(at(n + 1.5), at(n + 1.5), w.width, w.metal, 0.95);
            break;
        case WeaponShape::Rod:
            put(at(-2), at(n), 0.6, w.grip, 0.9);
            put(at(n), at(n) + Vec3{0, 0, -8}, 0.3, Rgb(220, 220, 220), 0.9);
            break;
        case WeaponShape::Bow: {
            const Vec3 grip = j.hand[0];
            for (int k = 0; k < 6; ++k) {
                const double a0 = -1.1 + k * 0.44, a1 = a0 + 0.44;
                auto arc = [&](double a) { return grip + Vec3{0, std::cos(a) * 3.5 - 2, std::sin(a) * 10}; };
                put(arc(a0), arc(a1), 1.0, w.grip, 0.95);
            }
            const Vec3 top = grip + Vec3{0, std::cos(1.54) * 3.5 - 2, 10 * std::sin(1.54)};
            const Vec3 bottom = grip + Vec3{0, std::cos(-1.1) * 3.5 - 2, 10 * std::sin(-1.1)};
            put(top, hand, 0.3, Rgb(230, 230, 220), 0.9);
            put(hand, bottom, 0.3, Rgb(230, 230, 220), 0.9);
            break;
        }
    }
}

void AddShield(std::vector<Part>& parts, const Joints& j, const ShieldLook& s) {
    const Vec3 at = Lerp(j.shoulder[0], j.hand[0], 0.7) + Vec3{-2.5, 1.5, 0};
    if (s.tall) {
        parts.push_back(Round(at + Vec3{0, 0, 4}, at + Vec3{0, 0, -5}, s.radius, s.colour, kLayerShield, 1.2));
    } else {
        parts.push_back(Round(at, at, s.radius, s.colour, kLayerShield, 1.2));
    }
    parts.push_back(Round(at + Vec3{-0.5, 0, 0}, at + Vec3{-0.5, 0, 0}, s.radius * 0.35, s.boss, kLayerShield, 1.3));
}

// The pixels of a cap: inside the ball around the head, above the hairline or, on the back of
// the head, above the nape.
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

// The depth of every pixel of a painting: a part's pixel shows where it lies at least as near the
// viewer as what is there.
using DepthMap = std::vector<float>;
DepthMap EmptyDepth() { return DepthMap(kCanvasW * kCanvasH, -1e9f); }

// A capsule's pixels inside the canvas, with the part's depth.
void FillDepthCapsule(ArtCanvas& c, DepthMap& z, double x1, double y1, double x2, double y2, double radius,
                      uint32_t rgb, float depth) {
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x1, x2) - radius)));
    const int right = std::min(kCanvasW - 1, static_cast<int>(std::ceil(std::max(x1, x2) + radius)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y1, y2) - radius)));
    const int bottom = std::min(kCanvasH - 1, static_cast<int>(std::ceil(std::max(y1, y2) + radius)));
    const double vx = x2 - x1, vy = y2 - y1, length2 = vx * vx + vy * vy, r2 = radius * radius;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5 - x1, py = y + 0.5 - y1;
            const double t = length2 > 0 ? std::clamp((px * vx + py * vy) / length2, 0.0, 1.0) : 0;
            const double dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy > r2) continue;
            float& d = z[y * kCanvasW + x];
            if (depth < d) continue;
            d = depth;
            c.Put(x, y, rgb);
        }
    }
}

// Draws the parts back to front by depth, each with a darker rim and a light on its upper side,
// over what the depth map already holds (pixels nearer the viewer stay).
void Paint(const Figure& f, const Joints& j, const std::vector<Part>& parts, ArtCanvas* c, DepthMap* z) {
    for (const Part& p : parts) {
        double x1, y1, x2, y2, v1, v2;
        Project(f, Posed(j, p.a), &x1, &y1, &v1);
        Project(f, Posed(j, p.b), &x2, &y2, &v2);
        const float depth = static_cast<float>((v1 + v2) / 2 + p.depthBias);
        const uint32_t rim = Shade(p.colour, -110);
        if (p.isCap) {
            const auto pixels = CapPixels(f, x1, y1, p);
            std::vector<uint8_t> in(kCanvasW * kCanvasH, 0);
            for (const auto& [x, y] : pixels)
                if (x >= 0 && y >= 0 && x < kCanvasW && y < kCanvasH) in[y * kCanvasW + x] = 1;
            auto inside = [&in](int x, int y) { return x >= 0 && y >= 0 && x < kCanvasW && y < kCanvasH && in[y * kCanvasW + x]; };
            for (const auto& [x, y] : pixels) {
                if (!inside(x, y)) continue;
                float& d = (*z)[y * kCanvasW + x];
                if (depth < d) continue;
                d = depth;
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                c->Put(x, y, edge ? rim : p.colour);
            }
            continue;
        }
        const double r = p.radius * f.scale;
        // The rim lies a hair behind the fill, so that the fill of the same part covers it.
        FillDepthCapsule(*c, *z, x1, y1, x2, y2, r + 0.9, rim, depth - 1e-4f);
        FillDepthCapsule(*c, *z, x1, y1, x2, y2, r, p.colour, depth);
        if (r >= 2.5)
            FillDepthCapsule(*c, *z, x1 - r * 0.3, y1 - r * 0.35, x2 - r * 0.3, y2 - r * 0.35, r * 0.35, Shade(p.colour, 28),
                             depth + 1e-4f);
    }
}

// Eyes on the head when the face is turned toward the viewer.
void AddEyes(ArtCanvas& c, const Figure& f, const Joints& j, uint32_t colour) {
    if (j.fall > 1.0) return;
    for (int side : {-1, 1}) {
        double x, y, v, cx, cy, cv;
        Project(f, Posed(j, j.head + Vec3{side * 2.4, 5.6, 0.3}), &x, &y, &v);
        Project(f, Posed(j, j.head), &cx, &cy, &cv);
        if (v <= cv + 2.0) continue;
        c.FillRect(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), 1, f.scale > 1.1 ? 2 : 1, colour);
    }
}

// The rings of a mail layer.
void AddRings(ArtCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!c.Painted(x, y) || (x + 2 * y) % 3 != 0) continue;
            const uint16_t p = c.Pixel565(x, y);
            c.Put(x, y, Shade(Rgb((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3), -40));
        }
}

ArtFrame Frame(const ArtCanvas& picture) {
    ArtFrame f = CutFrame(picture, kAnchorX, kAnchorY);
    // A layer hidden in this pose is an empty frame, not a missing one.
    if (f.picture.Empty()) f.picture = ArtCanvas(1, 1);
    return f;
}

// ---- Player figures and their layers ----

// What one figure shows: the bare body, or one layer over it.
struct Look {
    bool female = false;
    int skin = 0;
    FigureLayer layer = kLayerBody;
    int variant = 0;  // underwear colour, hair style, or the look's index in its table
    int slotBase = 0; // for garments, weapons and shields: the look's slot
};

// The depth map of the bare body in one pose, shared by every layer drawn over it.
const DepthMap& BodyDepth(bool female, int dir, int motion, int frame, double scale) {
    static std::map<std::tuple<int, int, int, int, int>, DepthMap> cache;
    const auto key = std::make_tuple(female ? 1 : 0, dir, motion, frame, static_cast<int>(scale * 10));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const Figure f = FigureFor(dir, scale);
    const Joints j = PoseJoints(FigureBuild{female, 1.0, 1.0}, motion, frame);
    std::vector<Part> parts;
    AddBody(parts, j, kSkins[0], female);
    ArtCanvas c(kCanvasW, kCanvasH);
    DepthMap z = EmptyDepth();
    Paint(f, j, parts, &c, &z);
    return cache.emplace(key, std::move(z)).first->second;
}

ArtFrame Render(const Look& look, int dir, int motion, int frame, double scale) {
    const Figure f = FigureFor(dir, scale);
    const Joints j = PoseJoints(FigureBuild{look.female, 1.0, 1.0}, motion, frame);
    ArtCanvas c(kCanvasW, kCanvasH);
    std::vector<Part> parts;
    if (look.layer == kLayerBody) {
        AddBody(parts, j, kSkins[look.skin], look.female);
        DepthMap z = EmptyDepth();
        Paint(f, j, parts, &c, &z);
        AddEyes(c, f, j, Rgb(30, 22, 18));
        return Frame(c);
    }
    // A layer alone, where it shows over the bare body.
    bool rings = false;
    switch (look.layer) {
        case kLayerUnderwear: AddUnderwear(parts, j, kUnderwearColours[look.variant], look.female); break;
        case kLayerHair: AddHair(parts, j, look.variant); break;
        case kLayerWeapon: AddWeapon(parts, j, WeaponLookOf(look.variant)); break;
        case kLayerShield: AddShield(parts, j, ShieldLookOf(look.variant)); break;
        default:
            if (const GarmentLook* g = GarmentLookOfSlot(look.slotBase)) {
                AddGarment(parts, j, *g, look.female);
                rings = g->shape == GarmentShape::Mail;
            }
            break;
    }
    // A weapon that the client draws before the body in this direction is whole: the body
    // covers what of it lies behind.
    // A bow, thin and held out in the other hand, is drawn whole too.
    const bool whole = look.layer == kLayerWeapon &&
                       (weaponBehindByDir[dir] || WeaponLookOf(look.variant).shape == WeaponShape::Bow);
    DepthMap z = whole ? EmptyDepth()
                                                                     : BodyDepth(look.female, dir, motion, frame, scale);
    Paint(f, j, parts, &c, &z);
    if (rings) AddRings(c);
    return Frame(c);
}

// Poses are shared by many slots; each is rendered once.
class FigureCache {
public:
    const ArtFrame& Get(const Look& look, int dir, int motion, int frame) {
        const Key key{look.female, look.skin, look.layer, look.variant, look.slotBase, dir, motion, frame};
        auto it = frames_.find(key);
        if (it == frames_.end()) it = frames_.emplace(key, Render(look, dir, motion, frame, 1.0)).first;
        return it->second;
    }

private:
    struct Key {
        int female, skin, layer, variant, slotBase, dir, motion, frame;
        bool operator<(const Key& o) const {
            return std::tie(female, skin, layer, variant, slotBase, dir, motion, frame) <
                   std::tie(o.female, o.skin, o.layer, o.variant, o.slotBase, o.dir, o.motion, o.frame);
        }
    };
    std::map<Key, ArtFrame> frames_;
};

FigureCache& Cache() {
    static FigureCache cache;
    return cache;
}

// Standing shows frames 0..14 in the lobby (the world halves them), casting 16, picking up and
// being hit 4, the rest 8; the dying motion ends with the corpse.
int BodyFrames(int motion) {
    switch (motion) {
        case BMOTION_STAND:
        case BMOTION_STAND_ARMED: return 15;
        case BMOTION_CAST: return 16;
        case BMOTION_PICKUP:
        case BMOTION_DAMAGED: return 4;
        default: return 8;
    }
}
// Frames per direction in a layer sprite, and the layer sprite's frame count (standing reads up
// to seven frames beyond the eighth direction's first).
int FramesPerDir(int motion) { return motion == BMOTION_CAST ? 16 : motion == BMOTION_PICKUP || motion == BMOTION_DAMAGED ? 4 : 8; }
int LayerFrames(int motion) { return motion <= BMOTION_STAND_ARMED ? 71 : FramesPerDir(motion) * 8; }

bool BodySprite(int slot, PackSprite* out) {
    const int type = (slot - SPR_BODY) / 120, rest = (slot - SPR_BODY) % 120;
    const int motion = rest / 8, dir = rest % 8 + 1;
    Look look;
    look.female = type >= 4;
    look.skin = (type - 1) % 3;
    std::vector<ArtFrame> frames;
    for (int i = 0; i < BodyFrames(motion); ++i) frames.push_back(Cache().Get(look, dir, motion, i % FramesPerDir(motion)));
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

bool LayerSprite(int slot, const Look& look, int motion, PackSprite* out) {
    const int per = FramesPerDir(motion);
    std::vector<ArtFrame> frames;
    for (int i = 0; i < LayerFrames(motion); ++i) {
        const int dir = (i / per) % 8 + 1;
        frames.push_back(Cache().Get(look, dir, motion, i % per));
    }
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

// Weapons hold one direction per sprite: slot = base + 64 w + 8 m + dir - 1 with the weapon's
// motions 0 stand, 1 stand armed, 2 walk, 3 walk armed, 4 attack, 5 hit, 6 run.
int BodyMotionOfWeaponMotion(int m, int weapon) {
    const int motions[7] = {BMOTION_STAND, BMOTION_STAND_ARMED, BMOTION_WALK, BMOTION_WALK_ARMED, BMOTION_ATTACK_MELEE,
                            BMOTION_DAMAGED, BMOTION_RUN};
    if (m == 4 && weapon >= 40 && weapon <= 59) return BMOTION_ATTACK_BOW;
    return motions[m];
}

bool WeaponSprite(int slot, bool female, int weapon, int m, int dir, PackSprite* out) {
    Look look;
    look.female = female;
    look.layer = kLayerWeapon;
    look.variant = weapon;
    const int motion = BodyMotionOfWeaponMotion(m, weapon);
    std::vector<ArtFrame> frames;
    for (int i = 0; i < (m == 5 ? 4 : 8); ++i) frames.push_back(Cache().Get(look, dir, motion, i));
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

bool ShieldSprite(int slot, bool female, int shield, int m, PackSprite* out) {
    Look look;
    look.female = female;
    look.layer = kLayerShield;
    look.variant = shield;
    return LayerSprite(slot, look, BodyMotionOfWeaponMotion(m, 0), out);
}

// The character window draws the paper doll at (171, 290) of its panel, below and right of the
// panel's picture box; the doll stands in that box, its head's top this far from the draw point.
constexpr int kDollHeadX = 80 - 171, kDollHeadY = 100 - 290;

// The paper doll, facing the viewer.
ArtFrame Doll(const Look& look) {
    ArtFrame f = Render(look, 5, BMOTION_STAND, 0, 1.2);
    const Figure figure = FigureFor(5, 1.2);
    double x, y, v;
    Project(figure, {0, 0, 60}, &x, &y, &v);
    f.pivotX += kAnchorX - static_cast<int>(std::lround(x)) + kDollHeadX;
    f.pivotY += kAnchorY - static_cast<int>(std::lround(y)) + kDollHeadY;
    return f;
}

// Where the character window draws each equip position's picture (male, female); the doll's
// own draw point is (171, 290).
struct DollAnchor {
    int x, y, femaleX, femaleY;
};
constexpr DollAnchor kDollAnchors[14] = {
    {171, 290, 171, 290}, {72, 135, 72, 139},   {171, 290, 171, 290}, {171, 290, 171, 290}, {171, 290, 171, 290},
    {171, 290, 171, 290}, {35, 120, 35, 120},   {90, 170, 84, 175},   {57, 186, 60, 191},   {57, 186, 60, 191},
    {32, 193, 32, 193},   {98, 182, 98, 182},   {41, 137, 45, 143},   {171, 290, 171, 290}};

// The layer a worn item shows on the doll, as the figure draws it from the appearance words.
bool DollLook(const DollPicture& p, bool female, Look* look) {
    const int offset = female ? SPR_FEMALE_OFFSET : 0;
    look->female = female;
    look->variant = p.look;
    switch (p.equipPos) {
        case 1: look->layer = kLayerHelm, look->slotBase = offset + SPR_HELM + 15 * p.look; break;
        case 2: look->layer = kLayerArmour, look->slotBase = offset + SPR_ARMOR + 15 * p.look; break;
        case 3: look->layer = kLayerUpper, look->slotBase = offset + SPR_UPPER + 15 * p.look; break;
        case 4: look->layer = kLayerLegs, look->slotBase = offset + SPR_LEGS + 15 * p.look; break;
        case 5: look->layer = kLayerBoots, look->slotBase = offset + SPR_BOOTS + 15 * p.look; break;
        case 6: look->layer = kLayerMantle, look->slotBase = offset + SPR_MANTLE + 15 * p.look; break;
        case 7: look->layer = kLayerShield; break;
        case 8:
        case 9: look->layer = kLayerWeapon; break;
        default: return false;
    }
    return look->layer == kLayerShield || look->layer == kLayerWeapon || GarmentLookOfSlot(look->slotBase);
}

// The worn items of one paper-doll sprite, each placed so that, drawn at its equip position's
// point, it lies on the doll where the figure wears it.
bool WornDollSprite(int slot, bool female, PackSprite* out) {
    const int sprite = slot - (female ? 240 : 200);
    std::vector<ArtFrame> frames;
    for (const DollPicture& p : DemoDollPictures()) {
        Look look;
        if (p.sprite != sprite || p.equipPos < 1 || p.equipPos > 13 || !DollLook(p, female, &look)) continue;
        if (static_cast<int>(frames.size()) <= p.frame) frames.resize(static_cast<size_t>(p.frame) + 1);
        ArtFrame f = Doll(look);
        const DollAnchor& a = kDollAnchors[p.equipPos];
        f.pivotX += 171 - (female ? a.femaleX : a.x);
        f.pivotY += 290 - (female ? a.femaleY : a.y);
        frames[static_cast<size_t>(p.frame)] = std::move(f);
    }
    if (frames.empty()) return false;
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

bool DollSprite(int slot, bool female, int kind, PackSprite* out) {
    std::vector<ArtFrame> frames;
    for (int i = 0; i < (kind == 0 ? 3 : 8); ++i) {
        Look look;
        look.female = female;
        if (kind == 0) look.skin = i;
        if (kind == 1) look.layer = kLayerHair, look.variant = i;
        if (kind == 2) look.layer = kLayerUnderwear, look.variant = i;
        frames.push_back(Doll(look));
    }
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

bool Glow(PackSprite* out) {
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
    frames[1] = WholeFrame(std::move(c), -24, 2);
    // The other frames: round lights of growing size, centred.
    for (int f : {0, 2, 3, 4, 5, 6, 7}) {
        const int r = f == 0 ? 40 : 10 + 4 * f;
        ArtCanvas g(2 * r, 2 * r);
        for (int y = 0; y < 2 * r; ++y)
            for (int x = 0; x < 2 * r; ++x) {
                const double dx = (x + 0.5 - r) / r, dy = (y + 0.5 - r) / r, d = dx * dx + dy * dy;
                if (d < 1) g.Put(x, y, Rgb(static_cast<int>(60 * (1 - d)) + 4, static_cast<int>(56 * (1 - d)) + 4,
                                           static_cast<int>(40 * (1 - d)) + 4));
            }
        frames[f] = WholeFrame(std::move(g), -r, -r);
    }
    *out = BuildArtSprite(SPR_EFFECT, frames, 8, 8);
    return true;
}

// ---- Keepers and monsters of human shape: the whole figure in one sprite ----

// Monster motions 0 stand, 1 walk, 2 attack, 3 hit, 4 dying (ending with the corpse).
int BodyMotionOfMonsterMotion(int m, const HumanoidLook& h) {
    switch (m) {
        case 0: return h.weapon ? BMOTION_STAND_ARMED : BMOTION_STAND;
        case 1: return h.weapon ? BMOTION_WALK_ARMED : BMOTION_WALK;
        case 2: return h.weapon ? (h.weapon >= 40 ? BMOTION_ATTACK_BOW : BMOTION_ATTACK_MELEE) : BMOTION_ATTACK;
        case 3: return BMOTION_DAMAGED;
        default: return BMOTION_DYING;
    }
}

ArtFrame RenderHumanoid(const HumanoidLook& h, int dir, int m, int frame, int corpseFrame) {
    const Figure f = FigureFor(dir, h.build.height);
    const int motion = BodyMotionOfMonsterMotion(m, h);
    int poseFrame = frame;
    if (motion == BMOTION_DYING) poseFrame = std::min(7, frame * 7 / std::max(1, corpseFrame));
    else if (motion == BMOTION_DAMAGED) poseFrame = frame % 4;
    Joints j = PoseJoints(h.build, motion, poseFrame);
    if (h.armsAhead && motion != BMOTION_DYING)
        for (int s = 0; s < 2; ++s) j.hand[s] = j.shoulder[s] + Vec3{0, 11, 1};
    std::vector<Part> parts;
    AddBody(parts, j, h.skin, h.build.female);
    if (h.bones) {
        // Ribs over the chest, a dark jaw.
        for (int k = 0; k < 3; ++k) parts.push_back(Round(j.chest + Vec3{-4, 1.5, -2.0 - 2.5 * k}, j.chest + Vec3{4, 1.5, -2.0 - 2.5 * k}, 0.8, Shade(h.skin, -60), kLayerBody, 0.9));
    }
    if (h.underwear) AddUnderwear(parts, j, h.underwearColour, h.build.female);
    for (const GarmentLook& g : h.garments) AddGarment(parts, j, g, h.build.female);
    if (h.hair >= 0) AddHair(parts, j, h.hair);
    if (h.weapon) AddWeapon(parts, j, WeaponLookOf(h.weapon));
    if (h.shield) AddShield(parts, j, ShieldLookOf(h.shield));
    // A figure of human shape is painted by layer colours of its own; hair keeps its look.
    for (Part& p : parts)
        if (p.layer == kLayerHair) p.colour = h.hairColour;
    ArtCanvas c(kCanvasW, kCanvasH);
    DepthMap z = EmptyDepth();
    Paint(f, j, parts, &c, &z);
    AddEyes(c, f, j, h.eyes);
    return Frame(c);
}

bool HumanoidSprite(int slot, const HumanoidLook& h, int m, int dir, int corpseFrame, PackSprite* out) {
    std::vector<ArtFrame> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(RenderHumanoid(h, dir, m, m == 4 ? std::min(i, corpseFrame) : i, corpseFrame));
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

}  // namespace

bool MakeFigureArt(int slot, PackSprite* out) {
    // Bodies of owner types 1..6, motions 0..11.
    if (slot >= SPR_BODY + 120 && slot < SPR_BODY + 7 * 120 && (slot - SPR_BODY) % 120 < 96) return BodySprite(slot, out);
    for (int female = 0; female < 2; ++female) {
        const int offset = female ? SPR_FEMALE_OFFSET : 0;
        for (FigureLayer layer : {kLayerUnderwear, kLayerHair}) {
            const int rel = slot - offset - (layer == kLayerHair ? SPR_HAIR : SPR_UNDERWEAR);
            if (rel >= 0 && rel < 15 * 8 && rel % 15 < 12) {
                Look look;
                look.female = female;
                look.layer = layer;
                look.variant = rel / 15;
                return LayerSprite(slot, look, rel % 15, out);
            }
        }
        const int rel = slot - offset;
        if (rel >= SPR_ARMOR && rel < SPR_WEAPON) {
            int layerBase = SPR_ARMOR;
            for (int b : {SPR_UPPER, SPR_LEGS, SPR_BOOTS, SPR_MANTLE, SPR_HELM})
                if (rel >= b) layerBase = b;
            const int motion = (rel - layerBase) % 15;
            const GarmentLook* g = motion < 12 ? GarmentLookOfSlot(slot - motion) : nullptr;
            if (!g) return false;
            Look look;
            look.female = female;
            look.layer = g->layer;
            look.slotBase = slot - motion;
            return LayerSprite(slot, look, motion, out);
        }
        if (rel >= SPR_WEAPON + 64 && rel < SPR_SHIELD && (rel - SPR_WEAPON) % 64 < 56) {
            const int w = (rel - SPR_WEAPON) / 64, k = (rel - SPR_WEAPON) % 64;
            return WeaponSprite(slot, female, w, k / 8, k % 8 + 1, out);
        }
        if (rel >= SPR_SHIELD + 8 && rel < SPR_SHIELD + 8 * 10 && (rel - SPR_SHIELD) % 8 < 7)
            return ShieldSprite(slot, female, (rel - SPR_SHIELD) / 8, (rel - SPR_SHIELD) % 8, out);
    }
    if (slot >= SPR_MONSTER && slot < SPR_MONSTER + 56 * 111) {
        const int type = (slot - SPR_MONSTER) / 56, k = (slot - SPR_MONSTER) % 56;
        if (const HumanoidLook* h = HumanoidLookOf(type)) return HumanoidSprite(slot, *h, k / 8, k % 8 + 1, CorpseFrameOf(type), out);
    }
    switch (slot) {
        case 200: return DollSprite(slot, false, 0, out);
        case 218: return DollSprite(slot, false, 1, out);
        case 219: return DollSprite(slot, false, 2, out);
        case 240: return DollSprite(slot, true, 0, out);
        case 258: return DollSprite(slot, true, 1, out);
        case 259: return DollSprite(slot, true, 2, out);
        case SPR_EFFECT: return Glow(out);
        default: break;
    }
    if (slot > 200 && slot < 218) return WornDollSprite(slot, false, out);
    if (slot > 240 && slot < 258) return WornDollSprite(slot, true, out);
    return false;
}

}  // namespace tools
