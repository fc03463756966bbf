// Monsters that are not of human shape, and the war's structures: a creature of balls and
// capsules turned to each direction and moved per motion (stand, walk, attack, hit, dying down to
// its corpse). Kinds the demo world fields get their own build; every other owner type with
// sprites gets a four-legged beast of its own colour and size, so nothing shows a test colour.
#include <algorithm>
#include <cmath>
#include <vector>
#include "mix_bits.h"
#include "art_canvas.h"
#include "art_sheet.h"
#include "core/loading_table.h"
#include "demo_art.h"
#include "demo_figure_looks.h"
#include "render/character_draw.h"

namespace tools {
namespace {

// Turns a monster sprite slot into a list of frames. The slot splits into owner type, motion and
// direction, and each frame number becomes a phase in Motion. A builder such as Ant or Beast then
// places balls and capsules in a Body, in the creature's own space, and Paint projects, sorts and
// draws them. Topple acts during projection, so it tips the whole creature whether it is called
// before or after the parts are added, but it must come before Paint. Nothing is kept from one
// frame to the next.
constexpr double kPi = 3.14159265358979323846;
// The canvas and the draw point in it. A ground point at the creature's centre lands 10 times the
// scale below the draw point, so at scale 1.3 it is on row 117, which leaves room for parts nearer
// the viewer.
constexpr int kW = 128, kH = 144, kAX = 64, kAY = 104;

// A point in the creature's own space: side is to its right, forward is ahead of it and up is
// above the ground. Project turns these units into pixels with the body's scale.
struct P3 {
    double side, forward, up;
};

struct Blob {
    P3 a, b;
    double r;
    uint32_t colour;
    // Added to the depth when sorting, without moving the part. A positive value draws it later,
    // over neighbours at nearly the same depth; legs and tails use a negative one to fall behind
    // the trunk.
    double bias;
};

uint32_t Mix(uint32_t x) { return MixBits(x); }

// The pose of a creature in one frame: where it moves and how it bends.
struct Motion {
    double phase;  // 0..1 through the motion
    int motion;    // 0 stand, 1 walk, 2 attack, 3 hit, 4 dying
    // This and the four curves below give 0 outside their own motion, so a builder can add them
    // all up without asking which motion runs. The lunge climbs to 1 at phase 0.5 and falls back.
    double lunge() const { return motion == 2 ? std::sin(phase * kPi) : 0; }
    // The factor 1.3 makes the blow quick: the recoil peaks near phase 0.38 and is over near 0.77,
    // and the min holds it at rest from there on.
    double recoil() const { return motion == 3 ? std::sin(std::min(1.0, phase * 1.3) * kPi) : 0; }
    double death() const { return motion == 4 ? std::min(1.0, phase) : 0; }
    double step() const { return motion == 1 ? std::sin(phase * 2 * kPi) : 0; }
    double breath() const { return motion == 0 ? std::sin(phase * 2 * kPi) : 0; }
};

class Body {
public:
    // Direction 1 faces away from the viewer and the numbers go clockwise: 3 faces right (fu_ 1,
    // fv_ 0) and 5 faces the viewer (fv_ 1).
    Body(int dir, double scale) : scale_(scale) {
        const double angle = (dir - 1) * kPi / 4;
        fu_ = std::sin(angle);
        fv_ = -std::cos(angle);
    }
    void Ball(P3 p, double r, uint32_t c, double bias = 0) { blobs_.push_back({p, p, r, c, bias}); }
    void Stick(P3 a, P3 b, double r, uint32_t c, double bias = 0) { blobs_.push_back({a, b, r, c, bias}); }
    // Tips the creature over onto its side by the given share (0 standing, 1 lying).
    void Topple(double k) { topple_ = k; }

