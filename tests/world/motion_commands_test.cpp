// Motion commands on an entered map: the step search around blocked cells, the pacing of motion
// requests, the requests as sent, and the motion replies that confirm, reject or correct.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "world/motion_fixture.h"

namespace {

using qvtest::MotionTest;

// Plays both sides of movement without a server: commands are set on the game and run by
// ExecuteMotionCommand, and replies are built as bytes and handed to OnMotionReply. A step goes
// out as a request and moves the own object at once; pendingMotions counts the unanswered
// requests, and commandReady stays 0 until the step has ended. A reply then lowers the count, or
// puts the player elsewhere and clears it. Directions run clockwise from 1 (north) to 8
// (north-west). Motions returns what was sent since its last call, so reading it also empties it.
constexpr int X = MotionTest::START_X;
constexpr int Y = MotionTest::START_Y;

// The head of a motion reply: id and code.
std::vector<uint8_t> Reply(uint16_t code) {
    // The code goes low byte first: 0x0411 becomes 0x11, 0x04. The head is 6 bytes long, so the
    // fields of a reply start at offset 6.
    return {0xD6, 0x14, 0xA3, 0x0F, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
}
// Grows the packet when the field would not fit and fills the gap with zeros. Bytes set singly
// have no such help and need a resize before them.
void Put16(std::vector<uint8_t>& p, size_t at, int v) {
    if (p.size() < at + 2) p.resize(at + 2);
    p[at] = static_cast<uint8_t>(v);
    p[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The low half comes first. Masking the halves works for negative values too: -1 gives four bytes
// of 0xFF.
void Put32(std::vector<uint8_t>& p, size_t at, int32_t v) {
    Put16(p, at, v & 0xFFFF);
    Put16(p, at + 2, (v >> 16) & 0xFFFF);
}

class StepTest : public MotionTest {
protected:
    // Searches from the start cell, not from the player's present one. Mode 1, the default, is the
    // one that heeds a rejected cell.
    int Pick(int tx, int ty, int mode = 1, int reversed = 0) {
        return game->PickStepDirection(X, Y, static_cast<int16_t>(tx), static_cast<int16_t>(ty), mode, reversed);
    }
    // Serves attacks, casts and dashes as well as walks. It makes a single call with attack kind 0
    // and leaves commandReady alone, so after an earlier request a test must set that to 1 first.
    void Walk(int command, int tx, int ty) {
        game->motionCommand = command;
        game->destX = static_cast<int16_t>(tx);
        game->destY = static_cast<int16_t>(ty);
        game->ExecuteMotionCommand(0);
    }
};

TEST_F(StepTest, StepChoiceAroundBlockedCells) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> blocked;
        int turn;
        int expected;
    };
    // Target due east: base direction 3; clockwise tries 3, 4, 5, counter-clockwise 3, 2, 1.
    const Case cases[] = {
        {"free way", {}, 0, 3},
        {"east blocked, clockwise", {{X + 1, Y}}, 0, 4},
        {"east blocked, counter-clockwise", {{X + 1, Y}}, 1, 2},
        {"east and south-east blocked", {{X + 1, Y}, {X + 1, Y + 1}}, 0, 5},
        {"all three clockwise blocked", {{X + 1, Y}, {X + 1, Y + 1}, {X, Y + 1}}, 0, 0},
        {"counter-clockwise never looks south", {{X + 1, Y}, {X + 1, Y - 1}, {X, Y - 1}}, 1, 0},
    };
    for (const Case& c : cases) {
        // Reset also sets the pivot to -1, so the window is entered again by hand. The loop below
        // reopens the static cells that the case before has blocked.
        map->Reset();
        map->pivotX = map->pivotY = 100;
        for (int x = 120; x < 140; ++x)
            for (int y = 120; y < 140; ++y) map->cells[x * MAP_GRID_SIZE + y].walkable = 1;
        for (auto [bx, by] : c.blocked) Block(bx, by);
        // 0 turns clockwise, 1 counter-clockwise. Three directions are tried at most, so with
        // east, north-east and north blocked side 1 gives 0 although the south is open.
        game->turnPreference = c.turn;
        EXPECT_EQ(Pick(X + 5, Y), c.expected) << c.what;
    }
    EXPECT_EQ(Pick(X, Y), 0) << "on the target";
}

TEST_F(StepTest, WrapsDirectionsAndPointsAwayWhenReversed) {
    game->turnPreference = 0;
    Block(X - 1, Y - 1);  // north-west, base 8: next candidate is 1 (north)
    EXPECT_EQ(Pick(X - 5, Y - 5), 1);
    game->turnPreference = 1;
    // The north-west is still blocked from above, so these two close all three candidates for a
    // target in the north-east.
    Block(X, Y - 1);
    Block(X + 1, Y - 1);
    EXPECT_EQ(Pick(X + 5, Y - 5), 0) << "2, 1, 8 all blocked";
    EXPECT_EQ(Pick(X + 5, Y - 5, 1, 1), 6) << "reversed: away from the target";
    // Objects and teleport cells: an occupied cell is not free, a teleport cell is.
    Place(40, X + 1, Y, 10);
    map->cells[(X + 1) * MAP_GRID_SIZE + Y + 1].teleport = 1;
    game->turnPreference = 0;
    EXPECT_EQ(Pick(X + 5, Y), 4);
}

TEST_F(StepTest, RejectedCellIsSkippedOnceInModeOne) {
    // Together with prevCell this is the state after a refused step to the east.
    game->moveRejected = 1;
    game->prevCellX = X + 1;
    game->prevCellY = Y;
    game->turnPreference = 0;
    EXPECT_EQ(Pick(X + 5, Y, 0), 3) << "mode 0 ignores the rejected cell";
    EXPECT_EQ(game->moveRejected, 1);
    // East is left out of this one search, so the next candidate 4 is taken and the flag is used
    // up. If it stayed set, the player could not try the cell again after the obstacle has gone.
    EXPECT_EQ(Pick(X + 5, Y), 4);
    EXPECT_EQ(game->moveRejected, 0);
    EXPECT_EQ(Pick(X + 5, Y), 3) << "the next search may choose it again";
}

TEST_F(StepTest, TurnSideFollowsTheShorterSimulatedWalk) {
    // A wall north-east of the player: turning clockwise slides along it to the south-east and
    // gets stuck sooner than turning counter-clockwise, which goes round its top.
    for (int y = Y - 6; y <= Y + 1; ++y) Block(X + 2, y);
    game->destX = X + 6;
    game->destY = Y - 3;
    game->turnPreference = 0;
    // The trial walk must leave destination and position as they were, since the real step starts
    // from them.
    const int dest = game->destX;
    game->ChooseTurnSide();
    EXPECT_EQ(game->turnPreference, 1);
    EXPECT_EQ(game->destX, dest);
    EXPECT_EQ(game->playerX, X) << "the simulation moves no real position";
    // Open ground: both counts equal, so the counter-clockwise side wins.
    map->Reset();
    map->pivotX = map->pivotY = 100;
    // Opens the whole window, columns 100 to 159 and rows 100 to 154, so that neither side meets a
    // wall.
    for (int x = 100; x < 160; ++x)
        for (int y = 100; y < 155; ++y) map->cells[x * MAP_GRID_SIZE + y].walkable = 1;
    game->ChooseTurnSide();
    EXPECT_EQ(game->turnPreference, 1);
    // The same wall mirrored south-east of the player: now clockwise goes round it.
    for (int y = Y - 1; y <= Y + 6; ++y) Block(X + 2, y);
    game->destY = Y + 3;
    // Starts from the other side, so that the 0 has to come from the new choice.
    game->turnPreference = 1;
    game->ChooseTurnSide();
    EXPECT_EQ(game->turnPreference, 0);
}

TEST_F(StepTest, WalkSendsTheStepAndMovesTheOwnObjectAtOnce) {
    // Four cells to the north-east: direction 2, which adds 1 to x and takes 1 from y. The target
    // is not reached in one step, so the command stays set.
    Walk(MOTION_WALK, X + 4, Y - 4);
    std::vector<qvtest::SentMotion> sent = Motions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, MOTION_WALK);
    EXPECT_EQ(sent[0].startX, X);
    EXPECT_EQ(sent[0].startY, Y);
    EXPECT_EQ(sent[0].direction, 2);
    EXPECT_EQ(sent[0].length, 21u);
    EXPECT_EQ(game->playerX, X + 1);
    EXPECT_EQ(game->playerY, Y - 1);
    EXPECT_EQ(game->playerDir, 2);
    EXPECT_EQ(game->pendingMotions, 1);
    EXPECT_EQ(game->commandReady, 0);
    // Remembered so that a rejection can make the next search avoid this cell.
    EXPECT_EQ(game->prevCellX, X + 1);
    EXPECT_EQ(game->prevCellY, Y - 1);
    EXPECT_EQ(game->motionCommand, MOTION_WALK) << "the walk goes on";
    ASSERT_NE(map->WindowCell(X + 1, Y - 1), nullptr);
    EXPECT_EQ(map->WindowCell(X + 1, Y - 1)->ownerId, OWN_ID);
    EXPECT_EQ(map->WindowCell(X + 1, Y - 1)->ownerAction, ACT_WALK);
    // Not ready: nothing more until the in-game frame says the step ended.
    game->ExecuteMotionCommand(0);
    EXPECT_TRUE(Motions().empty());
    game->commandReady = 1;
    game->ExecuteMotionCommand(0);
    ASSERT_EQ(Motions().size(), 1u);
    EXPECT_EQ(game->playerX, X + 2);
}

TEST_F(StepTest, PacingShowsTheLineAtFiveAndSendsNothingFromSix) {
    const char* line = "Network Traffic/Lag. Please wait a moment!";
    game->pendingMotions = 5;
    Walk(MOTION_WALK, X + 5, Y);
    EXPECT_EQ(LastLine(), line);
    EXPECT_EQ(Motions().size(), 1u) << "five pending still sends";
    // The request sent raises the count to 6, the limit at which the next call holds back.
    EXPECT_EQ(game->pendingMotions, 6);

    ClearLines();
    game->commandReady = 1;
    game->ExecuteMotionCommand(0);
    EXPECT_TRUE(Motions().empty());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(game->motionCommand, MOTION_WALK) << "the command stays for later";
    EXPECT_EQ(game->playerX, X + 1);

    // The line is not repeated while it is the newest.
    game->pendingMotions = 5;
    // The line appears although no step may start: the count is looked at before commandReady.
    game->commandReady = 0;
    game->ExecuteMotionCommand(0);
    game->ExecuteMotionCommand(0);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(StepTest, NoConnectionOrTeleportSendsNothingAndCountsNothing) {
    game->teleportPending = 1;
    Walk(MOTION_WALK, X + 5, Y);
    EXPECT_TRUE(Motions().empty());
    // A request that was not sent gets no reply, so counting it would bring the game closer to the
    // limit with nothing to take it back.
    EXPECT_EQ(game->pendingMotions, 0);
}

TEST_F(StepTest, WalkStopsAtTheDestinationAndBeforeBlockedTargets) {
    Walk(MOTION_WALK, X, Y);
    EXPECT_EQ(game->motionCommand, 0);
    Block(X + 2, Y);
    Walk(MOTION_WALK, X + 2, Y);
    EXPECT_EQ(game->motionCommand, 0) << "unwalkable two cells away";
    EXPECT_TRUE(Motions().empty());
    Place(41, X + 1, Y + 1, 10);
    Walk(MOTION_WALK, X + 1, Y + 1);
    EXPECT_EQ(game->motionCommand, 0) << "an object next to the player";
    EXPECT_TRUE(Motions().empty());

    Block(X + 3, Y);
    Block(X + 2, Y);
    game->turnPreference = 0;
    Walk(MOTION_WALK, X + 3, Y);
    ASSERT_EQ(Motions().size(), 1u) << "three cells away is walked toward";
    EXPECT_EQ(game->playerX, X + 1);
    // From X + 1 the target X + 3 is two cells away, so a blocked target now ends the walk.
    game->commandReady = 1;
    game->ExecuteMotionCommand(0);
    EXPECT_EQ(game->motionCommand, 0) << "now within two";
}

TEST_F(StepTest, RunNeedsTheRunKeyOrToggleAndStamina) {
    Walk(MOTION_RUN, X + 5, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_WALK) << "neither key nor toggle";
    game->commandReady = 1;
    // Stays set for the rest of the test, which is why the walk of the transformed player at the
    // end becomes a run.
    game->shiftHeld = 1;
    game->ExecuteMotionCommand(0);
    EXPECT_EQ(Motions().at(0).command, MOTION_RUN);
    game->commandReady = 1;
    game->sp = 0;
    game->ExecuteMotionCommand(0);
    EXPECT_EQ(Motions().at(0).command, MOTION_WALK);

    // A transformed player: a run is dropped, a walk with the run key becomes a run.
    game->sp = 10;
    game->playerType = 50;
    game->commandReady = 1;
    Walk(MOTION_RUN, X + 8, Y);
    EXPECT_TRUE(Motions().empty());
    EXPECT_EQ(game->motionCommand, 0);
    // The dropped run did not use up commandReady, so this walk can go out at once.
    Walk(MOTION_WALK, X + 8, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_RUN);
}

TEST_F(StepTest, ConfusionReversesStepsAttacksAndPushBacks) {
    game->confused = 1;
    Walk(MOTION_WALK, X + 3, Y - 3);
    EXPECT_EQ(Motions().at(0).direction, 6) << "north-east click steps south-west";
    EXPECT_EQ(game->playerX, X - 1);
    EXPECT_EQ(game->playerY, Y + 1);

    // Back to the start cell, since the reversed step has moved the player.
    PlaceOwn(X, Y);
    game->commandReady = 1;
    Walk(MOTION_ATTACK, X + 1, Y);
    EXPECT_EQ(Motions().at(0).direction, 7) << "an attack east faces west";

    game->commandReady = 1;
    // The push-back goes before the walk that is set below. Reversed, direction 3 becomes 7, four
    // steps round the circle of eight.
    game->knockbackDir = 3;
    game->motionCommand = MOTION_WALK;
    game->ExecuteMotionCommand(0);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_KNOCKBACK);
    EXPECT_EQ(m.direction, 7) << "a push-back east moves west";
    EXPECT_EQ(game->playerX, X - 1);
}

TEST_F(StepTest, PushBackShowsItsDamageAndEndsTargetMode) {
    game->knockbackDir = 5;
    game->knockbackDamage = 14;
    game->targetMode = 1;
    game->targetAction = 3;
    game->cursorFrame = 3;
    game->motionCommand = MOTION_WALK;
    game->ExecuteMotionCommand(0);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_KNOCKBACK);
    EXPECT_EQ(m.direction, 5);
    EXPECT_EQ(game->playerY, Y + 1);
    // Used up by the one push; left set, it would move the player again in the next call.
    EXPECT_EQ(game->knockbackDir, 0);
    EXPECT_EQ(game->motionCommand, 0);
    EXPECT_EQ(game->targetMode, 0);
    EXPECT_EQ(game->targetAction, -1);
    EXPECT_EQ(game->cursorFrame, 0);
    EXPECT_EQ(map->WindowCell(X, Y + 1)->ownerAction, ACT_DAMAGE_MOVE);
    ASSERT_NE(game->floatingTexts[1], nullptr);
    EXPECT_STREQ(game->floatingTexts[1]->text, "-14Pts");
    EXPECT_EQ(game->floatingTexts[1]->kind, MSGKIND_DAMAGE_MEDIUM);
    EXPECT_EQ(game->floatingTexts[1]->objectId, OWN_ID);

