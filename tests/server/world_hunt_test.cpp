// The demo's hunting as a player meets it: a hunter who clicks the monsters that come at him,
// drinks a red potion when low and walks to the next monster in sight, played on the world's
// ticks for some simulated minutes in each field, for the demo account's seasoned character and a
// new one.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "demo_maps.h"
#include "peer/world/world.h"
#include "world/map_data.h"
#include "world/notify_ids.h"
#include "world_session_fixture.h"

namespace {

constexpr int kTicksPerMinute = 60 * world::kTicksPerSecond;
// A human's moment to click the next strike once the last has ended.
constexpr int kClickTicks = 1;
// The hunter looks this far for the next monster, and drinks below this share of his hit points.
constexpr int kLookCells = 12;
constexpr int kDrinkBelowPercent = 40;

struct Outcome {
    bool alive = true;
    int kills = 0;
    int potionsDrunk = 0;
    int lowestHp = 0;
    int maxHp = 0;
    int ticks = 0;  // when he died
};

class Hunter {
public:
    Hunter(uint64_t seed, const std::string& name, bool seasoned) : w_(seed), name_(name) {
        world::WorldSink sink;
        // Every damage motion of the hunter (a blow, a poison's hurt) starts his figure's damage
        // animation afresh, and the client takes his next click only once it has ended.
        sink.send = [this](int, const world::Bytes& m) {
            const CMessageReader r(m.data(), static_cast<int>(m.size()));
            if (r.MessageId() != MSG_OBJECT_MOTION || (r.Command() != ACT_DAMAGE && r.Command() != ACT_DAMAGE_MOVE)) return;
            const world::Session* s = w_.FindSession(name_);
            if (!s || r.U16(6) != s->body + 30000u) return;
            busyUntil_ = w_.Now() + Ticks(world::ActionMs(Body().type, r.Command(), 0, false));
        };
        w_.SetSink(sink);
        if (seasoned) w_.SetSeasonedCharacters({name});
        w_.Connected(1);
        for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST})
            Handle(worldtest::WorldSessionTest::EnterRequest(id, name, "demo", "secretpw"));
    }

    // Hunts from the middle of the n-th spot of a name on a map.
    Outcome Hunt(const std::string& map, const std::string& spot, int index, int minutes) {
        Outcome out;
        const tools::DemoSpot* at = nullptr;
        for (const tools::DemoSpot& s : tools::FindDemoWorldMap(map)->spots)
            if (s.name == spot && index-- == 0) at = &s;
        EXPECT_NE(at, nullptr) << map << " " << spot;
        if (!at) return out;
        EXPECT_TRUE(w_.MovePlayer(name_, map, at->x + at->w / 2, at->y + at->h / 2));
        out.maxHp = out.lowestHp = Me().hp;
        const int killsBefore = Me().enemyKills;
        int nextDrink = 0;
        for (int t = 0; t < minutes * kTicksPerMinute; ++t) {
            w_.Tick();
            const world::Creature& body = Body();
            if (!body.alive) {
                out.alive = false;
                out.ticks = t;
                break;
            }
            out.lowestHp = std::min(out.lowestHp, Me().hp);
            const int potion = Slot("RedPotion");
            if (t >= nextDrink && potion >= 0 && Me().hp * 100 < out.maxHp * kDrinkBelowPercent) {
                Handle(worldtest::WorldSessionTest::Command(CMD_USE_ITEM, 0, potion, 0, 0));
                ++out.potionsDrunk;
                nextDrink = t + world::kTicksPerSecond;
            }
            if (w_.Now() < busyUntil_) continue;
            if (const world::Creature* m = NearestMonster(body, 1)) {
                busyUntil_ = w_.Now() + Ticks(world::ActionMs(body.type, ACT_ATTACK, 0, false)) + kClickTicks;
                Motion(MOTION_ATTACK, DirectionTo(body, m->x, m->y), m->id);
            } else if (const world::Creature* next = NearestMonster(body, kLookCells)) {
                busyUntil_ = w_.Now() + Ticks(world::ActionMs(body.type, ACT_WALK, 0, false));
                const int dir = FreeStepToward(body, next->x, next->y);
                if (dir) Motion(MOTION_WALK, dir);
            }
        }
        out.kills = Me().enemyKills - killsBefore;
        return out;
    }

    // Walks from the first of the cells to the last, step by step as fast as he can, then stays
    // there for some minutes. Tells how often a monster chased him or hurt him on the way.
    struct Stroll {
        bool arrived = false;
        int chasedTicks = 0;
        int hurtTicks = 0;
        std::string where;  // the first place a monster chased him
        // The nearest an aggressive monster came to the way, counted from the edge of its sight
        // (0 or less: it saw a cell of the way), and where it stood then.
        int leastMargin = 1 << 30;
        std::string nearest;
    };
    Stroll Walk(const std::string& map, const std::vector<std::pair<int, int>>& cells, int stayMinutes) {
        Stroll out;
        EXPECT_TRUE(w_.MovePlayer(name_, map, cells[0].first, cells[0].second));
        size_t next = 1;
        int hp = Me().hp, stayed = 0;
        for (int t = 0; t < 20 * kTicksPerMinute && stayed < stayMinutes * kTicksPerMinute; ++t) {
            w_.Tick();
            const world::Creature& body = Body();
            bool chased = false;
            for (const world::Creature* c : w_.Creatures(Me().map)) chased |= c->alive && c->monster && c->target == body.id;
            if (chased && !out.chasedTicks++) out.where = std::to_string(body.x) + "," + std::to_string(body.y);
            out.hurtTicks += Me().hp < hp;
            hp = Me().hp;
            for (const world::Creature* c : w_.Creatures(Me().map)) {
                if (!c->alive || !c->monster || !c->monster->aggressive) continue;
                const int margin = DistanceToWay(cells, c->x, c->y) - c->monster->sightCells;
                if (margin < out.leastMargin)
                    out.leastMargin = margin, out.nearest = std::string(c->name) + " at " + std::to_string(c->x) + "," + std::to_string(c->y);
            }
            while (next < cells.size() && body.x == cells[next].first && body.y == cells[next].second) ++next;
            if (next == cells.size()) {
                out.arrived = true;
                ++stayed;
                continue;
            }
            if (w_.Now() < busyUntil_) continue;
            busyUntil_ = w_.Now() + Ticks(world::ActionMs(body.type, ACT_WALK, 0, false));
            const int dir = FreeStepToward(body, cells[next].first, cells[next].second);
            if (dir) Motion(MOTION_WALK, dir);
        }
        return out;
    }

