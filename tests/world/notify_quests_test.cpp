// Notification handlers of quests, manufacture and crafting, fishing and the prophecy slates.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "content_writer.h"
#include "core/dialog_box.h"
#include "notice_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Feeds hand-built notification messages to the game through Dispatch and checks what they leave
// behind: dialog state, talk lines, quest fields, chat lines and sounds. Offer and Outcome build
// the two quest messages whose handlers load a text page and append lines to it, so WritePage has
// to put the page file in place before the dispatch. TalkLines reads the resulting table back.
// Messages are filled by byte offset, and several are cut short to pin down how absent fields
// read. Sounds() hands out what was played since its last call, so its position within a test
// matters.
class NotifyQuestsTest : public qvtest::NoticeTest {
protected:
    // A text page of the NPC-talk dialog with the given number of lines.
    static void WritePage(int number, int lines) {
        std::vector<std::string> text;
        for (int k = 0; k < lines; ++k) text.push_back("page line " + std::to_string(k));
        // The number is that of the file, not of the offer: an offer adds 20 to its page, so
        // Offer(5, ...) needs WritePage(25, ...).
        qvtest::WriteTestFile("contents/contents" + std::to_string(number) + ".txt", tools::TextPageText(text));
    }
    // The NPC-talk lines from entry first on, up to the first empty entry.
    Texts TalkLines(int first) const {
        Texts out;
        // Stopping at the first null entry means that lines behind a gap would not be seen.
        for (int k = first; k < MAX_TEXT_LINES && game->npcTalkLines[k]; ++k) out.emplace_back(game->npcTalkLines[k]->text);
        return out;
    }
    static kit::Payload Offer(int16_t page, int16_t type, const std::string& map, int16_t x = 0) {
        kit::Payload p = Notice(NOTE_QUEST_OFFER, 64);
        // The numbers reappear in the expected texts: 30 contribution points, target type 14
        // (Orc), 12 to slay, and a position of x,44 within 9 blocks.
        p.U16(6, page).U16(8, type).U16(12, 30).U16(14, 14).U16(16, 12).U16(18, x).U16(20, 44).U16(22, 9);
        p.Str(44, map);
        return p;
    }
    static kit::Payload Outcome(int16_t type, uint16_t outcome, int32_t amount, const std::string& prize,
                                int32_t points) {
        // The prize name has the 20 bytes from 14 to 33; the points behind it are the new
        // contribution total, not a difference.
        kit::Payload p = Notice(NOTE_QUEST_OUTCOME, 38);
        p.U16(6, type).U16(8, outcome).U32(10, amount).Str(14, prize).U32(34, points);
        return p;
    }
};

TEST_F(NotifyQuestsTest, OfferOutsideThePageRangeOpensTheDialogWithoutQuestLines) {
    WritePage(20, 2);
    WritePage(121, 2);
    // Pages 0 and 101 lead to files 20 and 121, which both exist. The page itself therefore loads,
    // and a type 1 offer that was accepted would show up as more than two lines.
    for (int16_t page : {0, 101}) {
        // Closed first, so that the enabled check proves that this offer opened the dialog.
        game->CloseDialog(DLG_NPC_TALK);
        Dispatch(Offer(page, 1, "NONE"));
        EXPECT_TRUE(game->dialogEnabled[DLG_NPC_TALK]);
        EXPECT_EQ(game->dialogs[DLG_NPC_TALK].v[1], page + 20);
        EXPECT_EQ(game->dialogs[DLG_NPC_TALK].mode, 1);
        EXPECT_EQ(TalkLines(0).size(), 2u) << page;
    }
}

