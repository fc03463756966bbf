// Bitmap-font and interface-font text, interface sprites, thousands separators and the blended
// rectangle, drawn into the headless back buffer.
#include "core/lobby_fixture.h"
#include "platform/interface_sprites.h"

namespace {

// Starts from a black back buffer, so a pixel that is still 0 was not drawn on. Styled drawing is
// mostly checked by building the same picture from plainer calls and comparing captures.
class InterfaceTextTest : public LobbyTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because it provides the game whose display is cleared
        // next.
        LobbyTest::SetUp();
        game->display.ClearBackBuffer();
    }
    // Takes a raw 16-bit pixel value, not an RGB colour. Rows are stepped by the pitch, and just
    // the 800 visible columns are written.
    void Fill(uint16_t colour) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = colour;
        }
    }
};

TEST_F(InterfaceTextTest, MainBitmapFontAdvancesByItsTable) {
    // Frame 0 stands for '!' (33), so 90 frames reach up to 'z' (122). The space has no frame and
    // still advances by 5.
    PutSprite(30, 90, 3, 3);
    game->DrawBitmapText(100, 50, "Ab 1X", 0, 0, 0);
    EXPECT_TRUE(Shows(30, 'A' - 33, 100, 50));
    EXPECT_TRUE(Shows(30, 'b' - 33, 115, 50));
    EXPECT_TRUE(Shows(30, '1' - 33, 126, 50));
    EXPECT_TRUE(Shows(30, 'X' - 33, 132, 50));  // 15 + 6 + 5 + 6
    // The lightened copy one pixel to the right, shifted by (11, 7, 6).
    const uint16_t c = Colour(30, 'X' - 33);
    const int r = std::min((c >> 11) + 11, 31), g = std::min(((c >> 5) & 63) + 7, 63), b = std::min((c & 31) + 6, 31);
    // The X covers columns 132 to 134, so column 135 shows the copy alone. Being the last
    // character, it has nothing drawn over it.
    EXPECT_EQ(Pixel(135, 50), static_cast<uint16_t>((r << 11) | (g << 5) | b));
}

TEST_F(InterfaceTextTest, BitmapTextIsCutToItsBuffer) {
    // Frames one pixel wide leave gaps between characters 4 apart, so a lit pixel at 396 could
    // come just from a 100th character.
    PutSprite(30, 90, 1, 1);
    // 'l' advances 4: the 99th character stands at 392, a 100th would at 396.
    game->DrawBitmapText(0, 10, std::string(150, 'l').c_str(), 0, 0, 0);
    EXPECT_TRUE(Shows(30, 'l' - 33, 392, 10));
    EXPECT_EQ(Pixel(396, 10), 0);
    // The outlined font keeps 199: from x -600 the 199th stands at 192.
    game->DrawBitmapTextOutlined(-600, 20, std::string(250, 'l').c_str(), 0, 0, 0);
    EXPECT_TRUE(Shows(30, 'l' - 33, 192, 20));
    EXPECT_EQ(Pixel(196, 20), 0);
}

TEST_F(InterfaceTextTest, DigitsSkipEverythingElse) {
    // Sixteen frames cover '*' (42) to '9' (57). The comma has frame 2 among them, so it is left
    // out by the digit check and not for lack of a picture.
    PutSprite(27, 16, 3, 3);
    game->DrawBitmapDigits(200, 80, "1,024", 0, 0, 0);
    EXPECT_TRUE(Shows(27, '1' - 42, 200, 80));
    EXPECT_TRUE(Shows(27, '0' - 42, 205, 80));  // beside the copy of the 1 before it
    EXPECT_TRUE(Shows(27, '4' - 42, 216, 80));  // 4 + 6 + 6, the comma neither draws nor advances
    EXPECT_EQ(Pixel(221, 80), 0);
}

