// Every blitter against its pixel rule written out with the blend and tint tables, on a back
// buffer whose pitch is not 800, clipped at every edge, in RGB565 and RGB555, on every way of
// computing the processor has.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>
#include "gfx_fixture.h"
#include "platform/blend_tables.h"
#include "platform/blit_kernels.h"

namespace {

// Draws sprites into the back buffer and compares every pixel with a copy worked out by a slow,
// plain rule. The usual round is FillRandom, Snapshot, the draw, ApplyRule on the snapshot and
// ExpectSame; the rule runs after the draw because it reads the sprite's pixels, which are loaded
// by drawing. UseFormat comes first in each fixture test, since it builds the tables and opens the
// sprites that the draws and rules share. OnEveryPath repeats a check for each way of computing,
// and the packed frames are also tested directly on plain buffers.
struct Ch {
    int r, g, b;
};
// Format 1 is RGB565, with green from 0 to 63; any other value is read as RGB555, where the top
// bit is dropped and green ends at 31.
Ch Split(uint16_t p, int f) {
    if (f == 1) return {p >> 11, (p >> 5) & 63, p & 31};
    return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
}
// The inverse of Split. Channels are not masked, so a value above its channel's range would spill
// into the neighbour; the rules rely on the tables to keep results in range.
uint16_t Pack(Ch c, int f) {
    return static_cast<uint16_t>(f == 1 ? (c.r << 11) | (c.g << 5) | c.b : (c.r << 10) | (c.g << 5) | c.b);
}
int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// A 440 x 90 sheet of long runs: two a row, of lengths around every vector boundary (1 to 200
// pixels), every ninth row from the fifth empty; the rest the key, the top left pixel too.
constexpr int kRunsW = 440, kRunsH = 90;
std::vector<uint16_t> LongRunSheet(uint16_t key) {
    static const int kLengths[] = {1, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 127, 128, 129, 190, 200, 150, 113};
    std::mt19937 random(41);
    // The fixed seed gives the same sheet on each call, so the tests that use it work on the same
    // runs.
    std::vector<uint16_t> sheet(kRunsW * kRunsH, key);
    for (int y = 0; y < kRunsH; ++y) {
        if (y % 9 == 4) continue;
        // The first run starts at column 1 to 11, which leaves column 0 to the key. Row 0 has one
        // pixel at column 1, the key at column 2, then 32 pixels from column 3 to 34; the frames
        // at (3, 0) of size 32 x 1 depend on this.
        const int first = 1 + y * 5 % 11, firstLength = kLengths[y % 20];
        // One to three key pixels part the runs. The furthest end is 11 + 200 + 3 + 200 = 414, so
        // no row overruns the 440 columns and the last ones stay the key.
        const int second = first + firstLength + 1 + y % 3, secondLength = kLengths[(y * 3 + 5) % 20];
        for (int x = first; x < first + firstLength; ++x) sheet[y * kRunsW + x] = static_cast<uint16_t>(random() | 1);
        for (int x = second; x < second + secondLength; ++x) sheet[y * kRunsW + x] = static_cast<uint16_t>(random() | 1);
    }
    return sheet;
}

// Runs the check on every way of computing this processor has, then leaves the widest.
void OnEveryPath(const std::function<void(blit::Path)>& check) {
    for (blit::Path path : blit::AvailablePaths()) {
        blit::SetWidestPath(path);
        check(path);
    }
    // Also reached when an ASSERT fails inside the check, because that only leaves the check's own
    // lambda; a later test does not inherit a narrow path.
    blit::SetWidestPath(blit::Path::Avx512);
}

using Rule = std::function<uint16_t(uint16_t s, uint16_t d)>;
using DrawCall = std::function<void(CSprite&, int x, int y, int frame)>;

// A draw and the rule it must match. The rule sees only the pixels that are to be written: when
// keyed is set, ApplyRule skips the key pixels before calling it.
struct Member {
    const char* name;
    DrawCall draw;
    Rule rule;
    bool keyed;
};

// Owns the display and three sprites from one pack. SetUp only writes the pack; the sprites stay
// null until a test calls UseFormat.
class BlitTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // The padding has to be set before the display is made. Rows are then 824 pixels apart, so
        // code that takes the pitch for the width of 800 lands on wrong pixels.
        host::SetSurfacePitchPadding(24);
        display_ = MakeDisplay();
        ASSERT_EQ(display_->pitchPixels, 824);
        // The tint rules read these tables directly, so they must be filled before any expected
        // value is computed.
        FillTintTables();
        // One 70 x 50 sheet of random pixels, a quarter of them the key (its top-left pixel).
        std::mt19937 random(7);
        std::vector<uint16_t> sheet(70 * 50);
        for (uint16_t& p : sheet) p = random() % 4 == 0 ? kKey : static_cast<uint16_t>(random());
        // The key is taken from the top left pixel, so this one may not be left to chance.
        sheet[0] = kKey;
        tools::PackSprite sprite;
        sprite.sheet.width = 70;
        sprite.sheet.height = 50;
        // The pack holds 24-bit colours; they become 16-bit again in the layout the display has
        // when the sprite is decoded.
        for (uint16_t p : sheet) sprite.sheet.pixels.push_back(tools::Rgb565To24(p));
        tools::PackFrame f;
        // The negative pivot moves the frame up and left of the point given to the draw, so a draw
        // or rule that forgets the pivot shows up as a shifted picture.
        f.srcX = 3, f.srcY = 2, f.width = 61, f.height = 45, f.pivotX = -5, f.pivotY = -7;
        sprite.frames.push_back(f);
        tools::PackFrame whole;
        whole.width = 70, whole.height = 50;
        sprite.frames.push_back(whole);
        // Frames 2.. of widths 1..kWidths, 5 rows high; odd widths in the sheet's lower right corner.
        for (int w = 1; w <= kWidths; ++w) {
            tools::PackFrame narrow;
            narrow.width = static_cast<int16_t>(w), narrow.height = 5;
            // Odd widths end exactly at the sheet's last column and last row: width 7 starts at
            // column 63, row 45. Reading a full vector there would run past the pixels. Even
            // widths lie inside: width 8 starts at column 4, row 8.
            narrow.srcX = static_cast<uint16_t>(w % 2 ? 70 - w : 3 + w % 7);
            narrow.srcY = static_cast<uint16_t>(w % 2 ? 45 : w % 20);
            sprite.frames.push_back(narrow);
        }
        // A 200 x 180 sheet for the 128 x 128 windows.
        tools::PackSprite big;
        big.sheet.width = 200;
        big.sheet.height = 180;
        for (int i = 0; i < 200 * 180; ++i) {
            big.sheet.pixels.push_back(tools::Rgb565To24(i == 0 || random() % 5 == 0 ? kKey : random()));
        }
        tools::PackFrame corner;
        // An offset of (10, 20) into this frame is sheet position (30, 30), the corner the window
        // test expects.
        corner.srcX = 20, corner.srcY = 10, corner.width = 150, corner.height = 150, corner.pivotX = 4, corner.pivotY = 3;
        big.frames.push_back(corner);
        // Two discs side by side on the key: long runs, copied run by run; the frame starts inside
        // the first disc so that runs begin left of it.
        tools::PackSprite discs;
        discs.sheet.width = 160;
        discs.sheet.height = 70;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 160; ++x) {
                int cx = x < 80 ? 40 : 120;
                // Each disc has radius 34 about row 35, so the widest rows cover columns 7 to 73
                // and 87 to 153.
                bool inside = (x - cx) * (x - cx) + (y - 35) * (y - 35) < 34 * 34 && !(x == 0 && y == 0);
                discs.sheet.pixels.push_back(tools::Rgb565To24(inside ? static_cast<uint16_t>(random() | 1) : kKey));
            }
        }
        tools::PackFrame inner;
        // The frame covers columns 25 to 144, so it cuts the left side of the first disc and the
        // right side of the second: runs are trimmed at both ends.
        inner.srcX = 25, inner.srcY = 3, inner.width = 120, inner.height = 64, inner.pivotX = -8, inner.pivotY = 2;
        discs.frames.push_back(inner);
        // The order here gives the sprite numbers 0, 1 and 2 that UseFormat opens.
        WritePack("Blit", {sprite, big, discs});
    }

    // Switches the layout for everything that follows. The format is set before the tables are
    // built and the sprites opened, as both depend on it. Rules made by Members must be asked for
    // with the same format, or they would split the pixels differently from the draws.
    void UseFormat(int format) {
        display_->pixelFormat = static_cast<uint8_t>(format);
        display_->BuildBlendTables();
        // Fresh sprites, decoded in this layout.
        sprite_ = OpenSprite(*display_, "Blit", 0);
        big_ = OpenSprite(*display_, "Blit", 1);
        discs_ = OpenSprite(*display_, "Blit", 2);
    }

    // Fills the whole pitch, the 24 padding columns included, so a write beyond column 799 is
    // noticed too. The same seed gives the same picture.
    void FillRandom(uint32_t seed) {
        uint32_t x = seed * 2654435761u + 1;
        for (int i = 0; i < display_->pitchPixels * 600; ++i) {
            // Only the upper half of the state is used, since the low bits of such a generator
            // repeat after a few steps.
            x = x * 1103515245u + 12345u;
            display_->backBufferPixels[i] = static_cast<uint16_t>(x >> 16);
        }
    }

    // Copies the padding as well, which keeps indices the same as in the back buffer: y *
    // pitchPixels + x.
    std::vector<uint16_t> Snapshot() const {
        return std::vector<uint16_t>(display_->backBufferPixels, display_->backBufferPixels + display_->pitchPixels * 600);
    }

    // Applies the rule to every pixel of the frame rectangle (w x h from the sheet corner) that
    // lands inside the clip rectangle.
    void ApplyRule(std::vector<uint16_t>& want, const CSprite& s, int sheetX, int sheetY, int w, int h, int dx, int dy,
                   const Rule& rule, bool keyed) const {
        // The clip is read now, not when the draw was made, so the caller must leave it unchanged
        // between the two, or set here the one that the draw should have obeyed.
        const RECT& clip = display_->clipRect;
        for (int fy = 0; fy < h; ++fy) {
            for (int fx = 0; fx < w; ++fx) {
                int X = dx + fx, Y = dy + fy;
                if (X < clip.left || X >= clip.right || Y < clip.top || Y >= clip.bottom) continue;
                // Reads the decoded sheet, so the sprite must have been loaded, and the rectangle
                // must lie inside the sheet where the clip lets it through; callers trim frames
                // that hang over.
                uint16_t p = s.pixels[(sheetY + fy) * s.pitchPixels + sheetX + fx];
                // Compared with the sprite's own key and not kKey, because the key's 16-bit value
                // differs between the two layouts.
                if (keyed && p == s.colourKey) continue;
                // The destination comes from the expected picture itself, so several calls in a
                // row add up as several draws do.
                uint16_t& d = want[Y * display_->pitchPixels + X];
                d = rule(p, d);
            }
        }
    }

    // Stops at the first wrong pixel to keep one bad draw from flooding the output. The failure is
    // not fatal, so the remaining cases still run. An x of 800 or more in the message means the
    // padding was written.
    void ExpectSame(const std::vector<uint16_t>& want, const std::string& what) const {
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i] != display_->backBufferPixels[i]) {
                ADD_FAILURE() << what << ": pixel (" << i % display_->pitchPixels << ", " << i / display_->pitchPixels
                              << ") is " << display_->backBufferPixels[i] << ", want " << want[i];
                return;
            }
        }
    }

    // The members whose rule is one pixel at a time over the clipped frame.
    std::vector<Member> Members(int f) {
        // The subtractive tables belong to the display, while the additive ones are process-wide;
        // these rules therefore need display_ to stay alive.
        const DXC_ddraw& dd = *display_;
        // Holds references to the tables, so a rule sees whatever was built last. The row is the
        // destination's channel and the column the source's; swapping them would go wrong for the
        // 70, 50 and 25 percent tables, where only the source is scaled.
        auto table = [f](const int32_t (&rb)[64][64], const int32_t (&g)[64][64]) -> Rule {
            return [f, &rb, &g](uint16_t s, uint16_t d) {
                Ch a = Split(s, f), b = Split(d, f);
                return Pack({rb[b.r][a.r], g[b.g][a.g], rb[b.b][a.b]}, f);
            };
        };
        // Replaces the destination by the shifted source. The offset alone is held to -255..254,
        // which becomes column 0 to 509: -4000 uses column 0 and 9000 column 509. A red of 20 with
        // offset 10 reads column 265 and gives 30.
        auto tint = [f](int dR, int dG, int dB) -> Rule {
            return [=](uint16_t s, uint16_t) {
                Ch a = Split(s, f);
                int r = Clamp(dR, -255, 254) + 255, g = Clamp(dG, -255, 254) + 255, b = Clamp(dB, -255, 254) + 255;
                const int32_t (&gt)[64][510] = f == 1 ? tintTable6 : tintTable5;
                return Pack({tintTable5[a.r][r], gt[a.g][g], tintTable5[a.b][b]}, f);
            };
        };
        // Adds source and destination in full, shifts the sum, and never falls below the
        // destination's own channel. Here the whole index is clamped and not the offset: a sum of
        // 30 with offset -300 gives -15, held to row 0, where the result is the destination
        // unchanged.
        auto addTint = [f](int dR, int dG, int dB) -> Rule {
            return [=](uint16_t s, uint16_t d) {
                Ch a = Split(s, f), b = Split(d, f);
                const int32_t (&ft)[510][64] = f == 1 ? tintFloorTable6 : tintFloorTable5;
                auto one = [](const int32_t (&t)[510][64], int sum, int off, int dc) {
                    return t[Clamp(sum + off + 255, 0, 509)][dc];
                };
                return Pack({one(tintFloorTable5, blendAdd100RB[b.r][a.r], dR, b.r),
                             one(ft, blendAdd100G[b.g][a.g], dG, b.g),
                             one(tintFloorTable5, blendAdd100RB[b.b][a.b], dB, b.b)},
                            f);
            };
        };
        // Takes the source plus the level away from the destination. Level 3 with source 5 and
        // destination 20 leaves 12. A negative level weakens the source: 2 - 5 is held to 0, so
        // nothing is taken away.
        auto sub = [f, &dd](int level) -> Rule {
            return [f, &dd, level](uint16_t s, uint16_t d) {
                Ch a = Split(s, f), b = Split(d, f);
                // Green has twice as many steps in RGB565, so the level is doubled there to darken
                // all channels alike.
                int gl = f == 1 ? 2 * level : level;
                return Pack({dd.blendSubRB[b.r][Clamp(a.r + level, 0, 63)], dd.blendSubG[b.g][Clamp(a.g + gl, 0, 63)],
                             dd.blendSubRB[b.b][Clamp(a.b + level, 0, 63)]},
                            f);
            };
        };
        Rule copy = [](uint16_t s, uint16_t) { return s; };
        // Divides each channel by four in one shift; the mask removes the bits that slid in from
        // the neighbouring channel. White, 0xFFFF, becomes 0x39E7: red 7, green 15, blue 7. The
        // source decides only which pixels are touched.
        Rule dark = [f](uint16_t, uint16_t d) { return static_cast<uint16_t>((d >> 2) & (f == 1 ? 0x39E7 : 0x1CE7)); };
        auto call = [](void (CSprite::*m)(int, int, int, uint32_t)) -> DrawCall {
            // 77 is the time of use handed to the draw; it has no bearing on the pixels.
            return [m](CSprite& s, int x, int y, int frame) { (s.*m)(x, y, frame, 77); };
        };
        auto tinted = [](void (CSprite::*m)(int, int, int, int, int, int, uint32_t), int r, int g, int b) -> DrawCall {
            return [=](CSprite& s, int x, int y, int frame) { (s.*m)(x, y, frame, r, g, b, 77); };
        };
        auto subtractive = [](int level) -> DrawCall {
            // The level comes after the time here, unlike the tint offsets, which come before it.
            return [level](CSprite& s, int x, int y, int frame) { s.Blit_Subtractive(x, y, frame, 77, level); };
        };
        // In each row the numbers given to the draw must equal those given to the rule. The
        // extreme rows push the offsets past the tables, and level 40 empties each channel, since
        // it exceeds 31 before the source is added.
        return {
            {"Keyed", call(&CSprite::Blit_Keyed), copy, true},
            {"Opaque", call(&CSprite::Blit_Opaque), copy, false},
            {"Additive100", call(&CSprite::Blit_Additive100), table(blendAdd100RB, blendAdd100G), true},
            {"Additive100NoKey", call(&CSprite::Blit_Additive100NoKey), table(blendAdd100RB, blendAdd100G), false},
            {"Additive70", call(&CSprite::Blit_Additive70), table(blendAdd70RB, blendAdd70G), true},
            {"Additive70NoKey", call(&CSprite::Blit_Additive70NoKey), table(blendAdd70RB, blendAdd70G), false},
            {"Additive50", call(&CSprite::Blit_Additive50), table(blendAdd50RB, blendAdd50G), true},
            {"Additive50NoKey", call(&CSprite::Blit_Additive50NoKey), table(blendAdd50RB, blendAdd50G), false},
            {"Additive25", call(&CSprite::Blit_Additive25), table(blendAdd25RB, blendAdd25G), true},
            {"Additive25NoKey", call(&CSprite::Blit_Additive25NoKey), table(blendAdd25RB, blendAdd25G), false},
            {"Alpha50", call(&CSprite::Blit_Alpha50), table(blendAvgRB, blendAvgG), true},
            {"DarkSilhouette", call(&CSprite::Blit_DarkSilhouette), dark, true},
            {"Tinted", tinted(&CSprite::Blit_Tinted, 10, -20, 5), tint(10, -20, 5), true},
            {"TintedToTheLimits", tinted(&CSprite::Blit_Tinted, -255, 254, -31), tint(-255, 254, -31), true},
            {"TintedBeyondTheTable", tinted(&CSprite::Blit_Tinted, -4000, 9000, 3), tint(-4000, 9000, 3), true},
            {"AdditiveTinted", tinted(&CSprite::Blit_AdditiveTinted, 5, -3, 40), addTint(5, -3, 40), true},
            {"AdditiveTintedFar", tinted(&CSprite::Blit_AdditiveTinted, -300, 191, -20), addTint(-300, 191, -20), true},
            {"AdditiveTintedBeyond", tinted(&CSprite::Blit_AdditiveTinted, 70000, -70000, 400),
             addTint(70000, -70000, 400), true},
            {"Subtractive0", subtractive(0), sub(0), true},
            {"Subtractive3", subtractive(3), sub(3), true},
            {"Subtractive40", subtractive(40), sub(40), true},
            {"SubtractiveNegative", subtractive(-5), sub(-5), true},
        };
    }

    // The check of every member in both layouts on every way of computing: one pixel at a time
    // through the tables, and each width of vectors.
    void ForEveryPathAndMember(const std::function<void(blit::Path, int format, const Member&)>& check) {
        OnEveryPath([&](blit::Path path) {
            for (int f : {1, 2}) {
                // Inside the path loop on purpose: each way of computing starts with freshly
                // opened sprites and not with pixels decoded for the one before.
                UseFormat(f);
                for (const Member& m : Members(f)) check(path, f, m);
            }
        });
    }

    static std::string PathName(blit::Path path) {
        // Indexed by the enum's value, so the names must keep the order of blit::Path.
        static const char* const kNames[] = {" one by one", " SSE2", " AVX2", " AVX-512"};
        return kNames[static_cast<int>(path)];
    }

    static constexpr uint16_t kKey = 0xF81F;
    // The narrow frames take numbers 2 to 41, width w being frame 1 + w; the first number without
    // a frame is 2 + kWidths.
    static constexpr int kWidths = 40;
    std::unique_ptr<DXC_ddraw> display_;
    std::unique_ptr<CSprite> sprite_, big_, discs_;
};