    game->commandReady = 1;
    game->knockbackDir = 1;
    // Without damage the text is "Critical!" in the small kind. Slot 1 still holds the first text,
    // so this one goes to slot 2.
    game->knockbackDamage = 0;
    game->motionCommand = MOTION_WALK;
    game->ExecuteMotionCommand(0);
    ASSERT_NE(game->floatingTexts[2], nullptr);
    EXPECT_STREQ(game->floatingTexts[2]->text, "Critical!");
    EXPECT_EQ(game->floatingTexts[2]->kind, MSGKIND_DAMAGE_SMALL);
}

TEST_F(StepTest, PushBackDuringASkillGoesInTheSameCall) {
    game->usingSkill = 1;
    game->knockbackDir = 3;
    game->motionCommand = MOTION_WALK;
    // The destination lies to the west, against the push, so direction 3 has to come from the
    // push-back.
    game->destX = X - 4;
    game->destY = Y;
    game->ExecuteMotionCommand(0);
    EXPECT_EQ(game->usingSkill, 0);
    const auto motions = Motions();
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_EQ(motions[0].command, MOTION_KNOCKBACK);
    EXPECT_EQ(motions[0].direction, 3);
    EXPECT_EQ(game->playerX, X + 1);
    // Without a push-back, the stopped skill leaves the player standing.
    game->commandReady = 1;
    game->usingSkill = 1;
    game->motionCommand = MOTION_WALK;
    game->ExecuteMotionCommand(0);
    EXPECT_TRUE(Motions().empty());
    EXPECT_EQ(game->motionCommand, 0);
}

