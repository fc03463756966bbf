// The gauge panel's bars and the icon bar's buttons.
#include "ui/bag_fixture.h"
#include <algorithm>
#include <climits>
#include "kit/payload.h"
#include "platform/sprite.h"
#include "world/notify_ids.h"

namespace {

class PanelsTest : public bagtest::BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        PutSprite(65, 19, 200, 40);
        game->strength = 10;
        game->vitality = 10;
        game->level = 1;  // 37 hit points at most
        game->DlgBoxDraw_GaugePanelDlg();
        ClearScreen();
    }
};

TEST_F(PanelsTest, HitPointCoverGrowsAsHitPointsFall) {
    struct Case {
        int hp;
        int coveredTo;  // last covered column relative to 103, -1 none
    } cases[] = {{37, -1}, {0, 100}, {120, -1}};
    for (const Case& c : cases) {
        ClearScreen();
        game->hp = c.hp;
        game->DlgBoxDraw_GaugePanelDlg();
        if (c.coveredTo < 0) {
            EXPECT_FALSE(Shows(65, 12, 103 + 1, 557 + 2)) << c.hp;
        } else {
            EXPECT_TRUE(Shows(65, 12, 103 + c.coveredTo - 1, 557 + 2)) << c.hp;
            EXPECT_FALSE(Shows(65, 12, 103 + c.coveredTo + 2, 557 + 2)) << c.hp;
        }
    }
    EXPECT_EQ(game->hp, 37);  // lowered to the maximum
}

// A level-and-stats notice with numbers at the ends of their range: the maxima, the bars and the
// character window's lines are worked wide and held to the int range, never wrapped.
TEST_F(PanelsTest, HugeLevelAndStatsKeepTheMaximaInRange) {
    struct Case {
        int32_t level, stat, angel, hp;
        int32_t maxHp, maxMp, maxSp;
    } cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MIN, 5, 0, 0, 0},  // never below zero
        {1000000000, 0, 0, 7, 2000000000, 2000000000, 2000000000},
        {1, 1000000000, 1000000000, 9, INT32_MAX, INT32_MAX, INT32_MAX},
        {1, 10, INT32_MIN, 30, 0, 0, 0},  // one extreme bonus
        {1, 10, 0, -8, 37, 27, 22},       // a current value below zero reads 0
    };
    game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
    for (const Case& c : cases) {
        kit::Payload stats(34);
        stats.Head(MSG_NOTIFY, NOTE_STATS_CHANGED).U32(6, c.level);
        for (size_t at = 10; at < 34; at += 4) stats.U32(at, c.stat);
        game->DispatchGameMessage(stats.Data(), stats.Length());
        game->angelStr = game->angelInt = game->angelMag = c.angel;
        game->hp = game->mp = game->sp = c.hp;
        game->experience = c.hp;
        ClearScreen();
        game->DlgBoxDraw_GaugePanelDlg();
        game->DlgBoxDraw_CharacterDlg(0, 0);
        EXPECT_EQ(game->MaxHitPoints(), c.maxHp) << c.level << " " << c.stat;
        EXPECT_EQ(game->MaxMana(), c.maxMp) << c.level << " " << c.stat;
        EXPECT_EQ(game->MaxStamina(), c.maxSp) << c.level << " " << c.stat;
        EXPECT_EQ(game->hp, std::clamp(c.hp, 0, c.maxHp)) << c.level;
        EXPECT_EQ(game->mp, std::clamp(c.hp, 0, c.maxMp)) << c.level;
        EXPECT_EQ(game->sp, std::clamp(c.hp, 0, c.maxSp)) << c.level;
        // Full points show no cover over the hit-point bar.
        if (game->hp == c.maxHp && c.maxHp > 0) {
            EXPECT_FALSE(Shows(65, 12, 103 + 1, 557 + 2)) << c.level;
        }
    }
    // At the top level the next level's experience is the cap, not a wrapped level.
    EXPECT_EQ(game->ExpToReachLevel(INT32_MAX), 2000000000u);
}

TEST_F(PanelsTest, IconBarClicks) {
    struct Case {
        int x;
        int dialog;  // toggled, 0 none
    } cases[] = {{501, 0}, {503, 0}, {504, DLG_CHARACTER}, {537, 0}, {540, DLG_INVENTORY}, {600, DLG_MAGIC},
                 {620, DLG_SKILL_LIST}, {660, DLG_CHAT_LOG}, {700, DLG_SYSTEM_MENU}, {721, 0}};
    for (const Case& c : cases) {
        for (int id : {DLG_CHARACTER, DLG_INVENTORY, DLG_MAGIC, DLG_SKILL_LIST, DLG_CHAT_LOG, DLG_SYSTEM_MENU}) {
            game->CloseDialog(id);
        }
        game->DlgBoxClick_IconPanelDlg(c.x, 570);
        for (int id : {DLG_CHARACTER, DLG_INVENTORY, DLG_MAGIC, DLG_SKILL_LIST, DLG_CHAT_LOG, DLG_SYSTEM_MENU}) {
            EXPECT_EQ(game->dialogEnabled[id], id == c.dialog ? 1 : 0) << c.x << " " << id;
        }
        if (c.dialog) {
            game->DlgBoxClick_IconPanelDlg(c.x, 570);  // a second click closes it
            EXPECT_EQ(game->dialogEnabled[c.dialog], 0) << c.x;
        }
    }
    game->DlgBoxClick_IconPanelDlg(540, 554);  // on the edge row: nothing
    EXPECT_EQ(game->dialogEnabled[DLG_INVENTORY], 0);
    game->DlgBoxClick_IconPanelDlg(470, 570);
    EXPECT_EQ(SentCommands(), std::vector<uint16_t>{CMD_TOGGLE_COMBAT_MODE});
}

TEST_F(PanelsTest, WarDutyButtonOpensTheDutysDialog) {
    struct Case {
        int war, duty, dialog;
    } cases[] = {{0, 1, 0}, {1, 1, DLG_SOLDIER}, {1, 2, DLG_CONSTRUCTOR}, {1, 3, DLG_COMMANDER}, {1, 0, 0}};
    for (const Case& c : cases) {
        for (int id : {DLG_SOLDIER, DLG_CONSTRUCTOR, DLG_COMMANDER}) game->CloseDialog(id);
        game->crusadeMode = c.war;
        game->crusadeDuty = c.duty;
        game->DlgBoxClick_IconPanelDlg(430, 570);
        for (int id : {DLG_SOLDIER, DLG_CONSTRUCTOR, DLG_COMMANDER}) {
            EXPECT_EQ(game->dialogEnabled[id], id == c.dialog ? 1 : 0) << c.war << c.duty;
        }
    }
}

TEST_F(PanelsTest, IconBarHighlightsTheButtonUnderTheCursor) {
    game->DlgBoxDraw_IconPanelDlg(502, 570);  // 501..503 highlights without toggling
    EXPECT_TRUE(Shows(65, 6, 502 + 30, 554 + 30));  // below the hover text
    ClearScreen();
    game->DlgBoxDraw_IconPanelDlg(537, 570);
    EXPECT_FALSE(Shows(65, 6, 502 + 30, 554 + 30));
    EXPECT_FALSE(Shows(65, 7, 538 + 30, 554 + 30));
    // Attack mode shows its mark.
    game->combatMode = 1;
    game->DlgBoxDraw_IconPanelDlg(0, 0);
    EXPECT_TRUE(Shows(65, 5, 457 + 2, 560 + 2));
}

}  // namespace
