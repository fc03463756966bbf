// The view: its easing toward the player's cell, the screen-shake request and the monster the
// focus marker follows.
#include <cstdlib>
#include "core/game.h"
#include "core/in_game_targets.h"

namespace {

constexpr int EASE_SLOW_DISTANCE = 40;
constexpr int EASE_SLOW_SPEED = 2;
constexpr uint32_t HP_REPORT_FOLLOW_MS = 4000;

// One axis of the easing step.
void EaseAxis(int16_t& view, int16_t target, int8_t& velocity) {
    const int16_t diff = static_cast<int16_t>(view - target);
    if (std::abs(diff) < std::abs(velocity)) {
        view = target;
        velocity = 0;
        return;
    }
    int v = velocity;
    if (diff > 0) --v;
    else if (diff < 0) ++v;
    else v = 0;
    if (std::abs(diff) < EASE_SLOW_DISTANCE) v = v < -EASE_SLOW_SPEED ? -EASE_SLOW_SPEED : v > EASE_SLOW_SPEED ? EASE_SLOW_SPEED : v;
    // Held within the signed byte rather than wrapping round on a very long way.
    v = v < -127 ? -127 : v > 127 ? 127 : v;
    velocity = static_cast<int8_t>(v);
    view = static_cast<int16_t>(view + velocity);
}

}  // namespace

void CGame::EaseViewOrigin() {
    EaseAxis(viewX, viewTargetX, viewVelX);
    EaseAxis(viewY, viewTargetY, viewVelY);
}

void CGame::RequestScreenShake(int16_t distance, int32_t factor) {
    const int64_t near = distance < 5 ? 5 - distance : 0;
    int64_t amount = 2 * near * (factor != 0 ? factor : 1);
    if (amount > INT32_MAX) amount = INT32_MAX;
    if (amount > 2) screenShake = static_cast<int>(amount);
}

uint16_t CGame::GetFocusedObjectId() {
    if (prevHostileFocusId != 0) return prevHostileFocusId;
    // The hit-point notification keeps the last report's id and time.
    if (lastHpReportId != 0 && lastHpReportId < OBJECT_TABLE_SIZE && frameTime - lastHpReportTime < HP_REPORT_FOLLOW_MS &&
        monsterHpPercent[lastHpReportId] > 0) {
        return lastHpReportId;
    }
    return 0;
}
