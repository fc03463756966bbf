// Off-screen surfaces: sanitizer builds allocate them exactly, so that a read past the last pixel
// of a sheet is reported instead of landing in padding.
#include <gtest/gtest.h>
#include "host/display.h"

namespace {

TEST(SurfaceSlackDeathTest, AReadPastTheLastPixelIsReportedInSanitizerBuilds) {
    if (!host::kExactSurfaces) GTEST_SKIP() << "only sanitizer builds allocate surfaces exactly";
    host::SetSurfacePitchPadding(0);
    host::Surface* s = host::CreateSurface(host::SurfaceKind::Offscreen, 5, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PitchPixels(), 5);  // not rounded up to 8
    const volatile uint16_t* pixels = s->Pixels();
    const ptrdiff_t end = static_cast<ptrdiff_t>(s->PitchPixels()) * s->Height();
    EXPECT_EQ(pixels[end - 1], 0);
    EXPECT_DEATH((void)pixels[end], "heap-buffer-overflow");
    s->Release();
}

}  // namespace