TEST_F(StepTest, AttackRequestCarriesTargetAndKind) {
    game->targetObjectId = 4321;
    Walk(MOTION_ATTACK, X + 1, Y + 1);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_ATTACK);
    EXPECT_EQ(m.length, 23u);
    EXPECT_EQ(m.direction, 4);
    // value2 and value3 carry the target cell, not the player's position. The attack kind given to
    // ExecuteMotionCommand travels in value4.
    EXPECT_EQ(m.value2, X + 1);
    EXPECT_EQ(m.value3, Y + 1);
    EXPECT_EQ(m.targetId, 4321);
    EXPECT_EQ(game->motionCommand, 0);
    EXPECT_EQ(game->commandReady, 0);
    EXPECT_EQ(game->playerX, X) << "an attack stays in place";
    EXPECT_EQ(map->WindowCell(X, Y)->ownerAction, ACT_ATTACK);

    // A bow without arrows shoots with kind 0; with arrows it keeps its kind.
    for (int kind : {2, 25}) {
        // An attack clears both the ready flag and the command, so they are set again for another
        // shot; the destination stays as it was.
        game->commandReady = 1;
        game->motionCommand = MOTION_ATTACK;
        game->ExecuteMotionCommand(static_cast<uint16_t>(kind));
        EXPECT_EQ(Motions().at(0).value4, 0) << kind;
    }
    PutItem(3, "Arrow", ITEMKIND_STACK_USE);
    game->commandReady = 1;
    game->motionCommand = MOTION_ATTACK;
    game->ExecuteMotionCommand(2);
    EXPECT_EQ(Motions().at(0).value4, 2);

    // A super attack uses one, never below 0.
    game->superAttacks = 1;
    // The second round starts at 0 and must still send its attack without taking the count to -1.
    for (int i = 0; i < 2; ++i) {
        game->commandReady = 1;
        game->motionCommand = MOTION_ATTACK;
        game->ExecuteMotionCommand(23);
    }
    EXPECT_EQ(game->superAttacks, 0);
    EXPECT_EQ(Motions().size(), 2u);
}

