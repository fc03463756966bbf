/*
 * Checks how CStrTok cuts a text into tokens. Split runs NextToken until it returns null and
 * gathers the results, which a table of texts and separators compares with the expected lists. The
 * other tests cover the 255 character limit, the token buffer and IsSeparator on its own.
 */
#include "platform/str_tok.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Taking text by value gives the tokenizer a writable copy that lives as long as the loop. Tokens
// are copied out because NextToken reuses one buffer.
std::vector<std::string> Split(std::string text, const char* separators) {
    CStrTok tok(text.data(), separators);
    std::vector<std::string> tokens;
    while (char* t = tok.NextToken()) {
        tokens.emplace_back(t);
        if (tokens.size() > 1000) break;  // a tokenizer that never ends fails the test
    }
    return tokens;
}

struct SplitCase {
    const char* text;
    const char* separators;
    std::vector<std::string> tokens;
};

TEST(StrTok, SplitsByTheRulesOfEveryParser) {
    // Two separators after a token act as one when more text follows, but at the end of the text
    // the second yields an empty token: "a," gives one token, "a,," and "a,,," give two.
    const SplitCase cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a,", ",", {"a"}},
        {"a,,", ",", {"a", ""}},
        {"a,,,", ",", {"a", ""}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"one two\tthree", " \t", {"one", "two", "three"}},
        // A carriage return splits only directly before a line feed, unless it is listed.
        {"x\r\ny", "\n", {"x", "y"}},
        {"x\ry", "\n", {"x\ry"}},
        {"x\ry", "\r\n", {"x", "y"}},
        {"x\r", "\n", {"x\r"}},
        {"a\r\n", "\n", {"a", ""}},
        {"key = value\r\nnext = 2\r\n", " =\r\n", {"key", "value", "next", "2", ""}},
        // The command line's separators.
        {"w1=w2&w3 w4,w5\tw6", "&= ,\t\n", {"w1", "w2", "w3", "w4", "w5", "w6"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Split(c.text, c.separators), c.tokens) << "text \"" << c.text << "\"";
    }
}

TEST(StrTok, LongRunIsCutTo255AndTheRestSkipped) {
    for (size_t run : {254u, 255u, 256u, 300u, 1000u}) {
        std::string text = std::string(run, 'a') + ",b";
        std::vector<std::string> tokens = Split(text, ",");
        ASSERT_EQ(tokens.size(), 2u) << run;
        EXPECT_EQ(tokens[0], std::string(run < 255 ? run : 255, 'a')) << run;
        EXPECT_EQ(tokens[1], "b") << run;
    }
}

TEST(StrTok, TokenBufferIsClearedAndTextIsNotCopied) {
    char text[] = "long,x";
    CStrTok tok(text, ",");
    EXPECT_EQ(tok.length, 6);
    EXPECT_STREQ(tok.NextToken(), "long");
    char* second = tok.NextToken();
    EXPECT_EQ(second, tok.token);
    // The bytes after the short token are zero, not left over from the longer one.
    EXPECT_EQ(std::string(tok.token, 4), std::string("x\0\0\0", 4));
    EXPECT_EQ(tok.NextToken(), nullptr);
    EXPECT_EQ(tok.text, text);
}

TEST(StrTok, IsSeparator) {
    char text[] = "";
    CStrTok tok(text, ";");
    EXPECT_TRUE(tok.IsSeparator('\0', 'x'));
    // The second argument is the following character: a carriage return splits before a line feed
    // even though only the semicolon is listed.
    EXPECT_TRUE(tok.IsSeparator('\r', '\n'));
    EXPECT_FALSE(tok.IsSeparator('\r', 'x'));
    EXPECT_TRUE(tok.IsSeparator(';', 'x'));
    EXPECT_FALSE(tok.IsSeparator('a', '\n'));
    EXPECT_EQ(tok.NextToken(), nullptr);
}

}  // namespace
