// GDI-style text: font resolution, extents, text out into 16-bit buffers and the word-wrapped,
// centred text box. Layout expectations are built from the font's own extents, so the tests hold
// for the fixed font files whatever their exact glyph widths.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "host/codepage.h"
#include "host/gdi_text.h"
#include "kit/temp_dir.h"

namespace {

constexpr const char* kNotoFile = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// Height 16 is positive, which in GDI asks for a cell of 16 pixels, not an em of 16; the line
// heights and row offsets in these tests rest on that. The caller owns the handle and gives it
// back with DeleteObject.
HFONT MakeFont(const char* face, uint32_t quality) {
    return host::CreateFont(16, 0, 0, 0, host::FW_NORMAL, 0, 0, 0, host::ANSI_CHARSET, host::OUT_DEFAULT_PRECIS,
                            host::CLIP_DEFAULT_PRECIS, quality, host::VARIABLE_PITCH, face);
}

// A 16-bit buffer whose pitch is wider than its picture; the padding holds a sentinel.
struct Buffer {
    // Colour checks that walk the whole buffer skip the padding by this value, so it must differ
    // from black and from the colours those tests draw.
    static constexpr uint16_t kSentinel = 0xA5A5;
    // The pitch counts pixels, not bytes, and must be at least the width. When the two are equal
    // there is no padding, and PaddingIntact holds trivially.
    Buffer(int w, int h, int pitch) : width(w), height(h), pitch(pitch), pixels(static_cast<size_t>(pitch) * h, 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = w; x < pitch; ++x) pixels[static_cast<size_t>(y) * pitch + x] = kSentinel;
        }
    }
    // No bounds check: y must lie below height and x below pitch. An x from width up to pitch
    // reads the padding.
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * pitch + x]; }
    bool PaddingIntact() const {
        for (int y = 0; y < height; ++y) {
            for (int x = width; x < pitch; ++x) {
                if (At(x, y) != kSentinel) return false;
            }
        }
        return true;
    }
    // The rows and columns holding any non-black pixel: {left, top, right, bottom}, right and
    // bottom exclusive; all -1 for an empty picture.
    RECT Ink() const {
        // Here -1 means nothing found yet. Rows are walked downwards, so the first hit fixes the
        // top and the latest one the bottom, while left and right need comparing. A single pixel
        // at (3, 2) gives {3, 2, 4, 3}.
        RECT r{-1, -1, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y) == 0) continue;
                if (r.left < 0 || x < r.left) r.left = x;
                if (r.top < 0) r.top = y;
                if (x + 1 > r.right) r.right = x + 1;
                r.bottom = y + 1;
            }
        }
        return r;
    }
    int width, height, pitch;
    std::vector<uint16_t> pixels;
};

// Gives each test its own pair of fonts, one drawn with one-bit glyphs and one antialiased, and
// frees them afterwards.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        classic = MakeFont("Tahoma", host::NONANTIALIASED_QUALITY);
        modern = MakeFont("Segoe UI", host::ANTIALIASED_QUALITY);
        // A fatal failure here keeps GoogleTest from running the test body, so the tests use both
        // fonts without checking them.
        ASSERT_NE(classic, nullptr);
        ASSERT_NE(modern, nullptr);
    }
    void TearDown() override {
        host::DeleteObject(classic);
        host::DeleteObject(modern);
    }
    // The context draws straight into the buffer's vector, so the buffer must stay alive and keep
    // its size until the caller deletes the context. The transparent background leaves pixels
    // outside the glyphs black, which Ink and the colour checks depend on.
    HDC MakeDC(Buffer& b, HFONT font, host::PixelLayout layout = host::PixelLayout::Rgb565) {
        HDC dc = host::CreateBufferDC(b.pixels.data(), b.width, b.height, b.pitch, layout);
        host::SelectObject(dc, font);
        host::SetBkMode(dc, host::TRANSPARENT);
        host::SetTextColor(dc, RGB(255, 255, 255));
        return dc;
    }
    // Nothing is drawn, so a one-pixel buffer is enough. The length is passed in bytes, which lets
    // callers measure a text that ends in a lone lead byte.
    int Width(HFONT font, const std::string& text) {
        Buffer b(1, 1, 1);
        HDC dc = MakeDC(b, font);
        SIZE size;
        EXPECT_TRUE(host::GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size));
        host::DeleteDC(dc);
        return size.cx;
    }
    HFONT classic = nullptr;
    HFONT modern = nullptr;
};

