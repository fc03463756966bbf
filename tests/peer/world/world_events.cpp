// Time in the world: day, night and weather on a short schedule, and each player's hunger,
// poison and regeneration.
#include "peer/world/world.h"
#include <algorithm>
#include "world/notify_ids.h"

namespace world {

// The modulo keeps the index inside the schedule, which must hold at least one step.
const WeatherStep& World::CurrentWeather() const {
    const std::vector<WeatherStep>& steps = WeatherSchedule();
    return steps[static_cast<size_t>(weatherStep_) % steps.size()];
}

void World::EventsTick() {
    const WeatherStep before = CurrentWeather();
    // A step of 3 ticks ends on the third call; earlier calls only count.
    if (++weatherTicks_ < before.ticks) return;
    weatherTicks_ = 0;
    weatherStep_ = (weatherStep_ + 1) % static_cast<int>(WeatherSchedule().size());
    const WeatherStep& now = CurrentWeather();
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld) continue;
        // Day and weather are compared separately, so a step that changes just one sends one
        // notice to each player in the world.
        if (now.day != before.day) Send(s, Notify(NOTE_DAY_NIGHT, MessageBuilder().U8(static_cast<uint32_t>(now.day)).Take()));
        if (now.weather != before.weather) Send(s, Notify(NOTE_WEATHER, MessageBuilder().U8(static_cast<uint32_t>(now.weather)).Take()));
    }
    Log("day " + std::to_string(now.day) + ", weather " + std::to_string(now.weather));
}

// Hit points live in both the character and its body, so each change here writes both.
void World::LivingTick(Session& s, Creature& body) {
    Character& c = s.character;
    if (!body.alive) return;
    const PlayerRules& rules = Rules();
    if (tick_ % rules.hungerTicks == 0 && c.hunger > 0) {
        --c.hunger;
        // Told only at multiples of ten: 41 to 40 is sent, 40 to 39 is not.
        if (c.hunger % 10 == 0) Send(s, Notify(NOTE_HUNGER_LEVEL, MessageBuilder().U8(static_cast<uint32_t>(c.hunger)).Take()));
    }
    if (c.poisoned && tick_ % rules.poisonTicks == 0) {
        if (c.hp > 1) {
            // Poison never kills: 3 hit points less 5 damage leaves 1.
            c.hp = std::max(1, c.hp - rules.poisonDamage);
            body.hp = c.hp;
            ShowShort(body, 6, rules.poisonDamage, 0, 0, rules.poisonDamage);
            Send(s, Notify(NOTE_HP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(c.hp)).U32(static_cast<uint32_t>(c.mp)).Take()));
        }
        // Counted even at 1 hit point, so the poison still runs out.
        if (++body.poisonHurts >= rules.poisonHurts) {
            c.poisoned = false;
            Send(s, Notify(NOTE_EFFECT_ENDED, MessageBuilder().U16(17).U16(1).Take()));
        }
    }
    // At zero hunger nothing regenerates, mp and sp included.
    if (tick_ % rules.regenTicks != 0 || c.hunger <= 0) return;
    // Poison holds back hp alone. Integer division gives vit 25 a gain of 1 + 2 = 3, capped at the
    // maximum.
    const int hp = c.poisoned ? c.hp : std::min(MaxHp(c), c.hp + 1 + c.vit / 10);
    const int mp = std::min(MaxMp(c), c.mp + 1 + c.mag / 10);
    const int sp = std::min(MaxSp(c), c.sp + 2);
    if (hp != c.hp || mp != c.mp) {
        c.hp = hp;
        c.mp = mp;
        body.hp = hp;
        Send(s, Notify(NOTE_HP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(hp)).U32(static_cast<uint32_t>(mp)).Take()));
    }
    if (sp != c.sp) {
        c.sp = sp;
        Send(s, Notify(NOTE_SP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(sp)).Take()));
    }
}

}  // namespace world
