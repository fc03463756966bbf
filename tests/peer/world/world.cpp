// The world's protocol entry: connections, the enter-world and map-entry requests, saving and the
// tick. Every request is read as hostile input: the request table holds it to its length and the
// session's state, fields are read through the bounded reader, and every index, count and name is
// held to what it addresses.
#include "peer/world/world.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include "core/message_ids.h"
#include "core/message_reader.h"

namespace world {

// Each roll moves the state on by one xorshift step, while a call with n below 1 returns before
// that and uses up no roll. The state must not be 0, as the shifts would keep it there; the
// constructor replaces a zero seed for this reason.
int Random::Below(int n) {
    if (n < 1) return 0;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<int>(state_ % static_cast<uint64_t>(n));
}

// Two dice of 6 sides with a bonus of 3 give 5 to 15. With no dice the result is the bonus alone,
// and sides below 1 count as a die that shows 1.
int Random::Dice(int dice, int sides, int bonus) {
    int total = bonus;
    for (int i = 0; i < dice; ++i) total += 1 + Below(sides);
    return total;
}

World::World(uint64_t seed) : random_(seed), seed_(seed) {
    for (const tools::DemoWorldMap& def : tools::DemoWorldMaps()) {
        MapState m;
        // Only a pointer is kept, so the map definitions must outlive the World.
        m.def = &def;
        m.occupant.assign(static_cast<size_t>(def.map.width) * def.map.height, 0);
        maps_.push_back(std::move(m));
    }
    Populate();
    AddComputerPlayers();
    PopulateGuilds();
}

World::~World() = default;

void World::Log(const std::string& line) {
    if (sink_.log) sink_.log("tick " + std::to_string(tick_) + ": " + line);
}

void World::Send(const Session& s, const Bytes& message) {
    if (sink_.send) sink_.send(s.connection, message);
}

// The pointer stays good while other sessions come and go, since a std::map does not move its
// entries; it ends when this connection's entry is erased.
Session* World::SessionOf(int connection) {
    auto it = sessions_.find(connection);
    return it == sessions_.end() ? nullptr : &it->second;
}

void World::Connected(int connection) {
    Session s;
    s.connection = connection;
    sessions_[connection] = s;
    Log("connection " + std::to_string(connection) + " opened");
}

void World::Disconnected(int connection) {
    Session* s = SessionOf(connection);
    if (!s) return;
    // Noted first because LeaveWorld sets the body to 0. The save comes after LeaveWorld, which
    // brings the character up to date from its body. A session without a body is neither saved nor
    // reported as having left.
    const bool hadBody = s->body != 0;
    LeaveWorld(*s);
    if (hadBody) {
        if (store_.save) store_.save(s->character);
        if (store_.left) store_.left(s->character);
        Log("character " + s->character.name + " left the world");
    }
    sessions_.erase(connection);
    Log("connection " + std::to_string(connection) + " closed");
}

void World::LeaveWorld(Session& s) {
    if (s.entered) {
        // An open exchange ends and the party goes on without the one who left (who is told
        // nothing: it is no longer here).
        s.inWorld = false;
        if (Exchange* e = ExchangeWith(s.character.name)) EndExchange(*e, false);
        LeaveParty(s.character.name);
    }
    s.inWorld = false;
    if (!s.body) return;
    // Must run while the body is still in creatures_, before it is erased below.
    SyncCharacter(s);
    auto it = creatures_.find(s.body);
    if (it != creatures_.end()) {
        LeaveMap(it->second);
        creatures_.erase(it);
    }
    // Soldiers hired by the player go with them.
    for (auto h = creatures_.begin(); h != creatures_.end();) {
        if (h->second.hired && h->second.leader == s.body) {
            LeaveMap(h->second);
            // erase gives the next entry; stepping on from the erased one would be undefined.
            h = creatures_.erase(h);
        } else {
            ++h;
        }
    }
    // Cleared last, because the soldiers above are matched by this id. A further call then stops
    // at the body test.
    s.body = 0;
}

void World::LogRefusal(const Session& s, uint32_t msgId, const char* why) {
    // snprintf cuts a long reason to fit the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "connection %d: request 0x%08X not served (%s)", s.connection,
                  static_cast<unsigned>(msgId), why);
    Log(line);
}

void World::Refuse(Session& s, uint32_t msgId, const char* why) {
    LogRefusal(s, msgId, why);
    // The reason as a sentence: "no warehouse keeper near" reads "No warehouse keeper near.".
    std::string text = why;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast
    // through unsigned char.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    TellPlayer(s, text + ".");
}

// The caller must have held slot to the bag's range, since it is used as an index unchecked. Of a
// stack of 5, a count of 1 to 5 passes; 0 or 6 is refused, and nothing is cut down to what is
// there.
bool World::AmountHeld(Session& s, int slot, int count, const char* verb) {
    const std::optional<Item>& item = s.character.bag[static_cast<size_t>(slot)];
    if (!item) {
        Refuse(s, MSG_COMMAND, "nothing lies in that bag slot");
        return false;
    }
    if (count >= 1 && count <= item->count) return true;
    Refuse(s, MSG_COMMAND, "you cannot " + std::string(verb) + " " + std::to_string(count) + " of " + std::to_string(item->count));
    return false;
}