    ArtFrame Paint(uint32_t eyes, P3 eyeAt, double eyeGap) const {
        struct Q {
            double x1, y1, x2, y2, depth, r;
            uint32_t c;
        };
        std::vector<Q> q;
        for (const Blob& b : blobs_) {
            Q o{};
            double v1, v2;
            Project(b.a, &o.x1, &o.y1, &v1);
            Project(b.b, &o.x2, &o.y2, &v2);
            // A part has one depth, the mean of its two ends, and is drawn whole at that depth.
            // Long parts that cross others therefore depend on their bias for the right order.
            o.depth = (v1 + v2) / 2 + b.bias;
            o.r = b.r * scale_;
            o.c = b.colour;
            q.push_back(o);
        }
        // Larger depth is nearer the viewer and is painted last. The sort has to be stable because
        // parts of equal depth, like the layers of Slime, rely on the order in which they were
        // added.
        std::stable_sort(q.begin(), q.end(), [](const Q& a, const Q& b) { return a.depth < b.depth; });
        ArtCanvas c(kW, kH);
        for (const Q& o : q) {
            // The rim is 0.9 pixels wide at any scale. It is painted just before its own fill, so
            // it also outlines the part against those already drawn behind it.
            c.FillCapsule(o.x1, o.y1, o.x2, o.y2, o.r + 0.9, Shade(o.c, -110));
            c.FillCapsule(o.x1, o.y1, o.x2, o.y2, o.r, o.c);
            if (o.r >= 2.5) c.FillCapsule(o.x1 - o.r * 0.3, o.y1 - o.r * 0.35, o.x2 - o.r * 0.3, o.y2 - o.r * 0.35, o.r * 0.35, Shade(o.c, 30));
        }
        // Eyes when the head is turned toward the viewer.
        if (topple_ < 0.6) {
            // The eyes are painted after all the parts, so no depth order hides them; the test
            // below has to do that.
            for (int s : {-1, 1}) {
                double x, y, v, cx, cy, cv;
                Project({eyeAt.side + s * eyeGap, eyeAt.forward, eyeAt.up}, &x, &y, &v);
                Project({0, eyeAt.forward - 3, eyeAt.up}, &cx, &cy, &cv);
                // Compares the eye with a point 3 units behind it on the centre line. Facing the
                // viewer the difference is 3, so both eyes show. Facing right with a gap of 1.4 it
                // is 1.4 for the near eye and -1.4 for the far one, so one shows. Facing away it
                // is -3 and neither does.
                if (v < cv + 1.0) continue;
                c.FillRect(static_cast<int>(x), static_cast<int>(y), 2, 2, eyes);
            }
        }
        ArtFrame f = CutFrame(c, kAX, kAY);
        if (f.picture.Empty()) f.picture = ArtCanvas(1, 1);
        return f;
    }

private:
    void Project(P3 p, double* x, double* y, double* v) const {
        if (topple_ > 0) {
            // Rolled onto its right side around the ground line.
            const double a = topple_ * kPi / 2, s = p.side, h = p.up;
            p.side = s * std::cos(a) + h * std::sin(a);
            // Rolling would push the right side under the ground, so heights stop at 1. Fully
            // toppled, a foot at side 8 ends at height 1 and its partner at side -8 ends at height
            // 8, sticking up.
            p.up = std::max(1.0, -s * std::sin(a) + h * std::cos(a));
        }
        // The creature's right on the ground is its facing turned a quarter clockwise. Depth on
        // the ground counts half in the picture's height, which gives the view from above.
        const double ru = -fv_, rv = fu_;
        const double u = p.side * ru + p.forward * fu_, gv = p.side * rv + p.forward * fv_;
        *x = kAX + u * scale_;
        *y = kAY + (10 + 0.5 * gv - p.up) * scale_;
        *v = gv;
    }
    double scale_, fu_, fv_, topple_ = 0;
    std::vector<Blob> blobs_;
};

ArtFrame Slime(int dir, const Motion& m) {
    Body b(dir, 1.3);
    const uint32_t green = Rgb(70, 190, 100);
    // A stretch makes the slime taller and, through the square root below, narrower, so it seems
    // to keep its bulk. At the peak of an attack it is 1.3: height 10.4, half width about 8.8.
    const double squash = 1 + 0.12 * m.breath() + 0.25 * m.step() + 0.3 * m.lunge() - 0.2 * m.recoil();
    // At the end of dying a quarter of the height is left, 2 units, while the width grows by half
    // to 15: a puddle instead of a toppled body.
    const double flat = 1 - 0.75 * m.death();
    const double h = 8 * squash * flat, w = 10 / std::sqrt(squash) * (1 + 0.5 * m.death());
    // Three stacked layers, each higher, narrower and lighter than the last. They share one depth,
    // so the order of this loop decides what covers what.
    for (int k = 0; k < 3; ++k) b.Stick({-w * 0.5, 2.0 * m.lunge(), h * (0.3 + k * 0.3)}, {w * 0.5, 2.0 * m.lunge(), h * (0.3 + k * 0.3)}, w * (0.9 - k * 0.22), Shade(green, k * 12));
    return b.Paint(Rgb(20, 40, 20), {0, 5, h * 0.8}, 3);
}

ArtFrame Ant(int dir, const Motion& m) {
    Body b(dir, 1.4);
    const uint32_t shell = Rgb(140, 56, 36), leg = Rgb(80, 30, 20);
    const double f = 3 * m.lunge() - 3 * m.recoil();
    b.Topple(m.death());
    b.Ball({0, -9 + f, 5}, 5.5, shell);
    b.Ball({0, -1 + f, 5}, 3.5, shell);
    b.Ball({0, 6 + f, 6}, 4, shell, 0.2);
    for (int s : {-1, 1}) {
        b.Stick({s * 1.5, 8 + f, 9}, {s * 4.0, 13 + f, 13 - 3 * m.lunge()}, 0.7, leg, 0.3);  // feelers
        for (int k = 0; k < 3; ++k) {
            // The middle leg of one side swings with the front and hind legs of the other, so
            // three feet move forward while the other three move back.
            const double swing = 2.5 * m.step() * (k % 2 ? s : -s);
            b.Stick({s * 2.0, -3.0 + k * 2.5 + f, 5}, {s * 8.0, -5.0 + k * 4.0 + swing + f, 0.8}, 0.9, leg, -0.1);
        }
        b.Stick({s * 2.5, 8 + f, 4}, {s * 1.0, 10.5 + f, 3}, 0.9, Rgb(60, 30, 20), 0.4);  // jaws
    }
    return b.Paint(Rgb(250, 220, 80), {0, 9 + f, 7}, 2);
}

ArtFrame Snake(int dir, const Motion& m) {
    Body b(dir, 1.6);
    const uint32_t scales = Rgb(90, 150, 60), band = Rgb(200, 180, 70);
    const double rise = 6 * m.lunge() * (1 - m.death());
    for (int k = 0; k < 9; ++k) {
        const double t = k / 8.0;
        // One full wave runs from tail to neck, and walking shifts it back and forth by up to 1.5
        // radians. Breathing gives a fifth of that shift.
        const double sway = 4 * std::sin(t * 2 * kPi + (m.step() + m.breath() * 0.2) * 1.5) * (1 - m.death() * 0.5);
        // The last three balls form the raised neck and take one, two and three thirds of the
        // strike's rise. The head height below continues this line, so the two must change
        // together.
        const double up = k >= 6 ? 3 + (k - 5) * 2.0 + rise * (k - 5) / 3 : 2.5;
        b.Ball({sway, -10 + t * 18 + 2 * m.lunge() - 2 * m.recoil(), m.death() > 0.5 ? 2.0 : up}, 3.2 - t * 0.4, k % 3 == 1 ? band : scales);
    }
    const double headUp = m.death() > 0.5 ? 2.0 : 3 + 3 * 2.0 + rise + 1;
    b.Ball({0, 10 + 2 * m.lunge() - 2 * m.recoil(), headUp}, 3.8, Shade(scales, 10), 0.5);
    // The tongue shows while the lunge is above one half, between about one sixth and five sixths
    // of the attack.
    if (m.lunge() > 0.5) b.Stick({0, 13.5, headUp - 1}, {0, 16, headUp - 2}, 0.5, Rgb(200, 40, 40), 0.6);
    return b.Paint(Rgb(240, 200, 40), {0, 12.5 + 2 * m.lunge(), headUp + 1}, 1.6);
}

ArtFrame Rabbit(int dir, const Motion& m) {
    Body b(dir, 1.15);
    const uint32_t fur = Rgb(214, 200, 180);
    // The absolute value turns one walk cycle into two hops and keeps the rabbit from sinking
    // below the ground.
    const double hop = 5 * std::fabs(m.step()) + 2 * m.lunge();
    b.Topple(m.death());
    b.Ball({0, -2, 5 + hop}, 5, fur);
    b.Ball({0, 4 + m.lunge() * 2, 9 + hop}, 3.6, fur, 0.3);
    b.Ball({0, -7, 6 + hop}, 2, Rgb(250, 250, 250), -0.2);
    for (int s : {-1, 1}) {
        b.Stick({s * 1.5, 3.5, 12 + hop}, {s * 2.5, 1.5 - m.recoil() * 2, 19 + hop}, 1.1, fur, 0.2);
        b.Ball({s * 3.0, -1, 1.5 + hop * 0.4}, 2, Shade(fur, -15), 0.1);
    }
    return b.Paint(Rgb(40, 20, 20), {0, 7 + m.lunge() * 2, 10 + hop}, 1.4);
}

ArtFrame Cat(int dir, const Motion& m) {
    Body b(dir, 1.3);
    const uint32_t fur = Rgb(200, 130, 60);
    const double f = 3 * m.lunge() - 2 * m.recoil();
    b.Topple(m.death());
    b.Stick({0, -5 + f, 7}, {0, 4 + f, 8}, 3.6, fur);
    b.Ball({0, 8 + f, 11}, 3.4, fur, 0.3);
    for (int s : {-1, 1}) {
        b.Stick({s * 1.8, 7.5 + f, 13}, {s * 2.4, 7.5 + f, 16}, 1.0, Shade(fur, -20), 0.35);
        for (int k = 0; k < 2; ++k) {
            // Diagonal pairs swing together: the front right leg goes forward with the hind left
            // one.
            const double swing = 2.5 * m.step() * (k ? s : -s);
            const double y = k ? 3.0 : -4.0;
            b.Stick({s * 2.2, y + f, 6}, {s * 2.2, y + f + swing, 0.8}, 1.2, Shade(fur, k ? 0 : -15), -0.1);
        }
    }
    b.Stick({0, -7 + f, 8}, {0, -11 + f, 15 + 2 * m.breath()}, 1.1, Shade(fur, -25), -0.3);
    return b.Paint(Rgb(60, 160, 60), {0, 10.5 + f, 11.5}, 1.4);
}

// A four-legged beast of a size and colour of its own.
ArtFrame Beast(int type, int dir, const Motion& m) {
    // Size, colour and horns all come from this one hash of the type, so a type looks the same in
    // every direction and motion, which are drawn in separate calls.
    const uint32_t h = Mix(static_cast<uint32_t>(type) * 7919u);
    // Gives nine sizes from 0.8 to 1.76. The whole body scales with it, including the distance of
    // the feet from the draw point.
    const double size = 0.8 + (h % 9) * 0.12;
    Body b(dir, size);
    const uint32_t hide = Rgb(60 + (h >> 4) % 150, 50 + (h >> 11) % 130, 40 + (h >> 17) % 120);
    const double f = 4 * m.lunge() - 3 * m.recoil();
    b.Topple(m.death());
    b.Stick({0, -7 + f, 10}, {0, 5 + f, 11}, 5, hide);
    b.Ball({0, 10 + f, 13 + 2 * m.lunge()}, 4.2, Shade(hide, 10), 0.3);
    for (int s : {-1, 1}) {
        for (int k = 0; k < 2; ++k) {
            const double swing = 3 * m.step() * (k ? s : -s), y = k ? 3.5 : -5.0;
            b.Stick({s * 3.0, y + f, 8}, {s * 3.0, y + f + swing, 0.8}, 1.8, Shade(hide, -20), -0.1);
        }
        if (h & 1) b.Stick({s * 2.0, 11 + f, 16}, {s * 4.5, 12 + f, 21}, 1.0, Rgb(230, 220, 190), 0.4);  // horns
    }
    b.Stick({0, -11 + f, 11}, {0, -15 + f, 8 + 2 * m.breath()}, 1.2, Shade(hide, -25), -0.3);
    return b.Paint(Rgb(250, 60, 40), {0, 13.5 + f, 14}, 1.6);
}

// A war structure: towers and crystals that stand still and crumble when destroyed.
ArtFrame Structure(int type, int dir, const Motion& m) {
    Body b(dir, 1.0);
    const double sink = 14 * m.death();
    const uint32_t stone = Rgb(150, 146, 136), dark = Rgb(90, 86, 80);
    switch (type) {
        case 42:  // the mana stone
        case 38: {
            const uint32_t crystal = type == 42 ? Rgb(90, 160, 240) : Rgb(160, 110, 230);
            b.Stick({0, 0, 2}, {0, 0, 6}, 9, dark);
            b.Stick({0, 0, 8}, {0, 0, std::max(9.0, 30 - sink)}, 5 + m.breath() * 0.3, crystal, 0.5);
            // At full sink this shard's tip would be at 18 - 14 = 4, below its base at 7, so it
            // stops at 8.
            b.Stick({-5, 2, 7}, {-6, 3, std::max(8.0, 18 - sink)}, 2.5, Shade(crystal, 20), 0.6);
            b.Stick({5, -2, 7}, {6, -3, std::max(8.0, 20 - sink)}, 2.5, Shade(crystal, 20), 0.6);
            break;
        }
        default: {  // towers: arrow, cannon, detector and the shield and magic generators
            const double top = std::max(10.0, 40 - sink);
            b.Stick({0, 0, 2}, {0, 0, top}, 8, stone);
            b.Stick({0, 0, top}, {0, 0, top + 2}, 10, dark, 0.2);
            const uint32_t mark = type == 36 ? Rgb(200, 60, 50) : type == 37 ? Rgb(60, 60, 70) : type == 39 ? Rgb(240, 220, 90) : Rgb(90, 200, 220);
            // The barrel points along the facing direction and reaches from 13 to 15 units in the
            // middle of an attack; the ball used for the other types looks the same from all
            // sides.
            if (type == 37) b.Stick({0, 4, top - 4}, {0, 13 + 2 * m.lunge(), top - 3}, 2.2, mark, 0.6);
            else b.Ball({0, 0, top + 6}, 3.5, mark, 0.6);
            break;
        }
    }
    return b.Paint(Rgb(0, 0, 0), {0, -40, -40}, 0);
}

// Types drawn even when no loading row names their slots. A new case in CreatureFrame needs its
// type here too, or it depends on such a row to be drawn.
bool Built(int type) { return type == 10 || type == 16 || type == 22 || type == 55 || type == 56 || (type >= 36 && type <= 42); }

ArtFrame CreatureFrame(int type, int dir, int motion, int frame, int frames) {
    // Repeating motions divide by the frame count, so the last frame stops one step short of the
    // first and the loop has no doubled pose. Dying divides by one less to reach exactly 1: with 6
    // frames, frame 5 is the full corpse. A single frame gets phase 0, which also avoids dividing
    // by zero.
    Motion m{frames > 1 ? static_cast<double>(frame) / (motion == 4 ? frames - 1 : frames) : 0, motion};
    switch (type) {
        case 10: return Slime(dir, m);
        case 16: return Ant(dir, m);
        case 22: return Snake(dir, m);
        case 55: return Rabbit(dir, m);
        case 56: return Cat(dir, m);
        default: return type >= 36 && type <= 42 ? Structure(type, dir, m) : Beast(type, dir, m);
    }
}

// The owner types whose packs the loading screen opens, with their sprite counts.
bool LoadedMonsterSlot(int slot) {
    for (int i = 0; i < LOADING_ROW_COUNT; ++i) {
        const LoadingRow& r = LOADING_ROWS[i];
        // A row counts by where it starts: one that begins before type 7 is passed over even if it
        // runs on into later types.
        if (r.table != SlotTable::Sprite || r.firstSlot < SPR_MONSTER + 56 * 7 || r.mode != LoadMode::Range) continue;
        if (r.firstSlot >= SPR_MONSTER + 56 * 111) continue;
        if (slot >= r.firstSlot && slot < r.firstSlot + r.count) return true;
    }
    return false;
}

}  // namespace

bool MakeCreatureArt(int slot, PackSprite* out) {
    if (slot < SPR_MONSTER + 56 * 7 || slot >= SPR_MONSTER + 56 * 111) return false;
    // Each type owns 56 slots, eight directions for each motion. Offset 19, for example, is motion
    // 2 (attack), direction 4.
    const int type = (slot - SPR_MONSTER) / 56, k = (slot - SPR_MONSTER) % 56;
    // Types with a human look are drawn by MakeFigureArt. Offsets from 40 on lie past the five
    // motions known here.
    if (HumanoidLookOf(type) || k >= 40) return false;
    if (!Built(type) && !LoadedMonsterSlot(slot)) return false;
    const int motion = k / 8, dir = k % 8 + 1;
    // The dying motion reaches the corpse at the type's corpse frame and lies there after.
    const int corpse = CorpseFrameOf(type);
    const int frames = motion == 4 ? std::max(1, corpse + 1) : std::max(1, MonsterMotionFrames(type, motion));
    std::vector<ArtFrame> list;
    // A sprite carries at least 8 frames. Shorter motions hold their last pose: with a corpse at
    // frame 5, frames 6 and 7 repeat it.
    const int total = std::max(8, frames);
    for (int i = 0; i < total; ++i) list.push_back(CreatureFrame(type, dir, motion, std::min(i, frames - 1) % std::max(1, frames), frames));
    *out = BuildArtSprite(slot, list, 8, 8);
    return true;
}

}  // namespace tools
