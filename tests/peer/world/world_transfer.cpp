// The server transfer: a player bound for a map that another game server holds is saved where the
// journey ends, leaves this world and is told to go through the login server, which hands it (with
// a new ticket) to the server of that map.
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace world {

void World::SetMapsElsewhere(const std::set<std::string>& maps, const std::string& loginAddress, int loginPort) {
    mapsElsewhere_ = maps;
    transferAddress_ = loginAddress;
    transferPort_ = loginPort;
}

bool World::TransferElsewhere(Session& s, int map, int x, int y) {
    const std::string name = maps_[static_cast<size_t>(map)].def->name;
    if (!mapsElsewhere_.count(name)) return false;
    LeaveWorld(s);
    Character& c = s.character;
    c.map = name;
    c.x = x;
    c.y = y;
    c.placed = true;
    if (store_.save) store_.save(c);
    // The stay here is over: nothing more is served or saved on this connection.
    s.entered = false;
    Log("character " + c.name + " is sent on to the server of " + name);
    Send(s, Notify(NOTE_SERVER_TRANSFER, MessageBuilder()
                                             .Text(name, 10)
                                             .Text(transferAddress_, 15)
                                             .U32(static_cast<uint32_t>(transferPort_))
                                             .Take()));
    return true;
}

}  // namespace world
