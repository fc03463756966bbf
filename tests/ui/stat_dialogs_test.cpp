// The skill list, the stat-point and the majestic-point dialogs, driven through the dialog
// manager's draw and mouse steps, with the requests read back from the game connection.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <vector>
#include "core/message_ids.h"
#include "core/skill.h"
#include "host/clock.h"
#include "world/player_fixture.h"

namespace {

class StatDialogsTest : public qvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        game->PlacePanelDialogs();
        game->commandReady = 1;
        game->maxStat = 200;
        game->strength = game->vitality = game->dexterity = 20;
        game->intelligence = game->magic = game->charisma = 20;
    }
    void Click(int id, int dx, int dy) {
        host::AdvanceClock(1000);
        game->gameFrameTime = game->frameTime = host::timeGetTime();
        const int x = game->dialogs[id].x + dx;
        const int y = game->dialogs[id].y + dy;
        game->HandleDialogMouse(x, y, 1, 0, 0);
        game->HandleDialogMouse(x, y, 0, 0, 0);
    }
    CSkill& PutSkill(int k, const char* name, int mastery, int usable = 1, uint8_t configByte = 0) {
        delete game->skillConfigs[k];
        auto* skill = new CSkill;
        std::strncpy(skill->name, name, sizeof skill->name - 1);
        skill->mastery = mastery;
        skill->usable = usable;
        skill->configByte = configByte;
        game->skillConfigs[k] = skill;
        return *skill;
    }
    std::vector<int> Pending() const { return {game->pendingStats, game->pendingStats + 6}; }
    std::vector<int> Choices() const { return {game->majesticStatChoices, game->majesticStatChoices + 3}; }
    // Row y of the stat table (0 STR .. 5 CHR) inside its click and arrow ranges.
    static int RowY(int row) { return 125 + 19 * row + 4; }
};

TEST_F(StatDialogsTest, UsingASkillFromTheList) {
    PutSkill(0, "Mining", 50);
    PutSkill(1, "Fishing", 50, 1, 1);  // configuration byte 1: never used from the list
    PutSkill(2, "Magic", 50, 0);       // not usable
    PutSkill(3, "Taming", 0);          // no mastery: not usable
    PutSkill(5, "Crafting", 40, 1, 2);
    auto use = [&](int row) {
        game->OpenDialog(DLG_SKILL_LIST, 0, 0, 0, nullptr);
        Click(DLG_SKILL_LIST, 100, 45 + 15 * row + 5);
    };
    for (int row : {1, 2, 3, 4}) {
        use(row);
        EXPECT_TRUE(Sent().empty()) << row;
        EXPECT_EQ(game->usingSkill, 0) << row;
    }
    game->commandReady = 0;
    use(0);
    EXPECT_EQ(LastLine(), "You can't use a skill while you are moving.");
    game->commandReady = 1;
    game->targetMode = 1;
    ClearLines();
    use(0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Lines().empty());
    game->targetMode = 0;
    use(5);
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_USE_SKILL);
    EXPECT_EQ(sent[0].Value(2), 5);
    EXPECT_EQ(game->usingSkill, 1);
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL_LIST], 0);
    use(0);
    EXPECT_EQ(LastLine(), "You are already using other skill.");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(StatDialogsTest, SelectingASkillWaitsForTheAnswer) {
    PutSkill(0, "Mining", 50);
    PutSkill(1, "Fishing", 0, 0);
    game->OpenDialog(DLG_SKILL_LIST, 0, 0, 0, nullptr);
    CDialogBox& box = game->dialogs[DLG_SKILL_LIST];
    box.v[17] = 0;
    Click(DLG_SKILL_LIST, 220, 45 + 15 + 5);
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_SELECT_SKILL);
    EXPECT_EQ(sent[0].Value(2), 1);
    EXPECT_EQ(box.v[17], 1);
    Click(DLG_SKILL_LIST, 220, 45 + 5);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(StatDialogsTest, TheSkillListScrollsByWheelAndBar) {
    for (int k = 0; k < 18; ++k) PutSkill(k * 3, "Skill", 10);
    game->OpenDialog(DLG_SKILL_LIST, 0, 0, 0, nullptr);
    CDialogBox& box = game->dialogs[DLG_SKILL_LIST];
    game->DrawDialogs(0, 0, -120, 0);
    EXPECT_EQ(box.view, 1);
    game->DrawDialogs(0, 0, -360, 0);
    EXPECT_EQ(box.view, 1);  // one row of range with 18 skills
    game->DrawDialogs(0, 0, 120, 0);
    EXPECT_EQ(box.view, 0);
    game->DrawDialogs(0, 0, 120, 0);
    EXPECT_EQ(box.view, 0);
    // Held on the bar: the far end of the bar is the last row.
    game->DrawDialogs(box.x + 250, box.y + 309, 0, 1);
    EXPECT_EQ(box.view, 1);
    game->DrawDialogs(box.x + 250, box.y + 40, 0, 1);
    EXPECT_EQ(box.view, 0);
    // Seventeen skills or fewer never scroll.
    delete game->skillConfigs[0];
    game->skillConfigs[0] = nullptr;
    box.view = 5;
    game->DrawDialogs(0, 0, -120, 0);
    EXPECT_EQ(box.view, 6);  // no upper clamp then, but rows past the table stay empty
    box.view = -3;
    game->DrawDialogs(0, 0, 0, 0);
    EXPECT_EQ(box.view, 0);
}

