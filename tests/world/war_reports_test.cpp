// The war notices on the top banner and the war reports written into the text window: their
// lines and the sounds that tell the player's side how the news stands.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "world/notice_fixture.h"

namespace {

// Feeds war notices to the game as raw messages and checks the banner, the lines of the text
// window and the sounds they cause. Every game message is loaded with a text that holds its own
// index, so a line such as "m69" shows exactly which message was picked. Citizens hear sounds that
// depend on their side, while a player who is no citizen gets neutral ones.
class WarReportsTest : public qvtest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        EnableSound();
        for (int k = 0; k < 92; ++k) SetMessage(k, ("m" + std::to_string(k)).c_str());
    }
    void Strike(const char* town, int a, int b) {
        Dispatch(Notice(NOTE_STRIKE_DAMAGE_REPORT, 34)
                     .U16(6, a).U16(8, b).U16(10, 3).Str(12, town).U16(22, 4).U16(24, 2).U16(26, 70).U16(28, 60));
    }
    std::string Line(int k) const {
        const CMsg* m = game->textLines[k];
        return m ? m->text : "<none>";
    }
};

TEST_F(WarReportsTest, CrusadeNoticesShowTheirBanner) {
    game->warBuildX = 120;
    game->warBuildY = 240;
    struct Case {
        uint16_t subType;
        int kind;
        std::string text;
        int seconds;
    } cases[] = {
        {NOTE_CRUSADE_NOTICE, 1, "m0", 5},
        {NOTE_CRUSADE_NOTICE, 2, "m10", 10},
        {NOTE_CRUSADE_NOTICE, 3, "m91", 5},
        {NOTE_CRUSADE_NOTICE, 4, "m11", 10},
        {NOTE_CRUSADE_LOCATION_NOTICE, 1, "m18", 5},
        {NOTE_CRUSADE_LOCATION_NOTICE, 2, "m19 XY(120, 240)", 5},
        {NOTE_CRUSADE_LOCATION_NOTICE, 4, "m20", 5},
    };
    for (const Case& c : cases) {
        // Emptied first, so that the banner of the previous row cannot pass for this one.
        game->topMessage[0] = 0;
        Dispatch(Notice(c.subType, 8).U16(6, c.kind));
        EXPECT_EQ(std::string(game->topMessage), c.text);
        EXPECT_EQ(game->topMessageSeconds, c.seconds);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"E25"});
    }
    game->topMessage[0] = 0;
    Dispatch(Notice(NOTE_CRUSADE_NOTICE, 8).U16(6, 5));
    EXPECT_EQ(game->topMessage[0], 0);
}

TEST_F(WarReportsTest, StrikeReportByTownAndDamage) {
    game->isCitizen = 1;
    game->townSide = 1;
    struct Case {
        const char* town;
        int a, b;
        std::vector<std::string> sounds;
        int firstMessage, count;
    } cases[] = {
        {"torvale", 5, 0, {"E25"}, 69, 6},
        {"kessra", 5, 0, {"E25"}, 59, 4},
        {"torvale", 0, 5, {"E24"}, 83, 8},
        {"kessra", 0, 5, {"E23"}, 66, 3},
        {"torvale", 5, 5, {"E24", "C12", "C13"}, 75, 8},
        {"kessra", 5, 5, {"E23", "C21", "C22"}, 63, 3},
    };
    for (const Case& c : cases) {
        Strike(c.town, c.a, c.b);
        EXPECT_EQ(Sounds(), c.sounds) << c.town << c.a << c.b;
        EXPECT_EQ(Line(0), std::string(c.town) == "torvale" ? "m2" : "m7");
        EXPECT_EQ(Line(10), "m" + std::to_string(c.firstMessage));
        EXPECT_EQ(Line(9 + c.count), "m" + std::to_string(c.firstMessage + c.count - 1));
        EXPECT_EQ(Line(17), c.count == 8 ? "m" + std::to_string(c.firstMessage + 7) : " ");
        EXPECT_EQ(Line(18), "<none>");
        EXPECT_TRUE(game->dialogEnabled[DLG_TEXT]);
    }
    EXPECT_EQ(Line(3), "m4 5");
    EXPECT_EQ(Line(6), "m58 4");
    EXPECT_EQ(Line(8), "Building durability : 70 60 0 0");
    EXPECT_EQ(Line(2), " ");

    // A traveller reads the damage only.
    game->isCitizen = 0;
    Strike("kessra", 5, 5);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"E25"});
    EXPECT_EQ(Line(9), " ");
    EXPECT_EQ(Line(10), "<none>");
}

TEST_F(WarReportsTest, StrikeReportOnAnotherTownOrWithoutMessages) {
    Strike("elsewhere", 1, 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(game->dialogEnabled[DLG_TEXT]);
    EXPECT_EQ(Line(0), "<none>");
    game->CloseDialog(DLG_TEXT);
    Strike("torvale", 1, 1);
    // Removing this one message, the last index loaded, is enough to suppress the whole report,
    // and the window stays closed.
    delete game->gameMessages[91];
    game->gameMessages[91] = nullptr;
    game->CloseDialog(DLG_TEXT);
    Strike("torvale", 1, 1);
    EXPECT_EQ(Line(0), "<none>");
    EXPECT_FALSE(game->dialogEnabled[DLG_TEXT]);
}

TEST_F(WarReportsTest, HolyWarResultBySide) {
    struct Case {
        int citizen, side, winner;
        std::string outcome, line5;
        std::vector<std::string> sounds;
    } cases[] = {
        {1, 1, 1, "in favor of Torvale.", "Congratulation.", {"E25", "E23", "C21", "C22"}},
        {1, 0, 1, "in favor of Torvale.", "To our regret", {"E25", "E24", "C12", "C13"}},
        {1, 0, 2, "in favor of Kessra.", "Congratulation.", {"E25", "E23", "C21", "C22"}},
        {1, 1, 0, "in a tie.", " ", {"E25", "E25"}},
        {0, 1, 2, "in favor of Kessra.", " ", {"E25", "E25"}},
    };
    for (const Case& c : cases) {
        game->isCitizen = c.citizen;
        game->townSide = c.side;
        game->OpenDialog(DLG_SOLDIER, 0, 0, 0, nullptr);
        game->torvaleFlags = 3;
        Dispatch(Notice(NOTE_HOLY_WAR_RESULT, 8).U16(6, c.winner));
        EXPECT_EQ(Line(0), "Sunderwar holy war has been closed!");
        EXPECT_EQ(Line(3), c.outcome);
        EXPECT_EQ(Line(5), c.line5);
        EXPECT_EQ(Line(17), " ");
        EXPECT_EQ(Sounds(), c.sounds) << c.winner;
        EXPECT_TRUE(game->dialogEnabled[DLG_TEXT]);
        EXPECT_FALSE(game->dialogEnabled[DLG_SOLDIER]);
        EXPECT_EQ(game->torvaleFlags, -1);
    }
}

}  // namespace
