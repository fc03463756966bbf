// What the guide map shows of the map a player enters: an icon for each monster area (its middle
// and the kind that lives there) and a label on each exit naming the map it leads to. And the hit
// points of a monster in a fight, told to the player who fights it.
#include <algorithm>
#include "peer/world/world.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr size_t kMaxIcons = 120;
constexpr size_t kMaxLabels = 60;

}  // namespace

void World::SendGuide(Session& s) {
    const Creature* body = FindCreature(s.body);
    if (!body) return;
    const tools::DemoWorldMap& def = *maps_[static_cast<size_t>(body->map)].def;
    MessageBuilder icons;
    size_t count = 0;
    for (const MonsterSpawn& spawn : MonsterSpawns()) {
        if (def.name != spawn.map || count == kMaxIcons) continue;
        int index = 0;
        for (const tools::DemoSpot& spot : def.spots) {
            if (spot.name != spawn.spot || index++ != spawn.spotIndex) continue;
            icons.U16(static_cast<uint32_t>(spot.x + spot.w / 2)).U16(static_cast<uint32_t>(spot.y + spot.h / 2));
            icons.U16(static_cast<uint32_t>(spawn.ownerType));
            ++count;
        }
    }
    Send(s, Notify(NOTE_MAP_SPAWN_ICONS, MessageBuilder().U16(count).Append(icons.Take()).Take()));
    MessageBuilder labels;
    const size_t exits = std::min(def.teleports.size(), kMaxLabels);
    for (size_t k = 0; k < exits; ++k) {
        const tools::DemoTeleport& t = def.teleports[k];
        labels.U16(static_cast<uint32_t>(t.x)).U16(static_cast<uint32_t>(t.y)).Text(t.toMap, 10).U8(0);
    }
    Send(s, Notify(NOTE_MAP_LABELS, MessageBuilder().U16(exits).Append(labels.Take()).Take()));
}

void World::ReportMonsterHp(const Creature& monster, const Creature* attacker) {
    if (!attacker || !attacker->IsPlayer()) return;
    Session* s = SessionOf(attacker->connection);
    if (!s) return;
    const int percent = monster.alive ? std::clamp(monster.hp * 100 / std::max(1, monster.maxHp), 1, 100) : 0;
    Send(*s, Notify(NOTE_MONSTER_HP, MessageBuilder().U16(monster.id).U8(static_cast<uint32_t>(percent)).Take()));
}

}  // namespace world
