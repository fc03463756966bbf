// Skills used from the skill list, and fishing: the fishing skill used near a fishing spot with a
// rod in hand offers one of the lake's fish; its chance of a catch rises while it bites, and the
// player tries once; a catch raises the fishing mastery. Walking away, dying or waiting too long
// ends the attempt.
#include <algorithm>
#include <cstdlib>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kSkillFishing = 1;
constexpr int kMaxSkills = 60;
// Why an offered fish is gone, as the client words it.
constexpr int kFishDisturbed = 0;
constexpr int kFishTaken = 1;
constexpr int kFishLeft = 2;

bool HoldsRod(const Character& c) {
    for (const std::optional<Item>& item : c.bag)
        if (item && item->worn && item->name == "FishingRod" && item->endurance > 0) return true;
    return false;
}

Bytes SkillUseResult(int result) { return Notify(NOTE_SKILL_USE_RESULT, MessageBuilder().U16(static_cast<uint32_t>(result)).Take()); }

}  // namespace

void World::OnUseSkill(Session& s, int skill) {
    const bool learned = skill >= 0 && skill < kMaxSkills && s.character.skills[static_cast<size_t>(skill)] > 0;
    if (learned && skill == kSkillFishing) return StartFishing(s);
    // Every other use fails, so that the client stops waiting for the skill.
    Log("character " + s.character.name + ": skill " + std::to_string(skill) + (learned ? " has no use here" : " not learned"));
    Send(s, SkillUseResult(0));
}

void World::StartFishing(Session& s) {
    if (s.fish >= 0) return Refuse(s, MSG_COMMAND, "already fishing");
    const Creature* body = FindCreature(s.body);
    const tools::DemoSpot* spot = nullptr;
    if (body) {
        for (const tools::DemoSpot& place : maps_[static_cast<size_t>(body->map)].def->spots) {
            const int d = GridDistance(place.x, place.y, body->x, body->y);
            if (place.name == "fishing" && d <= Rules().fishingReachCells) spot = &place;
        }
    }
    if (!spot || !HoldsRod(s.character)) {
        Log("character " + s.character.name + ": no fishing " + (spot ? "without a rod in hand" : "away from a fishing spot"));
        return Send(s, SkillUseResult(0));
    }
    const int fish = random_.Below(static_cast<int>(FishKinds().size()));
    const WorldItem* def = FindWorldItem(FishKinds()[static_cast<size_t>(fish)].item);
    if (!def) return Send(s, SkillUseResult(0));
    s.fish = fish;
    s.fishMap = body->map;
    s.fishSpotX = spot->x;
    s.fishSpotY = spot->y;
    s.fishChance = 0;
    s.fishSinceTick = tick_;
    Log("character " + s.character.name + " fishes for " + def->record.name);
    Send(s, Notify(NOTE_FISHING_STARTED, MessageBuilder()
                                             .U16(static_cast<uint32_t>(def->record.price))
                                             .U16(static_cast<uint32_t>(def->record.sprite))
                                             .U16(static_cast<uint32_t>(def->record.frame))
                                             .Text(def->record.name, 20)
                                             .Take()));
}

void World::OnFish(Session& s) {
    if (s.fish < 0) return Refuse(s, MSG_COMMAND, "no fish offered");
    const FishKind& kind = FishKinds()[static_cast<size_t>(s.fish)];
    const bool room = std::any_of(s.character.bag.begin(), s.character.bag.end(), [](const auto& item) { return !item; });
    const bool caught = room && random_.Percent(s.fishChance);
    const int map = s.fishMap, x = s.fishSpotX, y = s.fishSpotY;
    s.fish = -1;
    if (!room) return Send(s, Notify(NOTE_BAG_FULL));
    if (!caught) {
        Log("character " + s.character.name + " misses the " + kind.item);
        return Send(s, Notify(NOTE_FISHING_FAILED));
    }
    Log("character " + s.character.name + " catches a " + kind.item);
    const WorldItem* def = FindWorldItem(kind.item);
    AddToBag(s, {kind.item, 1, def ? def->record.maxEndurance : 1, false}, false, 0);
    Send(s, Notify(NOTE_FISHING_SUCCESS));
    RaiseSkill(s, kSkillFishing);
    // Anyone else fishing at this spot loses the fish to this player.
    for (auto& [connection, other] : sessions_)
        if (&other != &s && other.fish >= 0 && other.fishMap == map && other.fishSpotX == x && other.fishSpotY == y)
            StopFishing(other, kFishTaken);
}

void World::StopFishing(Session& s, int reason) {
    s.fish = -1;
    Send(s, Notify(NOTE_FISHING_INTERRUPTED, MessageBuilder().U16(static_cast<uint32_t>(reason)).Take()));
}

void World::FishingTick() {
    const PlayerRules& rules = Rules();
    for (auto& [connection, s] : sessions_) {
        if (s.fish < 0) continue;
        const Creature* body = FindCreature(s.body);
        const bool near = body && body->alive && body->map == s.fishMap &&
                          GridDistance(body->x, body->y, s.fishSpotX, s.fishSpotY) <= rules.fishingReachCells;
        if (!near || !HoldsRod(s.character)) {
            StopFishing(s, kFishDisturbed);
            continue;
        }
        const int age = tick_ - s.fishSinceTick;
        if (age >= rules.fishStayTicks) {
            StopFishing(s, kFishLeft);
            continue;
        }
        if (age == 0 || age % rules.fishingOddsTicks != 0) continue;
        // The fish bites harder each step, up to its best chance.
        const int best = FishKinds()[static_cast<size_t>(s.fish)].bestChance;
        const int chance = std::min(best, s.fishChance + 5 + random_.Below(11));
        if (chance == s.fishChance) continue;
        s.fishChance = chance;
        Send(s, Notify(NOTE_FISHING_ODDS, MessageBuilder().U16(static_cast<uint32_t>(chance)).Take()));
    }
}

}  // namespace world
