#include "host/codepage.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Codepage, Cp949RoundTrip) {
    struct Case {
        std::string utf8;
        std::string cp949;
    };
    const Case cases[] = {
        {"plain ASCII 123", "plain ASCII 123"},
        {"\xEC\x95\x88\xEB\x85\x95", "\xBE\xC8\xB3\xE7"},  // two Hangul syllables
        {"a\xEA\xB0\x80z", "a\xB0\xA1z"},                // mixed with ASCII
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::Utf8ToCp949(c.utf8), c.cp949) << c.utf8;
        EXPECT_EQ(host::Cp949ToUtf8(c.cp949), c.utf8) << c.utf8;
    }
    EXPECT_EQ(host::Cp949ToUtf32("\xBE\xC8!"), std::u32string(U"\uC548!"));
}

TEST(Codepage, InvalidBytesBecomeQuestionMarks) {
    EXPECT_EQ(host::Cp949ToUtf8("a\xFF" "b"), "a?b");
    EXPECT_EQ(host::Cp949ToUtf8("ab\xBE"), "ab?");  // a lead byte cut off at the end
    EXPECT_EQ(host::Cp949ToUtf32("\xFFx"), std::u32string(U"?x"));
    EXPECT_EQ(host::Utf8ToCp949("x\xC3(y"), "x?(y");      // broken UTF-8
    // An unmappable pair that iconv consumes whole before it fails: the conversion ends there
    // without reading past the text.
    EXPECT_EQ(host::Cp949ToUtf32(std::string("\xA2\xE8")), std::u32string(U"?"));
    EXPECT_EQ(host::Cp949ToUtf8(std::string("\xA2\xE8")), "?");
    // A character the code page does not have leaves question marks and the rest.
    std::string out = host::Utf8ToCp949("\xF0\x9F\x98\x80!");
    EXPECT_EQ(out.back(), '!');
    EXPECT_EQ(out.find_first_not_of('?'), out.size() - 1);
}

TEST(Codepage, LeadBytes) {
    EXPECT_FALSE(host::IsCp949LeadByte(0x7F));
    EXPECT_FALSE(host::IsCp949LeadByte(0x80));
    EXPECT_TRUE(host::IsCp949LeadByte(0x81));
    EXPECT_TRUE(host::IsCp949LeadByte(0xFE));
    EXPECT_FALSE(host::IsCp949LeadByte(0xFF));
}

}  // namespace
