// The mouse command processor on an entered map: which world command a click asks for (walk,
// turn, attack, dash, pick up, push-back, NPC menu), the observer scrolling and the icon-bar spot,
// read back from the requests sent.
#include <gtest/gtest.h>
#include <cstring>
#include "core/dialog_box.h"
#include "core/message_ids.h"
#include "world/owner_types.h"
#include "world/motion_fixture.h"

namespace {

using qvtest::MotionTest;

// The start cell (130, 127), so expected positions read as offsets from it.
constexpr int X = MotionTest::START_X;
constexpr int Y = MotionTest::START_Y;
constexpr uint32_t ENEMY = 0x80000000;  // a criminal's status

class MouseTest : public MotionTest {
protected:
    // The countdown is set to -1, the idle state from which the icon-bar test can start it.
    void SetUp() override {
        MotionTest::SetUp();
        SetWeaponCode(8);  // a one-handed sword: weapon class 8, reach 1
        game->restartCountdown = -1;
    }
    // A fresh press of a button with the cursor on a cell (mouse in the middle of the screen).
    void Click(int cellX, int cellY, bool left = true) {
        // Clearing the button state makes this a new press rather than a held button. Commands are
        // made ready again because an earlier action in the same test can leave them at 0, as the
        // turn test shows.
        game->leftButtonState = 0;
        game->commandReady = 1;
        // Exactly one button is down: the right one is pressed whenever the left is not.
        game->ProcessMouseCommands(400, 300, static_cast<int16_t>(cellX), static_cast<int16_t>(cellY), left, !left);
    }
    // With no focus name and no focus cell, the next click counts as one on bare ground.
    void Ground() {
        game->focusCellX = game->focusCellY = 0;
        game->focusName[0] = 0;
    }
    // An object under the cursor, as the world pass reports it.
    void Focus(uint16_t id, int x, int y, int type, uint32_t status = ENEMY, const char* name = "Foe") {
        // The object is put into the map as well as into the focus fields, so both describe the
        // same target. Clearing the name first keeps the 10 copied characters terminated.
        Place(id, x, y, type, status, name);
        game->focusCellX = x;
        game->focusCellY = y;
        std::memset(game->focusName, 0, sizeof game->focusName);
        std::strncpy(game->focusName, name, 10);
    }
    void ClickObject(int x, int y, bool left = true) { Click(x, y, left); }
};

TEST_F(MouseTest, GroundClickWalksAndHoldingKeepsWalking) {
    Ground();
    // Three cells to the east, which is direction 3; elsewhere in these tests 1 is north, 5 south
    // and 7 west.
    Click(X + 3, Y);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_WALK);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(game->destX, X + 3);
    // Held outside the dialogs: the next frame with commands ready takes the next step.
    game->commandReady = 1;
    game->ProcessMouseCommands(400, 300, X + 3, Y, 1, 0);
    // One and not two, because each read returns just the requests sent since the previous read.
    EXPECT_EQ(Motions().size(), 1u);
    // The click took the first step to X + 1 and the held button the second to X + 2.
    EXPECT_EQ(game->playerX, X + 2);
    // Released: the walk in progress still goes on to its destination.
    game->commandReady = 1;
    game->ProcessMouseCommands(400, 300, X + 3, Y, 0, 0);
    EXPECT_EQ(game->playerX, X + 3);
    EXPECT_EQ(game->leftButtonState, 0);
    EXPECT_EQ(Motions().size(), 1u);

    game->shiftHeld = 1;
    Click(X + 6, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_RUN);
}

TEST_F(MouseTest, RightClickOnGroundTurnsOnlyWhenTheDirectionChanges) {
    Ground();
    game->playerDir = 5;
    // Straight south is direction 5, which the player already faces, so no request goes out.
    Click(X, Y + 4, false);
    EXPECT_TRUE(Motions().empty());
    Click(X - 4, Y, false);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_STAND);
    EXPECT_EQ(m.direction, 7);
    EXPECT_EQ(game->playerDir, 7);
    EXPECT_EQ(game->commandReady, 0);
    // The turn must reach the map's copy of the player too, not just the game's own field.
    EXPECT_EQ(map->WindowCell(X, Y)->ownerDir, 7);

    game->targetMode = 1;
    game->motionCommand = MOTION_WALK;
    Click(X + 4, Y, false);
    EXPECT_EQ(LastLine(), "Canceled");
    EXPECT_EQ(game->targetMode, 0);
    EXPECT_EQ(Motions().at(0).direction, 3) << "cancels, then turns";
    EXPECT_EQ(game->motionCommand, 0);
}