// Frame 0 lands at (x - 5, y - 7), 61 x 45.
const struct Place {
    // The points are handed to the draws before the pivot is added. With frame 0, x = 780 covers
    // columns 775 to 835, past both the screen and the pitch of 824, so an unclipped row would run
    // on into the next one.
    const char* where;
    int x, y;
} kPlaces[] = {{"inside", 100, 100}, {"over the left edge", -20, 100}, {"over the right edge", 780, 300},
               {"over the top", 300, 2},  {"over the bottom", 200, 580},  {"over the top left", -30, -25},
               {"over the lower right", 790, 590}, {"outside", -200, 100}, {"below", 100, 700}};

}  // namespace

TEST_F(BlitTest, EveryMemberFollowsItsRuleClippedAtEveryEdge) {
    ForEveryPathAndMember([&](blit::Path path, int f, const Member& m) {
        for (const Place& p : kPlaces) {
            // The narrow clip shows that the draws obey clipRect and not just the size of the
            // screen.
            for (RECT clip : {RECT{0, 0, 800, 600}, RECT{50, 40, 300, 200}}) {
                display_->clipRect = clip;
                FillRandom(static_cast<uint32_t>(p.x * 31 + p.y));
                std::vector<uint16_t> want = Snapshot();
                const CSpriteFrame& fr = sprite_->frames[0];
                m.draw(*sprite_, p.x, p.y, 0);
                // ApplyRule would read through a null pointer otherwise. The first place lies
                // inside the clip, so its draw has to load the pixels.
                ASSERT_NE(sprite_->pixels, nullptr);  // loaded by the first draw that reached the load
                ApplyRule(want, *sprite_, fr.srcX, fr.srcY, fr.width, fr.height, p.x + fr.pivotX, p.y + fr.pivotY,
                          m.rule, m.keyed);
                ExpectSame(want, std::string(m.name) + " " + p.where + " format " + std::to_string(f) +
                                     (clip.left ? " narrow clip" : "") + PathName(path));
            }
        }
        display_->clipRect = RECT{0, 0, 800, 600};
    });
}