TEST_F(StepTest, CastAndPickUpAnimateInPlace) {
    PutSpell(12, "Energy-Bolt", 20);
    game->castSpell = 12;
    // The target is the player's own cell, which gives no direction, so the request keeps the way
    // the player faces.
    game->playerDir = 3;
    Walk(MOTION_CAST, X, Y);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_CAST);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(m.value2, 12);
    EXPECT_EQ(game->targetMode, 1);
    EXPECT_EQ(map->WindowCell(X, Y)->ownerAction, ACT_CAST);
    ASSERT_NE(game->floatingTexts[1], nullptr);
    EXPECT_STREQ(game->floatingTexts[1]->text, "Energy-Bolt!");
    EXPECT_EQ(game->floatingTexts[1]->kind, MSGKIND_SPELL_NAME);

    game->commandReady = 1;
    Walk(MOTION_PICK_UP, X, Y);
    m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_PICK_UP);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(map->WindowCell(X, Y)->ownerAction, ACT_PICKUP);
    EXPECT_EQ(game->motionCommand, 0);
}

TEST_F(StepTest, DashStepsOneCellWithAttackValues) {
    game->targetObjectId = 99;
    // The target is two cells off and the dash closes one of them: the request names X + 2 while
    // the player ends on X + 1. Unlike a walk, the command is done after this one step.
    Walk(MOTION_DASH_ATTACK, X + 2, Y);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_DASH_ATTACK);
    EXPECT_EQ(m.length, 23u);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(m.value2, X + 2);
    EXPECT_EQ(m.targetId, 99);
    EXPECT_EQ(game->playerX, X + 1);
    EXPECT_EQ(map->WindowCell(X + 1, Y)->ownerAction, ACT_ATTACK_MOVE);
    EXPECT_EQ(map->WindowCell(X + 1, Y)->eventData[0], 1);
    EXPECT_EQ(game->motionCommand, 0);
}