TEST_F(MouseTest, SwordReachWalkAndDash) {
    // Two cells is one more than the sword's reach of 1, and neither key is held.
    Focus(50, X + 2, Y, 10);
    ClickObject(X + 2, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_WALK) << "plain click two cells away walks";

    // The walk moved the player, so each case starts again from the original cell to keep the
    // distances as written.
    PlaceOwn(X, Y);
    game->ctrlHeld = 1;
    game->shiftHeld = 1;
    // The index is the weapon class 8 set up above. The dash needs the full 100: with the same
    // keys, 99 gives a run.
    game->skillMastery[8] = 100;
    ClickObject(X + 2, Y);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_DASH_ATTACK);
    EXPECT_EQ(m.targetId, 50);
    EXPECT_EQ(m.value4, 1);

    PlaceOwn(X, Y);
    game->skillMastery[8] = 99;
    ClickObject(X + 2, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_RUN) << "not mastered: runs";

    PlaceOwn(X, Y);
    game->skillMastery[8] = 100;
    // Keys and mastery allow a dash here, so the offset alone decides: (2, 0) dashes, while (1, 2)
    // is neither straight nor diagonal and does not.
    Focus(51, X + 1, Y + 2, 10);
    ClickObject(X + 1, Y + 2);
    EXPECT_EQ(Motions().at(0).command, MOTION_RUN) << "(1, 2) walks toward (the run key turns it into a run)";

    PlaceOwn(X, Y);
    // A diagonal neighbour is within reach 1, so a normal attack is sent even with both keys held.
    Focus(52, X + 1, Y + 1, 10);
    ClickObject(X + 1, Y + 1);
    m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_ATTACK);
    EXPECT_EQ(m.targetId, 52);
}

TEST_F(MouseTest, BowAttacksFromAfarWithKindZeroWithoutArrows) {
    SetWeaponCode(40);
    // Six cells across and five up, far outside the sword's reach, yet no step is taken first.
    Focus(60, X + 6, Y - 5, 10);
    ClickObject(X + 6, Y - 5);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_ATTACK);
    EXPECT_EQ(m.value4, 0);
    // For an attack this field carries the target's x, here 130 + 6 = 136.
    EXPECT_EQ(m.value2, X + 6);
    // Right click with a bow attacks as well.
    PutItem(4, "Arrow", ITEMKIND_STACK_USE);
    ClickObject(X + 6, Y - 5, false);
    // The same shot carries 2 in place of 0 once the arrows are in the inventory.
    EXPECT_EQ(Motions().at(0).value4, 2);
}

TEST_F(MouseTest, OwnSidePlayersAreAttackedOnlyWithCtrl) {
    game->isCitizen = 1;
    game->townSide = 1;
    // Together with the citizen and side values above, this status makes the other player count as
    // one of the own side.
    const uint32_t friendStatus = 0x40000000 | 0x20000000;
    Focus(3, X + 1, Y, 1, friendStatus, "Pal");
    ClickObject(X + 1, Y);
    EXPECT_TRUE(Motions().empty());
    game->ctrlHeld = 1;
    ClickObject(X + 1, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_ATTACK);
    EXPECT_EQ(game->cursorFrame, 3);

    // An enemy player needs auto-attack for a plain click.
    game->ctrlHeld = 0;
    Focus(4, X - 1, Y, 1, ENEMY, "Rogue");
    ClickObject(X - 1, Y);
    EXPECT_TRUE(Motions().empty());
    game->autoAttack = 1;
    ClickObject(X - 1, Y);
    // Direction 7, as the target stands one cell to the west.
    EXPECT_EQ(Motions().at(0).direction, 7);
}

TEST_F(MouseTest, PushBackIsCarriedOutWhateverTheButtons) {
    game->knockbackDir = 3;
    Ground();
    // The click points west, but the pending push has direction 3, so the player ends one cell
    // east at X + 1 = 131.
    Click(X - 5, Y, false);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_KNOCKBACK);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(game->playerX, X + 1);
}

TEST_F(MouseTest, ClickOnTheOwnCharacterPicksUpOrAttacksNorth) {
    // Name and cell both match the own character as PlaceOwn registered it.
    std::strcpy(game->focusName, "Hero");
    game->focusCellX = X;
    game->focusCellY = Y;
    map->SetGroundItem(X, Y, 5, 0, 0, 0);
    // One cell north of the player, so the same click has two candidates: the item underfoot and
    // this target. The item wins while it lies there.
    Place(70, X, Y - 1, 10, ENEMY, "Orc");
    game->targetObjectId = 555;  // left by an earlier click
    Click(X, Y);
    EXPECT_EQ(Motions().at(0).command, MOTION_PICK_UP) << "an item under the player";
    EXPECT_EQ(game->targetObjectId, 70) << "the north look-up refreshes the target";

    // Zeros take the item away, which leaves the attack to the north as the outcome.
    map->SetGroundItem(X, Y, 0, 0, 0, 0);
    game->focusCellY = Y;
    Click(X, Y);
    qvtest::SentMotion m = Motions().at(0);
    EXPECT_EQ(m.command, MOTION_ATTACK);
    EXPECT_EQ(m.direction, 1);
    EXPECT_EQ(m.targetId, 70);
}