TEST_F(BlitTest, RowsOfEveryWidthFollowTheRule) {
    // Frames 1 to 40 pixels wide, every other one in the sheet's lower right corner: the last,
    // partial vector of each row, and nothing read past the sheet.
    ForEveryPathAndMember([&](blit::Path path, int f, const Member& m) {
        FillRandom(static_cast<uint32_t>(f));
        std::vector<uint16_t> want = Snapshot();
        for (int w = 1; w <= kWidths; ++w) {
            // One cell of 60 x 40 for each width, ten to a row: width 27 goes to (380, 100). No
            // frame reaches its neighbour's cell, so all forty are compared in one go.
            const int x = 20 + (w - 1) % 10 * 60, y = 20 + (w - 1) / 10 * 40;
            const CSpriteFrame& fr = sprite_->frames[1 + w];
            m.draw(*sprite_, x, y, 1 + w);
            ApplyRule(want, *sprite_, fr.srcX, fr.srcY, fr.width, fr.height, x, y, m.rule, m.keyed);
        }
        ExpectSame(want, std::string(m.name) + " format " + std::to_string(f) + PathName(path));
    });
}

TEST_F(BlitTest, KeyedCopiesOfLongRunsFollowTheRule) {
    UseFormat(1);
    Rule copy = [](uint16_t s, uint16_t) { return s; };
    OnEveryPath([&](blit::Path path) {
        for (const Place& p : kPlaces) {
            for (RECT clip : {RECT{0, 0, 800, 600}, RECT{50, 40, 300, 200}}) {
                display_->clipRect = clip;
                FillRandom(31);
                std::vector<uint16_t> want = Snapshot();
                discs_->Blit_Keyed(p.x, p.y, 0, 1);
                // The numbers are the inner frame's rectangle and pivot from SetUp.
                ApplyRule(want, *discs_, 25, 3, 120, 64, p.x - 8, p.y + 2, copy, true);
                ExpectSame(want, std::string("keyed runs ") + p.where + PathName(path));
                FillRandom(32);
                want = Snapshot();
                // Here 77 is a length in columns. The cut falls at sheet column 102, inside the
                // second disc, so a run has to be shortened.
                discs_->Blit_KeyedPartial(p.x, p.y, 0, 77, 1, 0);
                ApplyRule(want, *discs_, 25, 3, 77, 64, p.x - 8, p.y + 2, copy, true);
                ExpectSame(want, std::string("keyed partial runs ") + p.where + PathName(path));
            }
        }
    });
}

