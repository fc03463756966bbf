// A stay in the world from its start to its end: a player sent on to another game server leaves
// nothing behind (its party and its exchange go on without it), creature ids, however many were
// handed out, never fall on a creature still living, and the world's ticker keeps its step.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "peer/game_server.h"
#include "peer/world/world.h"
#include "world_session_fixture.h"

namespace {

class WorldLifecycle : public worldtest::WorldSessionTest {
protected:
    void EnterOn(int connection, const std::string& name) {
        w.Connected(connection);
        for (uint32_t id : {MSG_ENTER_WORLD, MSG_MAP_ENTRY_REQUEST}) HandleOn(connection, EnterRequest(id, name, "demo", "pw"));
        ASSERT_NE(w.FindSession(name), nullptr);
    }
    void HandleOn(int connection, const world::Bytes& m) { w.Handle(connection, m.data(), static_cast<int>(m.size())); }
    // The inviter on its connection asks the other, who joins.
    void FormParty(int inviterConnection, const std::string& inviter, int joinerConnection, const std::string& joiner) {
        HandleOn(inviterConnection, Command(CMD_PARTY_REQUEST, 0, 1, 0, 0, joiner));
        HandleOn(joinerConnection, Command(CMD_PARTY_ANSWER, 0, 1, 0, 0, inviter));
    }
};

TEST_F(WorldLifecycle, APlayerSentToAnotherServerLeavesItsPartyAndItsExchange) {
    EnterOn(2, "Ayla");
    EnterOn(3, "Bran");
    FormParty(1, "Hero", 2, "Ayla");
    FormParty(1, "Hero", 3, "Bran");
    ASSERT_NE(w.PartyOf("Hero"), nullptr);
    ASSERT_EQ(w.PartyOf("Hero")->members.size(), 3u);
    // An exchange opened with a bag item offered.
    const world::Creature* ayla = w.FindCreature(w.FindSession("Ayla")->body);
    ASSERT_TRUE(w.MovePlayer("Hero", w.FindSession("Ayla")->character.map, ayla->x + 1, ayla->y));
    int slot = -1;
    for (size_t i = 0; i < Hero().character.bag.size() && slot < 0; ++i)
        if (Hero().character.bag[i] && !Hero().character.bag[i]->worn) slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    Handle(Command(CMD_EXCHANGE_REQUEST, slot, 1, ayla->x, ayla->y, Hero().character.bag[static_cast<size_t>(slot)]->name, ayla->id));
    ASSERT_NE(w.ExchangeOf("Hero"), nullptr);

    // The hunting ground is held by another server: Hero goes there.
    w.SetMapsElsewhere({"huntzone1"}, "127.0.0.1", 2848);
    w.MovePlayer("Hero", "huntzone1", 30, 60);
    EXPECT_EQ(w.FindSession("Hero"), nullptr);
    ASSERT_NE(w.PartyOf("Ayla"), nullptr);
    EXPECT_EQ(w.PartyOf("Ayla")->members, (std::vector<std::string>{"Ayla", "Bran"}));
    EXPECT_EQ(w.PartyOf("Hero"), nullptr);
    EXPECT_EQ(w.ExchangeOf("Hero"), nullptr);
    EXPECT_EQ(w.ExchangeOf("Ayla"), nullptr);
    // Its body is gone, and its connection's end changes nothing more.
    for (const world::Creature* c : w.Creatures("huntzone1")) EXPECT_NE(c->name, "Hero");
    w.Disconnected(1);
    EXPECT_EQ(w.PartyOf("Ayla")->members, (std::vector<std::string>{"Ayla", "Bran"}));
}

TEST_F(WorldLifecycle, CreatureIdsWrapPastLivingOnesInTheirOwnRange) {
    const uint16_t heroBody = Hero().body;
    std::set<uint16_t> before;
    for (const std::string& map : {std::string("torvale"), std::string("huntzone1")})
        for (const world::Creature* c : w.Creatures(map)) before.insert(c->id);
    // After long play: the next ids are the last of each range.
    w.SetNextCreatureIds(9999, world::kLastOtherId);
    const std::string& map = Hero().character.map;
    const world::MapState* cells = w.FindMap(map);
    std::vector<uint16_t> spawned;
    for (int y = Hero().character.y - 6; y < Hero().character.y + 6 && spawned.size() < 4; y += 2)
        for (int x = Hero().character.x - 6; x < Hero().character.x + 6 && spawned.size() < 4; x += 2)
            if (cells->Free(x, y)) spawned.push_back(w.SpawnAt(map, 10, x, y));
    ASSERT_EQ(spawned.size(), 4u);
    const uint16_t standIn = w.AddStandIn("Standin", map, Hero().character.x, Hero().character.y);
    const uint16_t secondStandIn = w.AddStandIn("Standin2", map, Hero().character.x, Hero().character.y);
    for (uint16_t id : spawned) {
        ASSERT_NE(id, 0);
        EXPECT_GE(id, world::kFirstOtherId);
        EXPECT_LE(id, world::kLastOtherId);
        EXPECT_FALSE(before.count(id)) << id;
    }
    EXPECT_EQ(std::set<uint16_t>(spawned.begin(), spawned.end()).size(), spawned.size());
    for (uint16_t id : {standIn, secondStandIn}) {
        ASSERT_NE(id, 0);
        EXPECT_LT(id, world::kFirstOtherId);
        EXPECT_FALSE(before.count(id)) << id;
    }
    EXPECT_NE(standIn, secondStandIn);
    // The player's own body is still the player's.
    ASSERT_NE(w.FindCreature(heroBody), nullptr);
    EXPECT_EQ(w.FindCreature(heroBody)->name, "Hero");
    EXPECT_EQ(w.FindSession("Hero")->body, heroBody);
}

}  // namespace

namespace {

TEST(WorldTicker, RunsTheTicksAStallMissedAndGivesUpOnALongOne) {
    using std::chrono::milliseconds;
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    const milliseconds step(world::kTickMs);
    const struct {
        milliseconds late;  // of now after the tick that was due
        int ticks;
        milliseconds nextAfter;  // the next tick due, after the start
    } cases[] = {
        {milliseconds(-1), 0, milliseconds(0)},
        {milliseconds(0), 1, step},
        {step - milliseconds(1), 1, step},
        {step * 3 + milliseconds(50), 4, step * 4},
        {step * (peer::kMostTicksCaughtUp - 1), peer::kMostTicksCaughtUp, step * peer::kMostTicksCaughtUp},
        // Too long: the most there may be, and time kept from now.
        {step * 200, peer::kMostTicksCaughtUp, step * 201},
    };
    for (const auto& c : cases) {
        auto next = start;
        EXPECT_EQ(peer::TicksDue(start + c.late, &next), c.ticks) << c.late.count();
        EXPECT_EQ(next - start, c.nextAfter) << c.late.count();
    }
}

}  // namespace
