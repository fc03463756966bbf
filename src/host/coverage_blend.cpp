/*
 * Blends text colours into 16-bit pixels, choosing the vector width at run time on x86-64 and
 * going pixel by pixel elsewhere.
 */
#include "host/coverage_blend.h"
#if defined(__x86_64__)
#include "host/coverage_blend_kernel.h"
#define QV_COVERAGE_SIMD 1
#endif

namespace host {

#if QV_COVERAGE_SIMD
// Defined in the file built for AVX2.
void BlendCoverageRowAvx2(uint16_t* row, int n, const CoverageLayer* layers, int count, bool rgb565, bool binary);
#endif

namespace {

uint16_t Pack(int r, int g, int b, bool rgb565) {
    return static_cast<uint16_t>(rgb565 ? (r << 11 | g << 5 | b) : (r << 10 | g << 5 | b));
}

#if QV_COVERAGE_SIMD
const bool kAvx2 = __builtin_cpu_supports("avx2");
bool useAvx2 = kAvx2;
#endif

}  // namespace

void UseWideCoverageBlend(bool wide) {
#if QV_COVERAGE_SIMD
    // Asking for wide vectors has no effect on a processor without AVX2.
    useAvx2 = wide && kAvx2;
#endif
}

uint16_t BlendCoveragePixel(uint16_t pixel, int coverage, int r, int g, int b, bool rgb565) {
    // Returned whole, because Pack would drop the top bit of a 5-5-5 pixel.
    if (coverage == 0) return pixel;
    // The formula alone would leave a falling channel one short: from 10 to 9 it adds (-255 + 127)
    // / 255 = 0.
    if (coverage == 255) return Pack(r, g, b, rgb565);
    int dr = rgb565 ? pixel >> 11 : (pixel >> 10) & 31;
    int dg = rgb565 ? (pixel >> 5) & 63 : (pixel >> 5) & 31;
    int db = pixel & 31;
    // From 10 to 31 at coverage 128: (21 * 128 + 127) / 255 = 11, giving 21.
    dr += ((r - dr) * coverage + 127) / 255;
    dg += ((g - dg) * coverage + 127) / 255;
    db += ((b - db) * coverage + 127) / 255;
    return Pack(dr, dg, db, rgb565);
}

void BlendCoverageRow(uint16_t* row, int n, const CoverageLayer* layers, int count, bool rgb565, bool binary) {
    if (n <= 0) return;
    // Later layers blend over earlier results, so groups go in order: 20 layers run as 8, 8 and 4.
    for (; count > kMaxCoverageLayers; count -= kMaxCoverageLayers, layers += kMaxCoverageLayers)
        BlendCoverageRow(row, n, layers, kMaxCoverageLayers, rgb565, binary);
    if (count <= 0) return;
#if QV_COVERAGE_SIMD
    if (useAvx2) {
        BlendCoverageRowAvx2(row, n, layers, count, rgb565, binary);
    } else {
        BlendRowIn<Lanes8, Lanes8>(row, n, layers, count, rgb565, binary);
    }
#else
    for (int x = 0; x < n; ++x) {
        for (int l = 0; l < count; ++l)
            row[x] = BlendCoveragePixel(row[x], layers[l].coverage[x], layers[l].r, layers[l].g, layers[l].b, rgb565);
    }
#endif
}

}  // namespace host