TEST_F(BlitTest, WindowsOf128CutFromFrameZero) {
    for (int f : {1, 2}) {
        UseFormat(f);
        Rule copy = [](uint16_t s, uint16_t) { return s; };
        Rule avg = [f](uint16_t s, uint16_t d) {
            Ch a = Split(s, f), b = Split(d, f);
            return Pack({blendAvgRB[b.r][a.r], blendAvgG[b.g][a.g], blendAvgRB[b.b][a.b]}, f);
        };
        for (const Place& p : kPlaces) {
            FillRandom(5);
            std::vector<uint16_t> want = Snapshot();
            // The window starts at the frame's corner plus the offset: 20 + 10 and 10 + 20, which
            // is (30, 30). The pivot (4, 3) still applies to the destination.
            big_->Blit_OpaqueWindow128(p.x, p.y, 10, 20, 9);
            ApplyRule(want, *big_, 30, 30, 128, 128, p.x + 4, p.y + 3, copy, false);
            ExpectSame(want, std::string("OpaqueWindow128 ") + p.where);
            FillRandom(6);
            want = Snapshot();
            big_->Blit_Alpha50Window128(p.x, p.y, 10, 20, 9);
            // The averaging window skips key pixels, while the opaque one above copies them.
            ApplyRule(want, *big_, 30, 30, 128, 128, p.x + 4, p.y + 3, avg, true);
            ExpectSame(want, std::string("Alpha50Window128 ") + p.where);
        }
        // A window reaching past the sheet draws only what lies in it.
        FillRandom(8);
        std::vector<uint16_t> want = Snapshot();
        big_->Blit_OpaqueWindow128(100, 100, 100, 100, 9);
        // The window starts at sheet position (120, 110), leaving 80 columns and 70 rows of the
        // 200 x 180 sheet. The frame itself ends at column 170 and row 160, so it is the sheet
        // that limits the window and not the frame.
        ApplyRule(want, *big_, 120, 110, 80, 70, 104, 103, copy, false);
        ExpectSame(want, "window past the sheet");
    }
}