TEST_F(StepTest, HeldMovementAndDeathStopEverything) {
    game->movementHeld = 1;
    Walk(MOTION_WALK, X + 5, Y);
    EXPECT_TRUE(Motions().empty());
    // A held player keeps the command, so the walk can start once the hold ends.
    EXPECT_EQ(game->motionCommand, MOTION_WALK);
    game->movementHeld = 0;
    game->hp = 0;
    game->ExecuteMotionCommand(0);
    EXPECT_TRUE(Motions().empty());
}

class ReplyTest : public MotionTest {
protected:
    // Hands the bytes straight to the handler with their real size, so a short reply is tested as
    // it is.
    void Deliver(const std::vector<uint8_t>& p) { game->OnMotionReply(p.data(), static_cast<int>(p.size())); }
    // Takes x and y from the pivot of the moment, 7 and 8 cells in, so a reply has to be built
    // after the one before has scrolled the window. The direction is at offset 10, the stamina
    // cost at 11 and the new HP at 13, which makes 17 bytes.
    std::vector<uint8_t> Accepted(int direction, int spCost, int32_t newHp) {
        std::vector<uint8_t> p = Reply(MOTION_ACCEPTED);
        Put16(p, 6, map->pivotX + 7);
        Put16(p, 8, map->pivotY + 8);
        // The packet ends at offset 10 so far; the two single bytes below would lie outside it.
        p.resize(17);
        p[10] = static_cast<uint8_t>(direction);
        p[11] = static_cast<uint8_t>(spCost);
        Put32(p, 13, newHp);
        return p;
    }
};

