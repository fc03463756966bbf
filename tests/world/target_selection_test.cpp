// A pending target selection applied at a cell, read back as the requests it sends, and the end
// of a skill in use.
#include <gtest/gtest.h>
#include "world/player_fixture.h"

namespace {

using qvtest::PlayerTest;

TEST_F(PlayerTest, BagItemSelectionSendsTheUseRequestAtTheCell) {
    struct Case {
        int action;
        uint8_t kind;
        int target;
        int32_t wireTarget;
        int usingSkill;
    } cases[] = {
        {0, ITEMKIND_USE, -1, -1, 0},
        {7, ITEMKIND_USE_AT_CELL, -1, -1, 1},
        {49, ITEMKIND_USE_ON_ITEM, 12, 12, 0},
        {3, ITEMKIND_USE_ON_ITEM, 300, 44, 0},  // the target goes out as a signed byte
        {4, ITEMKIND_USE_ON_ITEM, 200, -56, 0},
    };
    for (const Case& c : cases) {
        game->usingSkill = 0;
        PutItem(c.action, "Thing", c.kind);
        game->targetAction = c.action;
        game->ApplySelectionAt(120, 340, c.target);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << "item " << c.action;
        EXPECT_EQ(sent[0].id, MSG_COMMAND);
        EXPECT_EQ(sent[0].command, CMD_USE_ITEM);
        EXPECT_EQ(sent[0].Value(2), c.action);
        EXPECT_EQ(sent[0].Value(3), 120);
        EXPECT_EQ(sent[0].Value(4), 340);
        EXPECT_EQ(sent[0].Text(), "");
        EXPECT_EQ(sent[0].payload.size(), 57u);  // the layout with its (empty) text and value5
        EXPECT_EQ(sent[0].Value5(), c.wireTarget) << "item " << c.action;
        EXPECT_EQ(game->usingSkill, c.usingSkill) << "item " << c.action;
    }
    // An empty bag slot still sends the request (the server answers it), without a crash.
    delete game->bagItems[20];
    game->bagItems[20] = nullptr;
    game->targetAction = 20;
    game->ApplySelectionAt(1, 2, -1);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(game->usingSkill, 0);
}

TEST_F(PlayerTest, SpellSelectionSendsTheCastAtTheCell) {
    for (int action : {100, 112, 199}) {
        game->targetAction = action;
        game->ApplySelectionAt(55, 66, -1);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, CMD_CAST_SPELL);
        EXPECT_EQ(sent[0].Value(2), 55);
        EXPECT_EQ(sent[0].Value(3), 66);
        EXPECT_EQ(sent[0].Value(4), action);
        EXPECT_EQ(sent[0].payload.size(), 27u);
    }
    // Values outside the three ranges do nothing.
    for (int action : {-1, 50, 99, 201, 1000}) {
        game->targetAction = action;
        game->ApplySelectionAt(55, 66, -1);
        EXPECT_TRUE(Sent().empty()) << "action " << action;
        EXPECT_TRUE(Lines().empty()) << "action " << action;
    }
}

TEST_F(PlayerTest, PartyInvitationGoesToTheNamedCharacterUnderTheCursor) {
    game->targetAction = 200;
    std::memset(game->dialogs[DLG_PARTY].text, 'x', sizeof game->dialogs[DLG_PARTY].text);
    std::strcpy(game->focusName, "Friend");
    game->ApplySelectionAt(0, 0, -1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_PARTY_REQUEST);
    EXPECT_EQ(sent[0].Value(2), 1);
    EXPECT_EQ(sent[0].Text(), "Friend");
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 3);
    EXPECT_STREQ(game->dialogs[DLG_PARTY].text, "Friend");
    EXPECT_EQ(game->dialogs[DLG_PARTY].text[31], 0);  // the first 32 bytes are cleared first
    EXPECT_EQ(game->dialogs[DLG_PARTY].text[32], 'x');
    EXPECT_TRUE(Lines().empty());

    // No name, the player's own name and a name beginning with '_' are refused with the line.
    for (const char* focus : {"", "Hero", "_Guard"}) {
        ClearLines();
        game->dialogs[DLG_PARTY].mode = 3;
        std::strcpy(game->focusName, focus);
        game->ApplySelectionAt(0, 0, -1);
        EXPECT_TRUE(Sent().empty()) << focus;
        EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 0) << focus;
        EXPECT_EQ(LastLine(), "A character for party member has not been selected. You can not join party.") << focus;
    }
}

TEST_F(PlayerTest, StoppingASkillClosesItsDialogsAndStopsThePlayer) {
    game->playerX = 40;
    game->playerY = 50;
    game->destX = 45;
    game->destY = 52;
    game->motionCommand = MOTION_WALK;
    game->usingSkill = 1;
    game->OpenDialog(DLG_FISHING, 0, 0, 0, nullptr);
    game->OpenDialog(DLG_SKILL, 0, 0, 0, nullptr);
    game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
    game->StopSkillUse();
    EXPECT_EQ(LastLine(), "Stopped using the skill.");
    EXPECT_EQ(game->dialogEnabled[DLG_FISHING], 0);
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 0);
    EXPECT_EQ(game->dialogEnabled[DLG_INVENTORY], 1);
    EXPECT_EQ(game->destX, 40);
    EXPECT_EQ(game->destY, 50);
    EXPECT_EQ(game->motionCommand, 0);
    EXPECT_EQ(game->usingSkill, 0);

    // Without a skill in use: no line, the command stays; a value other than 1 still ends at 0.
    ClearLines();
    game->motionCommand = MOTION_WALK;
    game->usingSkill = 2;
    game->StopSkillUse();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(game->motionCommand, MOTION_WALK);
    EXPECT_EQ(game->usingSkill, 0);

    // A transformed player (not a human body) keeps its command.
    game->playerType = 50;
    game->usingSkill = 1;
    game->StopSkillUse();
    EXPECT_EQ(LastLine(), "Stopped using the skill.");
    EXPECT_EQ(game->motionCommand, MOTION_WALK);
    EXPECT_EQ(game->usingSkill, 0);
}

}  // namespace
