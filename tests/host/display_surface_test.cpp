// Off-screen surfaces: sanitizer builds allocate them exactly, so that a read past a sheet's last
// row is reported instead of landing in slack.
#include <gtest/gtest.h>
#include "host/display.h"

namespace {

TEST(SurfaceSlackDeathTest, AReadPastTheLastRowIsReportedInSanitizerBuilds) {
    if (host::kSurfaceSlackPixels != 0) GTEST_SKIP() << "only sanitizer builds allocate surfaces exactly";
    host::Surface* s = host::CreateSurface(host::SurfaceKind::Offscreen, 5, 3);
    ASSERT_NE(s, nullptr);
    const volatile uint16_t* pixels = s->Pixels();
    const ptrdiff_t end = static_cast<ptrdiff_t>(s->PitchPixels()) * s->Height();
    EXPECT_EQ(pixels[end - 1], 0);
    EXPECT_DEATH((void)pixels[end], "heap-buffer-overflow");
    s->Release();
}

}  // namespace