TEST_F(InterfaceTextTest, SecondFontAndGlyphSetsAdvanceByTheirFrames) {
    PutSprite(31, 95, 4, 3);
    // The literal is split because a hex escape takes in as many hex digits as follow, and 'c' is
    // one. The widths then give 10, 14 and, after 4 + 5, 23.
    game->DrawBitmapTextInFont(10, 100, "ab\x7F" "c", 0, 0, 0, 0, -1);
    EXPECT_TRUE(Shows(31, 'a' - 32, 10, 100));
    EXPECT_TRUE(Shows(31, 'b' - 32, 14, 100));
    EXPECT_TRUE(Shows(31, 'c' - 32, 23, 100));  // 127 is no glyph: 5
    PutSprite(28, 95, 4, 3);
    game->DrawBitmapTextInFont(10, 200, "zz", 0, 0, 0, 0, 1);  // a set beyond the sprite's frames
    EXPECT_EQ(CountOther(0, 195, 799, 210, 0), 0);
    game->DrawBitmapTextInFont(10, 200, "z", 0, 0, 0, 1, 0);  // translucent: one additive draw
    EXPECT_TRUE(Shows(28, 'z' - 32, 10, 200));
    // The frame ends at column 13. A shifted copy would light column 14, so black there shows that
    // the translucent path draws once.
    EXPECT_EQ(Pixel(14, 201), 0);
}

TEST_F(InterfaceTextTest, UiTextStyles) {
    const uint32_t colour = RGB(200, 100, 50);
    // The fifth argument masks the text with one asterisk per character. The sixth selects the
    // style: 0 is bold, 1 is shaded and 2 is plain.
    game->DrawUiTextStyled(100, 100, "abc", colour, 1, 2, 0);
    auto masked = Capture(90, 95, 200, 120);
    game->display.ClearBackBuffer();
    game->DrawUiText(100, 100, "***", colour);
    EXPECT_EQ(masked, Capture(90, 95, 200, 120));

    game->display.ClearBackBuffer();
    game->DrawUiTextStyled(100, 100, "Bold", colour, 0, 0, 0);
    auto bold = Capture(90, 95, 200, 120);
    game->display.ClearBackBuffer();
    // Bold is the same text drawn twice, first one pixel to the right and then in place.
    game->DrawUiText(101, 100, "Bold", colour);
    game->DrawUiText(100, 100, "Bold", colour);
    EXPECT_EQ(bold, Capture(90, 95, 200, 120));

    game->display.ClearBackBuffer();
    game->DrawUiTextStyled(100, 100, "Shade", colour, 0, 1, 0);
    auto shade = Capture(90, 95, 200, 120);
    game->display.ClearBackBuffer();
    // The shade is a near-black copy at three offsets, drawn before the text so that the text
    // stays on top.
    for (auto [dx, dy] : {std::pair{0, 1}, {1, 1}, {1, 0}}) game->DrawUiText(100 + dx, 100 + dy, "Shade", RGB(5, 5, 5));
    game->DrawUiText(100, 100, "Shade", colour);
    EXPECT_EQ(shade, Capture(90, 95, 200, 120));

    // The shadow is black here and would not show on a cleared screen, so the ground is filled
    // with another value first.
    Fill(0x1234);
    game->DrawUiTextShadowed(100, 100, "Dark", 9, 200, 9);
    auto dark = Capture(90, 95, 200, 120);
    Fill(0x1234);
    for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}}) game->DrawUiText(100 + dx, 100 + dy, "Dark", 0);
    game->DrawUiText(100, 100, "Dark", RGB(9, 200, 9));
    EXPECT_EQ(dark, Capture(90, 95, 200, 120));
    // Two captures would also match if neither call drew a thing; this makes sure that something
    // is there.
    EXPECT_NE(CountOther(90, 95, 200, 120, 0x1234), 0);

    game->display.ClearBackBuffer();
    game->DrawUiTextStyled(100, 100, "", colour, 1, 1, 0);
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
}

TEST_F(InterfaceTextTest, CentredTextStaysInItsBox) {
    game->DrawUiTextCentred(300, 500, 200, "Centre", 255, 255, 255);
    // The search spans the whole screen width, so ink outside the box is found as well. With
    // nothing drawn, right stays at -1 and the assertion below fails. The tolerance of 3 allows
    // for an odd remainder and the blank edges of the glyphs.
    int left = 800, right = -1;
    for (int y = 200; y < 216; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (Pixel(x, y)) left = std::min(left, x), right = std::max(right, x);
        }
    }
    ASSERT_GE(right, left);
    EXPECT_GT(left, 300);
    EXPECT_LT(right, 500);
    EXPECT_LE(std::abs((left - 300) - (500 - right)), 3);
}