TEST_F(TextTest, FacesResolveToFixedStandIns) {
    host::FontInfo info;
    ASSERT_TRUE(host::GetFontInfo(classic, &info));
    EXPECT_EQ(info.family, "DejaVu Sans");
    EXPECT_FALSE(info.antialiased);
    EXPECT_EQ(info.cellHeight, 16);
    // The cell height is what was asked for; the em size follows from the proportions of the font
    // file, so two faces with 16-pixel cells differ here.
    EXPECT_EQ(info.pixelsPerEm, 13);
    EXPECT_EQ(info.ascent, 13);
    ASSERT_TRUE(host::GetFontInfo(modern, &info));
    EXPECT_EQ(info.family, "Noto Sans");
    EXPECT_TRUE(info.antialiased);
    EXPECT_EQ(info.cellHeight, 16);
    EXPECT_EQ(info.pixelsPerEm, 12);
    EXPECT_EQ(info.ascent, 13);
    // The same face every time.
    HFONT again = MakeFont("tahoma", host::NONANTIALIASED_QUALITY);
    host::FontInfo second;
    ASSERT_TRUE(host::GetFontInfo(again, &second));
    // The second font query above overwrote info with the other face, so the first face is read
    // again before the files are compared.
    host::GetFontInfo(classic, &info);
    EXPECT_EQ(second.file, info.file);
    host::DeleteObject(again);
}

using PrivateFontTest = qvtest::TempDirTest;

TEST_F(PrivateFontTest, FontFileIsRegisteredForThisProcess) {
    // The file does not exist yet, so nothing is added. After the copy the same call succeeds,
    // although folder and file are then spelled in lower case.
    ASSERT_EQ(host::AddFontResourceEx("FONTS\\NotoSans-Regular.ttf", host::FR_PRIVATE, nullptr), 0);
    std::filesystem::create_directory("fonts");
    std::filesystem::copy_file(kNotoFile, "fonts/notosans-regular.ttf");
    ASSERT_EQ(host::AddFontResourceEx("FONTS\\NotoSans-Regular.ttf", host::FR_PRIVATE, nullptr), 1);
    HFONT font = MakeFont("Noto Sans", host::ANTIALIASED_QUALITY);
    ASSERT_NE(font, nullptr);
    host::FontInfo info;
    ASSERT_TRUE(host::GetFontInfo(font, &info));
    // The path shows that the copy registered above supplies the face, not the file it was copied
    // from.
    EXPECT_EQ(info.file, Dir() + "/fonts/notosans-regular.ttf");
    EXPECT_EQ(info.cellHeight, 16);
    // The quotient is about 11.75, so the em size is rounded to the nearest pixel, not cut down to
    // 11.
    EXPECT_EQ(info.pixelsPerEm, 12);  // 16 x 1000 / (1069 + 293)
    host::DeleteObject(font);
    // A file that is no font adds nothing.
    std::FILE* f = std::fopen("junk.ttf", "wb");
    std::fputs("not a font", f);
    std::fclose(f);
    EXPECT_EQ(host::AddFontResourceEx("junk.ttf", host::FR_PRIVATE, nullptr), 0);
}

