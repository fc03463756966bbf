// The console's orders to one player: logged out by force (the client counts down and leaves),
// recalled to its town after a warning with the time left, or sent the server's values of it
// (cell, hit and mana points, the server tick) that the client shows as a line.
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kRecallUnitTicks = 3 * kTicksPerSecond;  // the countdown's value counts three seconds

}  // namespace

bool World::ForceLogout(const std::string& character) {
    Session* s = FindSessionMutable(character);
    if (!s || !s->inWorld) return false;
    Log("character " + character + " is logged out by force");
    Send(*s, Notify(NOTE_FORCED_LOGOUT));
    return true;
}

bool World::ForceRecall(const std::string& character) {
    Session* s = FindSessionMutable(character);
    if (!s || !s->inWorld) return false;
    s->recallTick = tick_ + Rules().forcedRecallTicks;
    Send(*s, Notify(NOTE_FORCED_RECALL_COUNTDOWN,
                    MessageBuilder().U16(static_cast<uint32_t>(Rules().forcedRecallTicks / kRecallUnitTicks)).Take()));
    return true;
}

void World::RecallTick() {
    for (auto& [connection, s] : sessions_) {
        if (s.recallTick < 0 || tick_ < s.recallTick) continue;
        s.recallTick = -1;
        if (!s.inWorld) continue;
        Log("character " + s.character.name + " is recalled by force");
        Send(s, Notify(NOTE_FORCED_RECALL));
        RecallToTown(s);
    }
}

void World::RecallToTown(Session& s) {
    const int town = MapIndex(RevivalMap());
    const tools::DemoSpot* start = town >= 0 ? maps_[static_cast<size_t>(town)].def->Spot("start") : nullptr;
    if (!start) return;
    EnterMap(s, town, start->x, start->y);
    SendProfile(s);
}

bool World::SendDebugValues(const std::string& character) {
    const Session* s = FindSession(character);
    const Creature* body = s ? FindCreature(s->body) : nullptr;
    if (!body) return false;
    Send(*s, Notify(NOTE_DEBUG_VALUES, Int32s({body->x, body->y, s->character.hp, s->character.mp, tick_})));
    return true;
}

}  // namespace world