void World::OnEnterWorld(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    // One byte more than the 10 of each field, for the terminating zero.
    char name[11], account[11];
    r.Text(6, 10, name, sizeof name);
    r.Text(16, 10, account, sizeof account);
    uint8_t ticket[16];
    r.Bytes(37, sizeof ticket, ticket);
    // The checks run in turn and stop at the first that fails, so the ticket check and the store
    // are not asked about a request already refused. A session that has entered cannot enter
    // again, which would replace the character being played.
    bool accepted = !full_ && !s.entered && name[0] != 0;
    if (accepted && ticketCheck_) accepted = ticketCheck_(name, account, ticket, r.U32(53));
    // One connection per character.
    if (accepted && FindSession(name)) accepted = false;
    CharacterBase base;
    base.name = name;
    base.account = account;
    // base already holds the name and account, so without a store.base callback a new character is
    // still made from them and the defaults.
    if (accepted && store_.base && !store_.base(name, account, &base)) accepted = false;
    if (accepted) {
        // A saved state wins; without one, the assignment replaces the whole character. Name and
        // account are then set from the request, whatever the saved state held.
        if (!store_.load || !store_.load(name, &s.character)) s.character = NewCharacter(base);
        s.character.name = name;
        s.character.account = account;
        s.entered = true;
    }
    Log(std::string("enter world ") + name + (accepted ? " accepted" : " refused"));
    Send(s, EnterWorldReply(accepted));
}

void World::OnMapEntryRequest(Session& s) {
    if (s.inWorld) return Refuse(s, MSG_MAP_ENTRY_REQUEST, "already on a map");
    Character& c = s.character;
    int map = MapIndex(c.map);
    if (map < 0 || !c.placed) {
        // A character that never played (or whose map is gone) starts at its map's start place.
        map = MapIndex(c.map);
        // An unknown map name gives -1, which must not reach maps_ as an index.
        if (map < 0) map = MapIndex(NewCharacterMap());
        const tools::DemoSpot* start = maps_[static_cast<size_t>(map)].def->Spot("start");
        // A map without a start spot uses its middle: a width of 200 gives x 100.
        c.x = start ? start->x : maps_[static_cast<size_t>(map)].Width() / 2;
        c.y = start ? start->y : maps_[static_cast<size_t>(map)].Height() / 2;
        c.placed = true;
    }
    // A character stored with no hit points would otherwise enter the map dead.
    if (c.hp <= 0) c.hp = MaxHp(c);
    GuildOnEntry(s);
    // The client numbers the bag by the list it is sent, so the bag is kept without gaps here.
    std::stable_partition(c.bag.begin(), c.bag.end(), [](const std::optional<Item>& item) { return item.has_value(); });
    EnterMap(s, map, c.x, c.y);
    if (!s.inWorld) return;  // sent on to the server that holds the map
    SendProfile(s);
    SendInventory(s);
    SendBagPositions(s);
    if (c.majesticPoints > 0) SendMajesticPoints(s);
    SendFusionState(s);
    if (c.quest >= 0) SendQuestState(s);
    SendWarEntry(s);
}

const Creature* World::FindCreature(uint16_t id) const {
    auto it = creatures_.find(id);
    return it == creatures_.end() ? nullptr : &it->second;
}

const Creature* World::FindCreatureAt(const std::string& map, int x, int y) const {
    const int m = MapIndex(map);
    if (m < 0 || !maps_[static_cast<size_t>(m)].Inside(x, y)) return nullptr;
    // An empty cell holds 0 and a held one 0xFFFF; neither is a creature's id, so the lookup gives
    // null for both.
    return FindCreature(maps_[static_cast<size_t>(m)].occupant[static_cast<size_t>(maps_[static_cast<size_t>(m)].Cell(x, y))]);
}

const Session* World::FindSession(const std::string& character) const {
    for (const auto& [connection, s] : sessions_)
        if (s.entered && s.character.name == character) return &s;
    return nullptr;
}

Session* World::FindSessionMutable(const std::string& character) {
    for (auto& [connection, s] : sessions_)
        if (s.entered && s.character.name == character) return &s;
    return nullptr;
}

// The pointers lead into creatures_ and are good only until the creature is erased.
std::vector<const Creature*> World::Creatures(const std::string& map) const {
    std::vector<const Creature*> out;
    const int m = MapIndex(map);
    for (const auto& [id, c] : creatures_)
        if (c.map == m) out.push_back(&c);
    return out;
}

const MapState* World::FindMap(const std::string& name) const {
    const int m = MapIndex(name);
    return m < 0 ? nullptr : &maps_[static_cast<size_t>(m)];
}

int World::MapIndex(const std::string& name) const {
    for (size_t i = 0; i < maps_.size(); ++i)
        if (maps_[i].def->name == name) return static_cast<int>(i);
    return -1;
}

void World::SaveAll() {
    if (!store_.save) return;
    for (auto& [connection, s] : sessions_) {
        // Having entered is enough: a character accepted but not yet on a map is saved too.
        if (!s.entered) continue;
        SyncCharacter(s);
        store_.save(s.character);
    }
}

void World::Tick() {
    // The clock moves first, so every step below sees the same new tick. Their order is part of
    // what a seed yields.
    ++tick_;
    // The map is being walked, so MonsterTick must not erase the creature it is given; adding
    // others leaves the walk valid.
    for (auto& [id, c] : creatures_) {
        // Guards have no monster kind but act like monsters; other keepers get no turn here.
        if (c.monster || (c.npc && c.npc->service == NpcService::Guard)) MonsterTick(c);
    }
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld) continue;
        // The body is looked up by id, and a session whose creature is not found is passed over.
        auto it = creatures_.find(s.body);
        if (it != creatures_.end()) LivingTick(s, it->second);
    }
    EventsTick();
    ResurrectionTick();
    BotsTick();
    ExchangesTick();
    PartiesTick();
    FishingTick();
    SlateTick();
    GroundLootTick();
    ArenaTick();
    MagicTick();
    PortalTick();
    RecallTick();
    AbilityTick();
    WarTick();
}

}  // namespace world