// "AVATAR" is split between V and A, a pair that kerning usually draws together, so kerned
// advances would make the whole narrower than the sum of its parts.
TEST_F(TextTest, Extents) {
    for (HFONT font : {classic, modern}) {
        Buffer b(1, 1, 1);
        HDC dc = MakeDC(b, font);
        SIZE size{};
        ASSERT_TRUE(host::GetTextExtentPoint32(dc, "", 0, &size));
        EXPECT_EQ(size.cx, 0);
        // The height comes from the font alone, so even an empty text is one cell high.
        EXPECT_EQ(size.cy, 16);
        // Advances add up without kerning, and a prefix measures only its bytes.
        EXPECT_EQ(Width(font, "AVATAR"), Width(font, "AV") + Width(font, "ATAR"));
        ASSERT_TRUE(host::GetTextExtentPoint32(dc, "Hello world", 5, &size));
        EXPECT_EQ(size.cx, Width(font, "Hello"));
        // Rules out a fixed advance, with which the sums above would hold just as well.
        EXPECT_GT(Width(font, "W"), Width(font, "i"));
        host::DeleteDC(dc);
    }
    // A double-byte character measures as one character; a lone lead byte at the end as '?'.
    std::string hangul = host::Utf8ToCp949("\xED\x95\x9C");  // U+D55C
    // The measurements below only test double-byte text if this character really became two bytes.
    ASSERT_EQ(hangul.size(), 2u);
    EXPECT_EQ(Width(classic, "a" + hangul + "b"), Width(classic, "a") + Width(classic, hangul) + Width(classic, "b"));
    EXPECT_EQ(Width(classic, std::string("a\xB0")), Width(classic, "a?"));
}

TEST_F(TextTest, TextOutDrawsOneBitGlyphsInsideItsCell) {
    Buffer b(120, 40, 128);
    HDC dc = MakeDC(b, classic);
    host::SetTextColor(dc, RGB(255, 0, 0));
    ASSERT_TRUE(host::TextOut(dc, 10, 5, "Hello", 5));
    RECT ink = b.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + Width(classic, "Hello"));
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + 16);
    // Full red is 0xF800 in this layout. Any other shade would mean a blended edge, which a
    // one-bit font must not produce. The loop also passes over the padding, hence the sentinel.
    for (uint16_t p : b.pixels) EXPECT_TRUE(p == 0 || p == 0xF800 || p == Buffer::kSentinel);
    EXPECT_TRUE(b.PaddingIntact());
    host::DeleteDC(dc);
}

TEST_F(TextTest, AntialiasedGlyphsBlendAndClipAtTheBufferEdges) {
    Buffer b(60, 20, 64);
    HDC dc = MakeDC(b, modern);
    // Partly outside on every side.
    host::TextOut(dc, -7, -6, "Quorvalen", 9);
    // This cell starts at row 10 and is 16 high, so it runs past the last row, 19; the call before
    // it starts left of and above the buffer.
    host::TextOut(dc, 40, 10, "Quorvalen", 9);
    bool partial = false;
    // White on black leaves an in-between value only where coverage was blended. The sentinel is
    // left out because the padding alone would otherwise satisfy the test.
    for (uint16_t p : b.pixels) partial |= p != 0 && p != 0xFFFF && p != Buffer::kSentinel;
    EXPECT_TRUE(partial);
    EXPECT_TRUE(b.PaddingIntact());
    host::DeleteDC(dc);
}

