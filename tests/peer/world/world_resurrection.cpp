// Resurrection offers: a player who lies dead for a while is offered to revive where they fell (in
// the demo world a passer-by makes the offer). Accepting revives the player on the spot with full
// hit points; declining leaves the restart in the revival zone. One offer per death.
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {

void World::ResurrectionTick() {
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld) continue;
        const Creature* body = FindCreature(s.body);
        if (!body || body->alive) {
            s.diedTick = -1;
            s.resurrectionOffered = s.resurrectionOpen = false;
            continue;
        }
        if (s.diedTick < 0) s.diedTick = tick_;
        if (s.resurrectionOffered || tick_ - s.diedTick < Rules().resurrectionOfferTicks) continue;
        s.resurrectionOffered = s.resurrectionOpen = true;
        Log("character " + s.character.name + " is offered resurrection");
        Send(s, Notify(NOTE_RESURRECTION_OFFER));
    }
}

void World::OnResurrectAnswer(Session& s, bool accept) {
    const uint32_t id = accept ? MSG_RESURRECT_ACCEPT : MSG_RESURRECT_DECLINE;
    const Creature* body = FindCreature(s.body);
    // Only an offer that was made and is still open, to a player still dead.
    if (!s.resurrectionOpen || !body || body->alive || s.character.hp > 0) return Refuse(s, id, "no open offer");
    s.resurrectionOpen = false;
    if (!accept) {
        Log("character " + s.character.name + " declines resurrection");
        return;
    }
    const int map = body->map, x = body->x, y = body->y;
    s.character.hp = MaxHp(s.character);
    Log("character " + s.character.name + " is resurrected where they fell");
    EnterMap(s, map, x, y);
    SendProfile(s);
}

}  // namespace world
