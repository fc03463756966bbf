#include "platform/misc.h"
#include <gtest/gtest.h>
#include <string>
#include "host/files.h"
#include "kit/temp_dir.h"
#include "scrambled_list.h"

namespace {

TEST(Misc, GetDirectionBySigns) {
    struct Case {
        int32_t sx, sy, dx, dy;
        uint8_t dir;
    };
    const Case cases[] = {
        {10, 10, 10, 10, 0}, {10, 10, 10, 9, 1}, {10, 10, 12, 9, 2}, {10, 10, 11, 10, 3}, {10, 10, 11, 11, 4},
        {10, 10, 10, 11, 5}, {10, 10, 9, 11, 6}, {10, 10, 9, 10, 7},  {10, 10, 9, 9, 8},
        // The differences are taken as 16-bit values: 65536 apart is the same column.
        {70000, 10, 4464, 10, 0}, {40000, 0, 0, 0, 3},
    };
    CMisc misc;
    for (const Case& c : cases) {
        EXPECT_EQ(misc.GetDirection(c.sx, c.sy, c.dx, c.dy), c.dir)
            << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy;
    }
}

TEST(Misc, GetDirectionBySlope) {
    struct Case {
        int16_t sx, sy, dx, dy;
        uint8_t dir;
    };
    const Case cases[] = {
        {10, 10, 11, 20, 5},  // r = 0.1
        {10, 10, 20, 13, 3},  // r = 3.33
        {10, 10, 13, 11, 4},  // r = 3 counts as diagonal
        {10, 10, 7, 9, 8},    // r = 3
        {10, 10, 10, 10, 1},  // same point
        {10, 10, 10, 5, 1},   {10, 10, 10, 15, 5}, {10, 10, 5, 10, 7}, {10, 10, 15, 10, 3},
        {10, 10, 7, 11, 6},   // r = -3, target west
        {10, 10, 13, 9, 2},   // r = -3, target east
        {10, 10, 11, 14, 5},  // r = 1/4
        {10, 10, 11, 13, 4},  // r = 1/3 lies just above the single-precision 0.3333: diagonal
        {10, 10, 9, 13, 6},   // r = -1/3
        {10, 10, 9, 7, 8},    // r = 1/3 going north-west
    };
    CMisc misc;
    for (const Case& c : cases) {
        EXPECT_EQ(misc.GetDirectionBySlope(c.sx, c.sy, c.dx, c.dy), c.dir)
            << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy;
    }
}

TEST(Misc, StepAlongLine) {
    CMisc misc;
    int32_t x = -1, y = -1, e = 0;
    misc.StepAlongLine(0, 0, 4, 2, &x, &y, &e, 4);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(e, 4);

    e = 0;
    misc.StepAlongLine(0, 0, 4, 2, &x, &y, &e, 10);  // stops once the steps exceed the major length
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(e, 2);

    e = 7;
    misc.StepAlongLine(3, 3, 3, 3, &x, &y, &e, 5);  // same point: the error term stays
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(e, 7);

    e = 0;
    misc.StepAlongLine(0, 0, -1, -6, &x, &y, &e, 0);  // one step even for n = 0, along y
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(e, 1);
}

TEST(Misc, StepAlongLineContinuesAPathFrameByFrame) {
    // Walking a path one step per call with the error kept lands where one long walk lands.
    CMisc misc;
    int32_t x = 0, y = 0, e = 0;
    int32_t lx, ly, le = 0;
    misc.StepAlongLine(0, 0, 10, -7, &lx, &ly, &le, 5);
    for (int i = 0; i < 5; ++i) {
        int32_t nx, ny;
        // Each call starts from the point reached, aiming at the same far point shifted along.
        misc.StepAlongLine(x, y, x + 10, y - 7, &nx, &ny, &e, 1);
        x = nx;
        y = ny;
    }
    EXPECT_EQ(x, lx);
    EXPECT_EQ(y, ly);
    EXPECT_EQ(e, le);
}

TEST(Misc, TextTests) {
    struct Case {
        const char* text;
        int noSpace, sevenBit, alnum, email;
    };
    const Case cases[] = {
        {"", 1, 1, 1, 0},
        {"abcXYZ09", 1, 1, 1, 0},
        {"a b", 0, 1, 0, 0},
        {"a_b", 1, 1, 0, 0},
        {"\xB0\xA1", 1, 0, 0, 0},
        {"a@b.c", 1, 1, 0, 0},      // 5 characters: too short
        {"ab@c.d", 1, 1, 0, 0},     // 6 characters: too short whatever it holds
        {"ab@cd.e", 1, 1, 0, 1},    // 7 characters with an at sign and a dot
        {".abcde@", 1, 1, 0, 1},    // anywhere
        {"abcdefg", 1, 1, 1, 0},
        {"abc@defg", 1, 1, 0, 0},   // no dot
        {"user name@host.example", 0, 1, 0, 1},
    };
    CMisc misc;
    for (const Case& c : cases) {
        EXPECT_EQ(misc.HasNoSpace(c.text), c.noSpace) << c.text;
        EXPECT_EQ(misc.IsSevenBitAscii(c.text), c.sevenBit) << c.text;
        EXPECT_EQ(misc.IsAlphanumeric(c.text), c.alnum) << c.text;
        EXPECT_EQ(misc.LooksLikeEmail(c.text), c.email) << c.text;
    }
}

TEST(Misc, ReplaceChar) {
    CMisc misc;
    char text[] = "a_b_c\0_";
    misc.ReplaceChar(text, '_', ' ');
    EXPECT_STREQ(text, "a b c");
    EXPECT_EQ(text[6], '_');  // nothing beyond the text's length
}

TEST(Misc, SplitColour) {
    CMisc misc;
    uint16_t r = 0, g = 0, b = 0;
    uint32_t colour = 135u | (104u << 8) | (30u << 16);
    misc.SplitColour(1, colour, &r, &g, &b);
    EXPECT_EQ(r, 135 >> 3);
    EXPECT_EQ(g, 104 >> 2);
    EXPECT_EQ(b, 30 >> 3);
    misc.SplitColour(2, colour, &r, &g, &b);
    EXPECT_EQ(r, 135 >> 3);
    EXPECT_EQ(g, 104 >> 3);
    EXPECT_EQ(b, 30 >> 3);
    misc.SplitColour(1, 0xFFFFFFu, &r, &g, &b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(g, 63);
    EXPECT_EQ(b, 31);
    r = g = b = 777;
    misc.SplitColour(0, colour, &r, &g, &b);
    EXPECT_EQ(r, 777);
    EXPECT_EQ(g, 777);
    EXPECT_EQ(b, 777);
}

TEST(Misc, CountCharsToWidth) {
    CMisc misc;
    // 10 pixels a character, 20 for the wide letter W.
    TextWidthMeasure measure = [](const char* text, int n) {
        int w = 0;
        for (int i = 0; i < n; ++i) w += text[i] == 'W' ? 20 : 10;
        return w;
    };
    EXPECT_EQ(misc.CountCharsToWidth(measure, std::string(30, 'a').c_str()), 0);   // 300 pixels
    EXPECT_EQ(misc.CountCharsToWidth(measure, std::string(31, 'a').c_str()), 31);  // 310 pixels
    EXPECT_EQ(misc.CountCharsToWidth(measure, std::string(50, 'a').c_str()), 31);
    EXPECT_EQ(misc.CountCharsToWidth(measure, (std::string(16, 'W') + "aa").c_str()), 16);
    EXPECT_EQ(misc.CountCharsToWidth(measure, ""), 0);
}

class DescrambleTest : public qvtest::TempDirTest {
protected:
    void TearDown() override {
        g_scrambleKeys = ScrambleKeys{};
        qvtest::TempDirTest::TearDown();
    }
    CMisc misc;
};

TEST_F(DescrambleTest, WritesThePlainCopy) {
    // Line ends, high bytes and bytes that scramble to zero all come through.
    std::string plain = "fool\r\nknave\r\n\xB0\xA1\n";
    plain += static_cast<char>(ScrambleKeys::kDefaultBody);
    plain += "end";
    ASSERT_TRUE(host::CreateDirectory("contents"));
    ASSERT_TRUE(tools::WriteScrambledList("contents\\badword.txt", plain));
    std::string scrambled = ReadFile("contents/badword.txt");
    ASSERT_EQ(scrambled.size(), plain.size() + 10);
    EXPECT_EQ(scrambled.find("fool"), std::string::npos);
    EXPECT_EQ(misc.DescrambleFile("contents\\badword.txt", "contents\\badword.tmp"), 1);
    EXPECT_EQ(ReadFile("contents/badword.tmp"), plain);
}

TEST_F(DescrambleTest, EmptyBodyAndOtherConstants) {
    WriteFile("contents/empty.txt", tools::ScrambleList(""));
    EXPECT_EQ(misc.DescrambleFile("contents\\empty.txt", "contents\\empty.tmp"), 1);
    EXPECT_TRUE(Exists("contents/empty.tmp"));
    g_scrambleKeys.header = 0x11;
    g_scrambleKeys.body = 0x22;
    WriteFile("contents/other.txt", tools::ScrambleList("word\n", 0x11, 0x22));
    EXPECT_EQ(misc.DescrambleFile("contents\\other.txt", "contents\\other.tmp"), 1);
    EXPECT_EQ(ReadFile("contents/other.tmp"), "word\n");
}

TEST_F(DescrambleTest, Failures) {
    // Length mismatch: the plain file is created and stays empty.
    std::string bytes = tools::ScrambleList("abcdef");
    bytes += "x";
    WriteFile("bad_length.txt", bytes);
    EXPECT_EQ(misc.DescrambleFile("bad_length.txt", "bad_length.tmp"), 0);
    EXPECT_TRUE(Exists("bad_length.tmp"));
    EXPECT_EQ(ReadFile("bad_length.tmp"), "");

    // Shorter than the header: nothing is read or written.
    WriteFile("short.txt", "\x96\x97");
    EXPECT_EQ(misc.DescrambleFile("short.txt", "short.tmp"), 0);
    EXPECT_FALSE(Exists("short.tmp"));

    // Missing file, a folder in its place, and a plain path that cannot be written.
    EXPECT_EQ(misc.DescrambleFile("missing.txt", "missing.tmp"), 0);
    EXPECT_FALSE(Exists("missing.tmp"));
    WriteFile("folder/inside", "");
    EXPECT_EQ(misc.DescrambleFile("folder", "folder.tmp"), 0);
    WriteFile("good.txt", tools::ScrambleList("ok"));
    EXPECT_EQ(misc.DescrambleFile("good.txt", "no_such_folder\\good.tmp"), 0);

    // A header of ten digits without a zero byte and a header holding no digits.
    std::string ten(10, static_cast<char>('9' ^ ScrambleKeys::kDefaultHeader));
    WriteFile("ten.txt", ten + "body");
    EXPECT_EQ(misc.DescrambleFile("ten.txt", "ten.tmp"), 0);
    WriteFile("garbage.txt", std::string(10, 'Z') + "body");
    EXPECT_EQ(misc.DescrambleFile("garbage.txt", "garbage.tmp"), 0);
}

TEST_F(DescrambleTest, FindsFilesWithoutRegardToCase) {
    ASSERT_TRUE(host::CreateDirectory("CONTENTS"));
    ASSERT_TRUE(tools::WriteScrambledList("CONTENTS\\Curse.txt", "word"));
    EXPECT_EQ(misc.DescrambleFile("contents\\curse.TXT", "contents\\Curse.tmp"), 1);
    EXPECT_EQ(ReadFile("CONTENTS/Curse.tmp"), "word");
}

}  // namespace
