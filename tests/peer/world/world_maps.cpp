// Maps and views: the cells of the demo maps, who stands where, and what each player's client
// holds in view. A player's view is the block of 26 x 20 cells that its client keeps, with the
// player at column 12, row 9 of it.
#include "peer/world/world.h"
#include "world/map_data.h"
#include <algorithm>
#include <cstdlib>
#include "core/message_ids.h"

namespace world {
namespace {

constexpr int kViewColumns = 26;
constexpr int kViewRows = 20;
constexpr int kViewPlayerColumn = 12;
constexpr int kViewPlayerRow = 9;
// The map entry's pivot is the player's cell less (19, 17).
constexpr int kPivotToPlayerX = 19;
constexpr int kPivotToPlayerY = 17;

}  // namespace

bool MapState::Blocked(int x, int y) const {
    if (!Inside(x, y)) return true;
    return (def->map.cells[static_cast<size_t>(Cell(x, y))].flags & tools::kMapCellBlocked) != 0;
}

bool MapState::NearestFreeCell(int x, int y, int rings, bool skipTeleports, int* fx, int* fy) const {
    for (int r = 0; r < rings; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                if (!Free(x + dx, y + dy) || (skipTeleports && TeleportAt(x + dx, y + dy))) continue;
                *fx = x + dx;
                *fy = y + dy;
                return true;
            }
        }
    }
    return false;
}

const tools::DemoTeleport* MapState::TeleportAt(int x, int y) const {
    for (const tools::DemoTeleport& t : def->teleports)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

void World::ViewOrigin(const Creature& body, int* ox, int* oy) const {
    *ox = body.x - kViewPlayerColumn;
    *oy = body.y - kViewPlayerRow;
}

bool World::InView(const Session& s, const Creature& c) const {
    const Creature* body = FindCreature(s.body);
    if (!body || body->map != c.map) return false;
    int ox, oy;
    ViewOrigin(*body, &ox, &oy);
    return c.x >= ox && c.x < ox + kViewColumns && c.y >= oy && c.y < oy + kViewRows;
}

ObjectLook World::LookOf(const Creature& c) const {
    ObjectLook o;
    o.id = c.id;
    o.type = static_cast<uint16_t>(c.type);
    o.x = c.x;
    o.y = c.y;
    o.dir = static_cast<uint8_t>(c.dir);
    o.appr = c.appr;
    o.colour = c.colour;
    o.status = c.status;
    o.name = c.name;
    return o;
}

// The cells of the block from (ox, oy): creatures (the own body left out; with onlyUnknown, only
// those the client does not hold yet), corpses and the top ground item of each cell.
std::vector<CellEntry> World::CellsIn(const Session& s, int ox, int oy, int w, int h, bool onlyUnknown) {
    std::vector<CellEntry> out;
    const Creature* body = FindCreature(s.body);
    if (!body) return out;
    const MapState& m = maps_[static_cast<size_t>(body->map)];
    std::map<int, CellEntry> cells;
    auto entry = [&](int x, int y) -> CellEntry& {
        CellEntry& e = cells[m.Cell(x, y)];
        e.dx = x - ox;
        e.dy = y - oy;
        return e;
    };
    for (const auto& [id, c] : creatures_) {
        if (c.map != body->map || id == s.body) continue;
        if (c.x < ox || c.y < oy || c.x >= ox + w || c.y >= oy + h) continue;
        if (c.alive) {
            if (onlyUnknown && s.known.count(id)) continue;
            CellEntry& e = entry(c.x, c.y);
            e.hasLiving = true;
            e.living = LookOf(c);
        } else if (!onlyUnknown) {
            CellEntry& e = entry(c.x, c.y);
            e.hasCorpse = true;
            e.corpse = LookOf(c);
        }
    }
    // Ground items lie only in the new cells (onlyUnknown: the strip the caller names).
    for (const auto& [cell, items] : m.ground) {
        if (items.empty()) continue;
        const int x = cell % m.Width(), y = cell / m.Width();
        if (x < ox || y < oy || x >= ox + w || y >= oy + h) continue;
        const WorldItem* item = FindWorldItem(items.back().name);
        if (!item) continue;
        CellEntry& e = entry(x, y);
        e.hasItem = true;
        e.itemSprite = static_cast<uint16_t>(item->record.sprite);
        e.itemFrame = static_cast<uint16_t>(item->record.frame);
    }
    for (auto& [cell, e] : cells) out.push_back(e);
    return out;
}

void World::EnterMap(Session& s, int map, int x, int y) {
    if (TransferElsewhere(s, map, x, y)) return;
    MapState& m = maps_[static_cast<size_t>(map)];
    Creature* body = nullptr;
    auto it = creatures_.find(s.body);
    if (it != creatures_.end()) {
        body = &it->second;
        LeaveMap(*body);
    } else {
        Creature c;
        // The next player id that no body holds (computer players keep theirs).
        c.id = NewCreatureId(true);
        c.connection = s.connection;
        c.name = s.character.name;
        s.body = c.id;
        creatures_[c.id] = c;
        body = &creatures_[c.id];
    }
    // The map entry places the player at its pivot + (19, 17), and the pivot cannot be negative:
    // a cell nearer the map's top or left edge is entered at that distance from it.
    x = std::max(x, kPivotToPlayerX);
    y = std::max(y, kPivotToPlayerY);
    // The nearest free cell to the one asked for (the cell itself when none is near).
    int fx = x, fy = y;
    m.NearestFreeCell(x, y, 8, false, &fx, &fy);
    body->map = map;
    body->x = fx;
    body->y = fy;
    body->dir = 5;
    body->alive = s.character.hp > 0;
    body->type = BodyType(s.character.looks);
    body->hp = s.character.hp;
    body->maxHp = MaxHp(s.character);
    body->status = PlayModeStatus(s, body->status);
    m.occupant[static_cast<size_t>(m.Cell(fx, fy))] = body->id;
    s.character.map = m.def->name;
    s.character.x = fx;
    s.character.y = fy;
    UpdateLook(s);

    s.known.clear();
    int ox, oy;
    ViewOrigin(*body, &ox, &oy);
    std::vector<CellEntry> block = CellsIn(s, ox, oy, kViewColumns, kViewRows, false);
    for (const CellEntry& e : block)
        if (e.hasLiving) s.known.insert(e.living.id);

    MapEntryFields f;
    f.own = LookOf(*body);
    f.pivotX = fx - kPivotToPlayerX;
    f.pivotY = fy - kPivotToPlayerY;
    f.mapName = m.def->name;
    f.location = m.def->name;
    const WeatherStep& w = CurrentWeather();
    f.day = w.day;
    f.weather = w.weather;
    f.hp = s.character.hp;
    f.contribution = s.character.contribution;
    Send(s, MapEntry(f, block));
    s.inWorld = true;
    Log("character " + s.character.name + " enters " + m.def->name + " at " + std::to_string(fx) + "," +
        std::to_string(fy));
    ShowMotion(*body, ACT_STAND, body->id);
    SendGuide(s);
    SendPortal(s);
    UpdateSpecialAbility(s, true);
}

void World::TellViewers(int map, int x, int y, const Bytes& message) {
    for (auto& [connection, s] : sessions_) {
        const Creature* body = FindCreature(s.body);
        if (!s.inWorld || !body || body->map != map) continue;
        int ox, oy;
        ViewOrigin(*body, &ox, &oy);
        if (x >= ox && x < ox + kViewColumns && y >= oy && y < oy + kViewRows) Send(s, message);
    }
}

// Every viewer of c (but exclude) learns its new place and action; a client that did not hold c
// is told it enters the view, one that sees it go out of view gets it removed.
void World::ShowMotion(Creature& c, int action, uint16_t exclude) {
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld || s.body == c.id || (exclude != 0 && s.body == exclude)) continue;
        const bool held = s.known.count(c.id) != 0;
        if (InView(s, c)) {
            if (held) {
                Send(s, ObjectMotionLong(LookOf(c), action, !c.alive));
            } else if (c.alive) {
                Send(s, ObjectEnterLeave(LookOf(c), true));
                s.known.insert(c.id);
            }
        } else if (held) {
            Send(s, ObjectEnterLeave(LookOf(c), false));
            s.known.erase(c.id);
        }
    }
}