TEST_F(InterfaceTextTest, FormatThousands) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},          {7, "7"},       {999, "999"},   {1000, "1,000"},     {1234, "1,234"},
        {100000, "100,000"}, {1200000, "1,200,000"}, {2147483647, "2,147,483,647"},
        {-123, "-123"},    {-1234, "-1,234"},
    };
    for (const auto& [value, text] : cases) {
        // The buffer is filled with non-zero bytes so that the text must bring its own terminator.
        // Among the cases, 999 and 1000 sit on either side of the first comma, and -123 shows that
        // the sign does not count as a digit.
        std::memset(game->textBuffer, 'x', sizeof game->textBuffer);
        game->FormatThousands(value);
        EXPECT_STREQ(game->textBuffer, text);
    }
}

// Every pixel value of both layouts against the blend written out per channel:
// c + (target - c) * alpha / 256 on the 8-bit widening of each channel, floored.
TEST_F(InterfaceTextTest, BlendFillRectMatchesTheChannelFormulaOnEveryPixel) {
    // The shift rounds down for negative differences too. From 248 towards 200 with alpha 1, -48
    // >> 8 is -1 and gives 247, which narrows to 30; rounding towards zero would keep 248 and give
    // 31.
    auto blend = [](int c, int target, int alpha) { return c + ((target - c) * alpha >> 8); };
    for (int format : {1, 2}) {
        // Both layouts use 16 bits per pixel, so the format can be switched without rebuilding the
        // surfaces.
        game->display.pixelFormat = static_cast<uint8_t>(format);
        for (int alpha : {1, 80, 128, 255}) {
            // The two passes start at 0 and 40000. The second runs past 65535, where the stored
            // value wraps, so the comparison stops at p + i = 65536.
            for (int p = 0; p < 65536; p += 800 * 50) {
                // 800 x 50 pixels hold 40,000 consecutive values from p; rows of every length
                // from 1 to 50 pixels, which end where the vector loop leaves the rest.
                for (int i = 0; i < 800 * 50; ++i) game->display.backBufferPixels[(i / 800) * game->display.pitchPixels + i % 800] = static_cast<uint16_t>(p + i);
                BlendFillRect(&game->display, 0, 0, 749, 49, 200, 37, 90, alpha);
                for (int y = 0; y < 50; ++y) BlendFillRect(&game->display, 750, y, 750 + y, y, 200, 37, 90, alpha);
                for (int i = 0; i < 800 * 50 && p + i < 65536; ++i) {
                    // Row y was blended up to column 750 + y; the pixels to the right of that
                    // still hold their source value.
                    if (i % 800 > 750 + i / 800) continue;
                    const int v = p + i;
                    // Widening multiplies by 8 or 4 and does not repeat the upper bits, so a full
                    // channel is 248 or 252, not 255.
                    const int r8 = format == 1 ? (v >> 11) * 8 : ((v >> 10) & 31) * 8;
                    const int g8 = format == 1 ? ((v >> 5) & 63) * 4 : ((v >> 5) & 31) * 8;
                    const int b8 = (v & 31) * 8;
                    const int r = blend(r8, 200, alpha), g = blend(g8, 37, alpha), b = blend(b8, 90, alpha);
                    const uint16_t want = format == 1 ? static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                                                      : static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                    const uint16_t got = game->display.backBufferPixels[(i / 800) * game->display.pitchPixels + i % 800];
                    // A plain comparison that reports once and returns keeps one wrong formula
                    // from printing thousands of failures.
                    if (got != want) {
                        ADD_FAILURE() << "format " << format << " alpha " << alpha << " pixel " << std::hex << v;
                        return;
                    }
                }
            }
        }
    }
}