TEST_F(TextTest, ColoursFollowThePixelLayout) {
    struct Case {
        host::PixelLayout layout;
        COLORREF colour;
        uint16_t pixel;
    };
    // RGB(8, 4, 8) is the smallest colour that sets the lowest bit of each 565 channel: 8 >> 3, 4
    // >> 2 and 8 >> 3 are all 1, and 1 << 11 | 1 << 5 | 1 is 0x0821. In 555, full red is 31 << 10,
    // or 0x7C00.
    const Case cases[] = {
        {host::PixelLayout::Rgb565, RGB(255, 255, 255), 0xFFFF},
        {host::PixelLayout::Rgb565, RGB(0, 255, 0), 0x07E0},
        {host::PixelLayout::Rgb565, RGB(8, 4, 8), 0x0821},
        {host::PixelLayout::Rgb555, RGB(255, 255, 255), 0x7FFF},
        {host::PixelLayout::Rgb555, RGB(0, 255, 0), 0x03E0},
        {host::PixelLayout::Rgb555, RGB(255, 0, 0), 0x7C00},
    };
    for (const Case& c : cases) {
        // Pitch equals width, so there is no sentinel to skip and each non-black pixel belongs to
        // the glyph.
        Buffer b(30, 20, 30);
        HDC dc = MakeDC(b, classic, c.layout);
        host::SetTextColor(dc, c.colour);
        host::TextOut(dc, 2, 2, "M", 1);
        int count = 0;
        for (uint16_t p : b.pixels) {
            if (p == 0) continue;
            EXPECT_EQ(p, c.pixel);
            ++count;
        }
        // Without a minimum, the loop would also pass on a buffer in which nothing was drawn.
        EXPECT_GT(count, 10);
        host::DeleteDC(dc);
    }
}

TEST_F(TextTest, OpaqueBackgroundFillsTheCell) {
    Buffer b(100, 30, 100);
    HDC dc = MakeDC(b, classic);
    host::SetBkMode(dc, host::OPAQUE);
    host::SetBkColor(dc, RGB(0, 0, 255));
    host::TextOut(dc, 4, 3, "ab", 2);
    int w = Width(classic, "ab");
    EXPECT_EQ(b.At(4, 3), 0x001F);
    // The cell covers columns 4 to 4 + w - 1 and rows 3 to 18. The checks take its first and last
    // pixel, then the first column and the first row beyond it.
    EXPECT_EQ(b.At(4 + w - 1, 3 + 15), 0x001F);
    EXPECT_EQ(b.At(4 + w, 3), 0);
    EXPECT_EQ(b.At(4, 3 + 16), 0);
    host::DeleteDC(dc);
}

// The text box must draw exactly what text out draws for each expected line at its centred x.
class TextBoxTest : public TextTest {
protected:
    // Draws the text once through DrawText and once line by line through TextOut, then compares
    // the whole buffers, padding included. The lines must be listed exactly as they should break,
    // without the blanks dropped at a break.
    void ExpectBox(HFONT font, const std::string& text, RECT box, UINT format, const std::vector<std::string>& lines) {
        Buffer got(300, 120, 304), want(300, 120, 304);
        HDC g = MakeDC(got, font), w = MakeDC(want, font);
        int height = host::DrawText(g, text.c_str(), -1, &box, format);
        // An empty line counts as a full 16 pixels too.
        EXPECT_EQ(height, 16 * static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            int width = Width(font, lines[i]);
            // The halving drops the odd pixel: a 31-pixel line in a box from 20 to 100 starts at
            // (120 - 31) / 2 = 44.
            int x = (format & host::DT_CENTER) ? (box.left + box.right - width) / 2 : box.left;
            // Rows go on below the bottom of the box: the boxes here are 15 high, less than one
            // line, so the format passed in must include DT_NOCLIP.
            host::TextOut(w, x, box.top + 16 * static_cast<int>(i), lines[i].data(), static_cast<int>(lines[i].size()));
        }
        EXPECT_EQ(got.pixels, want.pixels) << "\"" << text << "\"";
        // Two blank pictures would compare equal, so something must have been drawn.
        EXPECT_NE(got.Ink().top, -1);
        host::DeleteDC(g);
        host::DeleteDC(w);
    }
    static constexpr UINT kCentredBox = host::DT_CENTER | host::DT_WORDBREAK | host::DT_NOCLIP | host::DT_NOPREFIX;
};

