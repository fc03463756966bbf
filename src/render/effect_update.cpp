// Visual effects: the simulation. Each effect steps on its own frame interval against the
// effect clock; projectiles fly, particles drift, spawners place follow-ups, and each type's end
// rule deletes it.
#include <cstdlib>
#include "core/game.h"
#include "render/effect.h"
#include "render/effect_table.h"
#include "world/map_data.h"

namespace {

// Each call advances the shared generator, so the order of calls decides the outcome. That is why
// callers with several draws store them in locals before SpawnEffect: C++ leaves the evaluation
// order of arguments open.
int R(int n) { return EffectRandom(n); }

// Accepts 2 pixels either way, so for a target of 100 the values 98 to 102 count as arrived. The
// difference is taken in 64 bits, where two extreme 32-bit positions can't overflow it.
bool Near(int32_t v, int32_t target) { return std::llabs(static_cast<long long>(v) - target) <= 2; }

// A cluster at the target: the first type at T, three of the second around it.
struct Cluster {
    int first;
    int second;
    // Horizontal offset from T of the effect placed 30 pixels above it: 35 puts it to the right,
    // -35 to the left.
    int s;
    // Start frames of the three second-type effects. They are negative to delay them: one placed
    // at -7 needs seven steps to reach frame 0, so the four don't run in unison.
    int8_t frames[3];
};

}  // namespace

// Makes one pass over the slots and returns 1 if at least one effect stepped, otherwise 0. This
// function owns the deletion: StepEffect only reports the end, and an ended effect still holds its
// slot while its follow-ups are being placed.
int CGame::UpdateEffects() {
    // Without a map the lag counts as 0.
    const uint32_t now = gameFrameTime + (mapData ? mapData->ownFrameLag : 0u);
    int stepped = 0;
    for (int i = 0; i < MAX_EFFECTS; ++i) {
        CEffect* e = effects[i];
        if (!e) continue;
        // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32. It
        // is widened before the comparison so that the interval stays signed. The test is strict:
        // with an interval of 20 the step comes at 21.
        if (static_cast<int64_t>(static_cast<uint32_t>(now - e->lastFrameTime)) <= e->frameInterval) continue;
        // Set to now and not advanced by the interval, so a late pass makes one step and doesn't
        // catch up: after 100 with an interval of 20 there is still a single step.
        e->lastFrameTime = now;
        // Raised before StepEffect runs, so an effect started at frame 0 takes its first step as
        // frame 1.
        e->frame = static_cast<int8_t>(e->frame + 1);
        // The old position has to be kept before StepEffect moves the effect.
        e->prevX = e->x;
        e->prevY = e->y;
        stepped = 1;
        if (StepEffect(e) == 0) {
            delete effects[i];
            effects[i] = nullptr;
        }
    }
    return stepped;
}

