// The masked tint and darken against the blitters' own rules on every way of computing them:
// rows of every width from 1 to 70 pixels, a quarter of the source the key, both layouts, offsets
// inside, at and beyond the tables' range.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "platform/blend_tables.h"
#include "platform/blit_kernels.h"
#include "platform/shade_blits.h"

namespace {

constexpr uint16_t kKey = 0xF81F;

struct Rows {
    int width, height;
    std::vector<uint16_t> src, dst;
    // Room on both sides of each row: the pixels beside a row must stay as they are.
    static constexpr int kPad = 20;
    Rows(int w, int h, uint32_t seed) : width(w), height(h), src(Size()), dst(Size()) {
        std::mt19937 random(seed);
        for (uint16_t& p : src) p = random() % 4 == 0 ? kKey : static_cast<uint16_t>(random());
        for (uint16_t& p : dst) p = static_cast<uint16_t>(random());
    }
    size_t Size() const { return static_cast<size_t>(width + 2 * kPad) * height; }
    blit::Span Span() {
        blit::Span s;
        s.src = src.data() + kPad;
        s.srcPitch = width + 2 * kPad;
        s.dst = dst.data() + kPad;
        s.dstPitch = width + 2 * kPad;
        s.width = width;
        s.height = height;
        return s;
    }
};

TEST(ShadeBlitsTest, MaskedTintAndDarkenGiveTheBlittersPixels) {
    FillTintTables();
    const blit::Span probe;
    if (!blit::DarkenMasked(probe, kKey, blit::kRgb565)) GTEST_SKIP() << "no lane masks on this processor";
    const struct Offsets {
        int r, g, b;
    } kOffsets[] = {{10, -20, 5}, {-255, 254, -31}, {-4000, 9000, 3}, {0, 0, 0}, {31, 63, -1}};
    for (blit::Path path : blit::AvailablePaths()) {
        blit::SetWidestPath(path);
        for (int format : {blit::kRgb565, blit::kRgb555, 0}) {
            for (int width = 1; width <= 70; ++width) {
                const uint32_t seed = static_cast<uint32_t>(width * 7 + format);
                for (const Offsets& o : kOffsets) {
                    Rows got(width, 3, seed), want(width, 3, seed);
                    ASSERT_TRUE(blit::TintMasked(got.Span(), kKey, o.r, o.g, o.b, format));
                    blit::Tint(want.Span(), kKey, o.r, o.g, o.b, format);
                    ASSERT_EQ(got.dst, want.dst) << "tint width " << width << " format " << format << " offsets "
                                                 << o.r << "," << o.g << "," << o.b << " path " << static_cast<int>(path);
                }
                Rows got(width, 3, seed), want(width, 3, seed);
                ASSERT_TRUE(blit::DarkenMasked(got.Span(), kKey, format));
                blit::Darken(want.Span(), kKey, format);
                ASSERT_EQ(got.dst, want.dst) << "darken width " << width << " format " << format << " path "
                                             << static_cast<int>(path);
            }
        }
    }
    blit::SetWidestPath(blit::Path::Avx512);
}

}  // namespace