TEST_F(NotifyQuestsTest, OfferTextsByQuestTypeFollowTheLoadedPage) {
    // The closing question belongs to types 1 and 7 here; type 10 ends with its own question and
    // type 3 adds a single blank line.
    const Texts closing = {"  ", "I will appreciate it if you succeed.", "So, would you?", "  "};
    auto with = [&](Texts lines, bool close) {
        if (close) lines.insert(lines.end(), closing.begin(), closing.end());
        return lines;
    };
    // For type 1 the map "NONE" gives "Anywhere" and no contribution line, even with x at 55. A
    // named map shows its display name, and the position line appears with x at 70 but not with x
    // at 0. For type 10 a name that merely begins with NONE gives the unknown destination.
    const struct {
        int16_t type;
        const char* map;
        int16_t x;
        Texts lines;
    } cases[] = {
        {1, "NONE", 55, with({"  ", "Objective: slay 12 Orc", "Location : Anywhere"}, true)},
        {1, "centrevale", 0, with({"  ", "Objective: slay 12 Orc", "Map : Centrevale", "Contribution:30Points"}, true)},
        {1, "huntzone3", 70,
         with({"  ", "Objective: slay 12 Orc", "Map : Death Valley", "Position: 70,44 within 9 blocks",
               "Contribution:30Points"},
              true)},
        {7, "centrevale", 0,
         with({"  ", "Objective: Observe the enemy", "Map : Centrevale", "Contribution: 30Points"}, true)},
        {10, "NONEXIST", 0,
         {"  ", "Operation plan: Enemy rear invasion", "Direct teleport to enemy's rear region",
          "and try to destroy the main facilities", "or a mission of making guerila tactics",
          "to obstruct their actions", " ", "Teleport destination: presuposition unknown", "  ",
          "Would you try this quest?", "  "}},
        {10, "huntzone1", 0,
         {"  ", "Operation plan: Enemy rear invasion", "Direct teleport to enemy's rear region",
          "and try to destroy the main facilities", "or a mission of making guerila tactics",
          "to obstruct their actions", " ", "Teleport destination: Rocky Highland", "  ",
          "Would you try this quest?", "  "}},
        {3, "centrevale", 0, {"  "}},
    };
    WritePage(25, 3);
    for (const auto& c : cases) {
        game->CloseDialog(DLG_NPC_TALK);
        Dispatch(Offer(5, c.type, c.map, c.x));
        // v[0] holds the number of lines loaded from the page, which is also the entry where the
        // quest lines begin.
        EXPECT_EQ(game->dialogs[DLG_NPC_TALK].v[0], 3);
        EXPECT_EQ(TalkLines(0)[0], "page line 0");
        // The last case expects one line right after a case with eleven, so it also proves that
        // the entries of the previous offer are gone.
        EXPECT_EQ(TalkLines(3), c.lines) << c.type << " " << c.map;
    }
}

TEST_F(NotifyQuestsTest, OfferLinesStayInsideTheLineTable) {
    // A page that leaves two free entries: the rest of the quest lines are dropped.
    WritePage(26, MAX_TEXT_LINES - 2);
    Dispatch(Offer(6, 10, "NONE"));
    // Type 10 has eleven lines; the first two fill the table and the other nine have no place.
    EXPECT_EQ(TalkLines(MAX_TEXT_LINES - 2), (Texts{"  ", "Operation plan: Enemy rear invasion"}));

    // A page that failed to load: the quest lines start at the top of the table.
    game->CloseDialog(DLG_NPC_TALK);
    Dispatch(Offer(7, 7, "NONE"));
    // No file 27 was written. The count is then -1 rather than 0, so it can't serve directly as
    // the index of the first free entry.
    EXPECT_EQ(game->dialogs[DLG_NPC_TALK].v[0], -1);
    EXPECT_EQ(TalkLines(0).at(1), "Objective: Observe the enemy");
}

TEST_F(NotifyQuestsTest, TruncatedOfferReadsMissingFieldsAsZero) {
    WritePage(25, 1);
    // Ten bytes end right behind the type field at 8. Target type 0 has no name, which leaves the
    // space at the end of "slay 0 ", and x reads as 0, so there is no position line.
    kit::Payload p = Notice(NOTE_QUEST_OFFER, 10);
    p.U16(6, 5).U16(8, 1);
    Dispatch(p);
    // Type 1 with no map name is a named map of no name; the absent numbers are zero.
    EXPECT_EQ(TalkLines(1), (Texts{"  ", "Objective: slay 0 ", "Map : ", "Contribution:0Points", "  ",
                                   "I will appreciate it if you succeed.", "So, would you?", "  "}));
}

