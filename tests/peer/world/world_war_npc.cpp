// The war officer of the town: the list of battle fields and the journey to one (paid in gold),
// soldiers hired for summon points between wars, and the tutelary angel paid with majestic points
// (the angel's pendant of the stat chosen).
// Only a player standing near the officer is served.
#include <algorithm>
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {

namespace {

constexpr int kAngelImpossible = 1;
constexpr int kAngelNeedsMajesty = 2;
constexpr int kCiviliansCannotGo = 2;

}  // namespace

void World::OnBattlefieldList(Session& s) {
    const bool near = NearKeeper(s, NpcService::WarOfficer);
    if (!near) Refuse(s, MSG_BATTLEFIELD_LIST_REQUEST, "no war officer near");
    SendDestinations(s, MSG_BATTLEFIELD_DESTINATIONS, BattleFields(), near);
}

void World::OnBattlefieldTravel(Session& s, const uint8_t* p, int n) {
    if (!NearKeeper(s, NpcService::WarOfficer)) return Refuse(s, MSG_BATTLEFIELD_TRAVEL_REQUEST, "no war officer near");
    // Battle fields are no place for a civilian.
    if (IsCivilianTown(s.character.town)) return Send(s, TravelRefused(kCiviliansCannotGo));
    Journey(s, BattleFields(), CMessageReader(p, n).U32(6), MSG_BATTLEFIELD_TRAVEL_REQUEST);
}

void World::OnTutelaryAngel(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    const uint32_t kind = r.U32(26);  // 1 STR, 2 DEX, 3 INT, 4 MAG
    Character& c = s.character;
    if (!NearKeeper(s, NpcService::WarOfficer) || kind < 1 || kind > 4) {
        Refuse(s, MSG_TUTELARY_ANGEL_REQUEST, "no war officer near or no such angel");
        return Send(s, Notify(NOTE_ANGEL_REFUSED, Int32s({kAngelImpossible})));
    }
    if (c.majesticPoints < Rules().angelMajesticCost) return Send(s, Notify(NOTE_ANGEL_REFUSED, Int32s({kAngelNeedsMajesty})));
    if (std::none_of(c.bag.begin(), c.bag.end(), [](const std::optional<Item>& item) { return !item; })) {
        Send(s, Notify(NOTE_BAG_FULL));
        return Send(s, Notify(NOTE_ANGEL_REFUSED, Int32s({kAngelImpossible})));
    }
    static const char* const kPendants[4] = {"AngelicPandent(STR)", "AngelicPandent(DEX)", "AngelicPandent(INT)",
                                             "AngelicPandent(MAG)"};
    c.majesticPoints -= Rules().angelMajesticCost;
    Log("character " + c.name + " receives a tutelary angel of kind " + std::to_string(kind));
    Send(s, Notify(NOTE_ANGEL_RECEIVED));
    AddToBag(s, {kPendants[kind - 1], 1, 1, false}, false, 0);
    SendMajesticPoints(s);
}

void World::OnHireSoldier(Session& s, const uint8_t* p, int n) {
    const int code = CMessageReader(p, n).U16(26);
    const HireSoldier* soldier = nullptr;
    for (const HireSoldier& h : HireSoldiers())
        if (h.code == code) soldier = &h;
    Character& c = s.character;
    const int side = SideOf(c);
    int hired = 0;
    for (const auto& [id, other] : creatures_) hired += other.hired && other.alive && other.leader == s.body;
    // Between wars, for a citizen in a guild, with the points, up to the most one may hire.
    if (!NearKeeper(s, NpcService::WarOfficer) || !soldier || war_.running || side == 0 || c.guild.empty() ||
        c.constructionPoints < soldier->cost || hired >= Crusade().hireMax) {
        return Refuse(s, MSG_HIRE_SOLDIER, "no officer near, no such soldier, a war on, no guild, too few points or too many hired");
    }
    const MonsterKind* kind = FindWarKind(soldier->ownerType);
    const Creature* body = FindCreature(s.body);
    const uint16_t id = kind && body ? AddWarCreature(*kind, side, body->map, body->x + 1, body->y + 1) : 0;
    if (!id) return Refuse(s, MSG_HIRE_SOLDIER, "no room for the soldier");
    creatures_[id].leader = s.body;
    creatures_[id].hired = true;
    c.constructionPoints -= soldier->cost;
    Log("character " + c.name + " hires a " + kind->name);
    SendWarPoints(s, false);
}

void World::OnTakeFlag(Session& s) {
    // The demo world's items have no flag among them: nothing to hand out for the kills.
    Refuse(s, MSG_COMMAND, "no flag item in the demo world");
}

void World::SendMajesticPoints(const Session& s) {
    const int points = std::clamp(s.character.majesticPoints, 0, 0x7FFF);
    Send(s, Notify(NOTE_ITEM_UPGRADE_POSSIBLE, MessageBuilder().U16(static_cast<uint16_t>(points)).U32(0).Take()));
}

}  // namespace world
