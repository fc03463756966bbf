// Skills in use and practised: the skill list's choice of the skill shown as in use, and the
// progress that blows, spells and poison bring toward a skill's next mastery point. A skill not yet
// known is learned with its first point.
#include <algorithm>
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kSkillCount = 60;
constexpr int kHandAttack = 5;
constexpr int kFullProgress = 100;

bool ValidSkill(int skill) { return skill >= 0 && skill < kSkillCount; }

}  // namespace

void World::OnSelectSkill(Session& s, int skill) {
    // A skill the character has is shown as in use; anything else clears the choice.
    const bool known = ValidSkill(skill) && s.character.skills[static_cast<size_t>(skill)] > 0;
    Send(s, Notify(NOTE_SKILL_IN_USE, MessageBuilder().U16(static_cast<uint32_t>(known ? skill : -1) & 0xFFFF).Take()));
}

void World::PractiseSkill(Session& s, int skill) {
    if (!ValidSkill(skill)) return;
    const size_t k = static_cast<size_t>(skill);
    uint8_t& mastery = s.character.skills[k];
    if (mastery >= 100) return;
    const int progress = s.skillProgress[k] + Rules().skillPracticePercent;
    if (progress < kFullProgress) {
        s.skillProgress[k] = static_cast<uint8_t>(progress);
        Send(s, Notify(NOTE_SKILL_PROGRESS, MessageBuilder().U16(k).U32(static_cast<uint32_t>(progress)).Take()));
        return;
    }
    s.skillProgress[k] = 0;
    if (mastery > 0) return RaiseSkill(s, skill);
    mastery = 1;
    Log("character " + s.character.name + " learns skill " + std::to_string(skill));
    Send(s, Notify(NOTE_SKILL_LEARNED, MessageBuilder().U8(k).U8(mastery).Take()));
}

int World::WeaponSkill(const Session& s) const {
    const int look = WeaponKind(s);
    for (const world::WeaponSkill& w : WeaponSkills())
        if (w.appearance == look) return w.skill;
    return kHandAttack;
}

}  // namespace world