TEST_F(NotifyQuestsTest, QuestStateStoresTheRecord) {
    // A leftover name makes sure that the stored one is really replaced.
    std::strcpy(game->questMapName, "stale-map-name");
    kit::Payload p = Notice(NOTE_QUEST_STATE, 44);
    p.U16(6, 3).U16(8, 1).U16(10, 0xFFFF).U16(12, 14).U16(14, 20).U16(16, 100).U16(18, 120).U16(20, 8);
    // The name is exactly 20 characters and fills the message from 24 to its end at 44, so no
    // terminator arrives with it. The 0xFFFF values must come out as -1, that is, be read as
    // signed 16-bit numbers.
    p.U16(22, 0xFFFF).Str(24, "torvale-quest-area-2");
    Dispatch(p);
    EXPECT_EQ(game->questClient, 3);
    EXPECT_EQ(game->questType, 1);
    EXPECT_EQ(game->questContribution, -1);
    EXPECT_EQ(game->questTargetType, 14);
    EXPECT_EQ(game->questTargetCount, 20);
    EXPECT_EQ(game->questX, 100);
    EXPECT_EQ(game->questY, 120);
    EXPECT_EQ(game->questRange, 8);
    EXPECT_EQ(game->questCompleted, -1);
    EXPECT_STREQ(game->questMapName, "torvale-quest-area-2");

    // Cut inside the map name: the name stops at the end of the message.
    kit::Payload cut = Notice(NOTE_QUEST_STATE, 27);
    cut.U16(8, 7).Str(24, "abc");
    Dispatch(cut);
    EXPECT_EQ(game->questType, 7);
    // Offset 22 lies within the 27 bytes and was not set, so the -1 of the first record gives way
    // to 0.
    EXPECT_EQ(game->questCompleted, 0);
    EXPECT_STREQ(game->questMapName, "abc");
}

TEST_F(NotifyQuestsTest, QuestCancelledAndCompletedOpenTheQuestDialog) {
    EnableSound();
    game->questType = 1;
    Dispatch(NOTE_QUEST_CANCELLED);
    EXPECT_EQ(game->questType, 0);
    EXPECT_TRUE(game->dialogEnabled[DLG_QUEST]);
    EXPECT_EQ(game->dialogs[DLG_QUEST].mode, 2);
    EXPECT_TRUE(Lines().empty());

    Dispatch(NOTE_QUEST_COMPLETED);
    EXPECT_EQ(game->questCompleted, 1);
    EXPECT_EQ(game->dialogs[DLG_QUEST].mode, 1);
    // The sounds were not read after the cancellation, so this list covers both notices.
    EXPECT_EQ(Sounds(), (Texts{"C21", "E23"}));
    EXPECT_EQ(Lines(), Texts{"Congratulations! You completed your quest!"});
}

TEST_F(NotifyQuestsTest, FailedOutcomeUpdatesPointsAndOpensThePageOnly) {
    WritePage(141, 2);
    game->contribution = 30;
    game->questType = 1;
    // Outcome 0 leads to page 141 for type 1, where outcome 1 leads to 131. The 500 Gold must not
    // appear, and the quest stays active; the contribution simply takes the sent total of 25.
    Dispatch(Outcome(1, 0, 500, "Gold", 25));
    EXPECT_EQ(game->contribution, 25);
    EXPECT_EQ(game->questType, 1);
    EXPECT_EQ(game->dialogs[DLG_NPC_TALK].v[1], 141);
    EXPECT_EQ(TalkLines(0).size(), 2u);
}

TEST_F(NotifyQuestsTest, CompletedOutcomeClearsTheQuestAndWritesThePrize) {
    // A prize sent under these bytes is worded as experience points instead of as an amount
    // followed by its name.
    const std::string experience = "\xB0\xE6\xC7\xE8\xC4\xA1";
    // The last line compares the old total with the sent one: 45 - 30 is an ascent of 15, 25 - 30
    // a descent of 5, and equal totals count as a descent of 0. The handler thus needs the old
    // contribution before it overwrites it. An amount of 0 leaves the prize line blank but keeps
    // its place.
    const struct {
        int32_t amount;
        std::string prize;
        int32_t before, after;
        Texts lines;
    } cases[] = {
        {900, experience, 30, 45, {"  ", "Prize: Experience 900 points", "  ", "Contribution ascent to 15 points."}},
        {0, experience, 30, 25, {"  ", "", "  ", "Contribution descent to 5 points."}},
        {3, "Gold", 30, 30, {"  ", "Prize: 3 Gold", "  ", "Contribution descent to 0 points."}},
    };
    // Four page lines put the outcome lines into entries 4 to 7.
    WritePage(131, 4);
    for (const auto& c : cases) {
        game->CloseDialog(DLG_NPC_TALK);
        game->contribution = c.before;
        // Nonzero values, so that the clearing of the record is visible in each round.
        game->questType = game->questX = game->questRemaining = 7;
        game->questCompleted = 1;
        std::strcpy(game->questMapName, "centrevale");
        Dispatch(Outcome(1, 1, c.amount, c.prize, c.after));
        EXPECT_EQ(game->contribution, c.after);
        EXPECT_EQ(game->questType, 0);
        EXPECT_EQ(game->questX, 0);
        EXPECT_EQ(game->questRemaining, 0);
        EXPECT_EQ(game->questCompleted, 0);
        EXPECT_STREQ(game->questMapName, "");
        EXPECT_EQ(game->dialogs[DLG_NPC_TALK].v[1], 131);
        ASSERT_NE(game->npcTalkLines[5], nullptr);
        std::vector<std::string> got;
        for (int k = 4; k < 8; ++k) got.emplace_back(game->npcTalkLines[k]->text);
        EXPECT_EQ(got, c.lines) << c.prize;
    }
}

