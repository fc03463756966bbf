// The war between the towns: the cycle (rest, warning, war, result, rest), the duties a citizen
// takes, the commander's teleport point and construction site, the structures constructors raise
// with the pickaxe, the units commanders recall, the mana the collectors gather until it falls on
// the enemy's structures (the strike report), and the result with its reward. The battle field is
// Centrevale, as large as the strategic map; Kessra is the computer's side, with its structures standing when a war
// begins. Every request is checked against the war's state and the player's duty; a request that
// does not fit is logged and goes unanswered. When another game server holds the battle field,
// this world follows that one's war through the relay: its players take duties and see the war
// begin, strike and end, and the structures stand only over there.
#include <algorithm>
#include <cstdlib>
#include "peer/world/world.h"
#include "world/map_data.h"
#include "core/message_ids.h"
#include "world/notify_ids.h"

namespace world {
namespace {

constexpr int kSoldier = 1, kConstructor = 2, kCommander = 3;
constexpr int kNoticeWarSoon = 4, kNoticeDraw = 3;
constexpr int kLocationBuildSite = 2;
constexpr int kWinnerNone = -1, kDraw = 0;
constexpr int kArrowTower = 36, kCannonTower = 37, kManaCollector = 38, kManaStone = 42;
constexpr int kMaxListEntries = 300;
constexpr int kEntriesPerNotice = 100;
constexpr int kDurabilityValues = 4;
// A war creature's status: a citizen of its side (the first side's bit for Torvale), so that each
// side's players see their own as friends and the other's as enemies.
constexpr uint32_t kStatusCitizen = 0x40000000u, kStatusSide1 = 0x20000000u;

int Enemy(int side) { return side == kSideTorvale ? kSideKessra : kSideTorvale; }

}  // namespace

int World::SideOf(const Character& c) const {
    if (c.town == SideTown(kSideTorvale)) return kSideTorvale;
    if (c.town == SideTown(kSideKessra)) return kSideKessra;
    return 0;
}

bool World::FreeCellNear(int map, int x, int y, int* fx, int* fy) const {
    return maps_[static_cast<size_t>(map)].NearestFreeCell(x, y, 8, true, fx, fy);
}

uint16_t World::AddWarCreature(const MonsterKind& kind, int side, int map, int x, int y) {
    int fx, fy;
    if (!FreeCellNear(map, x, y, &fx, &fy)) return 0;
    Creature c;
    c.type = kind.ownerType;
    c.name = kind.name;
    c.map = map;
    c.monster = &kind;
    c.side = side;
    c.status = kStatusCitizen | (side == kSideTorvale ? kStatusSide1 : 0);
    c.x = fx;
    c.y = fy;
    c.dir = 5;
    c.hp = c.maxHp = kind.hp;
    c.nextActTick = tick_ + std::max(kind.moveTicks, kind.attackTicks);
    const uint16_t id = AddCreature(c);
    if (id) ShowMotion(creatures_[id], 0);
    return id;
}

// ---- The cycle ----

void World::SendWarState(const Session& s, int running, int reward, int winner) {
    Send(s, Notify(NOTE_CRUSADE_STATE, Int32s({running, running ? s.character.warDuty : 0, reward, winner})));
}

void World::SendWarPoints(const Session& s, bool quiet) {
    const int points = std::clamp(s.character.constructionPoints, 0, Crusade().maxPoints);
    const int contribution = std::clamp(s.character.warContribution, 0, 0x7FFF);
    Send(s, Notify(NOTE_CRUSADE_POINTS, MessageBuilder().U16(static_cast<uint16_t>(points))
                                            .U16(static_cast<uint16_t>(contribution)).U16(quiet ? 1 : 0).Take()));
}

void World::SendWarLocations(int side) {
    const WarSide& w = war_.sides[static_cast<size_t>(side)];
    auto position = [](MessageBuilder& m, int x, int y) {
        m.U16(static_cast<uint16_t>(static_cast<int16_t>(x))).U16(static_cast<uint16_t>(static_cast<int16_t>(y)));
        m.Text(x < 0 ? "" : Crusade().map, 10);
    };
    MessageBuilder body;
    position(body, w.teleportX, w.teleportY);
    position(body, w.buildX, w.buildY);
    const Bytes message = Notify(NOTE_CRUSADE_LOCATIONS, body.Take());
    for (const auto& [connection, s] : sessions_)
        if (s.inWorld && SideOf(s.character) == side) Send(s, message);
}

void World::SendWarEntry(Session& s) {
    Character& c = s.character;
    // A duty from a war that is over counts no more.
    if (!war_.running || c.warNumber != war_.number) c.warDuty = 0, c.warContribution = 0;
    if (!war_.running) return;
    c.warNumber = war_.number;
    SendWarState(s, 1, 0, kWinnerNone);
    const int side = SideOf(s.character);
    if (side == 0) return;
    SendWarPoints(s, true);
    const WarSide& w = war_.sides[static_cast<size_t>(side)];
    if (w.teleportX >= 0 || w.buildX >= 0) SendWarLocations(side);
}

bool World::StartWar() {
    if (war_.running) return false;
    war_.running = true;
    ++war_.number;
    war_.endTick = tick_ + Crusade().runTicks;
    war_.winner = kWinnerNone;
    war_.pendingWinner = -1;
    war_.sides = {};
    const int map = MapIndex(Crusade().map);
    if (map >= 0 && KeepsWar()) {
        for (const WarSite& site : WarSites())
            if (const MonsterKind* kind = FindWarKind(site.ownerType)) AddWarCreature(*kind, site.side, map, site.x, site.y);
    }
    Log("the war begins, until tick " + std::to_string(war_.endTick));
    for (auto& [connection, s] : sessions_) {
        s.character.warNumber = war_.number;
        s.character.warDuty = 0;
        s.character.warContribution = 0;
        if (s.inWorld) SendWarState(s, 1, 0, kWinnerNone);
    }
    return true;
}

bool World::EndWar(int winner) {
    if (!war_.running) return false;
    if (winner < 0) {
        // The side with more structures standing wins; as many on each side is a draw.
        int standing[3] = {0, 0, 0};
        for (const auto& [id, c] : creatures_)
            if (c.side && c.alive && IsWarStructure(c.type) && c.buildLeft == 0) ++standing[c.side];
        winner = standing[kSideTorvale] > standing[kSideKessra]   ? kSideTorvale
                 : standing[kSideKessra] > standing[kSideTorvale] ? kSideKessra
                                                                  : kDraw;
    }
    war_.running = false;
    war_.pendingWinner = -1;
    war_.winner = winner;
    war_.nextStartTick = tick_ + Crusade().restTicks;
    war_.sides = {};
    Log("the war ends, winner " + std::to_string(winner));
    war_.rewards.clear();
    for (auto& [connection, s] : sessions_) {
        if (!s.inWorld) continue;
        SendWarState(s, 0, 0, winner);
        if (winner == kDraw) Send(s, Notify(NOTE_CRUSADE_NOTICE, MessageBuilder().U16(kNoticeDraw).Take()));
        const int side = SideOf(s.character);
        if (s.character.warDuty != 0 && side != 0 && winner != kDraw)
            war_.rewards[connection] = side == winner ? Crusade().rewardExperience : -1;
        s.character.warDuty = 0;
    }
    war_.rewardTick = war_.rewards.empty() ? -1 : tick_ + Crusade().rewardDelayTicks;
    // The structures and the recalled units go; hired soldiers stay with their players.
    for (auto it = creatures_.begin(); it != creatures_.end();) {
        if (it->second.side && !it->second.hired) {
            LeaveMap(it->second);
            it = creatures_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

void World::WarTick() {
    const WarRules& rules = Crusade();
    if (war_.rewardTick >= 0 && tick_ >= war_.rewardTick) {
        for (const auto& [connection, reward] : war_.rewards) {
            Session* s = SessionOf(connection);
            if (!s || !s->inWorld) continue;
            if (reward > 0) GainExperience(*s, reward);
            SendWarState(*s, 0, reward, war_.winner);
        }
        war_.rewards.clear();
        war_.rewardTick = -1;
    }
    // The dead of the war are taken away once their corpses have lain a while.
    for (auto it = creatures_.begin(); it != creatures_.end();) {
        if (it->second.side && !it->second.alive && tick_ >= it->second.respawnTick) {
            LeaveMap(it->second);
            it = creatures_.erase(it);
        } else {
            ++it;
        }
    }
    if (!KeepsWar()) return;  // the relay brings the keeper's war
    if (!war_.running) {
        if (!warCycle_) return;
        if (war_.nextStartTick == 0) war_.nextStartTick = rules.restTicks;
        if (tick_ == war_.nextStartTick - rules.warningTicks) {
            Log("the war is near");
            ToEveryone(Notify(NOTE_CRUSADE_NOTICE, MessageBuilder().U16(kNoticeWarSoon).Take()));
        }
        if (tick_ >= war_.nextStartTick) StartWar();
        return;
    }
    if (tick_ % rules.manaTicks == 0) {
        int collectors[3] = {0, 0, 0};
        for (const auto& [id, c] : creatures_)
            if (c.side && c.alive && c.type == kManaCollector && c.buildLeft == 0) ++collectors[c.side];
        for (int side : {kSideTorvale, kSideKessra}) {
            WarSide& w = war_.sides[static_cast<size_t>(side)];
            w.mana += collectors[side] * rules.manaPerCollector;
            if (w.mana >= rules.strikeMana) {
                w.mana = 0;
                ManaStrike(Enemy(side));
            }
        }
    }
    if (war_.pendingWinner >= 0) {
        EndWar(war_.pendingWinner);
    } else if (tick_ >= war_.endTick) {
        EndWar();
    }
}

// ---- Strikes ----

void World::ManaStrike(int side) {
    const int map = MapIndex(Crusade().map);
    std::vector<uint16_t> struck;
    for (const auto& [id, c] : creatures_)
        if (c.side == side && c.alive && IsWarStructure(c.type) && c.buildLeft == 0) struck.push_back(id);
    Log(std::string("a strike falls on ") + SideTown(side) + "'s structures");
    for (const auto& [connection, s] : sessions_) {
        const Creature* body = FindCreature(s.body);
        if (s.inWorld && body && body->map == map) Send(s, Notify(NOTE_METEOR_STRIKE));
    }
    int destroyed = 0, damaged = 0, standing = 0;
    std::vector<int> durability;
    for (uint16_t id : struck) {
        auto it = creatures_.find(id);
        if (it == creatures_.end()) continue;
        Creature& c = it->second;
        ++damaged;
        Hurt(c, std::max(1, c.maxHp * Crusade().strikePercent / 100), nullptr, false);
        if (!c.alive) {
            ++destroyed;
            continue;
        }
        ++standing;
        if (durability.size() < kDurabilityValues) durability.push_back(c.hp * 100 / std::max(1, c.maxHp));
    }
    int collectors = 0;
    for (const auto& [id, c] : creatures_)
        if (c.side == Enemy(side) && c.alive && c.type == kManaCollector && c.buildLeft == 0) ++collectors;
    // Destroyed, damaged, standing, the striking side's collectors; the durability (per cent of
    // full) of the first structures still standing.
    MessageBuilder body;
    body.U16(static_cast<uint16_t>(destroyed)).U16(static_cast<uint16_t>(damaged)).U16(static_cast<uint16_t>(standing));
    body.Text(SideTown(side), 10).U16(static_cast<uint16_t>(collectors)).U16(static_cast<uint16_t>(durability.size()));
    for (size_t i = 0; i < kDurabilityValues; ++i) body.U16(i < durability.size() ? static_cast<uint16_t>(durability[i]) : 0);
    WarNews(Notify(NOTE_STRIKE_DAMAGE_REPORT, body.Take()));
}

void World::ToCitizens(const Bytes& message) {
    for (const auto& [connection, s] : sessions_)
        if (s.inWorld && SideOf(s.character) != 0) Send(s, message);
}

void World::WarNews(const Bytes& message) {
    // A strike report tells a town of its structures: it is for the towns' citizens.
    ToCitizens(message);
    // Kept for a follower; a world without one keeps only the last few.
    constexpr size_t kKeptNews = 16;
    if (warNews_.size() >= kKeptNews) warNews_.erase(warNews_.begin());
    warNews_.push_back(message);
}

// ---- Two game servers ----

bool World::KeepsWar() const { return MapIndex(Crusade().map) >= 0 && !mapsElsewhere_.count(Crusade().map); }

std::vector<WarMark> World::WarMarks() const {
    if (!KeepsWar()) return warMarks_;
    std::vector<WarMark> marks;
    for (const auto& [id, c] : creatures_)
        if (c.side && c.alive && IsWarStructure(c.type) && marks.size() < kMaxListEntries) marks.push_back({c.type, c.x, c.y, c.side});
    return marks;
}

WarRelay World::TakeWarRelay() {
    WarRelay relay;
    relay.state = war_;
    relay.news.swap(warNews_);
    relay.marks = WarMarks();
    return relay;
}

void World::FollowWar(const WarRelay& relay) {
    if (KeepsWar()) return;
    const WarState& keeper = relay.state;
    if (war_.running && (!keeper.running || keeper.number != war_.number)) EndWar(keeper.winner < 0 ? kDraw : keeper.winner);
    if (keeper.running && !war_.running) {
        war_.number = keeper.number - 1;
        StartWar();
    }
    for (const Bytes& message : relay.news) ToCitizens(message);
    warMarks_ = relay.marks;
    AdoptWarPositions(keeper.sides);
}

void World::AdoptWarPositions(const std::array<WarSide, 3>& sides) {
    if (!war_.running) return;
    for (int side : {kSideTorvale, kSideKessra}) {
        WarSide& own = war_.sides[static_cast<size_t>(side)];
        const WarSide& other = sides[static_cast<size_t>(side)];
        if (other.version <= own.version) continue;
        const int mana = own.mana;
        own = other;
        own.mana = mana;
        SendWarLocations(side);
    }
}

void RelayWar(World& keeper, World& follower) {
    follower.FollowWar(keeper.TakeWarRelay());
    keeper.AdoptWarPositions(follower.War().sides);
}

// ---- Requests ----

void World::OnWarCommand(Session& s, uint16_t command, int v2, int v3, int v4) {
    switch (command) {
        case CMD_CRUSADE_DUTY: return OnCrusadeDuty(s, v2);
        case CMD_CRUSADE_STRUCTURES: return OnCrusadeStructures(s);
        case CMD_CRUSADE_SET_TELEPORT: return OnCrusadePosition(s, v2, v3, false);
        case CMD_CRUSADE_SET_BUILD_SITE: return OnCrusadePosition(s, v2, v3, true);
        case CMD_CRUSADE_TELEPORT: return OnCrusadeTeleport(s);
        case CMD_CRUSADE_SUMMON: return OnCrusadeSummon(s, v2, v4 == 1);
        case CMD_TAKE_FLAG: return OnTakeFlag(s);
        default: return Refuse(s, MSG_COMMAND, "not a war command");
    }
}

void World::OnCrusadeDuty(Session& s, int duty) {
    const Character& c = s.character;
    // Soldiers are any citizen; constructors members of a guild; commanders guild masters.
    // A duty window left open past the war's end still sends its row: say which rule refused it.
    if (!war_.running) return Refuse(s, MSG_COMMAND, "there is no war now");
    if (SideOf(c) == 0) return Refuse(s, MSG_COMMAND, "only citizens take a war duty");
    const bool open = duty == kSoldier || (duty == kConstructor && c.guildRank > 0) || (duty == kCommander && c.guildRank == 0);
    if (!open) return Refuse(s, MSG_COMMAND, "that duty is not open to you");
    s.character.warDuty = duty;
    s.character.warNumber = war_.number;
    Log("character " + c.name + " takes the war duty " + std::to_string(duty));
    if (duty == kCommander) s.character.constructionPoints = std::max(s.character.constructionPoints, Crusade().commanderPoints);
    SendWarState(s, 1, 0, kWinnerNone);
    SendWarPoints(s, true);
    SendWarLocations(SideOf(c));
}

void World::OnCrusadeStructures(Session& s) {
    const int side = SideOf(s.character);
    if (!war_.running || side == 0) return Refuse(s, MSG_COMMAND, "no war, or not a citizen");
    // Side 1 is the asking player's own.
    const std::vector<WarMark> list = WarMarks();
    size_t first = 0;
    do {
        const size_t n = std::min(list.size() - first, static_cast<size_t>(kEntriesPerNotice));
        MessageBuilder body;
        body.Text(Crusade().map, 10).U16(static_cast<uint16_t>(first)).U8(static_cast<uint8_t>(n));
        for (size_t k = first; k < first + n; ++k) {
            const WarMark& c = list[k];
            body.U8(static_cast<uint8_t>(c.type)).U16(static_cast<uint16_t>(c.x)).U16(static_cast<uint16_t>(c.y));
            body.U8(c.side == side ? 1 : 2);
        }
        // The first part replaces the whole list; the rest add to it.
        Send(s, Notify(first == 0 ? NOTE_CRUSADE_STRUCTURES_SET : NOTE_CRUSADE_STRUCTURES_ADD, body.Take()));
        first += n;
    } while (first < list.size());
}

void World::OnCrusadePosition(Session& s, int x, int y, bool buildSite) {
    const int side = SideOf(s.character);
    const MapState* m = FindMap(Crusade().map);
    if (!war_.running || s.character.warDuty != kCommander || side == 0) return Refuse(s, MSG_COMMAND, "not a commander in a war");
    // Only the battle field's own cells are taken.
    if (!m || !m->Inside(x, y)) return Refuse(s, MSG_COMMAND, "a position off the battle field");
    WarSide& w = war_.sides[static_cast<size_t>(side)];
    (buildSite ? w.buildX : w.teleportX) = x;
    (buildSite ? w.buildY : w.teleportY) = y;
    ++w.version;
    Log("character " + s.character.name + (buildSite ? " sets the construction site at " : " sets the teleport point at ") +
        std::to_string(x) + "," + std::to_string(y));
    SendWarLocations(side);
    if (!buildSite) return;
    const Bytes notice = Notify(NOTE_CRUSADE_LOCATION_NOTICE, MessageBuilder().U16(kLocationBuildSite).Take());
    for (const auto& [connection, other] : sessions_)
        if (other.inWorld && other.character.warDuty == kConstructor && SideOf(other.character) == side) Send(other, notice);
}

void World::OnCrusadeTeleport(Session& s) {
    const int side = SideOf(s.character);
    const int map = MapIndex(Crusade().map);
    if (!war_.running || s.character.warDuty == 0 || side == 0 || map < 0) return Refuse(s, MSG_COMMAND, "no duty in a war");
    const WarSide& w = war_.sides[static_cast<size_t>(side)];
    if (w.teleportX < 0) return Refuse(s, MSG_COMMAND, "no teleport point set");
    Log("character " + s.character.name + " teleports to the war's teleport point");
    EnterMap(s, map, w.teleportX, w.teleportY);
}

void World::OnCrusadeSummon(Session& s, int ownerType, bool hold) {
    const int side = SideOf(s.character);
    const MonsterKind* kind = FindWarKind(ownerType);
    auto it = creatures_.find(s.body);
    const int map = MapIndex(Crusade().map);
    if (!war_.running || side == 0 || !kind || it == creatures_.end()) return Refuse(s, MSG_COMMAND, "no war, or no such unit");
    Creature& body = it->second;
    if (IsWarStructure(ownerType)) {
        // A constructor raises a structure beside them, near the site the commander chose.
        const WarSide& w = war_.sides[static_cast<size_t>(side)];
        int count = 0;
        for (const auto& [id, c] : creatures_) count += c.side == side && c.alive && IsWarStructure(c.type);
        if (s.character.warDuty != kConstructor || ownerType == kManaStone || w.buildX < 0 || body.map != map ||
            GridDistance(body.x, body.y, w.buildX, w.buildY) > Crusade().siteRange || count >= Crusade().structuresPerSide) {
            return Refuse(s, MSG_COMMAND, "not a constructor at the construction site, or too many structures");
        }
        const uint16_t id = AddWarCreature(*kind, side, map, body.x + 1, body.y);
        if (!id) return Refuse(s, MSG_COMMAND, "no room for the structure");
        Creature& built = creatures_[id];
        built.buildLeft = Crusade().buildStrikes;
        built.hp = std::max(1, built.maxHp / (Crusade().buildStrikes + 1));
        Log("character " + s.character.name + " lays the base of a " + kind->name);
        return;
    }
    const WarUnit* unit = nullptr;
    for (const WarUnit& u : WarUnits())
        if (u.side == side && u.ownerType == ownerType) unit = &u;
    if (s.character.warDuty != kCommander || !unit || s.character.constructionPoints < unit->cost)
        return Refuse(s, MSG_COMMAND, "not a commander, not a unit of the side, or too few points");
    const uint16_t id = AddWarCreature(*kind, side, body.map, body.x + 1, body.y);
    if (!id) return Refuse(s, MSG_COMMAND, "no room for the unit");
    creatures_[id].leader = body.id;
    creatures_[id].hold = hold;
    s.character.constructionPoints -= unit->cost;
    Log("character " + s.character.name + " recalls a " + kind->name);
    SendWarPoints(s, false);
}

// ---- Fighting ----

bool World::WarStrike(Session& s, Creature& target) {
    if (target.side != SideOf(s.character)) return false;  // the enemy's: an ordinary strike
    // One's own side is not harmed; a constructor's pickaxe raises a structure still being built.
    const WorldItem* pickaxeItem = FindWorldItem("Pickaxe");
    const bool pickaxe = pickaxeItem && WeaponKind(s) == pickaxeItem->appearance;
    if (target.buildLeft <= 0 || s.character.warDuty != kConstructor || !pickaxe) {
        Log("character " + s.character.name + ": a strike at the own side's " + target.name);
        return true;
    }
    --target.buildLeft;
    target.hp = target.maxHp * (Crusade().buildStrikes - target.buildLeft + 1) / (Crusade().buildStrikes + 1);
    ShowShort(target, ACT_DAMAGE, 0, 0, 0, 0);
    if (target.buildLeft > 0) return true;
    target.hp = target.maxHp;
    target.nextActTick = tick_;
    Log("character " + s.character.name + " finishes a " + target.name);
    CreditWar(s, Crusade().buildPoints, Crusade().buildContribution);
    for (auto& [connection, other] : sessions_) {
        if (&other == &s || !other.inWorld || other.character.warDuty != kCommander || SideOf(other.character) != target.side) continue;
        other.character.constructionPoints = std::min(Crusade().maxPoints, other.character.constructionPoints + Crusade().buildPoints);
        SendWarPoints(other, false);
    }
    return true;
}

void World::CreditWar(Session& s, int points, int contribution) {
    s.character.constructionPoints = std::min(Crusade().maxPoints, s.character.constructionPoints + points);
    s.character.warContribution = AddCapped(s.character.warContribution, contribution);
    SendWarPoints(s, false);
}

void World::WarCreatureDied(Creature& victim, Creature* killer) {
    Log(std::string(SideTown(victim.side)) + "'s " + victim.name + " is destroyed");
    // The killing player, or the leader of the killing unit, earns the points.
    Session* s = nullptr;
    if (killer && killer->IsPlayer()) s = SessionOf(killer->connection);
    if (killer && !killer->IsPlayer() && killer->leader) {
        const Creature* leader = FindCreature(killer->leader);
        if (leader && leader->IsPlayer()) s = SessionOf(leader->connection);
    }
    if (s && war_.running && SideOf(s->character) != victim.side) CreditWar(*s, Crusade().killPoints, Crusade().killContribution);
    // A town whose mana stone falls has lost; the war ends on the next tick (not in the middle of
    // the strike that killed it).
    if (war_.running && victim.type == kManaStone) war_.pendingWinner = Enemy(victim.side);
}

Creature* World::NearestEnemy(const Creature& c, int range) {
    Creature* best = nullptr;
    int bestDistance = range + 1;
    for (auto& [id, o] : creatures_) {
        if (!o.alive || o.map != c.map || o.id == c.id || o.npc) continue;
        bool enemy;
        if (o.IsPlayer()) {
            const Session* s = SessionOf(o.connection);
            const int side = s ? SideOf(s->character) : 0;
            enemy = war_.running && side != 0 && side != c.side;
        } else {
            // Monsters are every side's enemy; the other side's structures and units too.
            enemy = o.side ? o.side != c.side : o.monster != nullptr;
        }
        const int d = GridDistance(c.x, c.y, o.x, o.y);
        if (enemy && d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    return best;
}

void World::WarCreatureTick(Creature& c) {
    if (!c.alive || tick_ < c.nextActTick || c.buildLeft > 0) return;
    const MonsterKind& kind = *c.monster;
    if (IsWarStructure(c.type)) {
        // Towers shoot at the nearest enemy in range; the other structures only stand.
        if (c.type != kArrowTower && c.type != kCannonTower) return;
        Creature* victim = NearestEnemy(c, Crusade().towerRange);
        c.nextActTick = tick_ + kind.attackTicks;
        if (victim) MonsterAttack(c, *victim);
        return;
    }
    Creature* victim = NearestEnemy(c, c.hold ? 1 : Crusade().unitSight);
    if (victim && GridDistance(c.x, c.y, victim->x, victim->y) <= 1) {
        MonsterAttack(c, *victim);
        c.nextActTick = tick_ + kind.attackTicks;
        return;
    }
    c.nextActTick = tick_ + kind.moveTicks;
    if (c.hold) return;
    int tx = 0, ty = 0;
    const Creature* leader = c.leader ? FindCreature(c.leader) : nullptr;
    if (victim) {
        tx = victim->x, ty = victim->y;
    } else if (leader && leader->alive && leader->map == c.map &&
               GridDistance(c.x, c.y, leader->x, leader->y) > Crusade().guardDistance) {
        tx = leader->x, ty = leader->y;
    } else {
        return;
    }
    const int d = StepToward(c, tx, ty);
    if (d && MoveCreature(c, c.x + kStepDx[d], c.y + kStepDy[d])) {
        c.dir = d;
        ShowMotion(c, ACT_WALK);
    }
}

}  // namespace world
