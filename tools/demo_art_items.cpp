// Item pictures for the bag (slot 300 + sprite) and the ground (slot 100 + sprite): weapons,
// shields, armour pieces, potions, food, arrows, dye, ore, bars, wood, leather, herbs, mushrooms,
// gems, necklaces (a sprite of their own), gold, fish, pendants, upgrade stones, slate pieces and whole slates, tools and
// the crafting tools (bench, alchemy bowl, anvil),
// by the sprite and frame numbers of the demo's content. Pictures are light enough for the dye
// tints to show, and centred on their draw point.
#include <cmath>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"

namespace tools {
namespace {

constexpr int kFrames = 50;
// Goods (sprite 6) and the slates (sprite 7) reach the frames the client fixes for stones and slates.
constexpr int kLongFrames = 160;
constexpr int kCraftToolFrames = 114;
const uint32_t kOutline = Rgb(24, 18, 12);

struct Pic {
    ArtCanvas c{40, 40};
    double k;  // 1 for the bag, smaller on the ground
    void Stick(double x1, double y1, double x2, double y2, double r, uint32_t col) {
        c.FillCapsule(20 + x1 * k, 20 + y1 * k, 20 + x2 * k, 20 + y2 * k, r * k + 1, kOutline);
        c.FillCapsule(20 + x1 * k, 20 + y1 * k, 20 + x2 * k, 20 + y2 * k, r * k, col);
    }
    void Ball(double x, double y, double rx, double ry, uint32_t col) {
        c.FillEllipse(20 + x * k, 20 + y * k, rx * k + 1, ry * k + 1, kOutline);
        c.FillEllipse(20 + x * k, 20 + y * k, rx * k, ry * k, col);
        c.FillEllipse(20 + (x - rx * 0.35) * k, 20 + (y - ry * 0.35) * k, rx * 0.3 * k, ry * 0.3 * k, Shade(col, 60));
    }
    void Poly(std::vector<ArtPoint> p, uint32_t col) {
        for (ArtPoint& q : p) q = {20 + q.x * k, 20 + q.y * k};
        std::vector<ArtPoint> o = p;
        c.FillPolygon(p, col);
    }
    ArtFrame Frame() const {
        ArtFrame f = CutFrame(c, 20, 20);
        if (f.picture.Empty()) f.picture = ArtCanvas(1, 1);
        return f;
    }
};

const uint32_t kSteel = Rgb(206, 210, 220), kWood = Rgb(140, 96, 56), kLeather = Rgb(156, 108, 64), kGold = Rgb(236, 196, 80);

void Weapon(Pic& p, int frame) {
    switch (frame % 8) {
        case 0:  // dagger
            p.Stick(-6, 8, -2, 4, 1.5, kWood);
            p.Stick(-4, 2, 0, 6, 1.2, kGold);
            p.Stick(-1, 3, 8, -7, 1.6, kSteel);
            break;
        case 3:  // battle axe
            p.Stick(-9, 11, 7, -9, 1.4, kWood);
            p.Poly({{2, -12}, {12, -6}, {8, 4}, {3, -2}}, kSteel);
            break;
        case 4:  // bow
            for (int i = 0; i < 6; ++i) {
                const double a0 = -1.2 + i * 0.4, a1 = a0 + 0.4;
                p.Stick(-4 + 9 * std::cos(a0), 13 * std::sin(a0), -4 + 9 * std::cos(a1), 13 * std::sin(a1), 1.3, kWood);
            }
            p.Stick(-4 + 9 * std::cos(-1.2), 13 * std::sin(-1.2), -4 + 9 * std::cos(1.2), 13 * std::sin(1.2), 0.3, Rgb(240, 240, 230));
            break;
        default: {  // swords of growing length
            const double len = frame % 8 == 1 ? 11 : 15;
            p.Stick(-9, 9, -5, 5, 1.6, Rgb(90, 60, 36));
            p.Stick(-8, 2, -2, 8, 1.3, kGold);
            p.Stick(-4, 4, -4 + len * 0.7, 4 - len * 0.7, 1.7, kSteel);
            break;
        }
    }
}

void ShieldPic(Pic& p, int frame) {
    const uint32_t face[4] = {kWood, Rgb(170, 170, 180), Rgb(70, 100, 180), Rgb(170, 60, 50)};
    p.Ball(0, 0, 11, 12, face[frame % 4]);
    p.Ball(0, 0, 3.5, 3.5, Rgb(190, 190, 200));
}

void Armour(Pic& p, int frame) {
    switch (frame % 4) {
        case 0:  // helmet
            p.Ball(0, 0, 10, 9, Rgb(170, 150, 120));
            p.Stick(-10, 4, 10, 4, 1.5, Rgb(110, 80, 50));
            break;
        case 1:  // body armour
            p.Poly({{-11, -10}, {-5, -12}, {5, -12}, {11, -10}, {9, 12}, {-9, 12}}, kLeather);
            p.Stick(-8, 4, 8, 4, 1.2, Rgb(90, 60, 36));
            p.Ball(-10, -9, 3.5, 3, Shade(kLeather, -15));
            p.Ball(10, -9, 3.5, 3, Shade(kLeather, -15));
            break;
        case 2:  // leggings
            p.Stick(-4, -10, -5, 12, 3.6, kLeather);
            p.Stick(4, -10, 5, 12, 3.6, kLeather);
            p.Stick(-7, -10, 7, -10, 1.6, Rgb(90, 60, 36));
            break;
        default:  // boots
            p.Stick(-5, -8, -5, 6, 3, Rgb(110, 76, 46));
            p.Stick(-5, 7, 1, 8, 3, Rgb(110, 76, 46));
            p.Stick(5, -8, 5, 6, 3, Rgb(96, 66, 40));
            p.Stick(5, 7, 11, 8, 3, Rgb(96, 66, 40));
            break;
    }
}

void Goods(Pic& p, int frame) {
    if (frame == 0) {  // gold coins
        for (int i = 0; i < 4; ++i) p.Ball(-5 + i * 3.5, 4 - i * 3, 5, 3, kGold);
    } else if (frame < 10 || (frame >= 30 && frame < 40)) {  // potions and dye
        // Frames 1 and 2 are health potions, 3 and 4 mana potions, 5 the cure for poison.
        const uint32_t liquid[10] = {Rgb(200, 30, 40), Rgb(200, 30, 40), Rgb(200, 30, 40), Rgb(40, 80, 220), Rgb(40, 80, 220),
                                     Rgb(60, 180, 70), Rgb(240, 240, 240), Rgb(240, 140, 40), Rgb(60, 200, 200), Rgb(120, 40, 30)};
        const bool dye = frame >= 30;
        p.Ball(0, 4, dye ? 6 : 7, dye ? 7 : 7, dye ? Rgb(200, 120, 180) : liquid[frame % 10]);
        p.Stick(0, -6, 0, -2, 2.4, Rgb(200, 220, 230));
        p.Stick(0, -9, 0, -8, 2.6, Rgb(150, 100, 60));
    } else if (frame == 10) {  // apple
        p.Ball(0, 2, 8, 8, Rgb(210, 40, 40));
        p.Stick(0, -6, 2, -10, 0.8, Rgb(90, 60, 30));
        p.Ball(4, -8, 3, 1.5, Rgb(70, 150, 50));
    } else if (frame < 20) {  // bread and other food
        p.Ball(0, 2, 12, 7, Rgb(206, 150, 80));
        for (int i = -1; i <= 1; ++i) p.Stick(i * 5 - 1, -1, i * 5 + 1, 4, 0.6, Rgb(150, 96, 40));
    } else if (frame < 30) {  // arrows
        for (int i = 0; i < 3; ++i) {
            const double d = (i - 1) * 3.5;
            p.Stick(-10 + d, 10, 8 + d, -8, 0.7, kWood);
            p.Poly({{8 + d, -8}, {11 + d, -12}, {6 + d, -10}}, kSteel);
            p.Stick(-10 + d, 10, -12 + d, 8, 1.0, Rgb(240, 240, 240));
        }
    } else if (frame == 40) {  // an iron bar
        p.Poly({{-11, 2}, {-6, -4}, {11, -4}, {7, 4}}, Rgb(150, 154, 166));
        p.Poly({{-11, 2}, {7, 4}, {7, 8}, {-11, 6}}, Rgb(110, 114, 126));
    } else if (frame == 41) {  // iron ore
        p.Ball(-3, 2, 8, 6, Rgb(110, 96, 90));
        p.Ball(4, -1, 5, 4, Rgb(130, 110, 100));
        p.Ball(-2, 0, 1.5, 1.5, Rgb(200, 120, 90));
    } else if (frame == 42) {  // wood
        p.Stick(-10, 4, 10, -2, 3.5, kWood);
        p.Stick(-8, 9, 10, 4, 3.2, Shade(kWood, -15));
    } else if (frame == 43) {  // leather
        p.Poly({{-10, -8}, {9, -10}, {11, 6}, {-2, 10}, {-11, 5}}, kLeather);
    } else if (frame >= 60 && frame <= 62) {  // fish: trout, carp, pike
        const uint32_t scales[3] = {Rgb(150, 170, 190), Rgb(200, 160, 70), Rgb(110, 150, 90)};
        const double len = 9 + (frame - 60) * 2;
        p.Ball(-1, 1, len, 4.5, scales[frame - 60]);
        p.Poly({{len - 2, 1}, {len + 6, -5}, {len + 6, 7}}, Shade(scales[frame - 60], -30));
        p.Ball(-len + 4, 0, 1.2, 1.2, Rgb(20, 20, 20));
    } else if (frame >= 63 && frame <= 66) {  // pendants on a chain
        const uint32_t gem[4] = {Rgb(220, 60, 50), Rgb(70, 200, 90), Rgb(80, 120, 240), Rgb(190, 90, 230)};
        for (int i = 0; i < 6; ++i) p.Stick(-8 + i * 1.5, -10 + i * 2.5, -6.5 + i * 1.5, -7.5 + i * 2.5, 0.5, kGold);
        for (int i = 0; i < 6; ++i) p.Stick(8 - i * 1.5, -10 + i * 2.5, 6.5 - i * 1.5, -7.5 + i * 2.5, 0.5, kGold);
        p.Ball(0, 6, 5, 6, kGold);
        p.Ball(0, 6, 3, 4, gem[frame - 63]);
    } else if (frame == 128 || frame == 129) {  // upgrade stones: weapon (blue), armour (green)
        const uint32_t col = frame == 128 ? Rgb(90, 130, 230) : Rgb(80, 190, 120);
        p.Poly({{-9, 4}, {-5, -8}, {6, -9}, {10, 2}, {3, 9}}, col);
        p.Poly({{-5, -8}, {6, -9}, {2, -3}}, Shade(col, 50));
    } else if (frame == 47) {  // a herb
        p.Stick(0, 11, 0, -4, 0.8, Rgb(70, 120, 40));
        p.Ball(-5, -2, 5, 2.5, Rgb(80, 170, 60));
        p.Ball(5, -6, 5, 2.5, Rgb(90, 180, 70));
        p.Ball(-3, -9, 3.5, 2, Rgb(100, 190, 80));
    } else if (frame == 48) {  // a ruby
        p.Poly({{0, -9}, {8, -2}, {0, 9}, {-8, -2}}, Rgb(220, 40, 60));
    } else if (frame == 49) {  // a mushroom
        p.Stick(0, 2, 0, 10, 2.6, Rgb(232, 222, 200));
        p.Ball(0, -1, 10, 5, Rgb(190, 60, 40));
        p.Ball(-4, -2, 1.5, 1.2, Rgb(246, 240, 230));
        p.Ball(4, -3, 1.5, 1.2, Rgb(246, 240, 230));
    } else {  // gems
        const uint32_t gem[6] = {Rgb(220, 40, 60), Rgb(60, 200, 90), Rgb(60, 100, 230), Rgb(230, 220, 80), Rgb(180, 80, 220), Rgb(240, 240, 250)};
        p.Poly({{0, -9}, {8, -2}, {0, 9}, {-8, -2}}, gem[frame % 6]);
    }
}

// Necklaces (sprite 8): frame 0 of iron, frame 1 with a ruby.
void Necklace(Pic& p, int frame) {
    for (int i = 0; i < 12; ++i) {
        const double a0 = i * 0.5236, a1 = a0 + 0.5236;
        p.Stick(9 * std::cos(a0), -2 + 8 * std::sin(a0), 9 * std::cos(a1), -2 + 8 * std::sin(a1), 0.9, Rgb(170, 172, 182));
    }
    if (frame == 1) p.Poly({{0, 3}, {4, 7}, {0, 12}, {-4, 7}}, Rgb(220, 40, 60));
}

// Slate pieces (frames 151..154: the four quarters of a tablet) and the whole slate (155).
void Slate(Pic& p, int frame) {
    const uint32_t stone = Rgb(176, 168, 150), rune = Rgb(90, 70, 140);
    if (frame == 155) {
        p.Poly({{-10, -12}, {10, -12}, {11, 12}, {-11, 12}}, stone);
        for (int i = 0; i < 4; ++i) p.Stick(-6, -7 + i * 5, 6, -7 + i * 5, 0.6, rune);
        return;
    }
    const int q = frame - 151;
    const double sx = q == 2 || q == 3 ? 1 : -1, sy = q == 1 || q == 3 ? 1 : -1;
    p.Poly({{0, 0}, {10 * sx, 0}, {11 * sx, 12 * sy}, {0, 11 * sy}}, stone);
    p.Stick(3 * sx, 5 * sy, 8 * sx, 5 * sy, 0.6, rune);
}

void Tool(Pic& p, int frame) {
    if (frame % 2 == 0) {  // pickaxe
        p.Stick(-8, 11, 6, -7, 1.4, kWood);
        for (int i = 0; i < 2; ++i) p.Stick(6, -7, i ? 12 : -2, i ? 0 : -12, 1.6, Rgb(150, 150, 156));
    } else {  // fishing rod
        p.Stick(-10, 12, 10, -12, 1.0, kWood);
        p.Stick(10, -12, 11, 4, 0.3, Rgb(230, 230, 230));
        p.Ball(-7, 9, 2.5, 2.5, Rgb(160, 120, 70));
    }
}

// The crafting tools at the frames the client knows them by: 0 the bench, 55 the alchemy bowl,
// 113 the anvil; the frames between are empty.
void CraftTool(Pic& p, int frame) {
    if (frame == 0) {
        p.Poly({{-13, -4}, {13, -4}, {11, 1}, {-11, 1}}, kWood);
        p.Stick(-9, 1, -10, 11, 1.5, Shade(kWood, -20));
        p.Stick(9, 1, 10, 11, 1.5, Shade(kWood, -20));
        p.Stick(-4, -7, 5, -10, 1.2, kSteel);
    } else if (frame == 55) {
        p.Ball(0, 3, 11, 7, Rgb(150, 140, 160));
        p.Ball(0, 0, 8, 3, Rgb(90, 160, 120));
        p.Stick(4, -2, 10, -11, 1.5, Rgb(120, 110, 130));
    } else if (frame == 113) {
        p.Poly({{-13, -7}, {11, -7}, {8, -1}, {-6, -1}}, Rgb(96, 98, 108));
        p.Poly({{-4, -1}, {4, -1}, {7, 10}, {-7, 10}}, Rgb(76, 78, 88));
    }
}

// Papers with a seal: 0 the guild admission ticket, 1 the secession ticket, 2 the arena's
// entrance ticket.
void Paper(Pic& p, int frame) {
    const uint32_t seal[3] = {Rgb(60, 150, 70), Rgb(190, 50, 40), Rgb(200, 160, 40)};
    p.Poly({{-9, -10}, {8, -11}, {10, 9}, {-8, 10}}, Rgb(236, 226, 196));
    for (int i = 0; i < 3; ++i) p.Stick(-5, -6 + i * 4, 5, -6.5 + i * 4, 0.6, Rgb(120, 110, 90));
    p.Ball(4, 6, 3, 3, seal[frame % 3]);
}

ArtFrame ItemFrame(int sprite, int frame, bool ground) {
    Pic p;
    p.k = ground ? 0.8 : 1.0;
    switch (sprite) {
        case 1: Weapon(p, frame); break;
        case 2: ShieldPic(p, frame); break;
        case 3: Armour(p, frame); break;
        case 7: Slate(p, frame); break;
        case 8: Necklace(p, frame); break;
        case 15: Tool(p, frame); break;
        case 16: CraftTool(p, frame); break;
        case 17: Paper(p, frame); break;
        default: Goods(p, sprite == 6 ? frame : 44 + (sprite + frame) % 6); break;
    }
    return p.Frame();
}

}  // namespace

int ItemArtFrameCount(int slot) {
    const bool ground = slot > 100 && slot < 130;
    const bool bag = slot > 300 && slot < 330;
    if (!ground && !bag) return 0;
    const int sprite = slot - (ground ? 100 : 300);
    if (sprite == 16) return kCraftToolFrames;
    return sprite == 6 || sprite == 7 ? kLongFrames : kFrames;
}

bool MakeItemArt(int slot, PackSprite* out) {
    const int count = ItemArtFrameCount(slot);
    if (count == 0) return false;
    const bool ground = slot < 300;
    const int sprite = slot - (ground ? 100 : 300);
    std::vector<ArtFrame> frames;
    for (int f = 0; f < count; ++f) frames.push_back(ItemFrame(sprite, f, ground));
    *out = BuildArtSprite(slot, frames, 8, 8);
    return true;
}

}  // namespace tools
