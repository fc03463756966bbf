// Sprites read from packs written by the pack writer: the frame table, the bitmap decode, colour
// keys, loading on first draw, the idle release, the night recolour, measuring and hit tests.
#include <gtest/gtest.h>
#include "gfx_fixture.h"

namespace {
// A 24-bit sheet holding exactly these RGB565 pixels (rows top-down), one frame over all of it.
tools::PackSprite SheetOf(int w, int h, const std::vector<uint16_t>& pixels, int pivotX = 0, int pivotY = 0) {
    tools::PackSprite sprite;
    sprite.sheet.bitsPerPixel = 24;
    sprite.sheet.width = w;
    sprite.sheet.height = h;
    for (uint16_t p : pixels) sprite.sheet.pixels.push_back(tools::Rgb565To24(p));
    tools::PackFrame f;
    f.width = static_cast<int16_t>(w);
    f.height = static_cast<int16_t>(h);
    f.pivotX = static_cast<int16_t>(pivotX);
    f.pivotY = static_cast<int16_t>(pivotY);
    sprite.frames.push_back(f);
    return sprite;
}

uint16_t SheetPixel(const CSprite& s, int x, int y) { return s.pixels[y * s.pitchPixels + x]; }
}  // namespace

TEST_F(GfxTest, EveryBitDepthDecodesToTheFrameColours) {
    auto display = MakeDisplay();
    for (uint8_t format : {1, 2}) {
        display->pixelFormat = format;
        for (int bits : {1, 4, 8, 16, 24, 32}) {
            const int slot = 100 + bits;
            WritePack("Depth", {tools::MakeTestSprite(slot, 3, 5, 4, bits, -2, -1)});
            auto sprite = OpenSprite(*display, "Depth", 0);
            ASSERT_EQ(sprite->frameCount, 3);
            EXPECT_EQ(sprite->frames[1].srcX, 7);
            EXPECT_EQ(sprite->frames[1].pivotX, -2);
            EXPECT_EQ(sprite->notLoaded, 1);
            for (int frame = 0; frame < 3; ++frame) {
                display->ClearBackBuffer();
                sprite->Blit_Opaque(50, 60, frame, 1000);
                int colourFrame = bits == 1 ? 0 : frame;
                uint16_t want = format == 1 ? tools::TestFrameColour565(slot, colourFrame)
                                            : tools::TestFrameColour555(slot, colourFrame);
                if (bits == 16 && format == 1) {
                    // 5-bit green widens by repeating its top bit, as the window system converts.
                    uint16_t v = tools::TestFrameColour555(slot, colourFrame);
                    int g5 = (v >> 5) & 31;
                    want = static_cast<uint16_t>(((v >> 10) << 11) | (((g5 << 1) | (g5 >> 4)) << 5) | (v & 31));
                }
                SCOPED_TRACE(testing::Message() << "bits " << bits << " frame " << frame << " format " << int(format));
                EXPECT_EQ(BackPixel(*display, 48, 59), want);
                EXPECT_EQ(BackPixel(*display, 52, 62), want);
                EXPECT_EQ(BackPixel(*display, 53, 59), 0);
                EXPECT_EQ(BackPixel(*display, 48, 63), 0);
            }
            EXPECT_EQ(sprite->notLoaded, 0);
            EXPECT_EQ(sprite->bitmapWidth, 19);
            EXPECT_EQ(sprite->bitmapHeight, 6);
            EXPECT_EQ(sprite->pitchPixels, 20);
            EXPECT_EQ(sprite->colourKey, 0);
            EXPECT_EQ(sprite->surface->ColorKey(), 0);
        }
    }
}

TEST_F(GfxTest, TheColourKeyIsTheTopLeftPixelAndStaysTransparent) {
    auto display = MakeDisplay();
    const uint16_t k = 0xF81F, a = 0x1234, b = 0x0841;
    WritePack("Key", {SheetOf(3, 2, {k, a, k, b, k, a})});
    auto sprite = OpenSprite(*display, "Key", 0);
    for (int x = 0; x < 3; ++x) display->backBufferPixels[10 * display->pitchPixels + 10 + x] = 0x7777;
    sprite->Blit_Keyed(10, 10, 0, 5);
    EXPECT_EQ(sprite->colourKey, k);
    EXPECT_EQ(BackPixel(*display, 10, 10), 0x7777);
    EXPECT_EQ(BackPixel(*display, 11, 10), a);
    EXPECT_EQ(BackPixel(*display, 12, 10), 0x7777);
    EXPECT_EQ(BackPixel(*display, 10, 11), b);
    sprite->Blit_Opaque(10, 10, 0, 5);
    EXPECT_EQ(BackPixel(*display, 10, 10), k);
}

