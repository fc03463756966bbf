// The chat-word filter, the forbidden names and the two scrambled word lists.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "content_writer.h"
#include "scrambled_list.h"
#include "core/curse.h"
#include "core/game_monitor.h"
#include "demo_data.h"
#include "kit/game_fixture.h"
#include "platform/msg.h"

namespace {

namespace fs = std::filesystem;

class ChatFilterTest : public qvtest::GameTest {
protected:
    // Loads a plain chat-word list into the filter.
    void LoadList(const std::string& plain) {
        qvtest::WriteTestFile("plain.tmp", plain);
        filter.ReadWordList("plain.tmp");
    }
    std::string Filter(const std::string& line, int limit = -1) {
        std::vector<char> buffer(line.begin(), line.end());
        buffer.resize(std::max<std::size_t>(line.size(), 64) + 1, 0);
        filter.FilterLine(buffer.data(), limit < 0 ? static_cast<int>(line.size()) : limit);
        return buffer.data();
    }
    CCurse filter;
};

TEST_F(ChatFilterTest, FilterCases) {
    struct Case {
        const char* list;
        const char* line;
        int limit;  // -1: the line's own length
        const char* result;
    };
    const Case cases[] = {
        {"grr\thmm\n", "a grr b", -1, "ahmmb"},
        {"grr\thmm\n", "a g.r.r b", -1, "ahmmb"},
        {"grr\thmm\n", "a g-r_r:b^", -1, "ahmmb"},
        {"grr\thmm\n", "no such word, here.", -1, "no such word, here."},
        {"grr\t\n", "well grr then", -1, ""},                // an empty replacement drops the line
        {"grr\thmm\n", "grr", -1, ""},                      // no room for the replacement: removed
        {"z\tQ\n", "abz", -1, "abz"},                       // only as the last byte: not found
        {"z\tQ\n", "zaz", -1, "aQ"},                        // found earlier: every occurrence handled
        {"ab\txaby\n", "abab", 20, "xabyxaby"},             // the inserted text is not searched again
        {"\t\t\t\n", "a b", -1, "a b"},                     // only tabs: an empty word
        {"\t\tgrr\t\thmm\t\n", "a grr b", -1, "ahmmb"},     // tabs before, between and after
        {"grr\thmm\ndarn\toops\n", "grr darn grr", 40, "hmmoopshmm"},
        {"grr\thmm\n", "a grr b", 0, "a grr b"},            // limit 0 changes nothing
        {"grr\thmm\n", "a grr b", 7000, "a grr b"},         // nor a limit of 7,000
        {"grr\thmm\n", "a grr b grr", 3, "ab"},             // no room: both removed
        {"grr\thmm\n", "grr then more words", 5, "thenm"},  // cut after the limit
    };
    for (const Case& c : cases) {
        LoadList(c.list);
        EXPECT_EQ(Filter(c.line, c.limit), c.result) << c.list << " | " << c.line;
    }
    EXPECT_EQ(filter.FilterLine(nullptr, 5), nullptr);
}

TEST_F(ChatFilterTest, StripKeepsTrailBytesOfDoubleByteCharacters) {
    struct Case {
        std::string text;
        std::string stripped;
    };
    const Case cases[] = {
        {"a_b", "ab"},
        {"\x83_", "\x83_"},
        {"\x83^x", "\x83^x"},
        {"\x82_", "\x82"},          // 0x5F is below 0x9F
        {"\x90_\xE0^", "\x90_\xE0^"},
        {"\xFD_", "\xFD"},
        {"_\x83", "\x83"},          // a separator as the first byte is dropped
        {" .-:^\t", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        filter.StripSeparators(c.text.c_str(), out, sizeof out);
        EXPECT_EQ(std::string(out), c.stripped) << c.text;
    }
    char tiny[4];
    filter.StripSeparators("abcdef", tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "abc");
}

TEST_F(ChatFilterTest, NextFieldWalksFieldsAndBoundsTheOutput) {
    const char* text = "\t\tone\t\ttwo three\t";
    char out[8];
    const char* p = filter.NextField(text, '\t', out, sizeof out);
    EXPECT_STREQ(out, "one");
    p = filter.NextField(p, '\t', out, sizeof out);
    EXPECT_STREQ(out, "two thr");  // 7 characters kept, the rest passed over
    EXPECT_EQ(*p, '\t');
    p = filter.NextField(p, '\t', out, sizeof out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(*p, 0);
}

TEST_F(ChatFilterTest, ListReadingSkipsRemarksAndJudgesPiecesOf127) {
    LoadList("$ remark\tx\n; another\tx\n\nno tab here\nok\tfine\n");
    EXPECT_STREQ(CCurse::wordList, "ok\tfine\n");

    // A 200-character line is two pieces; the first holds the tab and runs on into the next line.
    std::string longLine = std::string(100, 'a') + "\t" + std::string(99, 'b') + "\n";
    LoadList(longLine + "grr\thmm\n");
    EXPECT_EQ(std::string(CCurse::wordList), longLine.substr(0, 127) + "grr\thmm\n");
    EXPECT_EQ(filter.HasListedWord("grr grr"), 0);  // "grr" sits inside the first list line now

    // The list keeps at most 6,999 characters.
    std::string many;
    while (many.size() < 9000) many += "word\treplacement\n";
    LoadList(many);
    EXPECT_EQ(std::strlen(CCurse::wordList), 6999u);

    // A list that cannot be opened leaves the old one.
    filter.ReadWordList("missing.tmp");
    EXPECT_EQ(std::strlen(CCurse::wordList), 6999u);
}

TEST_F(ChatFilterTest, CarriageReturnsOfTheListFileAreNotPartOfAReplacement) {
    LoadList("grr\thmm\r\n");
    EXPECT_EQ(Filter("a grr b"), "ahmmb");
}

TEST_F(ChatFilterTest, LongLinesStayInsideTheWorkAreas) {
    LoadList("grr\thmm\n");
    std::string line = std::string(8000, 'x') + " grr";
    EXPECT_EQ(filter.HasListedWord(line.c_str()), 0);  // the stripped text is cut at 6,999
    std::string line2 = "grr " + std::string(8000, 'x');
    EXPECT_EQ(filter.HasListedWord(line2.c_str()), 1);
    // The stripped line is cut to 6,999 characters; the word has no room and is removed.
    EXPECT_EQ(Filter(line2, 6999), std::string(6996, 'x'));
}

// ---- Forbidden names ----

TEST_F(ChatFilterTest, ForbiddenNames) {
    qvtest::WriteTestFile("names.tmp", "\n/abc,GM\tEvil\n\nfoo/bar");
    CGameMonitor monitor;
    EXPECT_EQ(monitor.ReadWordList("names.tmp"), 5);  // the empty first token is not a word
    struct Case {
        const char* text;
        int result;
    };
    const Case cases[] = {
        {"abcx", 1}, {"xabcx", 0}, {"ABCx", 0}, {"GM", 1}, {"G", 0}, {"Evildoer", 1}, {"bar", 1}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(monitor.StartsWithWord(c.text), c.result) << c.text;
    EXPECT_EQ(monitor.StartsWithWord(nullptr), 0);
    std::string longText = "abc" + std::string(900, 'z');
    EXPECT_EQ(monitor.StartsWithWord(longText.c_str()), 1);

    std::string words;
    for (int i = 0; i < 600; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "w%03d/", i);
        words += word;
    }
    qvtest::WriteTestFile("names.tmp", words);
    EXPECT_EQ(monitor.ReadWordList("names.tmp"), 500);
    EXPECT_STREQ(monitor.words[499]->text, "w499");
    EXPECT_EQ(monitor.StartsWithWord("w550"), 0);
    EXPECT_EQ(monitor.StartsWithWord("w499"), 1);
    EXPECT_EQ(monitor.ReadWordList("missing.tmp"), 0);
}

// ---- The scrambled lists at start-up ----

class ScrambledListsTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        qvtest::GameTest::SetUp();
        fs::create_directories(dir + "/tmp");
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_) {
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        qvtest::GameTest::TearDown();
    }
    // Nothing readable is left behind: no temporary file and nothing new in "contents".
    void ExpectNoPlainCopies() {
        EXPECT_TRUE(fs::is_empty(dir + "/tmp"));
        for (const auto& entry : fs::directory_iterator(dir + "/contents")) {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "badword.txt" || name == "Curse.txt") << name;
        }
    }
    std::string oldTmp_;
    bool hadTmp_ = false;
};