TEST_F(ReplyTest, AcceptedStepScrollsAndTellsHpChanges) {
    game->pendingMotions = 2;
    game->hp = 30;
    Deliver(Accepted(3, 4, 30));
    EXPECT_TRUE(Lines().empty()) << "equal HP shows nothing";
    EXPECT_EQ(game->sp, 6);
    EXPECT_EQ(map->pivotX, 101) << "scrolled east";
    EXPECT_EQ(game->pendingMotions, 1);
    EXPECT_EQ(game->groundCacheDirty, 1);

    game->logoutCountdown = 5;
    // The cost of 100 exceeds the 6 stamina left, so it ends at 0. HP falls by 30 - 29 = 1, and a
    // fall is what cancels the countdown.
    Deliver(Accepted(3, 100, 29));
    EXPECT_EQ(game->sp, 0) << "not below 0";
    EXPECT_EQ(game->hp, 29);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "HP has been decreased by 1points.");
    EXPECT_EQ(lines[1], "Logout count cancels if HP decreases while logout count.");
    EXPECT_EQ(game->logoutCountdown, -1);
    EXPECT_EQ(game->pendingMotions, 0);

    ClearLines();
    game->logoutCountdown = 5;
    game->forcedLogout = 1;
    Deliver(Accepted(3, 0, 20));
    EXPECT_EQ(game->logoutCountdown, 5) << "a forced logout goes on";
    Deliver(Accepted(3, 0, 25));
    EXPECT_EQ(LastLine(), "HP has been increased by 5points.");
    EXPECT_EQ(game->pendingMotions, 0) << "more replies than requests";
}

