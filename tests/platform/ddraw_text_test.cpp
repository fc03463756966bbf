// Text through the display's back buffer: the interface font and the text device context.
#include <filesystem>
#include "gfx_fixture.h"
#include "host/gdi_text.h"

namespace {

// Checks the text a display draws into its 800 by 600 back buffer, and which font file backs that
// text. Tests create a display, choose a font with CreateUiFont or draw between AcquireTextDC and
// ReleaseTextDC, then read the result through the two helpers here. Positions are judged by the
// bounding box of lit pixels, so a test clears the buffer before drawing what it measures.
class DisplayTextTest : public GfxTest {
protected:
    host::FontInfo UiFont(const DXC_ddraw& display) {
        host::FontInfo info;
        EXPECT_TRUE(host::GetFontInfo(display.uiFont, &info));
        return info;
    }
    // The box of every pixel that is not black: {left, top, right, bottom}, exclusive.
    RECT Ink(const DXC_ddraw& display) const {
        // Starts inverted so the first lit pixel sets all four edges; on a black buffer right
        // stays -1, which callers use to detect that nothing was drawn.
        RECT r{800, 600, -1, -1};
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (!BackPixel(display, x, y)) continue;
                r.left = std::min<int>(r.left, x), r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1), r.bottom = std::max<int>(r.bottom, y + 1);
            }
        }
        return r;
    }
};

TEST_F(DisplayTextTest, ClassicFontFirstThenTheModernFace) {
    auto display = MakeDisplay();
    ASSERT_NE(display->uiFont, nullptr);
    EXPECT_EQ(UiFont(*display).family, "DejaVu Sans");
    EXPECT_FALSE(UiFont(*display).antialiased);
    // Without the font file the modern face is the stand-in for "Segoe UI", and the file is not
    // looked for again.
    display->CreateUiFont(1);
    EXPECT_EQ(display->privateFontState, 0);
    EXPECT_TRUE(UiFont(*display).antialiased);
    // Recorded before the private file exists, so the comparison after the second CreateUiFont(1)
    // shows that the late file was ignored.
    std::string systemFile = UiFont(*display).file;
    std::filesystem::create_directory("FONTS");
    std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "FONTS/NotoSans-Regular.ttf");
    display->CreateUiFont(1);
    EXPECT_EQ(UiFont(*display).file, systemFile);
    display->CreateUiFont(0);
    EXPECT_FALSE(UiFont(*display).antialiased);
}

TEST_F(DisplayTextTest, PrivateFontFileGivesNotoSans) {
    std::filesystem::create_directory("fonts");
    // The copy must be in place before the first CreateUiFont(1), because a failed lookup is not
    // repeated.
    std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "fonts/NotoSans-Regular.ttf");
    auto display = MakeDisplay();
    display->CreateUiFont(1);
    EXPECT_EQ(display->privateFontState, 1);
    EXPECT_EQ(UiFont(*display).family, "Noto Sans");
    // The family name alone could also match a system copy; the path shows that the private file
    // was used.
    EXPECT_EQ(UiFont(*display).file, dir_ + "/fonts/NotoSans-Regular.ttf");
}

TEST_F(DisplayTextTest, TextIsDrawnOnlyWhileTheContextIsHeld) {
    host::SetSurfacePitchPadding(24);
    auto display = MakeDisplay();
    display->ClearBackBuffer();
    display->DrawTextAt(10, 10, "not drawn", RGB(255, 255, 255));
    EXPECT_EQ(Ink(*display).right, -1);
    display->AcquireTextDC();
    display->DrawTextAt(10, 10, "Hello", RGB(255, 255, 255));
    display->ReleaseTextDC();
    EXPECT_EQ(display->textDC, nullptr);
    RECT ink = Ink(*display);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 26);
    // The corners are ORed, so one white corner is enough: the H reaches the left ones, while the
    // top right one, above the low "o", may be black.
    EXPECT_EQ(BackPixel(*display, ink.left, ink.top) | BackPixel(*display, ink.left, ink.bottom - 1) |
                  BackPixel(*display, ink.right - 1, ink.top),
              0xFFFF);
}

TEST_F(DisplayTextTest, TextBoxIsCentredAndWrapped) {
    auto display = MakeDisplay();
    display->ClearBackBuffer();
    display->AcquireTextDC();
    display->DrawTextBox(RECT{100, 50, 300, 65}, "Welcome", RGB(255, 255, 0));
    RECT one = Ink(*display);
    EXPECT_NEAR((one.left + one.right) / 2.0, 200.0, 2.0);
    EXPECT_LE(one.bottom, 66);
    display->ClearBackBuffer();
    // Only 60 pixels wide, so the text must wrap; its lines run past the box's bottom of 65 to
    // beyond 82 instead of being cut off.
    display->DrawTextBox(RECT{100, 50, 160, 65}, "Welcome to the game", RGB(255, 255, 0));
    display->ReleaseTextDC();
    RECT many = Ink(*display);
    EXPECT_GT(many.bottom, 50 + 2 * 16);  // three lines or more below the box's top
    EXPECT_EQ(BackPixel(*display, 5, 5), 0);
}

TEST_F(DisplayTextTest, Rgb555BackBuffer) {
    auto display = MakeDisplay();
    display->ClearBackBuffer();
    // Set before the context is acquired; white then reads 0x7FFF, five bits per channel with the
    // top bit clear, instead of 0xFFFF.
    display->pixelFormat = 2;
    display->AcquireTextDC();
    display->DrawTextAt(0, 0, "M", RGB(255, 255, 255));
    display->ReleaseTextDC();
    RECT ink = Ink(*display);
    // Without ink the loops below would run zero times and the test would pass without checking
    // anything.
    ASSERT_GT(ink.right, 0);
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            uint16_t p = BackPixel(*display, x, y);
            EXPECT_TRUE(p == 0 || p == 0x7FFF) << x << "," << y;
        }
    }
}

}  // namespace
