// Visual effects: spawning into the first free of the 300 slots, with each type's set-up.
#include "core/game.h"
#include "render/effect.h"
#include "render/effect_table.h"

namespace {

// Cell to pixel without overflow on any 32-bit input.
int32_t CellPixel(int32_t cell) { return static_cast<int32_t>(static_cast<uint32_t>(cell) * 32u); }
// Unsigned arithmetic wraps where signed addition would be undefined, so extreme coordinates give
// a wrong place but no undefined behaviour.
int32_t Add(int32_t v, int32_t d) { return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d)); }

// A shake distance held to 16 bits; far away stays far away.
int16_t Dist16(int64_t d) { return static_cast<int16_t>(d > INT16_MAX ? INT16_MAX : d < INT16_MIN ? INT16_MIN : d); }

// At detail level 0 these types are dropped before a slot is taken, including those spawned by
// another effect.
bool LowDetailSkips(int type) {
    return type == 8 || type == 9 || type == 11 || type == 12 || type == 14 || type == 15;
}

}  // namespace

// The meaning of a to d depends on the type: cells, pixels or a drift. The effects array owns the
// new record. The call can recurse to spawn secondary effects, and it returns silently when
// nothing can be spawned.
void CGame::SpawnEffect(int type, int a, int b, int c, int d, int8_t frame, int value) {
    if (detailLevel == 0 && LowDetailSkips(type)) return;
    if (windowActive == 0) return;
    // Distance of the target cell, used for the target sounds and the strong target shake below.
    const int D = EffectCellDistance(*this, c, d);
    int slot = 0;
    while (slot < MAX_EFFECTS && effects[slot]) ++slot;
    // A full table drops the new effect; running ones are not replaced.
    if (slot == MAX_EFFECTS) return;
    const EffectSetup* setup = FindEffectSetup(type);
    if (!setup) return;  // no set-up: the effect would be deleted at once

    CEffect* e = new CEffect;
    // The slot must be filled before the secondary spawns below, because their search for a free
    // slot would otherwise find this same one.
    effects[slot] = e;
    e->type = static_cast<int16_t>(type);
    e->srcX = a;
    e->srcY = b;
    e->dstX = c;
    e->dstY = d;
    e->value = value;
    e->frame = frame;
    e->lastFrameTime = gameFrameTime;
    e->lastFrame = setup->lastFrame;
    e->frameInterval = setup->interval;

    switch (setup->place) {
        case EffectPlace::None: break;
        case EffectPlace::Cell:
            e->x = Add(CellPixel(a), setup->offX);
            e->y = Add(CellPixel(b), setup->offY);
            break;
        case EffectPlace::CellHeight:
            e->x = CellPixel(a);
            // Raises the start by the height of the owner type passed in value.
            e->y = Add(CellPixel(b), -OwnerHeight(value));
            break;
        case EffectPlace::Pixel:
            e->x = Add(a, setup->offX);
            e->y = Add(b, setup->offY);
            break;
        case EffectPlace::TargetCell:
            e->x = Add(CellPixel(c), setup->offX);
            e->y = Add(CellPixel(d), setup->offY);
            break;
    }

    // Motion values and the types that place a random position or other effects.
    switch (type) {
        case 2: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
        case 120: case 130: case 137: case 161: case 251:
            // Only the direction from start to target matters, so cells and pixels both work as
            // long as the two points use the same unit.
            e->dir = static_cast<int8_t>(misc.GetDirectionBySlope(static_cast<int16_t>(a), static_cast<int16_t>(b),
                                                                 static_cast<int16_t>(c), static_cast<int16_t>(d)));
            break;
        case 9:
            // A random draw of 0 gives a sideways speed of 6 and a draw of 11 gives -5. The
            // vertical speed starts from -8, so the particle first flies upwards.
            e->velX = 6 - EffectRandom(12);
            e->velY = -8 - EffectRandom(6);
            break;
        case 11:
            e->velX = 6 - EffectRandom(12);
            e->velY = -2 - EffectRandom(4);
            break;
        case 12:
            e->velX = 8 - EffectRandom(16);
            e->velY = 4 - EffectRandom(12);
            break;
        case 14:
            if (value >= 1) {
                // A random lift within the owner's height; none when half the height is 0.
                const int h = OwnerHeight(value);
                e->x = Add(a, -2 + EffectRandom(5));
                // Replaces the position set from the table. With a height of 40 and a draw of 7
                // the start is b - 10 - 7, or 17 pixels above b.
                e->y = h / 2 > 0 ? Add(b, -(h / 4) - EffectRandom(h / 2)) : b;
            }
            break;
        case 17:
            // The spark starts up and to the left of the point it circles. That point is kept as
            // the origin, and the caller's value is overwritten with 0.
            e->x = Add(a, -40 + EffectRandom(20));
            e->y = Add(b, -40 + EffectRandom(20));
            e->velX = 8 - EffectRandom(16);
            e->velY = 4 - EffectRandom(12);
            e->originX = a;
            e->originY = b;
            e->value = 0;
            break;
        case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 80:
            e->value = 20;
            break;
        case 68:
            // The distance is measured once, at spawn time.
            e->value = EffectPixelDistance(*this, a, b);
            break;
        case 143: case 151:
            e->velX = 5 - EffectRandom(10);
            e->velY = 5 - EffectRandom(10);
            break;
        default: break;
    }

    // The start shake drawn before the sound (one in four).
    if (setup->shake == EffectShake::OneInFour && EffectRandom(4) == 1) {
        RequestScreenShake(Dist16(EffectPixelDistance(*this, a, b)), 0);
    }
    switch (setup->soundAt) {
        case EffectSoundAt::None: break;
        case EffectSoundAt::TargetNoPan: PlaySoundEffect(setup->soundTable, setup->soundNumber, D, 0); break;
        case EffectSoundAt::Target:
            PlaySoundEffect(setup->soundTable, setup->soundNumber, D, EffectCellPan(*this, a));
            break;
        case EffectSoundAt::StartCell:
            PlaySoundEffect(setup->soundTable, setup->soundNumber, EffectCellDistance(*this, a, b),
                            EffectCellPan(*this, a));
            break;
        case EffectSoundAt::StartPixel:
            PlaySoundEffect(setup->soundTable, setup->soundNumber, EffectPixelDistance(*this, a, b),
                            EffectPixelPan(*this, a));
            break;
    }

    const int32_t tx = CellPixel(c);
    const int32_t ty = CellPixel(d);
    bool vanish = false;
    switch (type) {
        case 138: case 164:
            // The children get value 0, so they skip the random lift of type 14 and stay where the
            // table puts them. At detail level 0 no child appears, but the parent remains.
            for (int i = 0; i < 14; ++i) {
                const int px = Add(tx, -60 + EffectRandom(120));
                const int py = Add(ty, -40 + EffectRandom(80));
                SpawnEffect(14, px, py, 0, 0, 0, 0);
            }
            break;
        case 114: {
            // The negative start frames stagger the five children: the first waits 12 frame steps,
            // the last appears at once.
            static const int8_t kDelays[5] = {-12, -9, -6, -3, 0};
            for (int8_t delay : kDelays) {
                const int t = 69 + EffectRandom(2);
                const int px = Add(tx, 20 - EffectRandom(40));
                const int py = Add(ty, 20 - EffectRandom(40));
                SpawnEffect(t, px, py, 0, 0, delay, 1);
            }
            vanish = true;
            break;
        }
        case 124: case 133:
            // The target cell is handed over in pixels as the child's start position, and the
            // parent is then removed.
            SpawnEffect(52, tx, ty, 0, 0, 0, 0);
            vanish = true;
            break;
        case 125: case 135:
            SpawnEffect(53, tx, ty, 0, 0, 0, 0);
            vanish = true;
            break;
        default: break;
    }
    if (vanish) {
        // The children hold slots of their own and are unaffected. The return must follow at once,
        // since e now points to freed memory; the parent's sound has already been started.
        delete effects[slot];
        effects[slot] = nullptr;
        return;
    }

    switch (setup->shake) {
        // The one-in-four shake was dealt with before the sound, so it must not be repeated here.
        case EffectShake::None: case EffectShake::OneInFour: break;
        case EffectShake::StartPixel:
            RequestScreenShake(Dist16(EffectPixelDistance(*this, a, b)), 0);
            break;
        case EffectShake::StartPixelDouble:
            // Doubling in 64 bits cannot overflow, and the result is then limited: 20000 becomes
            // 40000 and is held at 32767.
            RequestScreenShake(Dist16(2 * static_cast<int64_t>(EffectPixelDistance(*this, a, b))), 0);
            break;
        case EffectShake::StartPixelStrong:
            RequestScreenShake(Dist16(EffectPixelDistance(*this, a, b)), 2);
            break;
        case EffectShake::Position:
            // Uses the final start position, including any random shift made above.
            RequestScreenShake(Dist16(EffectPixelDistance(*this, e->x, e->y)), 0);
            break;
        case EffectShake::TargetStrong: RequestScreenShake(Dist16(D), 2); break;
    }
    // Set last, after the random placements, so the first trail or comet tail has no length
    // instead of stretching from the map origin.
    e->prevX = e->x;
    e->prevY = e->y;
}
