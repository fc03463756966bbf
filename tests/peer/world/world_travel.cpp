// Journeys to a listed place: the list as the client shows it, and the journey itself, paid in
// gold. The city hall and the war officer each keep their own list.
#include <vector>
#include "peer/world/world.h"

namespace world {

namespace {

constexpr int kSameTown = 5;
constexpr int kTravelNeedsGold = 6;

}  // namespace

void World::SendDestinations(Session& s, uint32_t msgId, const std::vector<TravelDestination>& list, bool served) {
    std::vector<DestinationEntry> entries;
    // A player not served still gets an (empty) list, so that the client stops waiting for one.
    if (served)
        for (const TravelDestination& d : list) entries.push_back({d.id, d.map, d.x, d.y, d.cost});
    Send(s, TravelDestinations(msgId, entries));
}

void World::Journey(Session& s, const std::vector<TravelDestination>& list, uint32_t id, uint32_t requestId) {
    const TravelDestination* to = nullptr;
    for (const TravelDestination& d : list)
        if (static_cast<uint32_t>(d.id) == id) to = &d;
    if (!to) return Refuse(s, requestId, "no such destination");
    const int map = MapIndex(to->map);
    if (map < 0) return Refuse(s, requestId, "destination map missing");
    const Creature* body = FindCreature(s.body);
    if (body && body->map == map) return Send(s, TravelRefused(kSameTown));
    if (!TakeGold(s, to->cost)) return Send(s, TravelRefused(kTravelNeedsGold));
    Log("character " + s.character.name + " travels to " + to->map);
    EnterMap(s, map, to->x, to->y);
    SendProfile(s);
}

}  // namespace world