TEST_F(StatDialogsTest, RaisingAndLoweringStatPoints) {
    game->statPoints = 7;
    game->OpenDialog(DLG_LEVEL_UP, 0, 0, 0, nullptr);
    Click(DLG_LEVEL_UP, 200, RowY(0));
    Click(DLG_LEVEL_UP, 200, RowY(3));
    game->ctrlHeld = 1;
    Click(DLG_LEVEL_UP, 200, RowY(5));
    EXPECT_EQ(Pending(), (std::vector<int>{1, 0, 0, 1, 0, 5}));
    EXPECT_EQ(game->statPoints, 0);
    game->statPoints = 4;
    game->pendingStats[5] = 0;
    Click(DLG_LEVEL_UP, 200, RowY(5));  // Ctrl with only four points does nothing
    EXPECT_EQ(game->pendingStats[5], 0);
    game->ctrlHeld = 0;
    Click(DLG_LEVEL_UP, 215, RowY(0));
    EXPECT_EQ(game->pendingStats[0], 0);
    EXPECT_EQ(game->statPoints, 5);
    Click(DLG_LEVEL_UP, 215, RowY(0));  // nothing pending there
    EXPECT_EQ(game->statPoints, 5);
    // Never past the highest value a stat may reach.
    game->maxStat = 21;
    Click(DLG_LEVEL_UP, 200, RowY(1));
    Click(DLG_LEVEL_UP, 200, RowY(1));
    EXPECT_EQ(game->pendingStats[1], 1);
    // While the majestic dialog is open the points stay.
    game->dialogEnabled[DLG_MAJESTIC_STAT] = 1;
    Click(DLG_LEVEL_UP, 200, RowY(2));
    EXPECT_EQ(game->pendingStats[2], 0);
}

// A profile may bring a stat at the top of its range while a point is pending on it: the table
// shows the sum without wrapping, and no further point goes there.
TEST_F(StatDialogsTest, AHugeStatWithAPendingPointNeitherWrapsNorTakesMore) {
    game->statPoints = 3;
    game->maxStat = INT32_MAX;
    game->OpenDialog(DLG_LEVEL_UP, 0, 0, 0, nullptr);
    Click(DLG_LEVEL_UP, 200, RowY(0));
    ASSERT_EQ(game->pendingStats[0], 1);
    game->strength = INT32_MAX;
    game->DlgBoxDraw_LevelUpDlg(0, 0);
    Click(DLG_LEVEL_UP, 200, RowY(0));
    EXPECT_EQ(game->pendingStats[0], 1);
    EXPECT_EQ(game->statPoints, 2);
}

TEST_F(StatDialogsTest, OkSendsOnlyWhenPointsMoved) {
    game->statPoints = 3;
    game->OpenDialog(DLG_LEVEL_UP, 0, 0, 0, nullptr);
    Click(DLG_LEVEL_UP, 160, 300);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(game->dialogEnabled[DLG_LEVEL_UP], 0);

    game->OpenDialog(DLG_LEVEL_UP, 0, 0, 0, nullptr);
    Click(DLG_LEVEL_UP, 200, RowY(4));
    Click(DLG_LEVEL_UP, 200, RowY(4));
    Click(DLG_LEVEL_UP, 160, 292);  // the button's edge row is outside it
    EXPECT_EQ(game->dialogEnabled[DLG_LEVEL_UP], 1);
    Click(DLG_LEVEL_UP, 228, 311);
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_STAT_POINTS);
    EXPECT_EQ(sent[0].U8(14), 2);  // MAG
    EXPECT_EQ(game->dialogEnabled[DLG_LEVEL_UP], 0);
}