private:
    // The grid distance from a cell to the nearest cell of a way of straight legs.
    static int DistanceToWay(const std::vector<std::pair<int, int>>& cells, int x, int y) {
        int best = 1 << 30;
        for (size_t k = 1; k < cells.size(); ++k) {
            const auto [x0, x1] = std::minmax(cells[k - 1].first, cells[k].first);
            const auto [y0, y1] = std::minmax(cells[k - 1].second, cells[k].second);
            best = std::min(best, std::max({x0 - x, x - x1, y0 - y, y - y1, 0}));
        }
        return best;
    }
    static int Ticks(int ms) { return (ms + world::kTickMs - 1) / world::kTickMs; }
    void Handle(const world::Bytes& m) { w_.Handle(1, m.data(), static_cast<int>(m.size())); }
    world::Character& Me() { return w_.FindSessionMutable(name_)->character; }
    const world::Creature& Body() { return *w_.FindCreature(w_.FindSessionMutable(name_)->body); }
    int Slot(const std::string& item) {
        for (size_t k = 0; k < Me().bag.size(); ++k)
            if (Me().bag[k] && Me().bag[k]->name == item && Me().bag[k]->count > 0) return static_cast<int>(k);
        return -1;
    }
    // The nearest living monster within range, those that attack first.
    const world::Creature* NearestMonster(const world::Creature& body, int range) {
        const world::Creature* best = nullptr;
        int bestScore = 1 << 30;
        for (const world::Creature* c : w_.Creatures(Me().map)) {
            if (!c->alive || !c->monster) continue;
            const int d = world::GridDistance(body.x, body.y, c->x, c->y);
            if (d > range) continue;
            const int score = d * 2 + (c->monster->aggressive ? 0 : 1);
            if (score < bestScore) best = c, bestScore = score;
        }
        return best;
    }
    static int DirectionTo(const world::Creature& from, int tx, int ty) {
        const int sx = (tx > from.x) - (tx < from.x), sy = (ty > from.y) - (ty < from.y);
        for (int d = 1; d <= 8; ++d)
            if (world::kStepDx[d] == sx && world::kStepDy[d] == sy) return d;
        return from.dir;
    }
    int FreeStepToward(const world::Creature& from, int tx, int ty) {
        const int straight = DirectionTo(from, tx, ty);
        const world::MapState* m = w_.FindMap(Me().map);
        for (int turn : {0, 1, -1, 2, -2}) {
            const int d = (straight - 1 + turn + 8) % 8 + 1;
            if (m->Free(from.x + world::kStepDx[d], from.y + world::kStepDy[d])) return d;
        }
        return 0;
    }
    void Motion(uint16_t command, int dir, uint16_t target = 0) {
        const world::Creature& body = Body();
        world::MessageBuilder m(MSG_MOTION, command);
        m.U16(static_cast<uint32_t>(body.x)).U16(static_cast<uint32_t>(body.y)).U8(static_cast<uint32_t>(dir));
        m.U16(0).U16(0).U16(0).U16(target);
        Handle(m.U32(0).Take());
    }

    world::World w_;
    std::string name_;
    int busyUntil_ = 0;
};