TEST_F(MouseTest, ShopKeeperOpensItsMenuInsideTheScreen) {
    Focus(80, X + 3, Y, 15, 0, "Shop");
    game->leftButtonState = 0;
    game->commandReady = 1;
    // The cursor is near the bottom right corner of the screen, so a menu opened there would run
    // over the edge; it is moved back to (564, 499).
    game->ProcessMouseCommands(790, 590, X + 3, Y, 1, 0);
    EXPECT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 1);
    const CDialogBox& box = game->dialogs[DLG_NPC_ACTION];
    // The menu keeps the owner type of the NPC it was opened for.
    EXPECT_EQ(box.v[2], 15);
    EXPECT_EQ(box.x, 564);
    EXPECT_EQ(box.y, 499);
    EXPECT_TRUE(Motions().empty());

    // A guard in attack mode gives nothing at all.
    game->CloseDialog(DLG_NPC_ACTION);
    game->combatMode = 1;
    Focus(81, X + 3, Y + 2, 21, 0, "Guard");
    Click(X + 3, Y + 2);
    EXPECT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 0);
    EXPECT_TRUE(Motions().empty());
}

TEST_F(MouseTest, AnotherNpcClickedWhileAMenuIsOpenGetsItsOwnMenu) {
    // Outside attack mode the guard does open a menu, unlike in the test before.
    game->combatMode = 0;
    Focus(81, X + 3, Y + 2, OWNER_GUARD, 0, "Guard");
    Click(X + 3, Y + 2);
    ASSERT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 1);
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].mode, 4);
    // The guard's Talk-only page stays open; the war officer beside him is clicked next.
    Focus(82, X - 2, Y, OWNER_STAFF_OFFICER, 0, "Vesk");
    game->leftButtonState = 0;
    game->commandReady = 1;
    game->ProcessMouseCommands(100, 100, X - 2, Y, 1, 0);  // a point the open menu does not cover
    ASSERT_EQ(game->dialogEnabled[DLG_NPC_ACTION], 1);
    const CDialogBox& box = game->dialogs[DLG_NPC_ACTION];
    // The mode must change from the guard's 4 to 6, which shows that the open dialog was set up
    // anew.
    EXPECT_EQ(box.mode, 6) << "the officer's own page, not the guard's";
    EXPECT_EQ(box.v[2], OWNER_STAFF_OFFICER);
}

TEST_F(MouseTest, ObserverModeScrollsAtTheScreenEdges) {
    game->observerMode = 1;
    game->viewTargetX = 832;  // the left limit
    game->viewTargetY = 640;  // the top limit
    // The top left corner asks for west and north at once, and both are already at their limits.
    game->ProcessMouseCommands(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "at both limits";
    // The bottom left corner: west is still blocked, but south is free, so one request is sent.
    game->ProcessMouseCommands(0, 599, 0, 0, 0, 0);
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_OBSERVER_MOVE);
    EXPECT_EQ(game->observerMovePending, 1);
    game->ProcessMouseCommands(0, 599, 0, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "one move at a time";
    // Cleared by hand to let the next move through.
    game->observerMovePending = 0;
    game->viewTargetY = 700;
    // The left button is passed as down here, so the state check below proves that the click was
    // ignored.
    game->ProcessMouseCommands(0, 0, 0, 0, 1, 0);
    EXPECT_EQ(Sent().size(), 1u) << "below the top limit: north";
    EXPECT_EQ(game->leftButtonState, 0) << "nothing else runs in observer mode";
}

TEST_F(MouseTest, IconBarSpotStartsTheRestartCountdownWhenDead) {
    game->hp = 0;
    // The countdown goes from -1 to 5, and the press is used up without marking the button as
    // held.
    game->ProcessMouseCommands(730, 515, 0, 0, 1, 0);
    EXPECT_EQ(game->restartCountdown, 5);
    EXPECT_EQ(LastLine(), "Restarting game....5");
    EXPECT_EQ(game->leftButtonState, 0);
    // Emptied so that a line written by the second press would show.
    ClearLines();
    game->ProcessMouseCommands(730, 515, 0, 0, 1, 0);
    EXPECT_TRUE(Lines().empty()) << "a running countdown is left alone";
}

}  // namespace
