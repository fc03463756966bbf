// The city hall officers: citizenship of their town (for a player of the level they ask, who is
// not a citizen already), the prize gold owed to citizens, the change between the combatant and
// the civilian play mode, and journeys for citizens. Only a player near an officer is served.
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/notify_ids.h"

namespace world {

namespace {

constexpr int kTravellersCannotGo = 3;
// The status bit other clients draw a civilian by.
constexpr uint32_t kStatusCivilian = 0x10000000;

}  // namespace

void World::OnCitizenship(Session& s) {
    Character& c = s.character;
    const Creature* officer = KeeperNear(s, NpcService::CityHall);
    const bool granted = officer && officer->npc->town && c.town.empty() && c.level >= Rules().citizenMinLevel;
    Log("character " + c.name + (granted ? " becomes a citizen of " + std::string(officer->npc->town) : ": citizenship refused"));
    if (!granted) return Send(s, MessageBuilder(MSG_CITIZENSHIP_REPLY, 0).Take());
    c.town = officer->npc->town;
    Send(s, MessageBuilder(MSG_CITIZENSHIP_REPLY, 1).Text(c.town, 10).Take());
}

void World::OnTravelList(Session& s) {
    const bool served = NearKeeper(s, NpcService::CityHall) && !s.character.town.empty();
    if (!served) Refuse(s, MSG_TRAVEL_LIST_REQUEST, "no city hall officer near, or not a citizen");
    SendDestinations(s, MSG_TRAVEL_DESTINATIONS, TownTravels(), served);
}

void World::OnTravel(Session& s, const uint8_t* p, int n) {
    if (!NearKeeper(s, NpcService::CityHall)) return Refuse(s, MSG_TRAVEL_REQUEST, "no city hall officer near");
    if (s.character.town.empty()) return Send(s, TravelRefused(kTravellersCannotGo));
    Journey(s, TownTravels(), CMessageReader(p, n).U32(6), MSG_TRAVEL_REQUEST);
}

void World::OwePrizeGold(Session& s, int gold) {
    Character& c = s.character;
    if (!FindTown(c.town) || gold <= 0) return;
    c.rewardGold = AddCapped(c.rewardGold, gold);
    Send(s, Notify(NOTE_PRIZE_GOLD, Int32s({c.rewardGold})));
}

void World::OnTakePrizeGold(Session& s) {
    Character& c = s.character;
    const Town* town = FindTown(c.town);
    const Creature* officer = KeeperNear(s, NpcService::CityHall);
    // The prize is paid by the player's own town.
    if (!town || !officer || FindTown(officer->npc->town ? officer->npc->town : "") != town)
        return Refuse(s, MSG_COMMAND, "prize gold: not at the city hall of the home town");
    if (c.rewardGold <= 0) return Refuse(s, MSG_COMMAND, "prize gold: nothing owed");
    if (AddToBag(s, {"Gold", c.rewardGold, 1, false}, false, 0) < 0) return;  // the bag is full
    Log("character " + c.name + " takes " + std::to_string(c.rewardGold) + " prize gold");
    c.rewardGold = 0;
    Send(s, Notify(NOTE_PRIZE_GOLD, Int32s({0})));
}

void World::OnChangePlayMode(Session& s) {
    Character& c = s.character;
    const Town* town = FindTown(c.town);
    const Creature* officer = KeeperNear(s, NpcService::CityHall);
    if (!town || !officer) return Refuse(s, MSG_COMMAND, "play mode: not a citizen, or no city hall officer near");
    if (war_.running) return Refuse(s, MSG_COMMAND, "play mode: not while a war runs");
    const bool civilian = c.town == town->civilian;
    // A combatant of a high level stays one; a civilian may always take up arms again.
    if (!civilian && c.level > Rules().civilianMaxLevel) return Refuse(s, MSG_COMMAND, "play mode: level too high for a civilian");
    c.town = civilian ? town->combatant : town->civilian;
    Log("character " + c.name + " plays as " + (civilian ? "a combatant" : "a civilian") + " now");
    Send(s, Notify(NOTE_PLAY_MODE_CHANGED, MessageBuilder().Text(c.town, 10).Take()));
    auto it = creatures_.find(s.body);
    if (it == creatures_.end()) return;
    it->second.status = PlayModeStatus(s, it->second.status);
    ShowMotion(it->second, 0);
}

uint32_t World::PlayModeStatus(const Session& s, uint32_t status) const {
    // Only a citizen picks a mode; a traveller's word stays as it is.
    if (!FindTown(s.character.town)) return status;
    return IsCivilianTown(s.character.town) ? (status | kStatusCivilian) : (status & ~kStatusCivilian);
}

}  // namespace world
