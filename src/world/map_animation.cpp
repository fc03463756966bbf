// The per-frame animation of the map model: attached effects and cell objects every 100 ms,
// corpses decaying every 150 ms, and every living object's action frames at the pace of the
// timing table. An action that ends leaves the object standing, turns a dying object into the
// cell's corpse, and drops an object outside the visible area.
#include <cstring>
#include "core/game.h"
#include "host/clock.h"
#include "host/random.h"
#include "world/map_data.h"

namespace {
// Advances the whole window by at most one step per call. AdvanceAnimations reads the clock once
// into now, then visits the cells column by column and handles the cell object, the corpse and the
// living object of each, every one against its own stored time. StepCellObject relies on that same
// now, so it must run after the clock is read. The result tells the caller what happened, and -1
// is set only while it is still 0, so minor changes never hide news of the own object.
constexpr uint32_t kCellObjectStep = 100;
constexpr uint32_t kCorpseStep = 150;
constexpr uint32_t kIdleRefresh = 40;
constexpr int kVisibleColumns = 26;
constexpr int kVisibleRows = 20;

int Random(int n) { return host::rand() % n; }
int Abs(int v) { return v < 0 ? -v : v; }
// Bounds a speed before it is narrowed to int8_t.
int8_t Clamp12(int v) { return static_cast<int8_t>(v < -12 ? -12 : (v > 12 ? 12 : v)); }
}  // namespace

void CMapData::StepCellObject(CTile& t, int px, int py, int soundDistance) {
    int8_t f = static_cast<int8_t>(t.cellObjectFrame + 1);
    t.cellObjectFrame = f;
    switch (t.cellObjectKind) {
        case 1:
        case 14:
            // Frames run 0 to 23 and the sound plays at frame 1, so it is heard once per 24 steps,
            // about every 2.4 seconds.
            if (f >= 24) t.cellObjectFrame = 0;
            else if (f == 1 && game) game->PlaySoundEffect('E', 9, soundDistance, 0);
            break;
        case 2: {
            // SetCellObject stamps this time when it places the object, so the drift starts only
            // 100 ms later.
            if (now - t.cellObjectStepTime < kCellObjectStep) break;
            t.cellObjectStepTime = now;
            if (f > 14) t.cellObjectFrame = 0;
            int8_t* m = t.cellObjectMotion;
            if (Random(15) == 0 && game) game->SpawnEffect(13, px + m[0], py + m[1], 0, 0, 0, 1);
            int dx, dy;
            // The direction is taken from the offset and (0, 0), and its step changes the speed by
            // 2 before the speed changes the offset. With offset 10, speed 3 and dx = -1, the
            // speed becomes 1 and the offset 11; next time they are -1 and 10, so the object
            // swings back.
            DirectionStep(game ? game->misc.GetDirection(m[0], m[1], 0, 0) : 0, &dx, &dy);
            m[2] = Clamp12(m[2] + 2 * dx);
            m[3] = Clamp12(m[3] + 2 * dy);
            m[0] = static_cast<int8_t>(m[0] + m[2]);
            m[1] = static_cast<int8_t>(m[1] + m[3]);
            break;
        }
        case 3:
            if (Random(12) == 0 && game) {
                game->SpawnEffect(13, px + t.cellObjectMotion[0], py + t.cellObjectMotion[1], 0, 0, 0, 1);
            }
            break;
        case 6: if (f > 3) t.cellObjectFrame = 0; break;
        // Returns to 4, not 0, matching the start frames 4 to 7 that SetCellObject gives this
        // kind.
        case 7: if (f > 7) t.cellObjectFrame = 4; break;
        case 8: if (f > 9) t.cellObjectFrame = 0; break;
        case 9: if (f > 12) t.cellObjectFrame = 0; break;
        case 11: if (f > 7) t.cellObjectFrame = 0; break;
        case 10:
            if (f > 7) {
                // Once frame 7 has been shown the object becomes the looping kind 11, at a random
                // frame so that neighbouring objects do not move in step.
                t.cellObjectKind = 11;
                t.cellObjectFrame = static_cast<int8_t>(Random(8));
            }
            break;
        case 12:
            if (f > 7) t.cellObjectKind = 0;
            break;
        case 13:
            // f is reset together with the stored frame, so the wrap from 28 counts as frame 0 and
            // spawns effects, as frames 6, 12, 18 and 24 do.
            if (f > 27) t.cellObjectFrame = f = 0;
            if (f == 1 && game) game->PlaySoundEffect('E', 9, soundDistance, 0);
            if (f % 6 == 0 && game) {
                game->SpawnEffect(65, px + Random(10), py, 0, 0, 0, 0);
                game->SpawnEffect(67, px, py, 0, 0, 0, 0);
            }
            break;
        default: break;  // 4, 5 and kinds above 14 only count frames
    }
}

