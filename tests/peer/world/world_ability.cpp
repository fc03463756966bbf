// The special ability of a worn weapon: set when it is put on and released when it comes off,
// ready once it has recharged, used on the player's command for a while (the enemy's hit points
// are halved by each blow meanwhile), then run out and recharging again.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

enum AbilityNotice { kUsed = 1, kSet = 2, kRanOut = 3, kReleased = 4 };
constexpr int kHalveHp = 1;

// Seconds are clamped to 0..0x7FFF so the value fits its 16-bit field, even if read as signed.
Bytes AbilityStatus(int kind, int ability, int seconds) {
    return Notify(NOTE_SPECIAL_ABILITY_STATUS, MessageBuilder().U16(static_cast<uint32_t>(kind)).U16(static_cast<uint32_t>(ability))
                                                   .U16(static_cast<uint32_t>(std::clamp(seconds, 0, 0x7FFF))).Take());
}

// Rounds up, so one tick beyond a whole second counts as two seconds; negative tick counts give 0.
int Seconds(int ticks) { return (std::max(0, ticks) + kTicksPerSecond - 1) / kTicksPerSecond; }

}  // namespace

// Matches worn items to the ability table by name. The first match in bag order wins, and null
// means nothing worn has an ability.
const SpecialAbility* World::WornAbility(const Session& s) const {
    for (const std::optional<Item>& item : s.character.bag) {
        if (!item || !item->worn) continue;
        for (const SpecialAbility& a : SpecialAbilities())
            if (item->name == a.item) return &a;
    }
    return nullptr;
}

// Compares the worn ability with the one stored in the session. Without a change it does nothing
// unless tellAgain is set, which resends the status and leaves the timers alone.
void World::UpdateSpecialAbility(Session& s, bool tellAgain) {
    const SpecialAbility* worn = WornAbility(s);
    const int ability = worn ? worn->ability : 0;
    if (ability == s.ability && !tellAgain) return;
    if (ability == 0) {
        // Sent before the field is cleared, because the notice carries the old ability number.
        if (s.ability != 0) Send(s, AbilityStatus(kReleased, s.ability, 0));
        s.ability = 0;
        s.abilityEndsTick = 0;
        return;
    }
    if (ability != s.ability) {
        s.ability = ability;
        s.abilityReady = false;
        s.abilityEndsTick = 0;
        // A newly worn ability starts uncharged; worn cannot be null here because ability is
        // nonzero.
        s.abilityReadyTick = tick_ + worn->rechargeSeconds * kTicksPerSecond;
    }
    Send(s, AbilityStatus(kSet, ability, Seconds(s.abilityReadyTick - tick_)));
}

void World::OnUseSpecialAbility(Session& s) {
    const SpecialAbility* worn = WornAbility(s);
    // The session's ability must still match what is worn, since readiness was earned for that
    // ability.
    if (!worn || worn->ability != s.ability || !s.abilityReady) return Refuse(s, MSG_COMMAND, "no special ability ready");
    s.abilityReady = false;
    s.abilityEndsTick = tick_ + worn->lastsSeconds * kTicksPerSecond;
    Log("character " + s.character.name + " uses a special ability");
    Send(s, AbilityStatus(kUsed, worn->ability, worn->lastsSeconds));
}

void World::AbilityTick() {
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld || s.ability == 0) continue;
        const SpecialAbility* worn = WornAbility(s);
        if (!worn) continue;
        // An abilityEndsTick of 0 means not in use. Recharging counts from the running out, not
        // from the use.
        if (s.abilityEndsTick > 0 && tick_ >= s.abilityEndsTick) {
            s.abilityEndsTick = 0;
            s.abilityReadyTick = tick_ + worn->rechargeSeconds * kTicksPerSecond;
            Send(s, AbilityStatus(kRanOut, worn->ability, worn->rechargeSeconds));
        } else if (!s.abilityReady && s.abilityEndsTick == 0 && tick_ >= s.abilityReadyTick) {
            // Setting the flag also keeps the ready notice from repeating every tick.
            s.abilityReady = true;
            Send(s, Notify(NOTE_SPECIAL_ABILITY_READY));
        }
    }
}

int World::AbilityDamage(const Session& s, const Creature& target, int damage) const {
    // Raises the blow to at least half the target's current hit points: at 100 hp, 30 becomes 50
    // but 70 stays 70.
    if (s.ability == kHalveHp && s.abilityEndsTick > 0) return std::max(damage, target.hp / 2);
    return damage;
}

}  // namespace world
