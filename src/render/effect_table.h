// The set-up rows of the effect types and the owner heights effects are placed at, with the
// distance and pan rules of the effects' sounds.
#pragma once
#include <cstdint>

class CGame;

constexpr int EFFECT_TYPE_COUNT = 253;  // types 1..252; 0 is no type
constexpr int OWNER_HEIGHT_COUNT = 92;

// Where a new effect is placed from its spawn arguments (a, b, c, d).
enum class EffectPlace : uint8_t {
    None,        // stays at 0, 0: drawn from its target cell or not at all
    Cell,        // (a x 32 + offX, b x 32 + offY)
    CellHeight,  // (a x 32, b x 32 - height of the owner type in value)
    Pixel,       // (a + offX, b + offY), world or screen pixels
    TargetCell,  // (c x 32 + offX, d x 32 + offY)
};

// Distance and pan of the start sound.
enum class EffectSoundAt : uint8_t {
    None,
    TargetNoPan,  // cell distance of the target cell, pan 0
    Target,       // cell distance of the target cell, cell pan of a
    StartCell,    // cell distance and pan of the start cell (a, b)
    StartPixel,   // pixel distance of (a, b), pixel pan of a
};

// The start shake as (distance, factor).
enum class EffectShake : uint8_t {
    None,
    StartPixel,        // (Dp(a, b), 0)
    StartPixelDouble,  // (2 x Dp(a, b), 0)
    StartPixelStrong,  // (Dp(a, b), 2)
    Position,          // (Dp(x, y), 0) of the position just set
    TargetStrong,      // (Dc(c, d), 2)
    OneInFour,         // (Dp(a, b), 0) when a first R(4) is 1
};

struct EffectSetup {
    bool exists;
    int8_t lastFrame;
    int16_t interval;
    EffectPlace place;
    int16_t offX;
    int16_t offY;
    char soundTable;  // 'E', 'C' or 0 for none
    int8_t soundNumber;
    EffectSoundAt soundAt;
    EffectShake shake;
};

// The set-up row of a type; null for a number outside 1..252 or a type without set-up.
const EffectSetup* FindEffectSetup(int type);
// Height above the cell's top of an owner type; 0 for a number outside the table.
int OwnerHeight(int ownerType);

// The distances and pans of the effects' sounds and shakes, from the view origin.
int EffectCellDistance(const CGame& game, int cx, int cy);
int EffectPixelDistance(const CGame& game, int px, int py);
int EffectCellPan(const CGame& game, int cx);
int EffectPixelPan(const CGame& game, int px);
// A fresh random integer 0..n-1 of the program's generator.
int EffectRandom(int n);
