// Notification handlers of the player's numbers, fed through the game-message dispatcher.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "core/skill.h"
#include "host/clock.h"
#include "notice_fixture.h"
#include "world/notify_tables.h"

namespace {

using Texts = std::vector<std::string>;

// Most tests here set the old values straight into game, dispatch one notice with the new ones,
// and compare the stored numbers with the lines and sounds the difference produced. The old value
// therefore matters as much as the notice, because the handlers report changes, often only above a
// threshold. Reading Sounds empties it, while lines stay until ClearLines.
class PlayerNumbersTest : public qvtest::NoticeTest {
protected:
    // gloryPoints is kept outside game, so it is reset here by hand after the base set-up.
    void SetUp() override {
        NoticeTest::SetUp();
        EnableSound();
        gloryPoints = 0;
    }
    // One notice carries both numbers, so a test that changes only hp must repeat the current mp.
    void Hp(int32_t hp, int32_t mp) { Dispatch(Notice(NOTE_HP_CHANGED).U32(6, hp).U32(10, mp)); }
    // Writes a first number at offset 6 and the stats from offset 10 in steps of 4; six of them
    // end exactly at byte 34. Their order is strength, vitality, dexterity, intelligence, magic,
    // charisma. In the penalty notice the first number is the experience, not a level.
    static kit::Payload Stats(uint16_t subType, int level, std::initializer_list<int> stats) {
        kit::Payload p = Notice(subType, 34);
        p.U32(6, level);
        size_t at = 10;
        // The comma keeps the step of the offset inside the loop body together with the write.
        for (int s : stats) p.U32(at, s), at += 4;
        return p;
    }
    // Puts the same value in all six stats but leaves statPoints as it was, so that a later check
    // proves the handler recomputed it.
    void SetStats(int level, int value) {
        game->level = level;
        game->strength = game->vitality = game->dexterity = value;
        game->intelligence = game->magic = game->charisma = value;
    }
};

TEST_F(PlayerNumbersTest, HitPointsRiseFallAndStopAPlayerLogout) {
    game->hp = 100;
    game->logoutCountdown = 7;
    host::SetClock(123456);
    // A fall of 5 is too small for a line about HP, yet any fall here ends the player's own
    // countdown (-1 means none is running) and records the time of damage from the host clock.
    Hp(95, 40);
    EXPECT_EQ(game->hp, 95);
    EXPECT_EQ(game->mp, 40);
    EXPECT_EQ(game->logoutCountdown, -1);
    EXPECT_EQ(game->lastDamageTime, 123456u);
    EXPECT_EQ(Lines(), Texts{"Logout count cancels if HP decreases during the countdown."});

    // A forced logout goes on.
    ClearLines();
    game->logoutCountdown = 7;
    game->forcedLogout = 1;
    Hp(90, 40);
    EXPECT_EQ(game->logoutCountdown, 7);
    EXPECT_TRUE(Lines().empty());

    game->forcedLogout = 0;
    game->logoutCountdown = -1;
    game->hp = 25;
    // A fall of exactly 10 is enough to be told, and the low HP warning comes before it. Falls
    // play no sound, unlike the rise further down.
    Hp(15, 40);
    EXPECT_EQ(Lines(), (Texts{"Warning! HP is very low. Danger!!", "HP has been decreased by 10points."}));
    EXPECT_TRUE(Sounds().empty());

    ClearLines();
    // HP is unchanged and mp rises by 30 without a line: this notice stores mp silently, and only
    // NOTE_MP_CHANGED talks about it.
    Hp(15, 70);
    EXPECT_EQ(game->mp, 70);
    EXPECT_TRUE(Lines().empty());
    // 15 to 24 is a rise of 9 and stays quiet; the next one, 24 to 34, is 10 and is told with a
    // sound.
    Hp(24, 70);
    EXPECT_TRUE(Lines().empty());
    Hp(34, 70);
    EXPECT_EQ(Lines(), Texts{"HP has been increased by 10points."});
    EXPECT_EQ(Sounds(), Texts{"E21"});

    // Values at the ends of the range give the whole difference.
    ClearLines();
    game->hp = INT_MIN;
    // The difference is 2^32 - 1, which does not fit a signed 32-bit number, so it must not be
    // computed as a plain int.
    Hp(INT_MAX, 0);
    EXPECT_EQ(Lines(), Texts{"HP has been increased by 4294967295points."});
}

TEST_F(PlayerNumbersTest, ManaStaminaExperienceAndCharismaLines) {
    // MP and SP changes are told from 10 points up, experience and charisma from 1, and an
    // unchanged value is silent. Rises play E21 except for experience. In the unsigned row INT_MAX
    // and INT_MIN are 0x7FFFFFFF and 0x80000000, one apart when experience is compared as
    // unsigned.
    const struct {
        const char* name;
        uint16_t subType;
        int32_t* field;
        int32_t before, after;
        Texts lines;
        Texts sounds;
    } cases[] = {
        {"MP down 9", NOTE_MP_CHANGED, &game->mp, 50, 41, {}, {}},
        {"MP down 10", NOTE_MP_CHANGED, &game->mp, 50, 40, {"Your MP has been decreased by 10 points."}, {}},
        {"MP up 12", NOTE_MP_CHANGED, &game->mp, 50, 62, {"Your MP has been increased by 12 points."}, {"E21"}},
        {"SP down 10", NOTE_SP_CHANGED, &game->sp, 30, 20, {"SP has been decreased by 10 points."}, {}},
        {"SP up 10", NOTE_SP_CHANGED, &game->sp, 30, 40, {"SP has been increased by 10 points."}, {"E21"}},
        {"SP up 9", NOTE_SP_CHANGED, &game->sp, 30, 39, {}, {}},
        {"Exp same", NOTE_EXP_CHANGED, &game->experience, 500, 500, {}, {}},
        {"Exp up 1", NOTE_EXP_CHANGED, &game->experience, 500, 501, {"Exp has been increased by 1points."}, {}},
        {"Exp down", NOTE_EXP_CHANGED, &game->experience, 500, 300, {"Exp has been decreased by 200points."}, {}},
        {"Exp unsigned", NOTE_EXP_CHANGED, &game->experience, INT_MAX, INT_MIN, {"Exp has been increased by 1points."},
         {}},
        {"CHR up", NOTE_CHARISMA_CHANGED, &game->charisma, 10, 11, {"CHR has been increased by 1points."}, {"E21"}},
        {"CHR down", NOTE_CHARISMA_CHANGED, &game->charisma, 10, 8, {"CHR has been decreased by 2points."}, {}},
        {"CHR same", NOTE_CHARISMA_CHANGED, &game->charisma, 10, 10, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLines();
        *c.field = c.before;
        Dispatch(Notice(c.subType).U32(6, static_cast<uint32_t>(c.after)));
        EXPECT_EQ(*c.field, c.after);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(PlayerNumbersTest, HungerLinesByRange) {
    // The cases sit on both edges of each range: 40..31, 25..21, 20..16, 15..11 and 10..0. The gap
    // 30..26 says nothing, nor do values above 40 or below 0.
    const struct {
        int value;
        const char* line;
    } cases[] = {
        {41, nullptr}, {40, "You are feeling hunger..."}, {31, "You are feeling hunger..."}, {30, nullptr},
        {26, nullptr}, {25, "You are hungry..."},         {21, "You are hungry..."},         {20, "You are very hungry..."},
        {16, "You are very hungry..."},                   {15, "You are starving..."},       {11, "You are starving..."},
        {10, "You are starving to death!!!"},             {0, "You are starving to death!!!"}, {-1, nullptr},
        {-128, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ClearLines();
        // The level travels as one byte and is read as signed, so -1 is sent as 0xFF and must come
        // back as -1. It is stored even when no line is shown.
        Dispatch(Notice(NOTE_HUNGER_LEVEL).U8(6, static_cast<uint8_t>(c.value)));
        EXPECT_EQ(game->hunger, c.value);
        EXPECT_EQ(Lines(), c.line ? Texts{c.line} : Texts{});
    }
}

TEST_F(PlayerNumbersTest, DeathStopsCommands) {
    // Each field starts away from its resting value, so that every reset done by the death notice
    // can be seen. For motionCommand the resting value is -1, not 0.
    game->commandReady = 1;
    game->hp = 40;
    game->motionCommand = 2;
    game->itemUsePending = 1;
    Dispatch(NOTE_PLAYER_DIED);
    EXPECT_EQ(game->commandReady, 0);
    EXPECT_EQ(game->hp, 0);
    EXPECT_EQ(game->motionCommand, -1);
    EXPECT_EQ(game->itemUsePending, 0);
    EXPECT_EQ(Lines(), (Texts{"You have died!  Click the restart button in system menu ",
                              "to start again, or click the Log Out button to exit."}));
}

TEST_F(PlayerNumbersTest, LevelAndStatsRecomputeTheFreePoints) {
    // Points the player has handed out but not yet had confirmed; new stats from the server make
    // them void.
    game->pendingStats[0] = 3;
    Dispatch(Stats(NOTE_LEVEL_GAINED, 20, {20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(game->level, 20);
    EXPECT_EQ(game->charisma, 20);
    // Free points are level * 3 - the sum of the six stats + 67, here 60 - 120 + 67 = 7.
    EXPECT_EQ(game->statPoints, 7);
    EXPECT_EQ(game->pendingStats[0], 0);
    EXPECT_EQ(Lines(), Texts{"Level up!!! Level 20!"});
    EXPECT_EQ(Sounds(), Texts{"C21"});
    // No cell holds the player: the floating text is not kept.
    for (const CMsg* text : game->floatingTexts) EXPECT_EQ(text, nullptr);

    // The success voice follows the body type.
    game->playerType = 5;
    Dispatch(Stats(NOTE_LEVEL_GAINED, 21, {20, 20, 20, 20, 20, 20}));
    EXPECT_EQ(Sounds(), Texts{"C22"});
    game->playerType = 9;
    Dispatch(Stats(NOTE_LEVEL_GAINED, 22, {20, 20, 20, 20, 20, 20}));
    // Body type 9 has no success voice, so the level-up is silent.
    EXPECT_TRUE(Sounds().empty());

    ClearLines();
    game->pendingStats[5] = 1;
    // Six different values, so that two swapped fields would be noticed. They add up to 75, which
    // gives 82 free points below.
    Dispatch(Stats(NOTE_STATS_CHANGED, 30, {10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(game->strength, 10);
    EXPECT_EQ(game->vitality, 11);
    EXPECT_EQ(game->dexterity, 12);
    EXPECT_EQ(game->intelligence, 13);
    EXPECT_EQ(game->magic, 14);
    EXPECT_EQ(game->charisma, 15);
    EXPECT_EQ(game->statPoints, 30 * 3 - 75 + 67);
    EXPECT_EQ(game->pendingStats[5], 0);
    EXPECT_EQ(Lines(), Texts{"Your stat has been changed."});
}

TEST_F(PlayerNumbersTest, LevelUpAndEnemyKillShowTextsOverThePlayer) {
    CTile& cell = PlaceObject(game->playerObjectId, 90, 110);
    game->gameFrameTime = 9000;
    Dispatch(Stats(NOTE_LEVEL_GAINED, 2, {10, 10, 10, 10, 10, 10}));
    // ownerChat is the index of the text in floatingTexts, and 0 means the cell has none. This has
    // to stop the test on failure, as the index is used right after.
    ASSERT_GT(cell.ownerChat, 0);
    const CMsg* text = game->floatingTexts[cell.ownerChat];
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->text, "Level up!");
    EXPECT_EQ(text->kind, MSGKIND_DAMAGE_LARGE);
    EXPECT_EQ(text->time, 9000u);
    EXPECT_EQ(text->objectId, game->playerObjectId);

    Dispatch(Notice(NOTE_ENEMY_DEFEATED, 48).Str(14, "Foe").U16(44, 0xFFFF));
    int count = 0;
    // The kill text replaces the level text instead of joining it: one entry is left, and the
    // cell's index leads to the new one.
    for (const CMsg* m : game->floatingTexts) count += m != nullptr;
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(game->floatingTexts[cell.ownerChat]->text, "Enemy Kill!");
}

TEST_F(PlayerNumbersTest, StatPointAnswers) {
    // Both refusals must act alike: the pending points are dropped, the stats stay, and the free
    // points come out as 30 - 90 + 67 = 7.
    for (uint16_t refusal : {NOTE_STAT_POINTS_REFUSED, NOTE_STAT_POINTS_REFUSED_ALT}) {
        SCOPED_TRACE(refusal);
        ClearLines();
        SetStats(10, 15);
        game->pendingStats[2] = 4;
        Dispatch(refusal);
        EXPECT_EQ(game->pendingStats[2], 0);
        EXPECT_EQ(game->dexterity, 15);
        EXPECT_EQ(game->statPoints, 30 - 90 + 67);
        EXPECT_EQ(Lines(), Texts{"Your stat has not been changed."});
    }

    ClearLines();
    SetStats(20, 20);
    // The order matches the stats, so this asks for 2 strength and 1 intelligence. The confirming
    // notice carries only the spell and skill tables, so the client has to add these amounts to
    // its own stats.
    const int pending[6] = {2, 0, 0, 1, 0, 0};
    std::memcpy(game->pendingStats, pending, sizeof pending);
    game->skillConfigs[3] = new CSkill();
    kit::Payload applied = Notice(NOTE_STAT_POINTS_APPLIED, 166);
    // The layout is 6 bytes of head, 100 spells and 60 skills. Mastery 200 stays 200 in
    // skillMastery but becomes -56 in the signed field of the CSkill.
    applied.U8(6 + 7, 1).U8(6 + 99, 1).U8(106 + 3, 200).U8(106 + 59, 100);
    Dispatch(applied);
    EXPECT_EQ(game->strength, 22);
    EXPECT_EQ(game->intelligence, 21);
    EXPECT_EQ(game->vitality, 20);
    // The sum is now 4 * 20 + 22 + 21 = 123, so 4 points are left.
    EXPECT_EQ(game->statPoints, 60 - 123 + 67);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(game->pendingStats[k], 0);
    EXPECT_EQ(game->spellLearned[7], 1);
    EXPECT_EQ(game->spellLearned[99], 1);
    EXPECT_EQ(game->spellLearned[8], 0);
    EXPECT_EQ(game->skillMastery[3], 200);
    EXPECT_EQ(game->skillMastery[59], 100);
    EXPECT_EQ(game->skillConfigs[3]->mastery, -56);
    EXPECT_EQ(Lines(), Texts{"Your stat has been changed."});
}

TEST_F(PlayerNumbersTest, InnocentKillPenaltyAndCriminalDefeated) {
    game->experience = 1000;
    game->statPoints = 99;
    kit::Payload penalty = Stats(NOTE_INNOCENT_KILL_PENALTY, 900, {1, 2, 3, 4, 5, 6});
    // The kill count follows the six stats at offset 34.
    penalty.U32(34, 3);
    Dispatch(penalty);
    EXPECT_EQ(Lines(), (Texts{"You received a PK penalty because you killed an innocent player! PK-Count(3)",
                              "Exp has been decreased by 100 points!"}));
    EXPECT_EQ(game->experience, 900);
    EXPECT_EQ(game->pkCount, 3);
    EXPECT_EQ(game->strength, 1);
    EXPECT_EQ(game->charisma, 6);
    // Unlike a level-up, the penalty replaces the stats without recomputing the free points.
    EXPECT_EQ(game->statPoints, 99);

    ClearLines();
    // 950 is above the 900 now stored, so no loss is reported and only the penalty line remains.
    penalty.U32(6, 950);
    Dispatch(penalty);
    EXPECT_EQ(Lines().size(), 1u);

    ClearLines();
    game->experience = 1000;
    kit::Payload criminal = Notice(NOTE_CRIMINAL_DEFEATED, 28);
    criminal.U16(6, 12).U16(8, 45).Str(10, "Villain").U32(24, 1250);
    Dispatch(criminal);
    EXPECT_EQ(Lines(), (Texts{"Level 45 win in a battle against the Criminal Villain(12)!",
                              "Exp has been increased by 250points.", "You can receive 250 prize gold."}));
    // The 250 in both lines is 1250 - 1000, but this notice only reports it; experience itself is
    // left as it was.
    EXPECT_EQ(game->experience, 1000);
}

TEST_F(PlayerNumbersTest, EnemyDefeated) {
    SetMessage(21, "War contribution");
    game->warContribution = 10;
    game->enemyKills = 5;
    kit::Payload kill = Notice(NOTE_ENEMY_DEFEATED, 48);
    // Offset 10 is the new total of kills, so the line tells 7 - 5 = 2. Offset 46 is the new war
    // contribution, and its rise from 10 to 13 gives the +3 in the banner.
    kill.U32(6, 7777).U32(10, 7).Str(14, "Foe").Str(24, "Reds").U16(44, 1).U16(46, 13);
    Dispatch(kill);
    EXPECT_STREQ(game->topMessage, "War contribution +3!");
    EXPECT_EQ(game->topMessageSeconds, 5);
    EXPECT_EQ(game->warContribution, 13);
    EXPECT_EQ(game->experience, 7777);
    EXPECT_EQ(game->enemyKills, 7);
    Texts lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "You killed the enemy Foe of Reds guild!");
    EXPECT_EQ(lines[1], "Enemy-Kill-Count has been increased by 2points.");
    EXPECT_EQ(lines[2].substr(0, 10), "Screenshot");  // the picture of the moment
    EXPECT_EQ(Sounds(), Texts{"E23"});

    // A lower contribution gives no banner; a negative count is told but not kept.
    ClearLines();
    std::memset(game->topMessage, 0, sizeof game->topMessage);
    // A total of -1 against 7 is told as a fall of 8, but 7 is kept. 0xFFFF at offset 44 leaves
    // the guild out of the first line, although its name is still in the payload.
    kill.U32(10, 0xFFFFFFFF).U16(44, 0xFFFF).U16(46, 2);
    Dispatch(kill);
    EXPECT_STREQ(game->topMessage, "");
    EXPECT_EQ(game->warContribution, 2);
    EXPECT_EQ(game->enemyKills, 7);
    lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "You killed the enemy Foe!");
    EXPECT_EQ(lines[1], "Enemy-Kill-Count has been decreased by 8points.");
}

TEST_F(PlayerNumbersTest, GloryLines) {
    // Rows run in order and share gloryPoints: reason 6 must not store its total of 999, so the
    // 170 of the row before has to survive. A change of 0 stores the total without a line, and an
    // unknown reason such as 99 is told without a label. Only the rows with reasons 4 and 2 that
    // print a line play a sound.
    const struct {
        uint16_t reason;
        int32_t total, change;
        int32_t stored;
        Texts lines;
        Texts sounds;
    } cases[] = {
        {4, 120, -3, 120, {"-3 Glory Points (achievement). Glory: 120"}, {"E23"}},
        {2, 130, 10, 130, {"+10 Glory Points (boss). Glory: 130"}, {"E23"}},
        {1, 140, 5, 140, {"+5 Glory Points (hunting). Glory: 140"}, {}},
        {10, 150, 1, 150, {"+1 Glory Points (shop). Glory: 150"}, {}},
        {99, 160, 2, 160, {"+2 Glory Points. Glory: 160"}, {}},
        {4, 170, 0, 170, {}, {}},
        {6, 999, 5, 170, {"No EK or Glory: you already defeated this player in the last hour."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ClearLines();
        kit::Payload glory = Notice(NOTE_GLORY_POINTS, 20);
        glory.U16(6, c.reason).U32(8, c.total).U32(16, static_cast<uint32_t>(c.change));
        Dispatch(glory);
        EXPECT_EQ(gloryPoints, c.stored);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

}  // namespace
