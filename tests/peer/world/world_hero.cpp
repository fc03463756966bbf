// The hero items of the city hall: one of the items of the player's town side and gender, paid in
// the enemy kills and contribution points its row names, for a citizen at the officer.
#include "peer/world/world.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {

void World::OnTakeHeroItem(Session& s, int id) {
    Character& c = s.character;
    const tools::DemoHeroItem* hero = FindHeroItem(id);
    if (!hero) return Refuse(s, MSG_COMMAND, "hero item: no such item");
    const Town* town = FindTown(c.town);
    if (!town || !NearKeeper(s, NpcService::CityHall)) return Refuse(s, MSG_COMMAND, "hero item: not a citizen at a city hall");
    if (hero->townSide != town->side || (hero->gender != 0 && hero->gender != c.looks.gender))
        return Refuse(s, MSG_COMMAND, "hero item: not for this town or gender");
    if (c.enemyKills < hero->kills || c.contribution < hero->contribution)
        return Refuse(s, MSG_COMMAND, "hero item: too few enemy kills or contribution points");
    if (AddToBag(s, {hero->record.name, 1, hero->record.maxEndurance, false}, false, 0) < 0) return;  // the bag is full
    c.enemyKills -= hero->kills;
    c.contribution -= hero->contribution;
    Log("character " + c.name + " takes the hero item " + hero->record.name);
    Send(s, Notify(NOTE_ENEMY_KILL_COUNT, Int32s({c.enemyKills})));
}

}  // namespace world
