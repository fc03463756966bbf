// The world's creatures that are not players: monsters at their spawn places and the keepers at
// their stands, and what the monsters do each tick (wander, chase, strike, come back).
#include "peer/world/world.h"
#include "world/map_data.h"
#include <cstdlib>

namespace world {
namespace {

// A spawn spot of one cell (a start or revival place) lends monsters this many cells around it.
constexpr int kSmallSpotMargin = 6;
constexpr int kSmallSpotCells = 50;
// A monster gives up the chase of a player this much farther off than it sees.
constexpr int kChaseMoreCells = 2;
// Monsters are outlaws to every side: the criminal bit makes them a target of a plain click.
constexpr uint32_t kMonsterStatus = 0x80000000u;

uint32_t MonsterStatus(const MonsterKind& kind) { return kMonsterStatus | static_cast<uint32_t>(kind.ability & 0x0F) << 8; }

}  // namespace

uint16_t World::NewCreatureId(bool player) {
    const int first = player ? 1 : kFirstOtherId, last = player ? kFirstOtherId - 1 : kLastOtherId;
    uint16_t& next = player ? nextPlayerId_ : nextOtherId_;
    for (int tries = 0; tries <= last - first; ++tries) {
        if (next < first || next > last) next = static_cast<uint16_t>(first);
        const uint16_t id = next++;
        if (!creatures_.count(id)) return id;
    }
    return 0;
}

uint16_t World::AddCreature(Creature c) {
    c.id = NewCreatureId(false);
    if (!c.id) return 0;
    const uint16_t id = c.id;
    MapState& m = maps_[static_cast<size_t>(c.map)];
    m.occupant[static_cast<size_t>(m.Cell(c.x, c.y))] = id;
    creatures_[id] = std::move(c);
    return id;
}

void World::Populate() {
    for (const NpcKind& npc : NpcKinds()) {
        const int map = MapIndex(npc.map);
        if (map < 0) continue;
        const tools::DemoSpot* spot = maps_[static_cast<size_t>(map)].def->Spot(npc.spot);
        if (!spot) continue;
        Creature c;
        c.type = npc.ownerType;
        c.name = npc.name;
        c.map = map;
        c.npc = &npc;
        c.dir = 5;
        c.hp = c.maxHp = 1000;
        c.x = spot->x;
        c.y = spot->y;
        // The guard walks about the start place, beside it, the war officer stands off its
        // north-west corner; a keeper stands on its spot.
        if (npc.service == NpcService::Guard) c.x += 3;
        if (npc.service == NpcService::WarOfficer) c.x -= 3, c.y -= 4;
        if (!maps_[static_cast<size_t>(map)].Free(c.x, c.y)) continue;
        AddCreature(c);
    }
    const std::vector<MonsterSpawn>& spawns = MonsterSpawns();
    for (size_t i = 0; i < spawns.size(); ++i) {
        for (int k = 0; k < spawns[i].count; ++k) SpawnMonster(static_cast<int>(i), nullptr);
    }
    LayGroundLoot();
}

bool World::PickSpawnCell(int map, const tools::DemoSpot& area, int* x, int* y) {
    int ax = area.x, ay = area.y, w = area.w, h = area.h;
    if (w * h < kSmallSpotCells) {
        ax -= kSmallSpotMargin;
        ay -= kSmallSpotMargin;
        w += 2 * kSmallSpotMargin;
        h += 2 * kSmallSpotMargin;
    }
    const MapState& m = maps_[static_cast<size_t>(map)];
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int cx = ax + random_.Below(w), cy = ay + random_.Below(h);
        if (m.Free(cx, cy) && !m.TeleportAt(cx, cy)) {
            *x = cx;
            *y = cy;
            return true;
        }
    }
    return false;
}

// Finds the spot of a spawn: the n-th spot of its name on its map.
static const tools::DemoSpot* SpawnSpot(const tools::DemoWorldMap& def, const MonsterSpawn& spawn) {
    int index = 0;
    for (const tools::DemoSpot& spot : def.spots) {
        if (spot.name == spawn.spot && index++ == spawn.spotIndex) return &spot;
    }
    return nullptr;
}