// One frame step of an effect by its type; 0 when the effect has ended and must be deleted.
int CGame::StepEffect(CEffect* e) {
    // The target cell's corner in pixels: cell 10 gives 320. The product is unsigned because an
    // extreme cell number would overflow a signed one, which is undefined. Types 16, 34 and 71
    // hold pixels in dstX and dstY and don't use tx and ty.
    const int32_t tx = static_cast<int32_t>(static_cast<uint32_t>(e->dstX) * 32u);
    const int32_t ty = static_cast<int32_t>(static_cast<uint32_t>(e->dstY) * 32u);
    // The two end tests differ by one step: with lastFrame 14, atLast is true from frame 14 on and
    // afterLast from frame 15.
    const bool afterLast = e->frame > e->lastFrame;
    const bool atLast = e->frame >= e->lastFrame;
    // Writes the new position back into the effect. lineError lives in the effect, so it carries
    // over from one step to the next.
    auto move = [&](int32_t px, int32_t py, int speed) {
        misc.StepAlongLine(e->x, e->y, px, py, &e->x, &e->y, &e->lineError, speed);
    };
    // count effects at (x + n/2 - R(n), y + n/2 - R(n)), or at (x - n/2 + R(n), ...) when below,
    // each with the start frame -R(delays) (0 when delays is 0).
    auto sparks = [&](int type, int count, int n, int delays, int value, bool below = false) {
        for (int k = 0; k < count; ++k) {
            // The two forms differ by one pixel: with n = 20 the upper one covers x - 10 to x + 9,
            // the other x - 9 to x + 10.
            const int px = below ? e->x - n / 2 + R(n) : e->x + n / 2 - R(n);
            const int py = below ? e->y - n / 2 + R(n) : e->y + n / 2 - R(n);
            // A delay count of 4 gives start frames 0 to -3, which staggers the sparks. With 0
            // nothing is drawn from the generator.
            const int8_t f = static_cast<int8_t>(delays > 0 ? -R(delays) : 0);
            SpawnEffect(type, px, py, 0, 0, f, value);
        }
    };
    // With T at 320, 320 and s = 35 the first type lands on T and the second at 290, 305, then
    // 355, 290 and 340, 350.
    auto cluster = [&](const Cluster& c) {
        SpawnEffect(c.first, tx, ty, 0, 0, 0, 1);
        SpawnEffect(c.second, tx - 30, ty - 15, 0, 0, c.frames[0], 1);
        SpawnEffect(c.second, tx + c.s, ty - 30, 0, 0, c.frames[1], 1);
        SpawnEffect(c.second, tx + 20, ty + 30, 0, 0, c.frames[2], 1);
    };
    // Distance and pan are both measured at the target cell, not at the cell the effect came from.
    auto casterSound = [&]() {
        PlaySoundEffect('E', 1, EffectCellDistance(*this, e->dstX, e->dstY), EffectCellPan(*this, e->dstX));
    };

    switch (e->type) {
        // ---- Projectiles ----
        case 2: case 250:
            // The aim is 40 pixels above the target cell's top. The arrival test must use the same
            // point, since no frame test ends these types.
            move(tx, ty - 40, e->type == 2 ? 70 : 10);
            return Near(e->x, tx) && Near(e->y, ty - 40) ? 0 : 1;
        case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
            move(tx, ty - 40, 50);
            sparks(8, 5, 20, 0, 1);
            return Near(e->x, tx) && Near(e->y, ty - 40) ? 0 : 1;
        case 16:
            // Here dstX and dstY are pixels: type 160 passes a scattered pixel point as the
            // target. Multiplying by 32 would send the projectile far away.
            move(e->dstX, e->dstY, 40);
            sparks(8, 1, 20, 4, 1, true);
            if (!(Near(e->x, e->dstX) && Near(e->y, e->dstY))) return 1;
            SpawnEffect(18, e->dstX, e->dstY, 0, 0, 0, 1);
            for (int k = 0; k < 5; ++k) {
                const int px = e->x + 20 - R(40);
                const int py = e->y + 20 - R(40);
                SpawnEffect(9, px, py, 0, 0, static_cast<int8_t>(-R(2)), 1);
            }
            return 0;
        case 34: {
            move(e->dstX, e->dstY, 50);
            const int px = e->x - 15 + R(30);
            const int py = e->y - 15 + R(30);
            SpawnEffect(33, px, py, 0, 0, static_cast<int8_t>(-R(4)), 1);
            if (!(Near(e->x, e->dstX) && Near(e->y, e->dstY))) return 1;
            // Placed on the exact target, because the projectile itself may have stopped up to 2
            // pixels beside it.
            SpawnEffect(33, e->dstX, e->dstY, 0, 0, 0, 1);
            return 0;
        }
        case 71: {
            move(e->dstX, e->dstY, 50);
            int px = e->x - 15 + R(30);
            int py = e->y - 15 + R(30);
            SpawnEffect(48, px, py, 0, 0, 0, 1);
            px = e->x - 10 + R(20);
            py = e->y - 10 + R(20);
            SpawnEffect(51, px, py, 0, 0, 0, 0);
            if (!(Near(e->x, e->dstX) && Near(e->y, e->dstY))) return 1;
            SpawnEffect(49, e->x, e->y, 0, 0, 0, 1);
            return 0;
        }
        case 100: case 110: case 120: case 137: case 130: case 161: {
            move(tx, ty, 50);
            // The number of type 8 sparks left at each step. For 120, 130 and 161 it is 0, so
            // sparks does nothing and draws no random numbers.
            const int trail = e->type == 100 ? 1 : e->type == 110 ? 2 : e->type == 137 ? 3 : 0;
            sparks(8, trail, 20, 4, 1, true);
            if (!(Near(e->x, tx) && Near(e->y, ty))) return 1;
            switch (e->type) {
                case 100: SpawnEffect(7, tx, ty, 0, 0, 0, 1); break;
                case 110: SpawnEffect(6, tx, ty, 0, 0, 0, 1); break;
                case 120: SpawnEffect(5, tx, ty, 0, 0, 0, 1); break;
                case 137: SpawnEffect(10, tx, ty, 0, 0, 0, 1); break;
                case 130: cluster({5, 5, 35, {-7, -5, -3}}); break;
                case 161: cluster({30, 31, 35, {-7, -5, -3}}); break;
            }
            return 0;
        }
        case 81:
            // Arrival isn't tested: the frame count alone ends this type, with lastFrame 27 on the
            // step to frame 28 if it began at 0.
            move(tx, ty, 10);
            return afterLast ? 0 : 1;
        case 182: {
            move(tx, ty, 50);
            const int px = e->x - 10 + R(20);
            const int py = e->y - 10 + R(20);
            SpawnEffect(8, px, py, 0, 0, static_cast<int8_t>(-R(4)), 1);
            if (Near(e->x, tx) && Near(e->y, ty)) return 0;
            SpawnEffect(35, tx + 22, ty - 15, 0, 0, -7, 1);
            SpawnEffect(36, tx - 22, ty - 7, 0, 0, -7, 1);
            SpawnEffect(36, tx + 30, ty - 22, 0, 0, -5, 1);
            SpawnEffect(36, tx + 12, ty + 22, 0, 0, -3, 1);
            return 1;
        }
        case 251:
            move(tx, ty, 50);
            if (!(Near(e->x, tx) && Near(e->y, ty - 40))) cluster({252, 252, -35, {-7, -5, -3}});
            return 0;
        case 196: {
            move(tx, ty, 40);
            int px = e->x - 15 + R(30);
            int py = e->y - 15 + R(30);
            SpawnEffect(80, px, py, 0, 0, 0, 1);
            px = e->x - 10 + R(20);
            py = e->y - 10 + R(20);
            SpawnEffect(80, px, py, 0, 0, 0, 0);
            // The last step still places its two type 80 effects but ends before the sound.
            // Reaching the target doesn't end this type.
            if (atLast) return 0;
            PlaySoundEffect('E', 1, EffectCellDistance(*this, e->dstX, e->dstY) - 10, EffectCellPan(*this, e->dstX));
            return 1;
        }

        // ---- Particles ----
        case 9: case 11:
            // Moves first and then adds 1 to the downward speed, so a velY of -3 gives steps of
            // -3, -2, -1, 0, 1. The frame isn't tested, so a spark with a negative start frame
            // already moves during its delay.
            e->x += e->velX;
            e->y += e->velY;
            e->velY += 1;
            return afterLast ? 0 : 1;
        case 12:
            e->x += e->velX;
            e->y += e->velY;
            return afterLast ? 0 : 1;
        case 13:
            // Rises one pixel a step and sways one pixel left or right, never straight up. From
            // frame 15 on it stays in place until its end.
            if (e->frame < 15) {
                e->y -= 1;
                e->x += R(2) == 1 ? -1 : 1;
            }
            return afterLast ? 0 : 1;
        case 17: {
            const uint8_t d = misc.GetDirection(static_cast<int16_t>(e->x), static_cast<int16_t>(e->y),
                                                static_cast<int16_t>(e->originX), static_cast<int16_t>(e->originY));
            // Indexed by direction, clockwise from up with y growing downwards: 1 pulls by 0, -2,
            // 3 by 2, 0, 5 by 0, 2 and 7 by -2, 0. Entry 0 gives no pull.
            static const int8_t kPullX[9] = {0, 0, 2, 2, 2, 0, -2, -2, -2};
            static const int8_t kPullY[9] = {0, -2, -2, 0, 2, 2, 2, 0, -2};
            // Keeps the index inside the nine entries; for a larger direction the velocity stays
            // as it was.
            if (d <= 8) {
                e->velX += kPullX[d];
                e->velY += kPullY[d];
            }
            // The pull adds up step after step, so each axis is held to -10..10.
            e->velX = e->velX < -10 ? -10 : e->velX > 10 ? 10 : e->velX;
            e->velY = e->velY < -10 ? -10 : e->velY > 10 ? 10 : e->velY;
            e->x += e->velX;
            e->y += e->velY;
            // The point of attraction itself climbs one pixel a step and takes the circling
            // particle with it.
            e->originY -= 1;
            // The frames loop, and the end is tested only when they wrap, every 11 steps. If
            // originY starts equal to srcY, the climb is 99 at the ninth wrap, which isn't over
            // 100, so the particle ends at the tenth, after 110 steps.
            if (e->frame > 10) {
                e->frame = 0;
                if (std::llabs(static_cast<long long>(e->srcY) - e->originY) > 100) return 0;
            }
            return 1;
        }
        case 62:
            // Waits until the delay of a negative start frame is over, then shifts each axis by
            // -1, 0 or 1.
            if (e->frame >= 0) {
                e->x += R(3) - 1;
                e->y += R(3) - 1;
            }
            return afterLast ? 0 : 1;
        case 65:
            if (e->frame >= 0) {
                e->x += R(3) - 1;
                // Climbs 4 or 5 pixels a step.
                e->y -= 4 + R(2);
            }
            return afterLast ? 0 : 1;
        case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49:
            // From frame 7 on the effect falls, with value as its speed, which grows after each
            // step. From 10, types 41 to 46 fall 10, 11, 12 and types 47 to 49 fall 10, 14, 18.
            if (e->frame >= 7) {
                e->x -= 1;
                e->y += e->value;
                e->value += e->type <= 46 ? 1 : 4;
            }
            if (!afterLast) return 1;
            // Types 45 and 46 vanish without an impact; the others place theirs where the fall
            // ended.
            if (e->type == 45 || e->type == 46) return 0;
            SpawnEffect(e->type == 49 ? 72 : 50, e->x, e->y, 0, 0, 0, 1);
            sparks(14, 3, 20, 0, 0, true);
            sparks(51, 2, 20, 0, 0, true);
            return 0;
        case 60: case 181:
            // The lower bound waits out a delay. The upper one prevents a move on the step past
            // the last frame: from frame 0 with lastFrame 10 there are exactly ten moves, which
            // cancel the 300, -460 start offset, so the impact below lands on the intended point.
            if (e->frame >= 0 && e->frame <= e->lastFrame) {
                e->x -= 30;
                e->y += 46;
                SpawnEffect(62, e->x, e->y, 0, 0, 0, 0);
            }
            if (!afterLast) return 1;
            SpawnEffect(61, e->x, e->y, 0, 0, 0, 0);
            SpawnEffect(63, e->x, e->y, 0, 0, 0, 0);
            sparks(12, 5, 10, 2, 1);
            return 0;

        // ---- Spawners at a given frame ----
        case 1:
            if (e->frame == 1) {
                // The count comes from the spawner's value; more than the table can hold is lost.
                const int count = e->value < 0 ? 0 : e->value > MAX_EFFECTS ? MAX_EFFECTS : e->value;
                sparks(11, count, 30, 2, 1);
            }
            return atLast ? 0 : 1;
        case 5: case 30: case 31: case 252:
            // The frame rises by one a step, so an equality test fires once. An effect placed at
            // frame -7 releases these sparks on its eighth step.
            if (e->frame == 1) sparks(12, 5, 10, 2, 1);
            if (e->frame == 7) sparks(15, 3, 10, 0, 1);
            return afterLast ? 0 : 1;
        case 6: case 7:
            if (e->frame == 1) sparks(9, e->type == 6 ? 5 : 3, 10, 2, 1);
            return atLast ? 0 : 1;
        case 10:
            if (e->frame == 1) sparks(9, 11, 40, 2, 1);
            return atLast ? 0 : 1;
        case 40: case 56:
            if (e->frame == 9) {
                for (int k = 0; k < 5; ++k) {
                    const int px = e->x - 50 + R(100);
                    const int py = e->y - 35 + R(70);
                    SpawnEffect(51, px, py, 0, 0, 0, 0);
                }
            }
            return afterLast ? 0 : 1;
        case 68:
            if (e->frame == 11) {
                const int32_t v = e->value;
                // Clamped before narrowing: a plain cast would turn 40000 into -25536.
                RequestScreenShake(static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v), 2);
            }
            return afterLast ? 0 : 1;
        case 143: case 151:
            if (!afterLast) {
                // Draws a new value of -4..5 for each axis at each step; x and y aren't changed
                // here.
                e->velX = 5 - R(10);
                e->velY = 5 - R(10);
                return 1;
            }
            SpawnEffect(10, tx, ty, 0, 0, 0, 1);
            return 0;
        case 164:
            if (!afterLast) return 1;
            SpawnEffect(68, tx, ty, 0, 0, 0, 1);
            return 0;

        // ---- Repeating casters ----
        case 156: case 160: case 170: case 174: case 191:
            // One cast for each step up to and including the last frame: type 160 with lastFrame
            // 7, begun at 0, casts on frames 1 to 7.
            if (afterLast) return 0;
            switch (e->type) {
                case 156: SpawnEffect(137, e->srcX, e->srcY, e->dstX, e->dstY, 0, 1); break;
                case 160: {
                    const int px = tx + 50 - R(100);
                    const int py = ty + 50 - R(100);
                    // Types 16, 34 and 71 take a cell as the start but pixels as the target, while
                    // 137 and 151 take cells for both.
                    SpawnEffect(16, e->srcX, e->srcY, px, py, 0, 1);
                    break;
                }
                case 170: {
                    // Odd frames return before the cast and its sound, so with lastFrame 7 the
                    // casts come on frames 2, 4 and 6.
                    if (e->frame % 2 != 0) return 1;
                    const int px = tx + 30 - R(60);
                    const int py = ty + 30 - R(60);
                    SpawnEffect(34, e->srcX, e->srcY, px, py, 0, 1);
                    break;
                }
                case 174: {
                    // Picks the target cell or one of its eight neighbours.
                    const int cx = e->dstX + R(3) - 1;
                    const int cy = e->dstY + R(3) - 1;
                    SpawnEffect(151, e->srcX, e->srcY, cx, cy, 0, 1);
                    break;
                }
                case 191: {
                    const int px = tx - 60 + R(120);
                    const int py = ty - 60 + R(120);
                    SpawnEffect(71, e->srcX, e->srcY, px, py, 0, 1);
                    break;
                }
            }
            casterSound();
            return 1;

        // ---- One-step spawners ----
        case 145:
            // This group does its work in its first step and returns 0 whatever the frame is, so
            // lastFrame plays no part.
            cluster({40, 40, 35, {-10, -6, -3}});
            return 0;
        case 163:
            cluster({56, 56, 35, {-10, -6, -3}});
            for (int k = 0; k < 4; ++k) {
                const int px = tx - 50 + R(100);
                const int py = ty - 35 + R(70);
                SpawnEffect(56, px, py, 0, 0, static_cast<int8_t>(-R(10)), 1);
            }
            return 0;
        case 147: {
            // Type 110 takes cells, so these three fly to diagonal neighbours of the target cell.
            SpawnEffect(110, e->srcX, e->srcY, e->dstX - 1, e->dstY - 1, 0, 1);
            SpawnEffect(110, e->srcX, e->srcY, e->dstX + 1, e->dstY - 1, 0, 1);
            SpawnEffect(110, e->srcX, e->srcY, e->dstX + 1, e->dstY + 1, 0, 1);
            const int px = e->x - 10 + R(20);
            const int py = e->y - 10 + R(20);
            SpawnEffect(8, px, py, 0, 0, static_cast<int8_t>(-R(4)), 1);
            casterSound();
            SpawnEffect(7, tx, ty, 0, 0, 0, 1);
            return 0;
        }
        case 157:
            SpawnEffect(41, tx, ty, 0, 0, 0, 1);
            // The start frame -k lets one more effect begin with each step. The types are 41 to
            // 43, spread over tx - 40 to tx + 59 and ty - 45 to ty + 44.
            for (int k = 1; k <= 14; ++k) {
                const int t = 41 + R(3);
                const int px = tx - 40 + R(100);
                const int py = ty - 45 + R(90);
                SpawnEffect(t, px, py, 0, 0, static_cast<int8_t>(-k), 1);
            }
            // Overlaps the end of the loop above for k = 11 to 14 and runs two steps longer, with
            // types 45 and 46, which leave no impact.
            for (int k = 11; k <= 16; ++k) {
                const int t = 45 + R(2);
                const int px = tx - 40 + R(100);
                const int py = ty - 45 + R(90);
                SpawnEffect(t, px, py, 0, 0, static_cast<int8_t>(-k), 1);
            }
            return 0;
        case 172:
            SpawnEffect(44, tx, ty, 0, 0, 0, 1);
            // A dense opening: eight effects with delays of 0 to 2 frames, before the loop below
            // adds one a step.
            for (int k = 0; k < 8; ++k) {
                const int px = tx - 45 + R(110);
                const int py = ty - 50 + R(100);
                SpawnEffect(44, px, py, 0, 0, static_cast<int8_t>(-R(3)), 1);
            }
            for (int k = 1; k <= 16; ++k) {
                const int px = tx - 45 + R(110);
                const int py = ty - 50 + R(100);
                SpawnEffect(44, px, py, 0, 0, static_cast<int8_t>(-k), 1);
            }
            for (int k = 11; k <= 18; ++k) {
                const int t = 45 + R(2);
                const int px = tx - 40 + R(100);
                const int py = ty - 45 + R(90);
                SpawnEffect(t, px, py, 0, 0, static_cast<int8_t>(-k), 1);
            }
            return 0;
        case 200: case 201: case 202: {
            if (e->type != 202 && atLast) return 0;
            const int sx = e->srcX;
            const int sy = e->srcY;
            // srcX and srcY serve as pixels here, and the parts are placed at fixed offsets from
            // them.
            SpawnEffect(203, sx + (e->type == 200 ? 40 : e->type == 201 ? 110 : 65), sy + 120, 0, 0, 0, 0);
            SpawnEffect(204, sx - 10, sy + 70, 0, 0, 0, 0);
            SpawnEffect(205, sx - 10, sy + 75, 0, 0, 0, 0);
            if (e->type != 201) SpawnEffect(206, sx - 7, sy + 27, 0, 0, 0, 0);
            if (e->type == 200) {
                // A random point in 320..479 by 240..359, around the middle of an 800 x 600
                // screen. The chain is finite: 200 places a 201 and a 202, 201 places a 202, and
                // 202 places none of the three.
                int px = 320 + R(160);
                int py = 240 + R(120);
                SpawnEffect(201, px, py, 0, 0, 0, 1);
                px = 320 + R(160);
                py = 240 + R(120);
                SpawnEffect(202, px, py, 0, 0, 0, 1);
            } else if (e->type == 201) {
                const int px = 320 + R(160);
                const int py = 240 + R(120);
                SpawnEffect(202, px, py, 0, 0, 0, 1);
            }
            return 0;
        }

        // Every other type only counts its frames and ends after its last one.
        default: return afterLast ? 0 : 1;
    }
}