// The fields by the demo's promise: the seasoned character comes out ahead in the north field
// (alive, several kills, few potions), the south field is hard but he wins it with his potions, and
// a new character's beginner zone costs him nothing. Each over a few seeds, five minutes a run.
TEST(WorldHunt, EachFieldIsAsHardAsTheDemoPromises) {
    struct Case {
        const char* what;
        bool seasoned;
        const char* map;
        const char* spot;
        int index;
        int fewestKills;       // in every run
        int mostPotions;       // in every run
        int fewestPotionsAll;  // over all runs: the field is hard when this is above 0
        int lowestHpPercent;   // never below this share of his hit points
    };
    const Case cases[] = {
        {"north field", true, tools::kDemoHuntName, "spawn", 0, 20, 1, 0, 40},
        {"south field", true, tools::kDemoHuntName, "spawn", 1, 5, 5, 3, 0},
        {"beginner zone", false, tools::kDemoMapName, "start", 0, 0, 0, 0, 100},
    };
    constexpr int kMinutes = 5;
    for (const Case& c : cases) {
        int potions = 0;
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            Hunter h(seed, "Rowan", c.seasoned);
            const Outcome o = h.Hunt(c.map, c.spot, c.index, kMinutes);
            const std::string run = std::string(c.what) + ", seed " + std::to_string(seed);
            EXPECT_TRUE(o.alive) << run << ": died after " << o.ticks / world::kTicksPerSecond << " s";
            EXPECT_GE(o.kills, c.fewestKills) << run;
            EXPECT_LE(o.potionsDrunk, c.mostPotions) << run;
            EXPECT_GE(o.lowestHp * 100, o.maxHp * c.lowestHpPercent) << run << ": down to " << o.lowestHp << " of " << o.maxHp;
            potions += o.potionsDrunk;
        }
        EXPECT_GE(potions, c.fewestPotionsAll) << c.what;
    }
}

// The fishing place is reached and fished in peace: from the hunting ground's entry along the
// lake path, then a few minutes on the shore, no monster of either field comes after the player,
// nor ever wanders near enough to see any cell of the way.
TEST(WorldHunt, TheWayToTheLakeAndItsShoreAreOutOfTheFields) {
    const tools::DemoWorldMap* hunt = tools::FindDemoWorldMap(tools::kDemoHuntName);
    const tools::DemoSpot* entry = hunt->Spot("start");
    const tools::DemoSpot* lake = hunt->Spot("fishing");
    ASSERT_TRUE(entry && lake);
    // The lake path as the map lays it: off the road by the entry, round the fields' west and
    // south sides, up to the shore.
    const std::vector<std::pair<int, int>> way = {{entry->x, entry->y}, {18, entry->y}, {18, 112}, {99, 112}, {99, lake->y}, {lake->x, lake->y}};
    // The way is open ground all along: nothing to walk round, as a newcomer sees it.
    world::World w(1);
    const world::MapState* ground = w.FindMap(tools::kDemoHuntName);
    ASSERT_NE(ground, nullptr);
    for (size_t k = 1; k < way.size(); ++k) {
        for (int x = std::min(way[k - 1].first, way[k].first); x <= std::max(way[k - 1].first, way[k].first); ++x)
            for (int y = std::min(way[k - 1].second, way[k].second); y <= std::max(way[k - 1].second, way[k].second); ++y)
                EXPECT_TRUE(ground->Free(x, y)) << "(" << x << ", " << y << ") is in the way";
    }
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Hunter h(seed, "Rowan", true);
        const Hunter::Stroll s = h.Walk(tools::kDemoHuntName, way, 5);
        EXPECT_TRUE(s.arrived) << "seed " << seed;
        EXPECT_EQ(s.chasedTicks, 0) << "seed " << seed << ": first chased at " << s.where;
        EXPECT_EQ(s.hurtTicks, 0) << "seed " << seed;
        EXPECT_GT(s.leastMargin, 0) << "seed " << seed << ": the " << s.nearest << " saw the way";
    }
}

// A poison hurts for a while and runs its course: the client is told it ended, and the hit points
// come back again as they do unpoisoned.
class WorldPoison : public worldtest::WorldSessionTest {
protected:
    int Notices(uint16_t note) const {
        int n = 0;
        for (const world::Bytes& m : sent) n += worldtest::IsNote(m, note);
        return n;
    }
};

TEST_F(WorldPoison, RunsItsCourseAndTheHitPointsComeBack) {
    const world::PlayerRules& rules = world::Rules();
    world::Character& c = Hero().character;
    c.poisoned = true;
    const int before = c.hp;
    const int course = rules.poisonTicks * rules.poisonHurts;
    int ticks = 0;
    for (; c.poisoned && ticks <= course + rules.poisonTicks; ++ticks) {
        EXPECT_EQ(Notices(NOTE_EFFECT_ENDED), 0);
        w.Tick();
    }
    EXPECT_FALSE(c.poisoned);
    EXPECT_GT(ticks, course - rules.poisonTicks);
    EXPECT_EQ(Notices(NOTE_EFFECT_ENDED), 1);
    // Every hurt of the course was taken, with no regeneration between them (one may come on the
    // tick it ends).
    const int hurt = before - c.hp;
    EXPECT_LE(hurt, rules.poisonDamage * rules.poisonHurts);
    EXPECT_GE(hurt, rules.poisonDamage * rules.poisonHurts - (1 + c.vit / 10));
    const int after = c.hp;
    for (int t = 0; t < rules.regenTicks; ++t) w.Tick();
    EXPECT_GT(c.hp, after);
}

}  // namespace