TEST_F(BlitTest, KeyedPartialDrawsTheFirstColumnsOrRows) {
    UseFormat(1);
    Rule copy = [](uint16_t s, uint16_t) { return s; };
    const struct {
        // With vertical 0 the length counts columns, with 1 it counts rows. A length beyond the
        // frame is cut to 61 or 45, and zero or less draws nothing.
        int length, vertical, w, h;
    } cases[] = {{37, 0, 37, 45}, {200, 0, 61, 45}, {20, 1, 61, 20}, {200, 1, 61, 45}, {0, 0, 0, 0}, {-5, 1, 0, 0}};
    OnEveryPath([&](blit::Path path) {
        for (const auto& c : cases) {
            for (const Place& p : kPlaces) {
                FillRandom(11);
                std::vector<uint16_t> want = Snapshot();
                sprite_->Blit_KeyedPartial(p.x, p.y, 0, c.length, 3, c.vertical);
                ApplyRule(want, *sprite_, 3, 2, c.w, c.h, p.x - 5, p.y - 7, copy, true);
                ExpectSame(want, "partial " + std::to_string(c.length) + " " + p.where + PathName(path));
            }
        }
    });
}

TEST(PackedFrames, HoldTheOpaquePixelsOfFramesWithLongRuns) {
    constexpr uint16_t kKey = 0xF81F;
    std::vector<uint16_t> sheet = LongRunSheet(kKey);
    // Short runs below the long ones: every third pixel of rows 60.. is the key.
    for (int y = 60; y < kRunsH; ++y) {
        // This leaves runs of at most two pixels in these rows, too short for the frame there to
        // be packed.
        for (int x = 0; x < kRunsW; x += 3) sheet[y * kRunsW + x] = kKey;
    }
    // The outcome expected of each frame: left to the sheet, packed into runs, or free of key
    // pixels so that plain rows do.
    enum Kind { kSheet, kPacked, kOpaque };
    const struct {
        int x, y, w, h;
        Kind kind;
    } frames[] = {{0, 0, 430, 60, kPacked}, {3, 20, 427, 30, kPacked}, {100, 0, 340, 60, kPacked},
                  {0, 60, 430, 30, kSheet},  {420, 0, 20, 90, kSheet},  {0, 0, 0, 10, kSheet},
                  {3, 0, 32, 1, kOpaque}};
    blit::PackedFrames packed;
    size_t opaque = 0;
    for (size_t i = 0; i < std::size(frames); ++i) {
        const auto& f = frames[i];
        // A width of 0 in the answer means the frame is drawn from the sheet. That is expected for
        // the short runs, for columns 420 to 439, which hold only the key, and for the frame
        // without width.
        packed.frames.push_back(blit::ExamineFrame(sheet.data(), kRunsW, f.x, f.y, f.w, f.h, kKey));
        const blit::PackedFrame& got = packed.frames.back();
        EXPECT_EQ(got.width > 0, f.kind != kSheet) << i;
        EXPECT_EQ(got.opaque, f.kind == kOpaque) << i;
        if (f.kind != kPacked) continue;
        // The budget counts the pixels packed so far for all frames together; the whole sheet's
        // size leaves room enough here.
        EXPECT_TRUE(blit::PackFrame(sheet.data(), kRunsW, kKey, sheet.size(), &packed, static_cast<int>(i))) << i;
        EXPECT_TRUE(got.packed) << i;
        for (int y = 0; y < frames[i].h; ++y) {
            for (int x = 0; x < frames[i].w; ++x) opaque += sheet[(frames[i].y + y) * kRunsW + frames[i].x + x] != kKey;
        }
    }
    // Overlapping frames keep their own copies, so their shared pixels are counted once for each
    // frame.
    EXPECT_EQ(packed.pixels.size(), opaque);
    // Two bytes a pixel and four a run are the least it can be; the other arrays may add to it.
    EXPECT_GE(packed.Bytes(), 2 * opaque + 4 * packed.runs.size());

    // Every packed frame copied on every path: the frame's pixels other than the key, nothing else.
    constexpr int kPitch = 470;
    OnEveryPath([&](blit::Path path) {
        for (size_t i = 0; i < std::size(frames); ++i) {
            if (frames[i].kind != kPacked) continue;
            std::vector<uint16_t> dst(kPitch * 100);
            // A pattern that varies from pixel to pixel, so a stray write is unlikely to go
            // unseen.
            for (size_t p = 0; p < dst.size(); ++p) dst[p] = static_cast<uint16_t>(p * 2654435761u >> 7);
            std::vector<uint16_t> want = dst;
            for (int y = 0; y < frames[i].h; ++y) {
                for (int x = 0; x < frames[i].w; ++x) {
                    uint16_t p = sheet[(frames[i].y + y) * kRunsW + frames[i].x + x];
                    if (p != kKey) want[(5 + y) * kPitch + 7 + x] = p;
                }
            }
            // The frame goes to column 7, row 5. The widest ends at column 437 of 470 and the
            // tallest at row 65 of 100, so there is a margin on each side to reveal writes outside
            // it.
            blit::KeyedPacked(packed, static_cast<int>(i), dst.data() + 5 * kPitch + 7, kPitch);
            const size_t wrong = std::mismatch(dst.begin(), dst.end(), want.begin()).first - dst.begin();
            EXPECT_EQ(wrong, dst.size()) << "first wrong pixel, frame " << i << " path " << static_cast<int>(path);
        }
    });

    // A frame that would take the packed pixels past the budget is left to testing.
    blit::PackedFrames small;
    small.frames = {packed.frames[1], packed.frames[0]};
    // The copied entries are already marked as packed; for this new, empty store they are only
    // examined.
    small.frames[0].packed = small.frames[1].packed = false;
    ASSERT_TRUE(blit::PackFrame(sheet.data(), kRunsW, kKey, sheet.size(), &small, 0));
    const size_t first = small.pixels.size();
    // The larger frame has far more than 100 opaque pixels, so it does not fit.
    EXPECT_FALSE(blit::PackFrame(sheet.data(), kRunsW, kKey, first + 100, &small, 1));
    // A refused frame falls back to the sheet and leaves no half-written pixels or rows: rowEnd
    // still has just the 30 rows of the first frame.
    EXPECT_EQ(small.frames[1].width, 0);
    EXPECT_EQ(small.pixels.size(), first);
    EXPECT_EQ(small.rowEnd.size(), 30u);
}

