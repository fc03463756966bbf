// Blending of glyph coverage into 16-bit pixels: the text colour laid over a row of pixels with a
// coverage of 0..255 per pixel, eight pixels at a time with integer arithmetic, and for several
// colours in turn in one pass (shadowed and bold text).
#pragma once
#include <cstdint>

namespace host {

// One colour over a row: the row's coverage (from its first pixel) and the colour's channels in
// the buffer's layout (5 or 6 bits of green).
struct CoverageLayer {
    const uint8_t* coverage;
    int16_t r, g, b;
};

// Most layers one pass blends; more are blended in further passes, which gives the same pixels.
constexpr int kMaxCoverageLayers = 8;

// Blends pixels [0, n) of a row with each layer in turn: coverage 0 leaves the pixel as it is,
// 255 sets the colour, any other value a moves each channel c to
// c + ((colour - c) * a + 127) / 255 (the division rounding toward zero). binary: every coverage
// is 0 or 255.
void BlendCoverageRow(uint16_t* row, int n, const CoverageLayer* layers, int count, bool rgb565, bool binary);

// Whether BlendCoverageRow may use the widest vectors the processor has (the default) or keeps to
// eight lanes; tests run both.
void UseWideCoverageBlend(bool wide);

// One pixel and one colour, the arithmetic written out.
uint16_t BlendCoveragePixel(uint16_t pixel, int coverage, int r, int g, int b, bool rgb565);

}  // namespace host