TEST_F(ReplyTest, ExtremeHpAndStaminaDoNotOverflow) {
    game->hp = INT32_MAX;
    game->sp = INT32_MIN;
    // From 2147483647 to -1 is a drop of 2147483648, one more than a signed 32-bit number holds.
    // Stamina has the same trouble at the other end: taking 5 from the lowest value would overflow
    // before any comparison with 0.
    Deliver(Accepted(3, 5, -1));
    EXPECT_EQ(game->sp, 0);
    EXPECT_EQ(LastLine(), "HP has been decreased by 2147483648points.");
    game->hp = INT32_MIN;
    Deliver(Accepted(3, 0, INT32_MAX));
    EXPECT_EQ(LastLine(), "HP has been increased by 4294967295points.");
}

TEST_F(ReplyTest, AcceptedWithABadScrollDirectionKeepsTheWindow) {
    // ScrollWindow empties the window for a direction such as 9, so the handler must not pass it
    // on, or the own object would be gone.
    Deliver(Accepted(9, 0, 30));
    EXPECT_EQ(map->pivotX, 100);
    ASSERT_NE(map->WindowCell(X, Y), nullptr);
    EXPECT_EQ(map->WindowCell(X, Y)->ownerId, OWN_ID);
}

TEST_F(ReplyTest, RejectionPutsThePlayerWhereTheServerHasIt) {
    game->pendingMotions = 4;
    game->targetMode = 1;
    game->motionCommand = MOTION_WALK;
    std::vector<uint8_t> p = Reply(MOTION_REJECTED);
    // The object id comes first, then the cell, type and direction; appearance starts at 25, its
    // colour is at 33 and the status at 37, which ends the reply at 41 bytes.
    Put16(p, 6, OWN_ID);
    Put16(p, 8, X - 2);
    Put16(p, 10, Y + 3);
    Put16(p, 12, 4);
    p.resize(41);
    p[14] = 6;
    Put16(p, 25, 0x11);
    Put16(p, 31, 0x44);
    Put32(p, 33, 0x1234);
    Put32(p, 37, 0x20);
    Deliver(p);
    EXPECT_EQ(game->playerX, X - 2);
    EXPECT_EQ(game->playerY, Y + 3);
    EXPECT_EQ(game->playerType, 4);
    EXPECT_EQ(game->playerDir, 6);
    EXPECT_EQ(game->playerAppr[0], 0x11);
    EXPECT_EQ(game->playerAppr[3], 0x44);
    EXPECT_EQ(game->playerApprColour, 0x1234);
    EXPECT_EQ(game->playerStatus, 0x20);
    EXPECT_EQ(game->motionCommand, 0);
    EXPECT_EQ(game->destX, X - 2);
    EXPECT_EQ(game->destY, Y + 3);
    EXPECT_EQ(game->pendingMotions, 0);
    EXPECT_EQ(game->targetMode, 0);
    // Makes the next step search leave out the refused cell once.
    EXPECT_EQ(game->moveRejected, 1);
    // The view starts 13 cells to the left of the player and 9 above, at 32 units a cell: 416 and
    // 288.
    EXPECT_EQ(game->viewX, (X - 2) * 32 - 416);
    EXPECT_EQ(game->viewTargetY, (Y + 3) * 32 - 288);
    EXPECT_EQ(OwnTypeAt(X - 2, Y + 3), 4);
    EXPECT_EQ(map->WindowCell(X - 2, Y + 3)->ownerFrame, 7);
}