void World::SpawnMonster(int spawnIndex, Creature* reuse) {
    const MonsterSpawn& spawn = MonsterSpawns()[static_cast<size_t>(spawnIndex)];
    const MonsterKind* kind = FindMonsterKind(spawn.ownerType);
    const int map = MapIndex(spawn.map);
    if (!kind || map < 0) return;
    const tools::DemoSpot* spot = SpawnSpot(*maps_[static_cast<size_t>(map)].def, spawn);
    int x, y;
    if (!spot || !PickSpawnCell(map, *spot, &x, &y)) return;
    if (reuse) {
        // The dead one's corpse goes from every view before it comes back elsewhere.
        LeaveMap(*reuse);
        reuse->x = x;
        reuse->y = y;
        reuse->hp = kind->hp;
        reuse->alive = true;
        reuse->target = 0;
        MapState& m = maps_[static_cast<size_t>(map)];
        m.occupant[static_cast<size_t>(m.Cell(x, y))] = reuse->id;
        ShowMotion(*reuse, 0);
        return;
    }
    Creature c;
    c.type = kind->ownerType;
    c.name = kind->name;
    c.map = map;
    c.monster = kind;
    c.spawn = spawnIndex;
    c.x = x;
    c.y = y;
    c.dir = 1 + random_.Below(8);
    c.hp = c.maxHp = kind->hp;
    c.status = MonsterStatus(*kind);
    c.nextActTick = random_.Below(kind->moveTicks + 1);
    AddCreature(c);
}

