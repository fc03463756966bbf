// The players' motions are held to the pace of their animations on the client: a burst faster
// than that is refused past the slack, with the player put back where the server has it and
// nothing done, while motions at the pace are all served.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "peer/world/world.h"
#include "world/map_data.h"
#include "world_session_fixture.h"

namespace {

class WorldPace : public worldtest::WorldSessionTest {
protected:
    void SetUp() override {
        WorldSessionTest::SetUp();
        ASSERT_TRUE(w.MovePlayer("Hero", "torvale", 60, 60));
    }
    const world::Creature& Body() { return *w.FindCreature(Hero().body); }
    // A motion as the client lays it out, from the cell where the server has the player.
    void Motion(uint16_t command, int dir, uint16_t target = 0) {
        world::MessageBuilder m(MSG_MOTION, command);
        m.U16(static_cast<uint32_t>(Body().x)).U16(static_cast<uint32_t>(Body().y)).U8(static_cast<uint32_t>(dir));
        m.U16(0).U16(0).U16(0);
        if (command == MOTION_ATTACK || command == MOTION_DASH_ATTACK) m.U16(target);
        Handle(m.U32(0).Take());
    }
    // The code of the last motion reply.
    uint16_t LastReply() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            const CMessageReader r(it->data(), static_cast<int>(it->size()));
            if (r.MessageId() == MSG_MOTION_REPLY) return r.Command();
        }
        return 0;
    }
    // Sends n motions, `ticks` ticks apart, walks and runs back and forth along the row; the
    // count refused.
    int RefusedOf(uint16_t command, int n, int ticks) {
        int refused = 0;
        for (int i = 0; i < n; ++i) {
            for (int t = 0; t < ticks; ++t) w.Tick();
            Motion(command, i % 2 == 0 ? 7 : 3);
            refused += LastReply() == MOTION_REJECTED;
        }
        return refused;
    }
};

TEST(ActionMs, TheClientsAnimationLengths) {
    struct Case {
        int type, action;
        uint32_t status;
        bool mastered;
        int ms;
    };
    const Case cases[] = {
        {1, ACT_WALK, 0, false, 15 * 34},  // a human body shows each frame twice, the first maybe half
        {4, ACT_RUN, 0, false, 15 * 19},
        {1, ACT_ATTACK, 0, false, 15 * 37},
        {1, ACT_ATTACK, 3, false, 15 * (37 + 36)},      // attack-speed bits slow a strike
        {1, ACT_ATTACK_MOVE, 0, false, 25 * 38},
        {1, ACT_WALK, 0x40, false, 15 * (34 + 8)},      // frozen: a quarter more per frame
        {1, ACT_CAST, 0, false, 31 * 40},
        {1, ACT_CAST, 0, true, 31 * 23},                // mastered magic casts quicker
        {1, ACT_PICKUP, 0, false, 7 * 50},
        {1, ACT_DAMAGE_MOVE, 0, false, 7 * 24},
        {10, ACT_WALK, 0, false, 8 * 63},               // not a human body: one step per frame
        {1, 20, 0, false, 0},                           // outside the table
        {200, ACT_WALK, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world::ActionMs(c.type, c.action, c.status, c.mastered), c.ms) << "type " << c.type << " action " << c.action;
}

TEST_F(WorldPace, AQuickBurstOfStepsIsRefusedPastTheSlackAndThePlayerHeld) {
    const int walk = world::ActionMs(Body().type, ACT_WALK, Body().status, false);
    const int served = 1 + world::kPaceSlackMs / walk;
    for (int i = 0; i < 8; ++i) {
        Motion(MOTION_WALK, 7);
        EXPECT_EQ(LastReply(), i < served ? MOTION_ACCEPTED : MOTION_REJECTED) << "step " << i;
    }
    // The refusals leave the player where the served steps took it, and tell the client so.
    EXPECT_EQ(Body().x, 60 - served);
    EXPECT_EQ(Hero().character.x, 60 - served);
    const CMessageReader rejected(sent.back().data(), static_cast<int>(sent.back().size()));
    EXPECT_EQ(rejected.U16(6), Hero().body);
    EXPECT_EQ(rejected.U16(8), 60 - served);
    EXPECT_EQ(rejected.U16(10), 60);

    // Once the time of the steps served has passed, the next is served.
    for (int t = 0; t * world::kTickMs < served * walk - world::kPaceSlackMs; ++t) w.Tick();
    Motion(MOTION_WALK, 7);
    EXPECT_EQ(LastReply(), MOTION_ACCEPTED);
    EXPECT_EQ(Body().x, 59 - served);
}

TEST_F(WorldPace, AnEarlyStrikeDoesNotHit) {
    const uint16_t orc = w.SpawnAt("torvale", 14, 59, 60);
    ASSERT_NE(orc, 0);
    const int served = 1 + world::kPaceSlackMs / world::ActionMs(Body().type, ACT_ATTACK, Body().status, false);
    for (int i = 0; i < served; ++i) {
        Motion(MOTION_ATTACK, 7, orc);
        EXPECT_EQ(LastReply(), MOTION_ACKNOWLEDGED);
    }
    const int hp = w.FindCreature(orc)->hp;
    const size_t hits = log.size();
    Motion(MOTION_ATTACK, 7, orc);
    EXPECT_EQ(LastReply(), MOTION_REJECTED);
    EXPECT_EQ(w.FindCreature(orc)->hp, hp);
    EXPECT_TRUE(w.FindCreature(orc)->alive);
    EXPECT_NE(log.back().find("character Hero: strike too early"), std::string::npos);
    EXPECT_EQ(log.size(), hits + 2);  // the request's line and the refusal, no blow
}

TEST_F(WorldPace, MotionsAtThePaceAreAllServedAndFasterOnesAreNot) {
    struct Case {
        uint16_t command;
        int ticksApart;
        bool allServed;
    };
    // Ticks of 100 ms: a walk takes 510 ms, a run 285, a strike 555, a pick-up 350.
    const Case cases[] = {
        {MOTION_WALK, 6, true},    {MOTION_WALK, 4, false},   {MOTION_RUN, 3, true},
        {MOTION_RUN, 2, false},    {MOTION_ATTACK, 6, true},  {MOTION_ATTACK, 4, false},
        {MOTION_PICK_UP, 4, true}, {MOTION_PICK_UP, 2, false},
    };
    for (const Case& c : cases) {
        const int refused = RefusedOf(c.command, 30, c.ticksApart);
        if (c.allServed) EXPECT_EQ(refused, 0) << "command " << c.command << " every " << c.ticksApart << " ticks";
        else EXPECT_GT(refused, 0) << "command " << c.command << " every " << c.ticksApart << " ticks";
        // A rest between the cases lets the next start afresh.
        for (int t = 0; t < 30; ++t) w.Tick();
    }
    // A turn is never held back.
    for (int i = 0; i < 10; ++i) {
        Motion(MOTION_STAND, 1 + i % 8);
        EXPECT_EQ(LastReply(), MOTION_ACKNOWLEDGED);
    }
}

}  // namespace