TEST_F(NotifyQuestsTest, OutcomeLinesStayInsideTheLineTable) {
    WritePage(131, MAX_TEXT_LINES - 1);
    Dispatch(Outcome(1, 1, 5, "Gold", 0));
    // Of the four outcome lines just the leading blank one fits into the last entry.
    EXPECT_EQ(TalkLines(MAX_TEXT_LINES - 1), Texts{"  "});
}

TEST_F(NotifyQuestsTest, ManufactureResultPages) {
    EnableSound();
    kit::Payload ok = Notice(NOTE_MANUFACTURE_SUCCESS, 10);
    // 10050 must arrive as a flag of 1 in text[2] and -50 in text[3], the negated excess over
    // 10000.
    ok.U16(6, 10050).U16(8, 321);
    Dispatch(ok);
    // A reference into the game, so the later checks on box see the state after the failure notice
    // as well.
    const CDialogBox& box = game->dialogs[DLG_SKILL];
    EXPECT_TRUE(game->dialogEnabled[DLG_SKILL]);
    EXPECT_EQ(box.mode, 6);
    EXPECT_EQ(box.text[2], 1);
    EXPECT_EQ(box.text[3], static_cast<char>(-50));
    EXPECT_EQ(box.v[0], 321);
    EXPECT_EQ(Lines(), Texts{"Item manufacture success!"});
    EXPECT_EQ(Sounds(), (Texts{"E23", "C21"}));

    ClearLines();
    Dispatch(NOTE_MANUFACTURE_FAILED);
    EXPECT_EQ(box.mode, 6);
    EXPECT_EQ(box.text[2], 0);
    EXPECT_EQ(Lines(), Texts{"Failed on manufacturing item."});
    EXPECT_EQ(Sounds(), Texts{"E24"});
}

TEST_F(NotifyQuestsTest, CraftingTakesThePendingCostWithoutLowerLimit) {
    EnableSound();
    game->OpenDialog(DLG_SKILL, 3, 0, 0, nullptr);
    game->contribution = 8;
    game->craftContributionCost = 10;
    Dispatch(NOTE_CRAFT_SUCCESS);
    // 8 - 10 gives -2: the total is not held at zero. The pending cost is cleared with it, so a
    // second notice can't take it again.
    EXPECT_EQ(game->contribution, -2);
    EXPECT_EQ(game->craftContributionCost, 0);
    EXPECT_FALSE(game->dialogEnabled[DLG_SKILL]);
    EXPECT_EQ(Lines(), Texts{"Item manufacture success!"});
    EXPECT_EQ(Sounds(), (Texts{"E23", "C21"}));

    // 0x10001 has 1 in its low half, so reading the reason as 16 bits would wrongly report missing
    // material. With length 8 those two low bytes do arrive, yet the incomplete field must not
    // count as reason 1.
    const struct {
        int32_t reason;
        size_t length;
        const char* line;
    } cases[] = {{1, 10, "There is not enough material"},
                 {2, 10, "There is not enough Contribution Point"},
                 {0x10001, 10, "Crafting failed"},
                 {1, 8, "Crafting failed"}};  // reason cut off
    for (const auto& c : cases) {
        ClearLines();
        game->craftContributionCost = 4;
        kit::Payload p = Notice(NOTE_CRAFT_FAILED, c.length);
        // Writes the reason lowest byte first and stops at the end of the message, so the short
        // case carries just 01 00.
        for (size_t b = 0; b < 4 && 6 + b < c.length; ++b) p.U8(6 + b, (c.reason >> (8 * b)) & 0xFF);
        Dispatch(p);
        EXPECT_EQ(game->craftContributionCost, 0);
        EXPECT_EQ(Lines(), Texts{c.line});
        EXPECT_EQ(Sounds(), Texts{"E24"});
    }
}

