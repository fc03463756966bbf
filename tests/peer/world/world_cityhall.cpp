// The city hall officer: citizenship of the town (for a player of the level it asks, who is not
// a citizen already) and journeys for its citizens. Only a player near the officer is served.
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "core/message_reader.h"

namespace world {

namespace {

constexpr int kTravellersCannotGo = 3;

}  // namespace

void World::OnCitizenship(Session& s) {
    Character& c = s.character;
    const Creature* body = FindCreature(s.body);
    const bool granted = NearKeeper(s, NpcService::CityHall) && body && c.town.empty() && c.level >= Rules().citizenMinLevel;
    Log("character " + c.name + (granted ? " becomes a citizen" : ": citizenship refused"));
    if (!granted) return Send(s, MessageBuilder(MSG_CITIZENSHIP_REPLY, 0).Take());
    c.town = maps_[static_cast<size_t>(body->map)].def->name;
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

}  // namespace world