int CMapData::AdvanceAnimations(const char* ownName, int viewX, int viewY) {
    now = host::timeGetTime();
    if (!activityClockSet) {
        activityClock = now;
        activityClockSet = 1;
    }
    // Window cell taken as the listener's position for sound distances. With pivotX = 100 and
    // viewX = 3424, (3424 - 3200) / 32 + 12 = 19.
    int centreCol = (viewX - pivotX * 32) / 32 + 12;
    int centreRow = (viewY - pivotY * 32) / 32 + 10;
    if (game) {
        visibleCol = static_cast<int16_t>(game->visibleOriginX - pivotX);
        visibleRow = static_cast<int16_t>(game->visibleOriginY - pivotY);
    }
    bool cellStep = now - cellObjectTime > kCellObjectStep;
    // Measured before the loop, because the loop itself moves activityClock.
    uint32_t idle = now - activityClock;
    int result = 0;
    char own[10] = {};
    if (ownName) std::memcpy(own, ownName, strnlen(ownName, sizeof own));
    bool fastCasting = game && game->skillMastery[4] == 100;

    for (int c = 0; c < VIEW_COLUMNS; ++c) {
        for (int r = 0; r < VIEW_ROWS; ++r) {
            CTile& t = tiles[c * VIEW_ROWS + r];
            int px = (pivotX + c) * 32, py = (pivotY + r) * 32;
            if (cellStep) {
                ++t.ownerEffectFrame;
                // Both effects play their opening frames once and then loop from 4 or 3 up to the
                // limit.
                if (t.ownerEffect == 1 && t.ownerEffectFrame > t.ownerEffectLimit) t.ownerEffectFrame = 4;
                if (t.ownerEffect == 2 && t.ownerEffectFrame > t.ownerEffectLimit) t.ownerEffectFrame = 3;
                if (t.cellObjectKind != 0) StepCellObject(t, px, py, (Abs(centreCol - c) + Abs(centreRow - r)) / 2);
            }

            // A corpse with a negative frame lies still and never decays here. From frame 0 it
            // takes eleven steps to pass 10 and be removed.
            if (t.corpseType != 0 && t.corpseFrame >= 0 && now - t.corpseFrameTime > kCorpseStep) {
                ++t.corpseFrame;
                t.corpseFrameTime = now;
                activityClock = now;
                if (result == 0) result = -1;
                if (t.corpseFrame > 10) {
                    t.corpseId = 0;
                    t.corpseType = 0;
                    std::memset(t.corpseName, 0, sizeof t.corpseName);
                }
            }

            if (t.ownerType == 0) continue;
            const CAnimTiming& timing = TimingOf(t.ownerType, t.ownerAction);
            int delay = timing.frameDelay;
            // An attack is slowed by 12 ms for each point in the low four status bits, and bit
            // 0x40 adds a quarter of the table's delay, not of the adjusted one. For an attack
            // with a delay of 80, 5 points and 0x40 set: 80 + 60 + 20 = 160 ms.
            if (t.ownerAction == ACT_ATTACK || t.ownerAction == ACT_ATTACK_MOVE) delay += (t.ownerStatus & 0x0F) * 12;
            if (t.ownerAction == ACT_CAST && fastCasting) delay -= 17;
            if (t.ownerStatus & 0x40) delay += timing.frameDelay / 4;
            // A negative delay would become a huge number in the unsigned comparison below and
            // freeze the object.
            if (delay < 0) delay = 0;
            if (now - t.ownerFrameTime <= static_cast<uint32_t>(delay)) continue;

            // A human body in any action but standing shows each frame on two steps.
            bool human = t.ownerType >= 1 && t.ownerType <= 6;
            if (!(human && t.ownerAction != ACT_STAND && t.frameToggle == 0)) ++t.ownerFrame;
            t.frameToggle = t.frameToggle == 0 ? 1 : 0;
            // Adds the delay instead of taking now, so lateness is made up later. A step due after
            // 1050 but made at 1070 leaves the next one due after 1100 when the delay is 50.
            t.ownerFrameTime += static_cast<uint32_t>(delay);
            activityClock = now;
            if (result == 0) result = -1;

            if (std::memcmp(t.ownerName, own, sizeof own) == 0) {
                result = 1;
                activityClock = now;
                if (now - ownFrameTime > static_cast<uint32_t>(delay)) ownFrameLag = now - ownFrameTime - delay;
                ownFrameTime = now;
            }

            if (t.ownerFrame > timing.lastFrame) {
                bool outside = c < visibleCol || c > visibleCol + kVisibleColumns - 1 || r < visibleRow ||
                               r > visibleRow + kVisibleRows - 1;
                // Tested before the dying case, so an object that dies outside the visible area
                // vanishes without leaving a corpse.
                if (outside) {
                    t.ownerId = 0;
                    t.ownerType = 0;
                    std::memset(t.ownerName, 0, sizeof t.ownerName);
                    DeleteFloatingText(t.ownerChat);
                    t.ownerChat = 0;
                } else if (t.ownerAction == ACT_DYING) {
                    // The dying object's name is cleared here, so its end never counts as the own.
                    TurnIntoCorpse(t, pivotX + c, pivotY + r);
                } else {
                    t.ownerAction = ACT_STAND;
                    t.ownerFrame = 0;
                    // Starts the standing action from now and drops any lateness carried over from
                    // the ended action.
                    t.ownerFrameTime = now;
                    if (std::memcmp(t.ownerName, own, sizeof own) == 0) {
                        result = 2;
                        activityClock = now;
                    }
                }
            }
            // Runs only for cells that stepped in this call, and after the ending branch, so it
            // sees the cell as that branch left it.
            KeyFrameCues(t, c, r, centreCol, centreRow);
        }
    }

    if (idle > kIdleRefresh) {
        activityClock = now;
        if (result == 0) result = -1;
    }
    if (cellStep) cellObjectTime = now;
    return result;
}
