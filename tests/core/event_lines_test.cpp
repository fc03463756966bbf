// The two event-line lists.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "kit/game_fixture.h"

namespace {

using EventLinesTest = qvtest::GameTest;

TEST_F(EventLinesTest, ListsRollAndKeepTheNewestLast) {
    CGame& g = MakeGame();
    g.gameFrameTime = 10;
    for (int i = 0; i < 8; ++i) g.PushEventLine(("line " + std::to_string(i)).c_str(), 0, 0);
    EXPECT_STREQ(g.topEventLines[5].text, "line 7");
    EXPECT_STREQ(g.topEventLines[0].text, "line 2");
    EXPECT_EQ(g.topEventLines[5].time, 10u);

    g.gameFrameTime = 20;
    // The colour, 10, picks the lower list, not the last argument; the upper list keeps its newest
    // line.
    g.PushEventLine("to the lower list", 10, 1);
    EXPECT_STREQ(g.bottomEventLines[5].text, "to the lower list");
    EXPECT_EQ(g.bottomEventLines[5].colour, 10);
    EXPECT_EQ(g.bottomEventLines[5].time, 20u);
    EXPECT_STREQ(g.topEventLines[5].text, "line 7");
}

TEST_F(EventLinesTest, DuplicatesOfTheNewestUpperLineAreDropped) {
    CGame& g = MakeGame();
    g.PushEventLine("same", 1, 0);
    g.PushEventLine("same", 1, 0);
    // Had the repeat been stored, the first copy would have rolled up to index 4.
    EXPECT_STREQ(g.topEventLines[4].text, "");
    g.PushEventLine("same", 10, 0);  // compared with the upper list whatever the kind
    EXPECT_STREQ(g.bottomEventLines[5].text, "");
    // A last argument of 1 turns the comparison off, so this repeat is stored.
    g.PushEventLine("same", 1, 1);
    EXPECT_STREQ(g.topEventLines[4].text, "same");
}

TEST_F(EventLinesTest, LongTextsAreCutAtNinetyFiveCharacters) {
    CGame& g = MakeGame();
    std::string text(200, 'q');
    g.PushEventLine(text.c_str(), 2, 0);
    EXPECT_EQ(std::strlen(g.topEventLines[5].text), 95u);
    // A null text is stored as an empty line, which replaces the long one at index 5.
    g.PushEventLine(nullptr, 2, 1);
    EXPECT_STREQ(g.topEventLines[5].text, "");
}

}  // namespace