void World::ShowShort(const Creature& c, int action, int v1, int v2, int v3, int damage, uint16_t exclude) {
    const Bytes message = ObjectMotionShort(c.id, static_cast<uint8_t>(c.dir), action, v1, v2, v3, c.x, c.y, damage);
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld || (exclude != 0 && s.body == exclude)) continue;
        if (s.body == c.id || (s.known.count(c.id) && InView(s, c))) Send(s, message);
    }
}

void World::RefreshViews(int map) {
    for (auto& [id, c] : creatures_)
        if (c.map == map && !c.IsPlayer()) ShowMotion(c, ACT_STAND);
}

void World::LeaveMap(Creature& c) {
    if (c.map < 0 || c.map >= static_cast<int>(maps_.size())) return;
    MapState& m = maps_[static_cast<size_t>(c.map)];
    if (m.Inside(c.x, c.y) && m.occupant[static_cast<size_t>(m.Cell(c.x, c.y))] == c.id)
        m.occupant[static_cast<size_t>(m.Cell(c.x, c.y))] = 0;
    for (auto& [connection, s] : sessions_) {
        if (s.body == c.id || !s.known.count(c.id)) continue;
        Send(s, ObjectEnterLeave(LookOf(c), false));
        s.known.erase(c.id);
    }
}

bool World::MoveCreature(Creature& c, int x, int y) {
    MapState& m = maps_[static_cast<size_t>(c.map)];
    if (!m.Free(x, y)) return false;
    if (m.occupant[static_cast<size_t>(m.Cell(c.x, c.y))] == c.id) m.occupant[static_cast<size_t>(m.Cell(c.x, c.y))] = 0;
    c.x = x;
    c.y = y;
    m.occupant[static_cast<size_t>(m.Cell(x, y))] = c.id;
    return true;
}

bool World::Place(uint16_t id, int x, int y) {
    auto it = creatures_.find(id);
    if (it == creatures_.end()) return false;
    Creature& c = it->second;
    if (!MoveCreature(c, x, y)) return false;
    if (c.IsPlayer()) {
        Session* s = SessionOf(c.connection);
        if (s) EnterMap(*s, c.map, x, y);
        return true;
    }
    ShowMotion(c, ACT_STAND);
    return true;
}

void World::DropOnGround(int map, int x, int y, const GroundItem& item) {
    if (map < 0 || map >= static_cast<int>(maps_.size())) return;
    MapState& m = maps_[static_cast<size_t>(map)];
    if (!m.Inside(x, y)) return;
    const WorldItem* def = FindWorldItem(item.name);
    if (!def) return;
    m.ground[m.Cell(x, y)].push_back(item);
    TellViewers(map, x, y, WorldEvent(CMD_ITEM_DROP, x, y, def->record.sprite, def->record.frame, 0, 0));
}

bool World::MovePlayer(const std::string& character, const std::string& map, int x, int y) {
    Session* s = FindSessionMutable(character);
    const int m = MapIndex(map);
    if (!s || !s->inWorld || m < 0 || !maps_[static_cast<size_t>(m)].Inside(x, y)) return false;
    EnterMap(*s, m, x, y);
    return true;
}

}  // namespace world
