// The plain-pixel presentation: RGB565 widened to XRGB8888, scaled nearest into its rectangle,
// black around it.
#include "host/frame_scaler.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(FrameScaler, WidensEachChannelToItsFullRange) {
    struct Case { uint16_t in; uint32_t out; };
    for (Case c : {Case{0x0000, 0x000000}, Case{0xFFFF, 0xFFFFFF}, Case{0xF800, 0xFF0000}, Case{0x07E0, 0x00FF00},
                   Case{0x001F, 0x0000FF}, Case{0x8410, 0x848284}})
        EXPECT_EQ(host::Rgb565ToXrgb(c.in), c.out) << std::hex << c.in;
}

TEST(FrameScaler, ScalesIntoTheRectangleWithBlackAround) {
    // A 2 x 2 picture (pitch 3) doubled into (1, 1, 4, 4) of a 6 x 6 target (pitch 7).
    const uint16_t src[] = {0xF800, 0x07E0, 0x1234, 0x001F, 0xFFFF, 0x5678};
    std::vector<uint32_t> target(7 * 6, 0xDEADBEEF);
    host::FrameScaler scaler;
    scaler.Scale(src, 2, 2, 3, target.data(), 6, 6, 7, host::PixelRect{1, 1, 4, 4});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            uint32_t want = 0;
            if (x >= 1 && x < 5 && y >= 1 && y < 5) want = host::Rgb565ToXrgb(src[(y - 1) / 2 * 3 + (x - 1) / 2]);
            EXPECT_EQ(target[y * 7 + x], want) << x << "," << y;
        }
        EXPECT_EQ(target[y * 7 + 6], 0xDEADBEEFu);  // the pitch padding is not the picture's
    }
}

TEST(FrameScaler, ClipsARectangleLargerThanTheTarget) {
    const uint16_t src[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint32_t> target(2 * 2, 1);
    host::FrameScaler scaler;
    scaler.Scale(src, 4, 1, 4, target.data(), 2, 2, 2, host::PixelRect{-2, 0, 4, 2});
    EXPECT_EQ(target[0], host::Rgb565ToXrgb(0x001F));
    EXPECT_EQ(target[1], host::Rgb565ToXrgb(0xFFFF));
    EXPECT_EQ(target[2], host::Rgb565ToXrgb(0x001F));
}

}  // namespace