TEST_F(BlitTest, WholeFramesOfLongRunsFollowTheRuleByDayAndNight) {
    // Frames of the long-run sheet, whole and cut by the sheet's edges, and one without a key pixel,
    // drawn whole (from their packed pixels or as plain rows), clipped and cut short (from the
    // sheet); then recoloured for the night.
    UseFormat(1);
    tools::PackSprite runs;
    runs.sheet.width = kRunsW;
    runs.sheet.height = kRunsH;
    for (uint16_t p : LongRunSheet(kKey)) runs.sheet.pixels.push_back(tools::Rgb565To24(p));
    const struct {
        uint16_t x, y;
        // The third frame hangs over the sheet: of its 400 x 100 only 340 x 60 exist.
        int16_t w, h;
    } rects[] = {{0, 0, 430, 60}, {3, 20, 427, 30}, {100, 30, 400, 100}, {3, 0, 32, 1}};
    for (const auto& r : rects) {
        tools::PackFrame f;
        f.srcX = r.x, f.srcY = r.y, f.width = r.w, f.height = r.h, f.pivotX = -10, f.pivotY = -5;
        runs.frames.push_back(f);
    }
    WritePack("Runs", {runs});
    Rule copy = [](uint16_t s, uint16_t) { return s; };
    auto check = [&](CSprite& sprite, const std::string& when) {
        OnEveryPath([&](blit::Path path) {
            for (int frame = 0; frame < static_cast<int>(std::size(rects)); ++frame) {
                const CSpriteFrame& fr = sprite.frames[frame];
                // Trimmed to the sheet, as the draws must do, so that ApplyRule does not read
                // beyond the pixels.
                const int w = std::min<int>(fr.width, kRunsW - fr.srcX), h = std::min<int>(fr.height, kRunsH - fr.srcY);
                for (const Place& p : kPlaces) {
                    const std::string what = when + " frame " + std::to_string(frame) + " " + p.where + PathName(path);
                    FillRandom(51);
                    std::vector<uint16_t> want = Snapshot();
                    sprite.Blit_Keyed(p.x, p.y, frame, 1);
                    ApplyRule(want, sprite, fr.srcX, fr.srcY, w, h, p.x - 10, p.y - 5, copy, true);
                    ExpectSame(want, "keyed " + what);
                    // 1000 exceeds the frames' widths and draws them whole; 100 cuts the wide ones
                    // short.
                    for (int length : {1000, 100}) {
                        FillRandom(52);
                        want = Snapshot();
                        sprite.Blit_KeyedPartial(p.x, p.y, frame, length, 1, 0);
                        ApplyRule(want, sprite, fr.srcX, fr.srcY, std::min(w, length), h, p.x - 10, p.y - 5, copy, true);
                        ExpectSame(want, "partial " + std::to_string(length) + " " + what);
                    }
                }
            }
        });
    };
    auto sprite = OpenSprite(*display_, "Runs", 0, 1);
    check(*sprite, "day");
    // Pixel 1 of row 0 is the single pixel of the first run and not the key, so a recolouring can
    // show in it.
    const uint16_t day = sprite->pixels[1];
    dayNightMode = 2;
    // The rule reads the sheet after each draw, so it expects the night colours; packed pixels
    // still holding the day's would fail.
    check(*sprite, "night");
    EXPECT_NE(sprite->pixels[1], day);  // recoloured in place: the packed pixels follow
}