TEST_F(TextBoxTest, WrapsAtBlanksAndCentresEachLine) {
    for (HFONT font : {classic, modern}) {
        // The box is sized around this width: 2 pixels more keeps "one two" together, 1 pixel less
        // forces a break between the words.
        int w = Width(font, "one two");
        ExpectBox(font, "one two three", {20, 10, 20 + w + 2, 25}, kCentredBox, {"one two", "three"});
        ExpectBox(font, "one two three", {20, 10, 20 + w - 1, 25}, kCentredBox, {"one", "two", "three"});
        ExpectBox(font, "one two three", {0, 0, 290, 15}, kCentredBox, {"one two three"});
        // Blanks at a break are dropped; blanks inside a line stay.
        ExpectBox(font, "one two    three", {20, 10, 20 + w + 2, 25}, kCentredBox, {"one two", "three"});
        ExpectBox(font, "a  b", {0, 0, 290, 15}, kCentredBox, {"a  b"});
    }
}

TEST_F(TextBoxTest, LongWordIsBrokenWhereItOverflows) {
    // The box is exactly as wide as "abcd", so a piece that just fills it must still count as
    // fitting.
    int w = Width(classic, "abcd");
    std::vector<std::string> expected;
    // Build the pieces the same way: as many characters as fit.
    std::string word = "abcdefghijklmn", piece;
    for (char c : word) {
        // A piece holds at least one character before it can be closed, so no empty line is
        // expected even if one character were wider than the box.
        if (!piece.empty() && Width(classic, piece + c) > w) {
            expected.push_back(piece);
            piece.clear();
        }
        piece += c;
    }
    // The loop closes a piece only when the next character overflows, so the last one is still
    // open here.
    expected.push_back(piece);
    // Makes sure the word breaks more than once, so a rest that is itself too long is covered.
    ASSERT_GE(expected.size(), 3u);
    ExpectBox(classic, word, {10, 0, 10 + w, 15}, kCentredBox, expected);
}

TEST_F(TextBoxTest, LineBreaksAndAlignment) {
    ExpectBox(classic, "first\nsecond", {0, 0, 200, 15}, kCentredBox, {"first", "second"});
    // CR and LF together make one break and draw nothing themselves.
    ExpectBox(classic, "first\r\nsecond", {0, 0, 200, 15}, kCentredBox, {"first", "second"});
    // The empty line keeps its row, so "third" starts at y = 32.
    ExpectBox(classic, "first\n\nthird", {0, 0, 200, 15}, kCentredBox, {"first", "", "third"});
    ExpectBox(classic, "left aligned", {5, 5, 200, 15}, host::DT_WORDBREAK | host::DT_NOCLIP, {"left aligned"});
}

TEST_F(TextBoxTest, WithoutNoClipNothingLeavesTheBox) {
    Buffer b(200, 60, 200);
    HDC dc = MakeDC(b, classic);
    // Only 8 rows high, half a cell, so the glyphs must be cut at the bottom edge. Without
    // DT_WORDBREAK the text stays on one line.
    RECT box{20, 10, 60, 18};
    host::DrawText(dc, "Clipped text", -1, &box, host::DT_LEFT);
    RECT ink = b.Ink();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 60);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 18);
    host::DeleteDC(dc);
}

TEST(TextDefaultsTest, ContextWithoutBufferOrFont) {
    HDC dc = host::CreateBufferDC(nullptr, 800, 600, 800, host::PixelLayout::Rgb565);
    // With no pixels behind the context the call still reports success.
    EXPECT_TRUE(host::TextOut(dc, 0, 0, "nothing to draw into", 20));
    SIZE size{};
    EXPECT_TRUE(host::GetTextExtentPoint32(dc, "x", 1, &size));  // the classic face
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(size.cy, 16);
    host::DeleteDC(dc);
    HFONT unknown = host::CreateFont(16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "No Such Face Anywhere");
    EXPECT_NE(unknown, nullptr);  // fontconfig's nearest face
    host::DeleteObject(unknown);
}

}  // namespace