Creature* World::NearestPlayer(const Creature& m, int range) {
    Creature* best = nullptr;
    int bestDistance = range + 1;
    for (auto& [id, c] : creatures_) {
        if (!c.IsPlayer() || !c.alive || c.map != m.map) continue;
        const int d = GridDistance(m.x, m.y, c.x, c.y);
        if (d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best;
}

// The direction of a free step that brings c nearer to (tx, ty), trying the straight one first and
// then its neighbours; 0 when none is free.
int World::StepToward(const Creature& c, int tx, int ty) const {
    const int sx = (tx > c.x) - (tx < c.x), sy = (ty > c.y) - (ty < c.y);
    int straight = 0;
    for (int d = 1; d <= 8; ++d)
        if (kStepDx[d] == sx && kStepDy[d] == sy) straight = d;
    if (straight == 0) return 0;
    const MapState& m = maps_[static_cast<size_t>(c.map)];
    for (int turn : {0, 1, -1, 2, -2}) {
        const int d = (straight - 1 + turn + 8) % 8 + 1;
        if (m.Free(c.x + kStepDx[d], c.y + kStepDy[d]) && !m.TeleportAt(c.x + kStepDx[d], c.y + kStepDy[d])) return d;
    }
    return 0;
}

void World::MonsterTick(Creature& m) {
    if (m.side) return WarCreatureTick(m);
    if (!m.alive) {
        if (m.monster && tick_ >= m.respawnTick) SpawnMonster(m.spawn, &m);
        return;
    }
    if (tick_ < m.nextActTick) return;
    const int moveTicks = m.monster ? m.monster->moveTicks : 15;
    Creature* victim = nullptr;
    if (m.monster && m.monster->aggressive) {
        victim = m.target ? const_cast<Creature*>(FindCreature(m.target)) : nullptr;
        if (!victim || !victim->alive || victim->map != m.map ||
            GridDistance(m.x, m.y, victim->x, victim->y) > m.monster->sightCells + kChaseMoreCells) {
            victim = NearestPlayer(m, m.monster->sightCells);
        }
        m.target = victim ? victim->id : 0;
    }
    if (victim) {
        if (GridDistance(m.x, m.y, victim->x, victim->y) <= 1) {
            MonsterAttack(m, *victim);
            m.nextActTick = tick_ + m.monster->attackTicks;
            return;
        }
        const int d = StepToward(m, victim->x, victim->y);
        m.nextActTick = tick_ + moveTicks;
        if (d && MoveCreature(m, m.x + kStepDx[d], m.y + kStepDy[d])) {
            m.dir = d;
            ShowMotion(m, ACT_WALK);
        }
        return;
    }
    // Wandering: now and then a step in some direction, keeping near home.
    m.nextActTick = tick_ + moveTicks + random_.Below(moveTicks * 2 + 1);
    if (random_.Below(3) != 0) return;
    int d = 1 + random_.Below(8);
    int homeX = m.x, homeY = m.y, range = 0;
    const MapState& ms = maps_[static_cast<size_t>(m.map)];
    const tools::DemoSpot* spot = nullptr;
    if (m.npc) {
        spot = ms.def->Spot(m.npc->spot);
        if (spot) homeX = spot->x + 3, homeY = spot->y, range = 5;
    } else if (m.spawn >= 0) {
        spot = SpawnSpot(*ms.def, MonsterSpawns()[static_cast<size_t>(m.spawn)]);
        if (spot) {
            homeX = spot->x + spot->w / 2;
            homeY = spot->y + spot->h / 2;
            range = spot->w * spot->h >= kSmallSpotCells ? std::max(spot->w, spot->h) / 2 + 2 : kSmallSpotMargin + 2;
        }
    }
    if (spot && GridDistance(m.x + kStepDx[d], m.y + kStepDy[d], homeX, homeY) > range) d = StepToward(m, homeX, homeY);
    if (d == 0) return;
    if (ms.TeleportAt(m.x + kStepDx[d], m.y + kStepDy[d])) return;
    if (MoveCreature(m, m.x + kStepDx[d], m.y + kStepDy[d])) {
        m.dir = d;
        ShowMotion(m, ACT_WALK);
    }
}

uint16_t World::SpawnAt(const std::string& map, int ownerType, int x, int y) {
    const int m = MapIndex(map);
    const MonsterKind* kind = FindMonsterKind(ownerType);
    if (m < 0 || !kind || !maps_[static_cast<size_t>(m)].Free(x, y)) return 0;
    Creature c;
    c.type = ownerType;
    c.name = kind->name;
    c.map = m;
    c.monster = kind;
    const std::vector<MonsterSpawn>& spawns = MonsterSpawns();
    for (size_t i = 0; i < spawns.size(); ++i)
        if (spawns[i].ownerType == ownerType) c.spawn = static_cast<int>(i);
    c.x = x;
    c.y = y;
    c.hp = c.maxHp = kind->hp;
    c.status = MonsterStatus(*kind);
    c.nextActTick = tick_ + kind->moveTicks;
    const uint16_t id = AddCreature(c);
    if (id) ShowMotion(creatures_[id], 0);
    return id;
}

uint16_t World::AddStandIn(const std::string& name, const std::string& map, int x, int y) {
    const int m = MapIndex(map);
    if (m < 0) return 0;
    MapState& cells = maps_[static_cast<size_t>(m)];
    Creature c;
    if (!cells.NearestFreeCell(x, y, 4, false, &c.x, &c.y)) return 0;
    c.type = 1;
    c.name = name;
    c.map = m;
    c.hp = c.maxHp = 100;
    c.id = NewCreatureId(true);
    if (!c.id) return 0;
    cells.occupant[static_cast<size_t>(cells.Cell(c.x, c.y))] = c.id;
    creatures_[c.id] = c;
    ShowMotion(creatures_[c.id], 0);
    return c.id;
}

void World::HoldCell(const std::string& map, int x, int y, bool held) {
    const int m = MapIndex(map);
    if (m < 0 || !maps_[static_cast<size_t>(m)].Inside(x, y)) return;
    // An id no creature has: the cell is taken and nothing is drawn there.
    maps_[static_cast<size_t>(m)].occupant[static_cast<size_t>(maps_[static_cast<size_t>(m)].Cell(x, y))] = held ? 0xFFFF : 0;
}

void World::Strike(uint16_t victim, int damage, uint16_t attacker, bool knock) {
    auto v = creatures_.find(victim);
    if (v == creatures_.end() || !v->second.alive) return;
    auto a = creatures_.find(attacker);
    Hurt(v->second, damage, a == creatures_.end() ? nullptr : &a->second, knock);
}

}  // namespace world