TEST_F(NotifyQuestsTest, FishingCourse) {
    EnableSound();
    kit::Payload start = Notice(NOTE_FISHING_STARTED, 32);
    // 40000 must stay positive while 0xFFFE becomes -2, so neighbouring fields differ in
    // signedness. The name is one letter longer than what is kept.
    start.U16(6, 40000).U16(8, 0xFFFE).U16(10, 7).Str(12, "Golden Carp of Lakes!");
    Dispatch(start);
    const CDialogBox& box = game->dialogs[DLG_FISHING];
    EXPECT_TRUE(game->dialogEnabled[DLG_FISHING]);
    EXPECT_EQ(box.v[0], 0);
    EXPECT_EQ(box.v[1], 40000);
    EXPECT_EQ(box.v[2], -2);
    EXPECT_EQ(box.v[3], 7);
    EXPECT_STREQ(box.text, "Golden Carp of Lakes");  // 20 bytes of name
    EXPECT_EQ(Lines(), Texts{"Started to fish..."});

    kit::Payload odds = Notice(NOTE_FISHING_ODDS, 8);
    odds.U16(6, 65000);
    Dispatch(odds);
    EXPECT_EQ(box.v[0], 65000);

    ClearLines();
    Dispatch(NOTE_FISHING_SUCCESS);
    EXPECT_EQ(Lines(), Texts{"You were successful on fishing!!! "});
    // Covers the start and odds notices too, since the sounds were not read before.
    EXPECT_EQ(Sounds(), (Texts{"E23", "E17", "C21"}));
    Dispatch(NOTE_FISHING_FAILED);
    EXPECT_EQ(Lines().back(), "You failed to fish...");
    EXPECT_EQ(Sounds(), Texts{"E24"});
}

TEST_F(NotifyQuestsTest, FishingInterruptedClosesTheDialogForKnownReasons) {
    const struct {
        uint16_t reason;
        const char* line;
    } cases[] = {{0, "You can't fish anymore because you were disturbed!"},
                 {1, "The other player took first the fish. What a pity it is!"},
                 {2, "You can't fish anymore. The fish left!"},
                 {3, nullptr},
                 {0xFFFF, nullptr}};
    for (const auto& c : cases) {
        ClearLines();
        // Opened for each reason, so that a dialog left open and one that was closed can be told
        // apart.
        game->OpenDialog(DLG_FISHING, 0, 0, 0, nullptr);
        kit::Payload p = Notice(NOTE_FISHING_INTERRUPTED, 8);
        p.U16(6, c.reason);
        Dispatch(p);
        // A reason without a line must leave the dialog open and print nothing.
        EXPECT_EQ(game->dialogEnabled[DLG_FISHING] != 0, c.line == nullptr) << c.reason;
        EXPECT_EQ(Lines(), c.line ? Texts{c.line} : Texts{});
        game->CloseDialog(DLG_FISHING);
    }
}

// The cases build on each other, because slateActive is not reset in the loop. The end notices in
// between bring it back to 0, so the next effect has to set it anew.
TEST_F(NotifyQuestsTest, SlateEffectsSetAndClearTheActiveMark) {
    const struct {
        uint16_t subType;
        const char* line;
        int active;
    } cases[] = {
        {NOTE_SLATE_INVINCIBLE, "You are invincible by divine protection of Varneth, the GOD OF JUSTICE.", 1},
        {NOTE_SLATE_EFFECT_ENDED, "The effect of the prophecy-slate is disappeared.", 0},
        {NOTE_SLATE_MANA, "Your mana will be refilled by great Wizard.", 1},
        {NOTE_SLATE_EFFECT_ENDED, "The effect of the prophecy-slate is disappeared.", 0},
        {NOTE_SLATE_EXPERIENCE,
         "You've got the wisdom. Now, the amount of experience, wich you get from enermy, is icreased.", 1},
        {NOTE_SLATE_EFFECT_ENDED, "The effect of the prophecy-slate is disappeared.", 0},
        {NOTE_SLATE_BERSERK, "Berserk magic casted!", 1},
    };
    for (const auto& c : cases) {
        ClearLines();
        Dispatch(c.subType);
        EXPECT_EQ(game->slateActive, c.active);
        EXPECT_EQ(Lines(), Texts{c.line});
    }
}

}  // namespace
