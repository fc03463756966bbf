// The portal's event: once a cycle a gate opens beside the town's square for a while. Everyone is
// told when it opens and closes, and the gate is shown to each player on its map, also to one who
// comes in while it stands open.
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace world {

void World::PortalTick() {
    const int cycle = Rules().portalCycleTicks;
    const bool open = cycle > 0 && tick_ % cycle >= cycle - Rules().portalOpenTicks;
    if (open != portalOpen_) SetPortalOpen(open);
}

void World::SetPortalOpen(bool open) {
    if (open == portalOpen_) return;
    portalOpen_ = open;
    Log(open ? "the portal opens" : "the portal closes");
    if (open) {
        ToEveryone(Notify(NOTE_PORTAL_OPENED));
        const std::string text = "A portal has opened beside the square of Torvale.";
        ToEveryone(Notify(NOTE_EVENT_TEXT, MessageBuilder().Text(text, text.size() + 1).Take()));
        for (auto& [connection, s] : sessions_)
            if (s.inWorld) SendPortal(s);
    } else {
        ToEveryone(Notify(NOTE_PORTAL_CLOSED));
        ToEveryone(Notify(NOTE_PORTAL_REMOVED));
    }
}

void World::SendPortal(Session& s) {
    if (!portalOpen_) return;
    const PortalGate& gate = DemoPortalGate();
    Send(s, Notify(NOTE_PORTAL_POSITION, MessageBuilder().U32(static_cast<uint32_t>(gate.x)).U32(static_cast<uint32_t>(gate.y))
                                             .Text(gate.map, 10).Take()));
}

}  // namespace world
