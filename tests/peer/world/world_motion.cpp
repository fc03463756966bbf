// The player's motion requests: turns, walks, runs and push-backs with their acceptances and
// refusals, attacks, casts and pick-ups, and the teleport request that leads to another map.
#include "peer/world/world.h"
#include <algorithm>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "world/map_data.h"

namespace world {
namespace {

constexpr int kViewColumns = 26;
constexpr int kViewRows = 20;

// The status word's attack-speed bits (each lengthens a strike's frame by kAttackSpeedStepMs) and
// its frozen bit (a quarter more on every frame).
constexpr uint32_t kStatusAttackSpeed = 0x0F;
constexpr int kAttackSpeedStepMs = 12;
constexpr uint32_t kStatusFrozen = 0x40;
constexpr int kMasteredCastStepMs = 17;

}  // namespace

int ActionMs(int ownerType, int action, uint32_t status, bool castMastered) {
    static const auto* table = [] {
        static CAnimTiming t[TIMING_OWNER_TYPES][TIMING_ACTIONS];
        WriteAnimTimingTable(t);
        return &t;
    }();
    if (ownerType < 0 || ownerType >= TIMING_OWNER_TYPES || action < 0 || action >= TIMING_ACTIONS) return 0;
    const CAnimTiming& timing = (*table)[ownerType][action];
    int delay = timing.frameDelay;
    if (action == ACT_ATTACK || action == ACT_ATTACK_MOVE) delay += static_cast<int>(status & kStatusAttackSpeed) * kAttackSpeedStepMs;
    if (action == ACT_CAST && castMastered) delay -= kMasteredCastStepMs;
    if (status & kStatusFrozen) delay += timing.frameDelay / 4;
    const int frames = timing.lastFrame + 1;
    const bool halved = ownerType >= 1 && ownerType <= 6 && action != ACT_STAND;
    return (halved ? 2 * frames - 1 : frames) * std::max(delay, 0);
}

// The client sends a player's next motion once its figure has ended the last one, so motions come
// no faster than their animations run: each served motion books its length on the pace clock, and
// one that comes more than the slack ahead of what is booked is refused.
bool World::InPace(Session& s, const Creature& body, uint16_t command) {
    const int64_t now = PaceNow();
    if (s.motionDueMs - now > kPaceSlackMs) return false;
    const bool mastered = s.character.skills[kMagicSkill] >= kFullMastery;
    s.motionDueMs = std::max(s.motionDueMs, now) + ActionMs(body.type, command, body.status, mastered);
    return true;
}

void World::Reject(Session& s, const char* why) {
    const Creature* body = FindCreature(s.body);
    if (!body) return;
    Log("character " + s.character.name + ": " + why);
    Send(s, MotionRejected(LookOf(*body)));
}

void World::OnMotion(Session& s, const uint8_t* p, int n) {
    const CMessageReader r(p, n);
    const uint16_t command = r.Command();
    const int fromX = r.U16(6), fromY = r.U16(8);
    const int dir = r.U8(10);
    auto it = creatures_.find(s.body);
    if (it == creatures_.end()) return;
    Creature& body = it->second;
    if (!body.alive) return Send(s, MotionAcknowledged());
    const bool directionValid = dir >= 1 && dir <= 8;

    switch (command) {
        case MOTION_STAND:
            if (directionValid) body.dir = dir;
            ShowMotion(body, MOTION_STAND);
            return Send(s, MotionAcknowledged());
        case MOTION_WALK:
        case MOTION_RUN:
        case MOTION_KNOCKBACK:
        case MOTION_DASH_ATTACK: {
            // The step starts where the server has the player and goes to a free cell.
            if (!directionValid || fromX != body.x || fromY != body.y) return Reject(s);
            MapState& m = maps_[static_cast<size_t>(body.map)];
            const int tx = body.x + kStepDx[dir], ty = body.y + kStepDy[dir];
            if (!m.Free(tx, ty)) return Reject(s);
            if (!InPace(s, body, command)) return Reject(s, "step too early");
            int spCost = 0;
            if (command == MOTION_RUN && s.character.sp >= Rules().runStaminaCost) {
                spCost = Rules().runStaminaCost;
                s.character.sp -= spCost;
            }
            int oldOx, oldOy;
            ViewOrigin(body, &oldOx, &oldOy);
            MoveCreature(body, tx, ty);
            body.dir = dir;
            s.character.x = tx;
            s.character.y = ty;
            ShowMotion(body, command == MOTION_DASH_ATTACK ? MOTION_WALK : command);
            int ox, oy;
            ViewOrigin(body, &ox, &oy);
            // What the client drops as it scrolls, and what it gets: creatures new to it anywhere in
            // the view, ground items in the cells new to the view.
            for (auto k = s.known.begin(); k != s.known.end();) {
                const Creature* c = FindCreature(*k);
                if (!c || !InView(s, *c)) {
                    k = s.known.erase(k);
                } else {
                    ++k;
                }
            }
            std::vector<CellEntry> block = CellsIn(s, ox, oy, kViewColumns, kViewRows, true);
            std::vector<CellEntry> sent;
            for (CellEntry& e : block) {
                const int x = ox + e.dx, y = oy + e.dy;
                const bool wasInView = x >= oldOx && x < oldOx + kViewColumns && y >= oldOy && y < oldOy + kViewRows;
                if (wasInView) e.hasItem = false;
                if (!e.hasLiving && !e.hasItem && !e.hasCorpse) continue;
                if (e.hasLiving) s.known.insert(e.living.id);
                sent.push_back(e);
            }
            Send(s, MotionAccepted(ox, oy, dir, spCost, s.character.hp, sent));
            if (command == MOTION_DASH_ATTACK) PlayerAttack(s, body, r.U16(17), dir);
            return;
        }
        case MOTION_ATTACK:
            if (!InPace(s, body, command)) return Reject(s, "strike too early");
            PlayerAttack(s, body, r.U16(17), directionValid ? dir : body.dir);
            return Send(s, MotionAcknowledged());
        case MOTION_CAST:
            if (!InPace(s, body, command)) return Reject(s, "cast too early");
            ShowShort(body, MOTION_CAST, r.U16(11) & 0xFF, 0, 0, 0, body.id);
            return Send(s, MotionAcknowledged());
        case MOTION_PICK_UP:
            if (!InPace(s, body, command)) return Reject(s, "pick-up too early");
            PickUp(s, body);
            return Send(s, MotionAcknowledged());
        default:
            Refuse(s, MSG_MOTION, "unknown motion");
            return Send(s, MotionAcknowledged());
    }
}

void World::OnTeleport(Session& s) {
    auto it = creatures_.find(s.body);
    if (it == creatures_.end()) return;
    Creature& body = it->second;
    const tools::DemoTeleport* t = maps_[static_cast<size_t>(body.map)].TeleportAt(body.x, body.y);
    const int to = t ? MapIndex(t->toMap) : -1;
    if (!t || to < 0) {
        // Not on a teleport cell: the client waits for a map entry all the same, so it gets the
        // one it stands on.
        Log("character " + s.character.name + ": teleport refused, not on a teleport cell");
        return EnterMap(s, body.map, body.x, body.y);
    }
    EnterMap(s, to, t->toX, t->toY);
    SendProfile(s);
}

}  // namespace world