TEST_F(BlitTest, ShadowsLeanLeftAndStayInsideTheirBounds) {
    for (int f : {1, 2}) {
        UseFormat(f);
        auto darken = [f](uint16_t& d) { d = static_cast<uint16_t>((d >> 2) & (f == 1 ? 0x39E7 : 0x1CE7)); };
        const int pitch = display_->pitchPixels;
        // The whole sheet as frame 1: 70 x 50, pivot 0.
        const int w = 70, h = 50;
        for (const Place& p : kPlaces) {
            FillRandom(21);
            std::vector<uint16_t> want = Snapshot();
            sprite_->Blit_Shadow(p.x, p.y, 1, 4);
            // Only every third row casts a shadow, which squeezes 50 rows into 17.
            for (int r = 0; r < h; r += 3) {
                for (int c = 0; c < w; ++c) {
                    if (sprite_->pixels[r * sprite_->pitchPixels + c] == sprite_->colourKey) continue;
                    // The rows shrink towards the foot of the frame and lean left the higher they
                    // are: row 0 lands 16 to the left and 33 down, row 48 not shifted and 49 down.
                    int X = p.x + (r - h) / 3 + c, Y = p.y + (r + 2 * h) / 3;
                    // These limits are fixed and tighter than the 800 x 600 screen: the last
                    // column and the rows from 547 on stay untouched.
                    if (X >= 0 && X < 799 && Y >= 0 && Y < 547) darken(want[Y * pitch + X]);
                }
            }
            ExpectSame(want, std::string("Shadow ") + p.where);
            // A shadow records no rectangle; -1 in top marks that.
            EXPECT_EQ(sprite_->lastRect.top, -1);

            FillRandom(22);
            want = Snapshot();
            sprite_->Blit_ShadowClipped(p.x, p.y, 1, 4);
            // The frame clipped as every draw clips it.
            int dx = p.x, dy = p.y, sx = 0, sy = 0, cw = w, ch = h;
            // dx is set to 0 last, because both corrections need its old value: -20 skips 20
            // columns and leaves 50 of 70.
            if (dx < 0) sx -= dx, cw += dx, dx = 0;
            if (dx + cw > 800) cw = 800 - dx;
            if (dy < 0) sy -= dy, ch += dy, dy = 0;
            if (dy + ch > 600) ch = 600 - dy;
            for (int r = 0; cw > 0 && r < ch; r += 3) {
                for (int c = 0; c < cw; ++c) {
                    // Rows are walked upwards from the last visible one, so the foot of the shadow
                    // depends on the clip.
                    if (sprite_->pixels[(sy + ch - 1 - r) * sprite_->pitchPixels + sx + c] == sprite_->colourKey) continue;
                    int X = dx - r / 3 + c;
                    // Column 0 is left out here, whereas the other shadow darkens it.
                    if (X > 0) darken(want[(dy + ch - 1 - r / 3) * pitch + X]);
                }
            }
            ExpectSame(want, std::string("ShadowClipped ") + p.where);
        }
    }
}

TEST_F(BlitTest, HalfSizeCoversTheCentredRectangleOrNothing) {
    UseFormat(1);
    // Sizes 1 x 1, 101 x 60 and 40 x 10 stand for the smallest frame, an odd width and one that
    // will hang over the edge.
    WritePack("Half", {tools::MakeTestSprite(40, 1, 1, 1, 24), tools::MakeTestSprite(41, 1, 101, 60, 24),
                       tools::MakeTestSprite(42, 1, 40, 10, 24)});
    auto one = OpenSprite(*display_, "Half", 0), wide = OpenSprite(*display_, "Half", 1),
         narrow = OpenSprite(*display_, "Half", 2);
    auto countColour = [&](uint16_t colour, RECT* box) {
        int n = 0;
        *box = RECT{10000, 10000, -1, -1};
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (BackPixel(*display_, x, y) != colour) continue;
                ++n;
                box->left = std::min<int>(box->left, x), box->top = std::min<int>(box->top, y);
                box->right = std::max<int>(box->right, x + 1), box->bottom = std::max<int>(box->bottom, y + 1);
            }
        }
        return n;
    };
    RECT box;
    display_->ClearBackBuffer();
    one->Blit_HalfSize(300, 200, 0, 1);
    // Half of one pixel still draws one pixel and does not round down to nothing.
    EXPECT_EQ(countColour(tools::TestFrameColour565(40, 0), &box), 1);
    EXPECT_EQ(box.left, 300);
    EXPECT_EQ(box.top, 200);
    display_->ClearBackBuffer();
    // A rectangle no draw would leave, to prove that the half-size draw does not write lastRect.
    wide->lastRect = RECT{1, 2, 3, 4};
    wide->Blit_HalfSize(300, 200, 0, 1);
    // 101 halves to 50. The centre stays at the given point, so the left edge is 300 - 25 = 275
    // and the top 200 - 15 = 185.
    EXPECT_EQ(countColour(tools::TestFrameColour565(41, 0), &box), 50 * 30);
    EXPECT_EQ(box.left, 275);
    EXPECT_EQ(box.top, 185);
    EXPECT_EQ(wide->lastRect.left, 1);  // untouched
    display_->ClearBackBuffer();
    narrow->Blit_HalfSize(5, 200, 0, 1);  // left edge at -5
    EXPECT_EQ(countColour(tools::TestFrameColour565(42, 0), &box), 0);
    // The bounds are tested before loading, so a draw that cannot happen costs no decoding.
    EXPECT_EQ(narrow->notLoaded, 1);
}