TEST_F(InterfaceTextTest, BlendFillRect) {
    BlendFillRect(&game->display, 10, 10, 12, 12, 255, 255, 255, 128);
    // 255 * 128 >> 8 is 127, which narrows to 15, 31 and 15. Alpha 255 gives 254, still enough for
    // full channels, so 255 and 256 both end at white.
    EXPECT_EQ(Pixel(10, 10), 0x7BEF);
    EXPECT_EQ(Pixel(12, 12), 0x7BEF);
    EXPECT_EQ(Pixel(13, 12), 0);
    BlendFillRect(&game->display, 20, 20, 20, 20, 255, 255, 255, 255);
    EXPECT_EQ(Pixel(20, 20), 0xFFFF);
    BlendFillRect(&game->display, 21, 20, 21, 20, 255, 255, 255, 256);
    EXPECT_EQ(Pixel(21, 20), 0xFFFF);
    BlendFillRect(&game->display, 30, 30, 31, 31, 255, 255, 255, 0);
    EXPECT_EQ(Pixel(30, 30), 0);
    Fill(0xFFFF);
    BlendFillRect(&game->display, -10, -10, 900, 700, 0, 0, 0, 128);
    EXPECT_EQ(Pixel(0, 0), Pixel(799, 599));
    EXPECT_NE(Pixel(0, 0), 0xFFFF);
    BlendFillRect(&game->display, 50, 50, 40, 60, 0, 0, 0, 255);  // empty: nothing
    // Column 45 lies between the swapped edges 40 and 50, so it would turn black if the edges were
    // put in order instead of being taken as empty.
    EXPECT_EQ(Pixel(45, 55), Pixel(0, 0));
}

TEST_F(InterfaceTextTest, InterfaceSpriteBlends) {
    // A 3 x 3 frame of one colour with a key pixel in its middle.
    tools::PackSprite sprite;
    sprite.sheet.width = 4;
    sprite.sheet.height = 4;
    sprite.sheet.pixels.assign(16, 0);
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 4; ++x) sprite.sheet.pixels[y * 4 + x] = 0xF80000;
    }
    // Sheet position (2, 2) is (1, 1) within the frame, so the key pixel appears one right of and
    // one below the drawing position.
    sprite.sheet.pixels[2 * 4 + 2] = 0;
    sprite.frames.push_back({1, 1, 3, 3, 0, 0});
    ASSERT_TRUE(tools::WriteSpritePack("sprites\\keyed.pak", {sprite}));
    FILE* f = std::fopen("sprites/keyed.pak", "rb");
    ASSERT_NE(f, nullptr);
    game->sprites[100] = new CSprite(f, &game->display, "keyed", 0, 0);
    std::fclose(f);

    // On green the outcomes can be told apart: 0 for a copied key pixel, 0x07E0 for a skipped one,
    // and a mixture for a blend.
    Fill(0x07E0);
    game->DrawInterfaceSprite(100, 10, 10, 0, 1, 0);  // opaque: the key pixel too
    EXPECT_EQ(Pixel(10, 10), 0xF800);
    EXPECT_EQ(Pixel(11, 11), 0);
    game->DrawInterfaceSprite(100, 20, 10, 0, 0, 0);  // keyed
    EXPECT_EQ(Pixel(20, 10), 0xF800);
    EXPECT_EQ(Pixel(21, 11), 0x07E0);
    game->DrawInterfaceSprite(100, 30, 10, 0, 0, 2);  // translucent 2 is keyed
    EXPECT_EQ(Pixel(30, 10), 0xF800);
    game->DrawInterfaceSprite(100, 40, 10, 0, 0, 1);  // 50 %
    // Half of red 31 and half of green 63, both rounded down, make 15 and 31.
    EXPECT_EQ(Pixel(40, 10), static_cast<uint16_t>((15 << 11) | (31 << 5)));
    EXPECT_EQ(Pixel(41, 11), 0x07E0);
    // Slot 101 holds no sprite and -1 is no slot, so both calls must leave the green ground as it
    // was.
    game->DrawInterfaceSprite(101, 50, 10, 0, 1, 0);  // an empty slot
    game->DrawInterfaceSprite(-1, 50, 10, 0, 1, 0);
    EXPECT_EQ(Pixel(50, 10), 0x07E0);
}

}  // namespace