TEST_F(ReplyTest, RejectionsAndResetsThatDoNotApplyAreIgnored) {
    game->pendingMotions = 3;
    std::vector<uint8_t> other = Reply(MOTION_REJECTED);
    Put16(other, 6, OWN_ID + 1);
    Put16(other, 8, 1);
    Put16(other, 10, 1);
    Deliver(other);
    // A cell outside the map grid, a reset while dead, a short reply and an unknown code.
    std::vector<uint8_t> far = Reply(MOTION_REJECTED);
    Put16(far, 6, OWN_ID);
    // Far beyond column 751, and negative if it were put into a signed 16-bit field.
    Put16(far, 8, 60000);
    Put16(far, 10, 5);
    Deliver(far);
    game->hp = 0;
    std::vector<uint8_t> reset = Reply(MOTION_POSITION_RESET);
    Put16(reset, 6, X + 1);
    Put16(reset, 8, Y + 1);
    Deliver(reset);
    game->hp = 30;
    Deliver(Reply(0x0411));
    Deliver({0xD6, 0x14});
    EXPECT_EQ(game->playerX, X);
    EXPECT_EQ(game->playerY, Y);
    // An ignored reply does not count as an answer, so the three requests stay open.
    EXPECT_EQ(game->pendingMotions, 3);
    EXPECT_EQ(game->moveRejected, 0);
}

TEST_F(ReplyTest, AcknowledgementsAndPositionReset) {
    game->pendingMotions = 2;
    Deliver(Reply(MOTION_ACKNOWLEDGED));
    Deliver(Reply(MOTION_ACKNOWLEDGED_ALT));
    // The third answer finds no request open, and the count stays at 0.
    Deliver(Reply(MOTION_ACKNOWLEDGED));
    EXPECT_EQ(game->pendingMotions, 0);

    game->pendingMotions = 4;
    game->playerDir = 2;
    game->motionCommand = MOTION_RUN;
    std::vector<uint8_t> reset = Reply(MOTION_POSITION_RESET);
    // A position reset carries no object id: its cell starts at 6, where a rejection has the id.
    Put16(reset, 6, X + 3);
    Put16(reset, 8, Y - 2);
    Deliver(reset);
    EXPECT_EQ(game->playerX, X + 3);
    EXPECT_EQ(game->playerY, Y - 2);
    EXPECT_EQ(game->destX, X + 3);
    EXPECT_EQ(game->motionCommand, 0);
    EXPECT_EQ(game->pendingMotions, 0);
    EXPECT_EQ(game->groundCacheDirty, 1);
    EXPECT_EQ(game->viewTargetX, (X + 3) * 32 - 416);
    ASSERT_EQ(OwnTypeAt(X + 3, Y - 2), 1);
    // No direction is put into the reset, so the player goes on facing 2.
    EXPECT_EQ(map->WindowCell(X + 3, Y - 2)->ownerDir, 2);
}

}  // namespace