TEST_F(GfxTest, TheSurfaceLoadsAtTheFirstDrawThatPassesTheClipping) {
    auto display = MakeDisplay();
    WritePack("Lazy", {tools::MakeTestSprite(7, 2, 10, 10, 24)});
    auto sprite = OpenSprite(*display, "Lazy", 0);
    int surfaces = host::LiveSurfaceCount();
    sprite->Blit_Keyed(-50, 10, 0, 100);  // clipped away entirely
    EXPECT_EQ(sprite->notLoaded, 1);
    EXPECT_EQ(sprite->busy, 1);  // a draw that got nowhere leaves the sprite marked busy
    EXPECT_EQ(sprite->lastUse, 0u);
    EXPECT_EQ(sprite->lastRect.top, -1);
    EXPECT_EQ(host::LiveSurfaceCount(), surfaces);
    sprite->Blit_Keyed(5, 10, 1, 200);
    EXPECT_EQ(sprite->notLoaded, 0);
    EXPECT_EQ(sprite->busy, 0);
    EXPECT_EQ(sprite->lastUse, 200u);
    EXPECT_EQ(sprite->lastRect.left, 5);
    EXPECT_EQ(sprite->lastRect.bottom, 20);
    EXPECT_EQ(host::LiveSurfaceCount(), surfaces + 1);
    EXPECT_EQ(BackPixel(*display, 5, 10), tools::TestFrameColour565(7, 1));
    sprite->ReleaseSurface();
    EXPECT_EQ(sprite->notLoaded, 1);
    EXPECT_EQ(sprite->surface, nullptr);
    EXPECT_EQ(host::LiveSurfaceCount(), surfaces);
    sprite->Blit_Keyed(5, 10, 0, 300);
    EXPECT_EQ(sprite->notLoaded, 0);
}

TEST_F(GfxTest, NightRecoloursInPlaceAndDayReloadsThePack) {
    auto display = MakeDisplay();
    const uint16_t key = 0x0002;
    // White, black (turns into the key: 0x0003), blue 29 (turns into blue 31 = the second key
    // below), and a plain colour.
    WritePack("Night", {SheetOf(5, 1, {key, 0xFFFF, 0x0000, 0x001D, 0x8410}), SheetOf(2, 1, {0x001F, 0x001D})});
    auto sprite = OpenSprite(*display, "Night", 0, 1);
    auto second = OpenSprite(*display, "Night", 1, 1);
    auto still = OpenSprite(*display, "Night", 0, 0);
    dayNightMode = 2;
    sprite->Blit_Opaque(0, 0, 0, 1);
    second->Blit_Opaque(0, 1, 0, 1);
    still->Blit_Opaque(0, 2, 0, 1);
    EXPECT_EQ(sprite->appliedTint, 2);
    EXPECT_EQ(SheetPixel(*sprite, 0, 0), key);
    EXPECT_EQ(SheetPixel(*sprite, 1, 0), 0xE79F);
    EXPECT_EQ(SheetPixel(*sprite, 2, 0), 0x0003);
    EXPECT_EQ(SheetPixel(*sprite, 4, 0), ((16 - 3) << 11) | ((32 - 3) << 5) | (16 + 2));
    EXPECT_EQ(SheetPixel(*second, 1, 0), 0x0020);  // blue 31 would equal the key
    EXPECT_EQ(SheetPixel(*still, 1, 0), 0xFFFF);   // does not follow day and night
    EXPECT_EQ(BackPixel(*display, 1, 0), 0xE79F);

    // Released at night, it comes back from the pack and is recoloured again.
    sprite->ReleaseSurface();
    sprite->Blit_Opaque(0, 0, 0, 2);
    EXPECT_EQ(SheetPixel(*sprite, 1, 0), 0xE79F);

    // Load-only members do not bring the colours up to date; the next full draw reloads for day.
    dayNightMode = 1;
    sprite->Blit_Alpha50(0, 0, 0, 3);
    EXPECT_EQ(SheetPixel(*sprite, 1, 0), 0xE79F);
    sprite->Blit_Keyed(0, 0, 0, 4);
    EXPECT_EQ(sprite->appliedTint, 1);
    EXPECT_EQ(SheetPixel(*sprite, 1, 0), 0xFFFF);
    EXPECT_EQ(SheetPixel(*sprite, 2, 0), 0x0000);

    // RGB555 night: r and g minus 3, b plus 2.
    display->pixelFormat = 2;
    WritePack("Night555", {SheetOf(2, 1, {key, 0xFFFF})});
    auto pale = OpenSprite(*display, "Night555", 0, 1);
    dayNightMode = 2;
    pale->Blit_Opaque(0, 0, 0, 5);
    EXPECT_EQ(SheetPixel(*pale, 1, 0), (28 << 10) | (28 << 5) | 31);
}

