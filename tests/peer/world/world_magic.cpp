// Spells: a learned spell cast at a cell costs its mana and does what the data table says: it
// hurts the monster on the cell, heals, lights, shields, cures poison or recalls to the town.
#include "peer/world/world.h"
#include <algorithm>
#include <cstdlib>
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

// The client sends the spell as its target action: the spell number plus this.
constexpr int kSpellTargetBase = 100;
// The start, countdown and end notices of the shield all carry this number, so MagicTick ends the
// same effect that CastSpell began.
constexpr int kShieldEffect = 11;

}  // namespace

// Checks come first and each failure returns before anything changes; from the mana deduction on,
// the cast counts as made, even if it then finds nothing to act on.
void World::CastSpell(Session& s, int spellAction, int x, int y) {
    // Both forms are taken: 105 and 5 each mean spell 5, while 250 becomes 150 and fails the range
    // check that guards the index into c.spells.
    const int spell = spellAction >= kSpellTargetBase ? spellAction - kSpellTargetBase : spellAction;
    if (spell < 0 || spell >= 100) return Refuse(s, MSG_COMMAND, "no such spell");
    Character& c = s.character;
    const tools::MagicRecord* record = FindSpellRecord(spell);
    const SpellRule* rule = FindSpellRule(spell);
    auto it = creatures_.find(s.body);
    if (!record || !rule || it == creatures_.end()) return Refuse(s, MSG_COMMAND, "no such spell");
    Creature& body = it->second;
    if (!c.spells[static_cast<size_t>(spell)]) return Refuse(s, MSG_COMMAND, "spell not learned");
    if (c.mp < record->manaCost) return Refuse(s, MSG_COMMAND, "not enough mana");
    const MapState& m = maps_[static_cast<size_t>(body.map)];
    // A rule with range 0 still reaches distance 1. Inside must hold here, since the cell indexes
    // the occupant grid below.
    if (!m.Inside(x, y) || GridDistance(x, y, body.x, body.y) > std::max(rule->rangeCells, 1)) {
        return Refuse(s, MSG_COMMAND, "target out of range");
    }
    c.mp -= record->manaCost;
    Send(s, Notify(NOTE_MP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(c.mp)).Take()));
    PractiseSkill(s, kMagicSkill);
    Log("character " + c.name + " casts " + record->name + " at " + std::to_string(x) + "," + std::to_string(y));
    TellViewers(body.map, body.x, body.y, WorldEvent(CMD_CAST_SPELL, body.x, body.y, x, y, rule->effectType, 0));
    const uint16_t onCell = m.occupant[static_cast<size_t>(m.Cell(x, y))];
    // An occupant id that matches no creature leaves this at end(), which the damage case tests
    // before use.
    auto target = creatures_.find(onCell);
    switch (rule->effect) {
        case SpellEffect::Damage:
            if (target != creatures_.end() && target->second.monster && target->second.alive) {
                // Whole tens of mag count: 57 adds 5 to the bonus.
                const int damage = random_.Dice(rule->dice, rule->sides, rule->bonus + c.mag / 10);
                target->second.target = body.id;
                Hurt(target->second, damage, &body, false);
            }
            return;
        case SpellEffect::Heal: {
            // The caster is healed, whatever cell was aimed at, and never above the maximum: 95 of
            // 100 with a roll of 12 gives 100.
            c.hp = std::min(MaxHp(c), c.hp + random_.Dice(rule->dice, rule->sides, rule->bonus));
            // Hit points are held by both the character and its body, so the two are kept equal.
            body.hp = c.hp;
            Send(s, Notify(NOTE_HP_CHANGED, MessageBuilder().U32(static_cast<uint32_t>(c.hp)).U32(static_cast<uint32_t>(c.mp)).Take()));
            return;
        }
        case SpellEffect::CurePoison:
            if (c.poisoned) {
                c.poisoned = false;
                Send(s, Notify(NOTE_EFFECT_ENDED, MessageBuilder().U16(17).U16(1).Take()));
            }
            return;
        case SpellEffect::Buff:
            // The shield lasts its time: the client counts it down and is told when it is gone.
            Send(s, Notify(NOTE_EFFECT_STARTED, MessageBuilder().U16(kShieldEffect).U16(1).U16(0).U16(body.id).Take()));
            Send(s, Notify(NOTE_TIMED_EFFECT, MessageBuilder().U16(kShieldEffect).U16(1)
                                                  .U16(static_cast<uint32_t>(Rules().shieldTicks / kTicksPerSecond)).Take()));
            // A new cast overwrites the end instead of adding to it: cast at tick 1000 and again
            // at 1200, the shield runs its full length from 1200.
            s.shieldEndsTick = tick_ + Rules().shieldTicks;
            return;
        case SpellEffect::Recall: return RecallToTown(s);
        // Nothing is kept for light: the cast event already sent to the viewers is its whole
        // effect here.
        case SpellEffect::Light: return;
    }
}

void World::MagicTick() {
    for (auto& [connection, s] : sessions_) {
        // Zero means no shield is running; otherwise it ends on the very tick stored.
        if (s.shieldEndsTick == 0 || tick_ < s.shieldEndsTick) continue;
        // Cleared before the inWorld test, so the end is told at most once and a session outside
        // the world loses its shield without a notice.
        s.shieldEndsTick = 0;
        if (s.inWorld) Send(s, Notify(NOTE_EFFECT_ENDED, MessageBuilder().U16(kShieldEffect).U16(1).Take()));
    }
}

}  // namespace world
