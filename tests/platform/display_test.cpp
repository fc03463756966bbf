// The display device on the headless host: presentation geometry, the three modes, the pixel
// writers and the behaviour before the device exists or after its surfaces are gone.
#include <gtest/gtest.h>
#include "gfx_fixture.h"

namespace {
// RECT has no equality operator of its own, so the four edges are compared here. A failed check
// reports just false without the edges, which is why some loops stream a value of the case to tell
// which one failed.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

// The picture takes the full height or full width, whichever limits a 4:3 shape, and the rest is
// split evenly. On 1920x1080 the height gives 1080 * 4 / 3 = 1440 columns, leaving (1920 - 1440) /
// 2 = 240 on both sides. On 1280x1024 the width gives 960 rows and a margin of 32. If either
// monitor dimension is too small, as with 1920x500, the window falls back to 800x600 in both.
TEST_F(GfxTest, BorderlessWindowCoversTheMonitorWithTheLargestCentred43Picture) {
    struct Case {
        RECT monitor;
        int windowW, windowH;
        RECT present;
    } cases[] = {
        {{0, 0, 1920, 1080}, 1920, 1080, {240, 0, 1680, 1080}},
        {{0, 0, 1280, 1024}, 1280, 1024, {0, 32, 1280, 992}},
        {{0, 0, 1024, 768}, 1024, 768, {0, 0, 1024, 768}},
        {{0, 0, 640, 480}, 800, 600, {0, 0, 800, 600}},
        {{0, 0, 1920, 500}, 800, 600, {0, 0, 800, 600}},
        {{1920, 0, 4480, 1440}, 2560, 1440, {320, 0, 2240, 1440}},
    };
    for (const Case& c : cases) {
        Headless().SetMonitorBounds(c.monitor);
        auto display = MakeDisplay(1);
        EXPECT_EQ(Headless().windowX, c.monitor.left);
        EXPECT_EQ(Headless().windowY, c.monitor.top);
        EXPECT_EQ(Headless().windowW, c.windowW);
        EXPECT_EQ(Headless().windowH, c.windowH);
        // The rectangle is relative to the window, not the desktop: the monitor that starts at x
        // 1920 still expects a left edge of 320.
        EXPECT_TRUE(SameRect(display->presentRect, c.present)) << c.monitor.right;
        EXPECT_FALSE(Headless().fullScreen);
    }
}

// The window is centred, then raised by 40 when the top margin is larger than 40. A height of 1040
// gives 220 - 40 = 180, and 682 gives 41 - 40 = 1, while 680 gives exactly 40 and stays there. The
// horizontal margin has no such correction.
TEST_F(GfxTest, WindowModePlacesTheWindowByTheFullScreenMetrics) {
    struct Case {
        int cx, cy, left, top;
    } cases[] = {{1920, 1040, 560, 180}, {1920, 680, 560, 40}, {1920, 682, 560, 1}, {800, 600, 0, 0}};
    for (const Case& c : cases) {
        Headless().SetScreenMetrics(c.cx, c.cy);
        auto display = MakeDisplay(2);
        EXPECT_EQ(Headless().windowX, c.left);
        EXPECT_EQ(Headless().windowY, c.top) << c.cy;
        EXPECT_EQ(Headless().windowW, 800);
        EXPECT_EQ(Headless().windowH, 600);
        EXPECT_TRUE(SameRect(display->presentRect, RECT{0, 0, 800, 600}));
    }
}

TEST_F(GfxTest, CreateDisplaySetsUpTheBackBufferAndGroundSurface) {
    // Padding makes the pitch differ from the width, so code that mixes the two up fails here. It
    // is set before the display is created, because the surfaces made there are expected to carry
    // it: 800 + 40 = 840.
    host::SetSurfacePitchPadding(40);
    int before = host::LiveSurfaceCount();
    {
        auto display = MakeDisplay(2);
        EXPECT_EQ(display->ready, 1);
        EXPECT_EQ(display->width, 800);
        EXPECT_EQ(display->height, 600);
        EXPECT_EQ(display->pixelFormat, 1);
        EXPECT_EQ(display->pitchPixels, 840);
        ASSERT_NE(display->groundSurface, nullptr);
        EXPECT_EQ(display->groundSurface->Width(), 832);
        EXPECT_EQ(display->groundSurface->Height(), 632);
        EXPECT_TRUE(SameRect(display->clipRect, RECT{0, 0, 800, 600}));
        // A width of 13 is rounded up to 16 and the padding is added to the rounded width, giving
        // a pitch of 56. The caller owns this surface and must release it, or the live count below
        // would not return to its starting value.
        host::Surface* odd = display->CreateOffscreenSurface(13, 5);
        EXPECT_EQ(odd->Width(), 16);
        EXPECT_EQ(odd->PitchPixels(), 16 + 40);
        odd->Release();
    }
    EXPECT_EQ(host::LiveSurfaceCount(), before);
}

// The game draws 800x600 in all three modes; just the destination rectangle differs, so the frame
// width stays 800 even when it is shown 1440 wide.
TEST_F(GfxTest, PresentFrameShowsTheBackBufferInEachMode) {
    struct Case {
        int mode;
        uint8_t smoothing;
        RECT dest;
    } cases[] = {{0, 0, {0, 0, 800, 600}}, {1, 1, {240, 0, 1680, 1080}}, {2, 1, {0, 0, 800, 600}}, {2, 0, {0, 0, 800, 600}}};
    for (const Case& c : cases) {
        auto display = MakeDisplay(c.mode);
        display->smoothing = c.smoothing;
        EXPECT_EQ(Headless().fullScreen, c.mode == 0);
        if (c.mode == 0) {
            EXPECT_EQ(Headless().fullScreenW, 800);
            EXPECT_EQ(Headless().fullScreenH, 600);
        }
        display->PlotPixel(10, 20, 255, 255, 255);
        display->PlotPixel(799, 599, 0, 255, 0);
        // The counter belongs to the backend and runs on across the displays of this loop, so the
        // check uses the difference.
        int count = Headless().presentCount;
        EXPECT_EQ(display->PresentFrame(), 0);
        EXPECT_EQ(Headless().presentCount, count + 1);
        EXPECT_EQ(Headless().lastFrameW, 800);
        EXPECT_EQ(Headless().LastFramePixel(10, 20), 0xFFFF);
        EXPECT_EQ(Headless().LastFramePixel(799, 599), 0x07E0);
        EXPECT_TRUE(SameRect(Headless().lastDest, c.dest)) << c.mode;
        // Full screen presents unscaled; the windows stretch by the smoothing option.
        EXPECT_EQ(Headless().lastSmooth, c.mode != 0 && c.smoothing);
    }
    // The device gives the exclusive mode back when it goes.
    EXPECT_FALSE(Headless().fullScreen);
}

TEST_F(GfxTest, RebuildSwitchesBetweenFullScreenAndWindow) {
    auto display = MakeDisplay(0);
    EXPECT_TRUE(Headless().fullScreen);
    // The mode and the full-screen flag are separate fields, and changing them does nothing until
    // the rebuild, so both are set first. The flip buffer exists just in full screen and must be
    // null again after the switch to a window.
    display->displayMode = 2;
    display->fullScreen = 0;
    display->RebuildDisplay();
    EXPECT_FALSE(Headless().fullScreen);
    EXPECT_NE(display->backBufferPixels, nullptr);
    EXPECT_EQ(display->flipBuffer, nullptr);
    display->displayMode = 0;
    display->fullScreen = 1;
    display->RebuildDisplay();
    EXPECT_TRUE(Headless().fullScreen);
    EXPECT_NE(display->flipBuffer, nullptr);
}

TEST_F(GfxTest, NothingHappensBeforeTheDisplayExists) {
    // This display is constructed without CreateDisplay, so it has no back buffer and its pixel
    // format is still 0. The calls must return without drawing, presenting or placing a window.
    DXC_ddraw display;
    EXPECT_EQ(display.PresentFrame(), 0);
    display.RebuildDisplay();
    display.ClearBackBuffer();
    display.DarkenRect(0, 0, 799, 599);
    display.PlotPixel(1, 1, 255, 255, 255);
    EXPECT_EQ(display.backBuffer, nullptr);
    EXPECT_EQ(Headless().presentCount, 0);
    EXPECT_EQ(Headless().placeCount, 0);
    EXPECT_EQ(display.pixelFormat, 0);
    EXPECT_EQ(display.fullScreen, 1);
}

TEST_F(GfxTest, AFailedRebuildLeavesEveryWriterHarmless) {
    auto display = MakeDisplay(2);
    // The flag alone makes the rebuild ask for full screen, which the backend is told to refuse.
    // Both back buffer pointers must then be null, since the writers rely on that to do nothing. A
    // later rebuild on the same object has to recover.
    display->fullScreen = 1;
    Headless().failFullScreen = true;
    display->RebuildDisplay();
    EXPECT_EQ(display->backBuffer, nullptr);
    EXPECT_EQ(display->backBufferPixels, nullptr);
    display->ClearBackBuffer();
    display->DarkenRect(0, 0, 799, 599);
    display->PlotPixel(5, 5, 255, 0, 0);
    EXPECT_EQ(display->PresentFrame(), 0);
    Headless().failFullScreen = false;
    display->RebuildDisplay();
    EXPECT_NE(display->backBufferPixels, nullptr);
}

TEST_F(GfxTest, PlotPixelWritesOnlyInsideTheScreen) {
    auto display = MakeDisplay();
    // With a pitch of 800, an unchecked write at (800, 0) would land on (0, 1), and one at (-1, 5)
    // on (799, 4). The scan over the whole buffer finds such wrapped pixels.
    display->PlotPixel(800, 0, 255, 255, 255);
    display->PlotPixel(0, 600, 255, 255, 255);
    display->PlotPixel(-1, 5, 255, 255, 255);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < display->pitchPixels; ++x) ASSERT_EQ(BackPixel(*display, x, y), 0);
    }
    display->PlotPixel(799, 599, 0xF8, 0xFC, 0xF8);
    EXPECT_EQ(BackPixel(*display, 799, 599), 0xFFFF);
    // Channels are cut by shifting: 0x80 >> 3 = 16, 0x40 >> 2 = 16 and 0x20 >> 3 = 4. Format 2 has
    // five green bits, so green becomes 0x40 >> 3 = 8. Format 3 is unknown to the writer and
    // leaves the pixel black.
    display->PlotPixel(0, 0, 0x80, 0x40, 0x20);
    EXPECT_EQ(BackPixel(*display, 0, 0), (16 << 11) | (16 << 5) | 4);
    display->pixelFormat = 2;
    display->PlotPixel(1, 0, 0x80, 0x40, 0x20);
    EXPECT_EQ(BackPixel(*display, 1, 0), (16 << 10) | (8 << 5) | 4);
    display->pixelFormat = 3;
    display->PlotPixel(2, 0, 0xFF, 0xFF, 0xFF);
    EXPECT_EQ(BackPixel(*display, 2, 0), 0);
}