TEST_F(ScrambledListsTest, BothListsAreReadFromTheirScrambledFiles) {
    for (tools::LineEnd end : {tools::LineEnd::Lf, tools::LineEnd::CrLf}) {
        ASSERT_TRUE(tools::WriteForbiddenNames(".", tools::DemoForbiddenNames(), end));
        ASSERT_TRUE(tools::WriteChatWords(".", tools::DemoChatWords(), end));
        CGame& g = MakeGame();
        ASSERT_EQ(g.ReadForbiddenNameList(), 1);
        ASSERT_NE(g.gameMonitor, nullptr);
        const auto& names = tools::DemoForbiddenNames();
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_STREQ(g.gameMonitor->words[i]->text, names[i].c_str());
        EXPECT_EQ(g.gameMonitor->words[names.size()], nullptr);
        ASSERT_EQ(g.ReadChatWordList(), 1);
        EXPECT_STREQ(CCurse::wordList, "grr\thmm\ndarn\toops\nspamlink\t\n");
        char line[] = "oh grr";
        EXPECT_STREQ(g.chatFilter.FilterLine(line, 6), "ohhmm");
        ExpectNoPlainCopies();
        delete game;
        game = nullptr;
        g_game = nullptr;
    }
}

TEST_F(ScrambledListsTest, BrokenScrambledFilesFail) {
    ASSERT_TRUE(tools::WriteForbiddenNames(".", {"abc"}));
    ASSERT_TRUE(tools::WriteChatWords(".", {{"grr", "hmm"}}));
    std::string good = qvtest::ReadTestFile("contents\\badword.txt");
    struct Case {
        std::string bytes;
        int32_t result;
    };
    const Case cases[] = {
        {good, 1},
        {good + "x", 0},                        // body longer than the header says
        {good.substr(0, good.size() - 1), 0},  // truncated body
        {good.substr(0, 6), 0},                 // shorter than the header
        {"", 0},
        {tools::ScrambleList(""), 1},           // an empty list
    };
    CGame& g = MakeGame();
    for (const Case& c : cases) {
        qvtest::WriteTestFile("contents/badword.txt", c.bytes);
        EXPECT_EQ(g.ReadForbiddenNameList(), c.result) << c.bytes.size();
        ASSERT_NE(g.gameMonitor, nullptr);
        ExpectNoPlainCopies();
    }
    fs::remove(dir + "/contents/Curse.txt");
    EXPECT_EQ(g.ReadChatWordList(), 0);
    fs::remove(dir + "/contents/badword.txt");
    EXPECT_EQ(g.ReadForbiddenNameList(), 0);
    EXPECT_TRUE(fs::is_empty(dir + "/tmp"));
}

}  // namespace
