// The set-up rows of the 252 effect types: placement, frame count, frame interval, start sound
// and start shake. The per-type motion values are set by the spawn itself.
#include "render/effect_table.h"
#include <array>
#include <cstdint>
#include "core/game.h"
#include "host/random.h"

namespace {

using P = EffectPlace;
using S = EffectSoundAt;
using K = EffectShake;

// One row gives the same set-up to an inclusive range of types: {20, 27, ...} fills eight types,
// and a single type repeats its number in first and last. The rows of kRows are positional, so the
// order of these fields can't change without changing each row.
struct Row {
    int16_t first;
    int16_t last;
    // Frame numbers count from 0. StepEffect ends a type on reaching this number or one step past
    // it, while types that end on arrival don't consult it and can hold 0.
    int8_t lastFrame;
    int16_t interval;
    P place;
    // Pixels added to the placement. Types 60 and 181 start 300, -460 away and StepEffect moves
    // them by -30, +46 a step, so ten steps bring them to the given point: 300 - 10 x 30 = 0 and
    // -460 + 10 x 46 = 0. Change one side and the other must follow.
    int16_t offX;
    int16_t offY;
    // Goes together with sound and soundAt: a row without a start sound holds 0, 0 and S::None in
    // the three.
    char table;
    int8_t sound;
    S soundAt;
    // Independent of the sound: type 18 shakes without one, and type 4 has a sound but no shake.
    K shake;
};

// Types not listed here have no set-up and are refused.
constexpr Row kRows[] = {
    {1, 1, 2, 10, P::CellHeight, 0, 0, 0, 0, S::None, K::None},
    {2, 2, 0, 10, P::CellHeight, 0, 0, 'C', 4, S::TargetNoPan, K::None},
    {4, 4, 12, 100, P::Cell, 0, 0, 'E', 12, S::StartCell, K::None},
    {5, 5, 11, 10, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixel},
    {6, 6, 14, 10, P::Pixel, 0, 0, 'E', 2, S::StartPixel, K::StartPixel},
    {10, 10, 14, 10, P::Pixel, 0, 0, 'E', 2, S::StartPixel, K::StartPixel},
    {7, 7, 5, 50, P::Pixel, 0, 0, 'E', 3, S::StartPixel, K::None},
    {8, 8, 4, 30, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {9, 9, 14, 30, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {11, 11, 8, 30, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {12, 12, 10, 30, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {13, 13, 18, 20, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {14, 14, 4, 100, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {15, 15, 16, 80, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {57, 57, 16, 80, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {16, 16, 0, 20, P::Cell, 0, -40, 0, 0, S::None, K::None},
    {17, 17, 0, 20, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {18, 18, 10, 50, P::Pixel, 0, 0, 0, 0, S::None, K::StartPixel},
    {20, 27, 0, 10, P::Cell, 0, -40, 0, 0, S::None, K::None},
    {30, 30, 9, 40, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixelDouble},
    {31, 31, 8, 40, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixel},
    {252, 252, 8, 40, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixel},
    {32, 32, 4, 100, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {33, 33, 16, 10, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {34, 34, 0, 20, P::Cell, 0, -40, 0, 0, S::None, K::Position},
    {35, 35, 18, 40, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixelDouble},
    {36, 36, 15, 40, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixel},
    {40, 40, 15, 30, P::Pixel, 0, 0, 'E', 45, S::StartPixel, K::None},
    {41, 46, 14, 20, P::Pixel, 0, -220, 'E', 46, S::StartPixel, K::None},
    {47, 49, 12, 20, P::Pixel, 0, -220, 'E', 46, S::StartPixel, K::None},
    {50, 50, 12, 50, P::Pixel, 0, 0, 'E', 47, S::StartPixel, K::OneInFour},
    {72, 72, 15, 20, P::Pixel, 0, 0, 'E', 47, S::StartPixel, K::OneInFour},
    {51, 51, 9, 80, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {52, 53, 15, 80, P::Pixel, 0, 0, 'E', 5, S::StartPixel, K::None},
    {54, 55, 10, 15, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {56, 56, 14, 30, P::Pixel, 0, 0, 'E', 45, S::StartPixel, K::None},
    {60, 60, 10, 50, P::Pixel, 300, -460, 0, 0, S::None, K::None},
    {61, 61, 16, 10, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixelStrong},
    {62, 62, 6, 100, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {63, 63, 16, 20, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {64, 64, 15, 20, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {65, 65, 30, 80, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {66, 66, 14, 30, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::StartPixelStrong},
    {67, 67, 27, 10, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {68, 68, 17, 30, P::Pixel, 0, 0, 'E', 4, S::StartPixel, K::None},
    {69, 70, 11, 30, P::Pixel, 0, 0, 'E', 42, S::StartPixel, K::None},
    {71, 71, 0, 20, P::Cell, 0, 0, 0, 0, S::None, K::Position},
    {73, 73, 15, 60, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {74, 74, 19, 40, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {75, 77, 16, 40, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {80, 80, 30, 25, P::Pixel, 0, 0, 0, 0, S::None, K::StartPixel},
    {81, 81, 27, 40, P::Cell, 0, 0, 0, 0, S::None, K::None},
    {82, 82, 30, 40, P::None, 0, 0, 0, 0, S::None, K::None},
    {194, 194, 30, 40, P::None, 0, 0, 0, 0, S::None, K::None},
    {242, 242, 30, 40, P::None, 0, 0, 0, 0, S::None, K::None},
    {100, 100, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {110, 110, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {182, 182, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {120, 120, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {130, 130, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {137, 137, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {161, 161, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {251, 251, 0, 20, P::Cell, 0, -40, 'E', 1, S::Target, K::None},
    {101, 101, 14, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {111, 111, 14, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {121, 121, 14, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {123, 123, 14, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {128, 128, 14, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {102, 102, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {122, 122, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {126, 127, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {134, 134, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {136, 136, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {142, 142, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {152, 153, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {162, 162, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {171, 171, 13, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {112, 112, 12, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {131, 132, 12, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {113, 113, 12, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {144, 144, 12, 120, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {150, 150, 11, 100, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {177, 177, 11, 100, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {180, 180, 11, 100, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {183, 183, 11, 100, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {190, 190, 11, 100, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {195, 195, 11, 100, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {165, 165, 21, 70, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {166, 166, 13, 80, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {176, 176, 23, 60, P::None, 0, 0, 'E', 5, S::Target, K::None},
    {143, 143, 7, 10, P::Cell, 0, -50, 'E', 40, S::Target, K::None},
    {151, 151, 10, 10, P::Cell, 0, -50, 'E', 40, S::Target, K::None},
    {138, 138, 2, 10, P::None, 0, 0, 'E', 4, S::Target, K::TargetStrong},
    {164, 164, 1, 10, P::None, 0, 0, 'E', 4, S::Target, K::None},
    {145, 145, 2, 10, P::None, 0, 0, 0, 0, S::None, K::None},
    {157, 157, 2, 10, P::None, 0, 0, 0, 0, S::None, K::None},
    {163, 163, 2, 10, P::None, 0, 0, 0, 0, S::None, K::None},
    {172, 172, 2, 10, P::None, 0, 0, 0, 0, S::None, K::None},
    {147, 147, 0, 20, P::None, 0, 0, 0, 0, S::None, K::None},
    {156, 156, 3, 130, P::None, 0, 0, 0, 0, S::None, K::None},
    {160, 160, 7, 80, P::None, 0, 0, 0, 0, S::None, K::None},
    {170, 170, 7, 80, P::None, 0, 0, 0, 0, S::None, K::None},
    {191, 191, 7, 80, P::None, 0, 0, 0, 0, S::None, K::None},
    {174, 174, 5, 120, P::None, 0, 0, 0, 0, S::None, K::None},
    {181, 181, 10, 25, P::TargetCell, 300, -460, 0, 0, S::None, K::None},
    {196, 196, 30, 25, P::Cell, 0, 0, 0, 0, S::None, K::Position},
    {200, 202, 15, 25, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {203, 203, 18, 70, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {204, 205, 12, 70, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {206, 206, 3, 70, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {243, 243, 19, 18, P::None, 0, 0, 0, 0, S::None, K::None},
    {244, 244, 29, 80, P::Pixel, 0, 0, 0, 0, S::None, K::None},
    {250, 250, 0, 10, P::Cell, 0, -40, 0, 0, S::None, K::None},
    // Spawners that only place other effects and vanish.
    {114, 114, 0, 0, P::None, 0, 0, 0, 0, S::None, K::None},
    {124, 125, 0, 0, P::None, 0, 0, 0, 0, S::None, K::None},
    {133, 133, 0, 0, P::None, 0, 0, 0, 0, S::None, K::None},
    {135, 135, 0, 0, P::None, 0, 0, 0, 0, S::None, K::None},
};

// Spreads the ranges of kRows into one entry per type number. The array starts value-initialised,
// so a number that no row covers keeps exists == false. The index isn't checked: a row's last has
// to stay below EFFECT_TYPE_COUNT, as 252 does in an array of 253.
std::array<EffectSetup, EFFECT_TYPE_COUNT> BuildSetups() {
    std::array<EffectSetup, EFFECT_TYPE_COUNT> t{};
    for (const Row& r : kRows) {
        for (int type = r.first; type <= r.last; ++type) {
            // Fills the EffectSetup members by position, so this list has to follow their order in
            // the header. Should two rows name the same type, the later row wins.
            t[type] = {true, r.lastFrame, r.interval, r.place, r.offX, r.offY, r.table, r.sound, r.soundAt, r.shake};
        }
    }
    return t;
}

// Built once, so a lookup is a plain index and not a search through the rows. Static initialisers
// in other source files shouldn't look types up, since they may run before this table is filled.
const std::array<EffectSetup, EFFECT_TYPE_COUNT> kSetups = BuildSetups();

// Indexed by owner type, in pixels. CellHeight subtracts the value from the cell's top: type 66
// has 190, so in cell row 10 the effect starts at y = 320 - 190 = 130. Too many values fail to
// compile, but a missing one shifts the later types and leaves a silent 0 at the end.
constexpr int32_t kOwnerHeights[OWNER_HEIGHT_COUNT] = {
    0,  35, 35,  35, 35, 35,  35,  0,   0,  0,    // 0..9
    5,  35, 40,  45, 35, 35,  5,   8,   35, 35,   // 10..19
    35, 35, 10,  38, 35, 35,  35,  35,  50, 45,   // 20..29
    55, 65, 46,  49, 55, 35,  75,  75,  50, 50,   // 30..39
    50, 50, 50,  40, 35, 40,  35,  60,  40, 70,   // 40..49
    85, 50, 85,  70, 40, 20,  20,  40,  80, 85,   // 50..59
    50, 50, 80,  90, 40, 80,  190, 35,  35, 35,   // 60..69
    100, 90, 75, 200, 80, 120, 100, 100, 80, 100,  // 70..79
    25, 200, 60, 60, 70, 60,  50,  60,  60, 60, 35, 35,  // 80..91
};

}  // namespace

// The range test comes first because it guards the index into kSetups. Numbers inside the range
// can still give null, such as 3 or 19, which no row covers. The pointer refers to the constant
// table: it stays valid while the program runs and must not be deleted.
const EffectSetup* FindEffectSetup(int type) {
    if (type < 1 || type >= EFFECT_TYPE_COUNT || !kSetups[type].exists) return nullptr;
    return &kSetups[type];
}

// With the fallback of 0, an effect of an unknown owner type starts at the cell's top.
int OwnerHeight(int ownerType) {
    if (ownerType < 0 || ownerType >= OWNER_HEIGHT_COUNT) return 0;
    return kOwnerHeights[ownerType];
}

// Worked in 64 bits: positions from server messages may be any 32-bit value.
namespace {
// Saturates instead of cutting off the high bits: 4294967297 would otherwise become 1, and a very
// distant effect would count as close.
int Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v); }
// Needs the wider type because the negation of INT32_MIN, 2147483648, doesn't fit in 32 bits.
int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }
}  // namespace

// Takes the larger of the two axis distances, so a diagonal step counts as one cell. With the view
// at 3200, 1600 the middle cell is 112, 59; cell 115, 50 is 3 and 9 away, which gives 9.
int EffectCellDistance(const CGame& game, int cx, int cy) {
    // The view's edge in whole cells plus half of an 800 x 600 view: 400 / 32 and 300 / 32, cut to
    // 12 and 9.
    const int64_t dx = Abs64(game.viewX / 32 + 12 - static_cast<int64_t>(cx));
    const int64_t dy = Abs64(game.viewY / 32 + 9 - static_cast<int64_t>(cy));
    return Clamp32(dx > dy ? dx : dy);
}

// Measures from the pixel 400, 300 into the view, then divides by 32, so the result is in cells
// like that of EffectCellDistance. An offset of 100 and 200 pixels gives 200 / 32 = 6; anything
// nearer than 32 pixels gives 0.
int EffectPixelDistance(const CGame& game, int px, int py) {
    const int64_t dx = Abs64(game.viewX + 400 - static_cast<int64_t>(px));
    const int64_t dy = Abs64(game.viewY + 300 - static_cast<int64_t>(py));
    return Clamp32((dx > dy ? dx : dy) / 32);
}

// Signed: 0 in the middle column, negative to the left, 800 for each cell. With viewX at 3200,
// column 115 gives (115 - 100 - 12) x 800 = 2400. The product is formed in 64 bits because a far
// column times 800 can exceed an int.
int EffectCellPan(const CGame& game, int cx) { return Clamp32((cx - static_cast<int64_t>(game.viewX / 32) - 12) * 800); }

// Has its own scale of 30 for each pixel from the middle: 100 pixels to the right give 3000, and
// one cell's width gives 960.
int EffectPixelPan(const CGame& game, int px) { return Clamp32((px - static_cast<int64_t>(game.viewX) - 400) * 30); }

// The test avoids a division by zero. For n of 0 or less no number is drawn, so the generator
// doesn't advance.
int EffectRandom(int n) { return n > 0 ? host::rand() % n : 0; }