TEST_F(GfxTest, DarkenRectHalvesAndClipsToTheScreen) {
    host::SetSurfacePitchPadding(8);
    auto display = MakeDisplay();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < display->pitchPixels; ++x) display->backBufferPixels[y * display->pitchPixels + x] = 0xFFFF;
    }
    // Both corners belong to the rectangle. Halving white turns 31, 63, 31 into 15, 31, 15, which
    // is 0x7BEF; a second pass gives 7, 15, 7, or 0x39E7.
    display->DarkenRect(0, 0, 799, 599);
    EXPECT_EQ(BackPixel(*display, 400, 300), 0x7BEF);
    display->DarkenRect(-50, -50, 10, 10);
    EXPECT_EQ(BackPixel(*display, 0, 0), 0x39E7);
    EXPECT_EQ(BackPixel(*display, 10, 10), 0x39E7);
    EXPECT_EQ(BackPixel(*display, 11, 10), 0x7BEF);
    display->DarkenRect(790, 590, 2000, 2000);
    EXPECT_EQ(BackPixel(*display, 799, 599), 0x39E7);
    EXPECT_EQ(BackPixel(*display, 800, 599), 0xFFFF);  // the pitch padding stays untouched
    display->DarkenRect(20, 20, 19, 30);                 // empty
    EXPECT_EQ(BackPixel(*display, 20, 20), 0x7BEF);
    display->pixelFormat = 2;
    display->DarkenRect(30, 30, 30, 30);
    // The shift moves the lowest bit of a channel into the top of the one below it; the mask
    // 0x3DEF removes these strays for the 5:5:5 layout.
    EXPECT_EQ(BackPixel(*display, 30, 30), (0x7BEF >> 1) & 0x3DEF);
    // Clearing covers the full pitch, so the padding pixel that darkening left at 0xFFFF becomes 0
    // too.
    display->ClearBackBuffer();
    EXPECT_EQ(BackPixel(*display, 800, 599), 0);
}