TEST_F(StatDialogsTest, TheMajesticButtonNeedsPointsAndNothingPending) {
    game->OpenDialog(DLG_LEVEL_UP, 0, 0, 0, nullptr);
    game->upgradePoints = 0;
    Click(DLG_LEVEL_UP, 40, 300);
    EXPECT_EQ(game->dialogEnabled[DLG_MAJESTIC_STAT], 0);
    game->upgradePoints = 1;
    game->pendingStats[2] = 1;
    Click(DLG_LEVEL_UP, 40, 300);
    EXPECT_EQ(game->dialogEnabled[DLG_MAJESTIC_STAT], 0);
    game->pendingStats[2] = 0;
    Click(DLG_LEVEL_UP, 40, 300);
    EXPECT_EQ(game->dialogEnabled[DLG_LEVEL_UP], 0);
    EXPECT_EQ(game->dialogEnabled[DLG_MAJESTIC_STAT], 1);
}

TEST_F(StatDialogsTest, MajesticChoicesFillUndoAndSend) {
    game->upgradePoints = 1;
    game->OpenDialog(DLG_MAJESTIC_STAT, 0, 0, 0, nullptr);
    for (int i = 0; i < 3; ++i) Click(DLG_MAJESTIC_STAT, 215, RowY(0));
    EXPECT_EQ(Choices(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(game->pendingStats[0], -3);
    EXPECT_EQ(game->statPoints, 3);
    Click(DLG_MAJESTIC_STAT, 215, RowY(1));  // complete: the lower column does nothing
    EXPECT_EQ(game->pendingStats[1], 0);
    Click(DLG_MAJESTIC_STAT, 200, RowY(0));
    EXPECT_EQ(Choices(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(game->pendingStats[0], -2);
    EXPECT_EQ(game->statPoints, 2);
    Click(DLG_MAJESTIC_STAT, 200, RowY(1));  // nothing lowered there
    EXPECT_EQ(game->statPoints, 2);
    // Stats of 10 or below stay.
    game->vitality = 10;
    Click(DLG_MAJESTIC_STAT, 215, RowY(1));
    EXPECT_EQ(Choices(), (std::vector<int>{0, 1, 1}));
    Click(DLG_MAJESTIC_STAT, 215, RowY(2));  // DEX, code 2, into the free slot 0
    EXPECT_EQ(Choices(), (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(Sent().empty());
    Click(DLG_MAJESTIC_STAT, 160, 300);
    std::vector<qvtest::SentRequest> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_MAJESTIC_STATS);
    EXPECT_EQ(sent[0].U8(6), 2);
    EXPECT_EQ(sent[0].U8(7), 1);
    EXPECT_EQ(sent[0].U8(8), 1);
    EXPECT_EQ(game->dialogEnabled[DLG_MAJESTIC_STAT], 0);
    EXPECT_EQ(Choices(), (std::vector<int>{0, 0, 0}));
}

TEST_F(StatDialogsTest, MajesticCancelKeepsThePoints) {
    game->upgradePoints = 0;  // without points left two choices complete it
    game->OpenDialog(DLG_MAJESTIC_STAT, 0, 0, 0, nullptr);
    Click(DLG_MAJESTIC_STAT, 215, RowY(3));
    EXPECT_TRUE(Sent().empty());
    Click(DLG_MAJESTIC_STAT, 160, 300);  // one choice: OK does nothing yet
    EXPECT_EQ(game->dialogEnabled[DLG_MAJESTIC_STAT], 1);
    Click(DLG_MAJESTIC_STAT, 215, RowY(4));
    EXPECT_EQ(Choices(), (std::vector<int>{3, 5, 0}));
    Click(DLG_MAJESTIC_STAT, 40, 300);
    EXPECT_EQ(game->dialogEnabled[DLG_MAJESTIC_STAT], 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(game->statPoints, 2);
    EXPECT_EQ(Pending(), (std::vector<int>{0, 0, 0, -1, -1, 0}));
}

}  // namespace