TEST_F(GfxTest, ComputeFrameRectMeasuresAgainstTheClipRectangle) {
    auto display = MakeDisplay();
    WritePack("Measure", {tools::MakeTestSprite(1, 1, 10, 8, 24, -3, -4)});
    auto sprite = OpenSprite(*display, "Measure", 0);
    // A frame the sprite lacks measures as nothing, whatever was measured before.
    for (int frame : {-1, 1}) {
        sprite->lastRect = RECT{1, 2, 3, 4};
        sprite->ComputeFrameRect(100, 100, frame);
        EXPECT_EQ(sprite->lastRect.left, -1) << frame;
        EXPECT_EQ(sprite->lastRect.top, -1) << frame;
        EXPECT_EQ(sprite->lastRect.right, -1) << frame;
        EXPECT_EQ(sprite->lastRect.bottom, -1) << frame;
    }
    sprite->ComputeFrameRect(100, 100, 0);
    EXPECT_EQ(sprite->lastRect.left, 97);
    EXPECT_EQ(sprite->lastRect.top, 96);
    EXPECT_EQ(sprite->lastRect.right, 107);
    EXPECT_EQ(sprite->lastRect.bottom, 104);
    EXPECT_EQ(sprite->pivotX, -3);
    EXPECT_EQ(sprite->pivotY, -4);
    sprite->ComputeFrameRect(-100, 100, 0);  // wholly left of the clip rectangle
    EXPECT_EQ(sprite->lastRect.left, -1);
    EXPECT_EQ(sprite->lastRect.bottom, -1);
    sprite->ComputeFrameRect(803, 100, 0);  // clipped width exactly 0 at the right edge
    EXPECT_EQ(sprite->lastRect.left, 800);
    EXPECT_EQ(sprite->lastRect.right, 800);
    sprite->ComputeFrameRect(-7, 100, 0);  // and at the left edge
    EXPECT_EQ(sprite->lastRect.left, 0);
    EXPECT_EQ(sprite->lastRect.right, 0);
    sprite->ComputeFrameRect(5, 0, 0);  // hangs over the top
    EXPECT_EQ(sprite->lastRect.top, 0);
    EXPECT_EQ(sprite->lastRect.bottom, 4);
}

TEST_F(GfxTest, HitTestLooksForNonKeyPixelsAroundThePoint) {
    auto display = MakeDisplay();
    // Frame 0 solid 20 x 20, frame 1 all key.
    tools::PackSprite sprite = tools::MakeTestSprite(3, 1, 20, 20, 24);
    tools::PackFrame hollow;
    hollow.width = 20;
    hollow.height = 1;
    sprite.frames.push_back(hollow);
    WritePack("Hit", {sprite});
    auto s = OpenSprite(*display, "Hit", 0);
    EXPECT_FALSE(s->HitTest(100, 100, 0, 110, 110));  // not loaded yet
    s->Blit_Keyed(100, 100, 0, 1);
    EXPECT_TRUE(s->HitTest(100, 100, 0, 110, 110));
    EXPECT_TRUE(s->HitTest(100, 100, 0, 120, 110));   // on the box's right edge
    EXPECT_FALSE(s->HitTest(100, 100, 0, 121, 110));  // outside the box
    EXPECT_FALSE(s->HitTest(100, 100, 0, 102, 110));  // within 3 of the box's left edge
    EXPECT_FALSE(s->HitTest(100, 100, 1, 105, 100));  // only key pixels around
    EXPECT_FALSE(s->HitTest(100, 100, 2, 110, 110));
    EXPECT_FALSE(s->HitTest(100, 100, -1, 110, 110));
    // Near the clip edge: 2 pixels inside it never hits; 3 can.
    EXPECT_FALSE(s->HitTest(-10, 100, 0, 2, 110));
    EXPECT_TRUE(s->HitTest(-10, 100, 0, 6, 110));
    EXPECT_EQ(s->lastRect.left, 3);
    EXPECT_TRUE(s->HitTest(790, 100, 0, 796, 110));
    EXPECT_EQ(s->lastRect.right, 797);
}