TEST_F(GfxTest, SplitColorComponentsGivesChannelUnits) {
    auto display = MakeDisplay();
    int r = -1, g = -1, b = -1;
    display->SplitColorComponents(RGB(255, 128, 8), &r, &g, &b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(g, 32);
    EXPECT_EQ(b, 1);
    display->pixelFormat = 2;
    display->SplitColorComponents(RGB(255, 128, 8), &r, &g, &b);
    EXPECT_EQ(g, 16);
    display->pixelFormat = 3;
    // The outputs are reset so that an unknown format can be seen to leave them unwritten.
    r = g = b = -1;
    display->SplitColorComponents(RGB(255, 128, 8), &r, &g, &b);
    EXPECT_EQ(r, -1);
}

TEST_F(GfxTest, ColourKeysAreMatchedThroughTheFirstPixel) {
    auto display = MakeDisplay();
    host::Surface* s = display->CreateOffscreenSurface(8, 8);
    // The colour is written to the first pixel and read back in the surface's own format, and it
    // stays there afterwards. On a lost surface this cannot work and the result is -1.
    EXPECT_EQ(display->MatchSurfaceColor(s, 0x1234), 0x1234);
    EXPECT_EQ(s->Pixels()[0], 0x1234);
    display->SetSourceColorKey(s, 0xF81F);
    EXPECT_TRUE(s->HasColorKey());
    EXPECT_EQ(s->ColorKey(), 0xF81F);
    host::LoseSurfaces(false);
    EXPECT_EQ(display->MatchSurfaceColor(s, 1), -1);
    s->Release();
}

TEST_F(GfxTest, ASurfaceLossIsReportedOnceAndRestored) {
    for (int mode : {0, 2}) {
        auto display = MakeDisplay(mode);
        display->PlotPixel(3, 3, 255, 255, 255);
        host::LoseSurfaces(false);
        // The call that finds the loss returns the error but also restores the surfaces and the
        // pixel pointer, so the next call succeeds without a rebuild.
        EXPECT_EQ(display->PresentFrame(), host::DDERR_SURFACELOST) << mode;
        EXPECT_FALSE(display->backBuffer->IsLost());
        EXPECT_FALSE(display->primarySurface->IsLost());
        EXPECT_NE(display->backBufferPixels, nullptr);
        EXPECT_EQ(display->PresentFrame(), 0);
        // Only the screen surfaces lost (leaving exclusive mode): reported in full screen.
        host::LoseSurfaces(true);
        EXPECT_EQ(display->PresentFrame(), mode == 0 ? host::DDERR_SURFACELOST : 0);
    }
}