TEST_F(BlitTest, OpaqueToSurfaceFillsTheGroundThroughAWidenedClip) {
    UseFormat(1);
    host::Surface* ground = display_->groundSurface;
    // The ground is larger than the screen, so the clip is widened by 32 each way for it.
    display_->clipRect = RECT{0, 0, 832, 632};
    sprite_->Blit_OpaqueToSurface(ground, 820, 620, 1, 1);
    const uint16_t* g = ground->Pixels();
    EXPECT_EQ(g[620 * ground->PitchPixels() + 820], sprite_->pixels[0]);
    // From (820, 620) only 12 x 12 pixels fit, so the last one drawn is the sheet's (11, 11).
    EXPECT_EQ(g[631 * ground->PitchPixels() + 831], sprite_->pixels[11 * sprite_->pitchPixels + 11]);
    // The back buffer is smaller than this clip: a draw there stops at its edge.
    FillRandom(3);
    std::vector<uint16_t> want = Snapshot();
    sprite_->Blit_Opaque(790, 590, 1, 1);
    // Set back before ApplyRule, which would otherwise index rows beyond the 600 in the snapshot.
    // The expected result is the 10 x 10 corner left on the screen.
    display_->clipRect = RECT{0, 0, 800, 600};
    ApplyRule(want, *sprite_, 0, 0, 70, 50, 790, 590, [](uint16_t s, uint16_t) { return s; }, false);
    ExpectSame(want, "widened clip on the back buffer");
    // Without a surface the call must simply return; reaching the end of the test is the check.
    sprite_->Blit_OpaqueToSurface(nullptr, 10, 10, 1, 1);
}

TEST_F(BlitTest, SoftwareMembersWriteNothingInAnUnknownLayout) {
    UseFormat(1);
    // Set directly and not through UseFormat, so the tables and the opened sprites stay those of
    // RGB565.
    display_->pixelFormat = 3;
    FillRandom(9);
    std::vector<uint16_t> want = Snapshot();
    for (const Member& m : Members(1)) {
        // These two only copy 16-bit values and never split them into channels, so they still
        // draw; the keyed one is checked at the end.
        if (std::string(m.name) == "Keyed" || std::string(m.name) == "Opaque") continue;
        m.draw(*sprite_, 100, 100, 0);
        // A draw that gives up must still release the sprite.
        EXPECT_EQ(sprite_->busy, 0) << m.name;
    }
    sprite_->Blit_Shadow(100, 100, 0, 1);
    sprite_->Blit_ShadowClipped(100, 100, 0, 1);
    ExpectSame(want, "pixel format 3");
    // The copies do not depend on the layout.
    sprite_->Blit_Keyed(100, 100, 0, 1);
    ApplyRule(want, *sprite_, 3, 2, 61, 45, 95, 93, [](uint16_t s, uint16_t) { return s; }, true);
    ExpectSame(want, "keyed copy in pixel format 3");
}

TEST_F(BlitTest, NoBackBufferMeansNoDrawing) {
    UseFormat(1);
    display_->fullScreen = 1;
    // The failed switch to full screen is what leaves the display without a back buffer after the
    // rebuild.
    Headless().failFullScreen = true;
    display_->RebuildDisplay();
    ASSERT_EQ(display_->backBufferPixels, nullptr);
    for (const Member& m : Members(1)) m.draw(*sprite_, 100, 100, 0);
    sprite_->Blit_Shadow(100, 100, 0, 1);
    sprite_->Blit_ShadowClipped(100, 100, 0, 1);
    sprite_->Blit_HalfSize(100, 100, 0, 1);
    sprite_->Blit_KeyedPartial(100, 100, 0, 5, 1, 0);
    big_->Blit_OpaqueWindow128(0, 0, 0, 0, 1);
    big_->Blit_Alpha50Window128(0, 0, 0, 0, 1);
    // The missing buffer is noticed before loading, so none of the calls decoded the sheet.
    EXPECT_EQ(sprite_->notLoaded, 1);
    EXPECT_EQ(sprite_->lastRect.top, -1);
}

TEST_F(BlitTest, DrawsStampTheTimeAndTheRectangle) {
    UseFormat(1);
    sprite_->Blit_Additive50(100, 100, 0, 1234);
    EXPECT_EQ(sprite_->lastUse, 1234u);
    // The rectangle is the frame on the screen: 100 - 5 and 100 - 7 for the corner, then 61 and 45
    // further for the right and bottom, which lie just outside.
    EXPECT_EQ(sprite_->lastRect.left, 95);
    EXPECT_EQ(sprite_->lastRect.top, 93);
    EXPECT_EQ(sprite_->lastRect.right, 156);
    EXPECT_EQ(sprite_->lastRect.bottom, 138);
    EXPECT_EQ(sprite_->busy, 0);
    sprite_->Blit_Keyed(100, 100, 2 + kWidths, 2000);  // no such frame
    EXPECT_EQ(sprite_->lastUse, 1234u);
    // The rectangle of the earlier draw is cleared even though the frame number is refused, so a
    // caller cannot mistake it for this draw's.
    EXPECT_EQ(sprite_->lastRect.top, -1);
    sprite_->Blit_Keyed(-100, 100, 0, 3000);  // clipped away: not stamped, left busy
    EXPECT_EQ(sprite_->lastUse, 1234u);
    EXPECT_EQ(sprite_->busy, 1);
    // A frame hanging 10 pixels over the left edge starts at its 11th column.
    sprite_->Blit_Opaque(-5, 100, 0, 1);
    EXPECT_EQ(sprite_->lastRect.left, 0);
    // Row 2 and column 3 are the frame's corner in the sheet; the ten hidden columns are skipped
    // on top of that, which gives column 13.
    EXPECT_EQ(BackPixel(*display_, 0, 93), sprite_->pixels[2 * sprite_->pitchPixels + 3 + 10]);
}
