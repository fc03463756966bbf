// The row loop of the coverage blend, written once over a vector width: included by the file of
// each instruction set, which instantiates it with its own vector type.
#pragma once
#include <immintrin.h>
#include <cstdint>
#include <cstring>
#include "host/coverage_blend.h"

namespace host {
namespace {

// Eight 16-bit lanes; absolute values and signs with SSSE3 where the file is built for it.
struct Lanes8 {
    using V = __m128i;
    static constexpr int kWidth = 8;
    static V Zero() { return _mm_setzero_si128(); }
    static V Set(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V Load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static V Coverage(const uint8_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
    static V MulLow(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V MulHighUnsigned(V a, V b) { return _mm_mulhi_epu16(a, b); }
    template <int k>
    static V ShiftRight(V a) { return _mm_srli_epi16(a, k); }
    template <int k>
    static V ShiftLeft(V a) { return _mm_slli_epi16(a, k); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Equal(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    static V Select(V mask, V yes, V no) { return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no)); }
    static bool AllZero(V a) { return _mm_movemask_epi8(_mm_cmpeq_epi16(a, _mm_setzero_si128())) == 0xFFFF; }
#if defined(__SSSE3__)
    static V Abs(V a) { return _mm_abs_epi16(a); }
    static V SignOf(V a, V of) { return _mm_sign_epi16(a, of); }
#else
    static V Abs(V a) {
        const V s = _mm_srai_epi16(a, 15);
        return _mm_sub_epi16(_mm_xor_si128(a, s), s);
    }
    static V SignOf(V a, V of) {
        const V s = _mm_srai_epi16(of, 15);
        return _mm_sub_epi16(_mm_xor_si128(a, s), s);
    }
#endif
};

#if defined(__AVX2__)
// Sixteen 16-bit lanes.
struct Lanes16 {
    using V = __m256i;
    static constexpr int kWidth = 16;
    static V Zero() { return _mm256_setzero_si256(); }
    static V Set(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static V Coverage(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V MulLow(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V MulHighUnsigned(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    template <int k>
    static V ShiftRight(V a) { return _mm256_srli_epi16(a, k); }
    template <int k>
    static V ShiftLeft(V a) { return _mm256_slli_epi16(a, k); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Equal(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V Select(V mask, V yes, V no) { return _mm256_blendv_epi8(no, yes, mask); }
    static bool AllZero(V a) { return _mm256_testz_si256(a, a) != 0; }
    static V Abs(V a) { return _mm256_abs_epi16(a); }
    static V SignOf(V a, V of) { return _mm256_sign_epi16(a, of); }
};
#endif

// (diff * a + 127) / 255 rounded toward zero, for diff in -63..63 and a in 0..255: the magnitude
// (at most 16,129) divided as m * 0x8081 >> 23, which is exact below 65,536, and given n's sign.
template <class L>
[[gnu::always_inline]] inline typename L::V Step(typename L::V diff, typename L::V a) {
    const typename L::V n = L::Add(L::MulLow(diff, a), L::Set(127));
    const typename L::V q = L::template ShiftRight<7>(L::MulHighUnsigned(L::Abs(n), L::Set(0x8081)));
    return L::SignOf(q, n);
}

template <class L>
struct LayerColours {
    typename L::V r[kMaxCoverageLayers], g[kMaxCoverageLayers], b[kMaxCoverageLayers];
};

// One vector of pixels px (those at p) with their coverage at offset in each layer's row; the
// result is stored at p unless no layer covers any of them.
template <class L, bool kRgb565, bool kBinary>
[[gnu::always_inline]] inline void BlendVector(uint16_t* p, typename L::V px, const CoverageLayer* layers,
                                               const LayerColours<L>& colours, int count, int offset) {
    using V = typename L::V;
    V a[kMaxCoverageLayers];
    V touched = L::Zero();
    for (int l = 0; l < count; ++l) {
        a[l] = L::Coverage(layers[l].coverage + offset);
        touched = L::Or(touched, a[l]);
    }
    if (L::AllZero(touched)) return;
    const V m5 = L::Set(31);
    V r = L::template ShiftRight<kRgb565 ? 11 : 10>(px);
    if (!kRgb565) r = L::And(r, m5);
    V g = L::And(L::template ShiftRight<5>(px), L::Set(kRgb565 ? 63 : 31));
    V b = L::And(px, m5);
    const V full = L::Set(255);
    for (int l = 0; l < count; ++l) {
        if (L::AllZero(a[l])) continue;
        const V solid = L::Equal(a[l], full);
        if (!kBinary) {
            r = L::Add(r, Step<L>(L::Sub(colours.r[l], r), a[l]));
            g = L::Add(g, Step<L>(L::Sub(colours.g[l], g), a[l]));
            b = L::Add(b, Step<L>(L::Sub(colours.b[l], b), a[l]));
        }
        r = L::Select(solid, colours.r[l], r);
        g = L::Select(solid, colours.g[l], g);
        b = L::Select(solid, colours.b[l], b);
    }
    V out = L::Or(L::Or(L::template ShiftLeft<kRgb565 ? 11 : 10>(r), L::template ShiftLeft<5>(g)), b);
    // Packing drops the top bit of a 5-5-5 pixel, so pixels without coverage are kept whole.
    if (!kRgb565) out = L::Select(L::Equal(touched, L::Zero()), px, out);
    L::Store(p, out);
}

// Pixels [0, n) of a row, n at least the vector width.
template <class L, bool kRgb565, bool kBinary>
void BlendWideRow(uint16_t* row, int n, const CoverageLayer* layers, int count) {
    constexpr int w = L::kWidth;
    LayerColours<L> colours;
    for (int l = 0; l < count; ++l) {
        colours.r[l] = L::Set(layers[l].r);
        colours.g[l] = L::Set(layers[l].g);
        colours.b[l] = L::Set(layers[l].b);
    }
    // The last vector as it is before any pixel is blended: blended from these pixels it gives
    // what the vector before gives for the pixels both hold.
    const typename L::V last = L::Load(row + n - w);
    for (int x = 0; x + w < n; x += w)
        BlendVector<L, kRgb565, kBinary>(row + x, L::Load(row + x), layers, colours, count, x);
    BlendVector<L, kRgb565, kBinary>(row + n - w, last, layers, colours, count, n - w);
}

// A row shorter than a vector, through copies so that nothing past the row or its coverage is touched.
template <class L, bool kRgb565, bool kBinary>
void BlendShortRow(uint16_t* row, int n, const CoverageLayer* layers, int count) {
    constexpr int w = L::kWidth;
    uint16_t pixels[w] = {};
    uint8_t coverage[kMaxCoverageLayers][w] = {};
    CoverageLayer copies[kMaxCoverageLayers];
    std::memcpy(pixels, row, n * sizeof(uint16_t));
    for (int l = 0; l < count; ++l) {
        std::memcpy(coverage[l], layers[l].coverage, n);
        copies[l] = layers[l];
        copies[l].coverage = coverage[l];
    }
    BlendWideRow<L, kRgb565, kBinary>(pixels, w, copies, count);
    std::memcpy(row, pixels, n * sizeof(uint16_t));
}

// Rows of any length: wide vectors where they fit, then eight lanes.
template <class Wide, class Narrow, bool kRgb565, bool kBinary>
void BlendRowWith(uint16_t* row, int n, const CoverageLayer* layers, int count) {
    if (n >= Wide::kWidth) {
        BlendWideRow<Wide, kRgb565, kBinary>(row, n, layers, count);
    } else if (n >= Narrow::kWidth) {
        BlendWideRow<Narrow, kRgb565, kBinary>(row, n, layers, count);
    } else {
        BlendShortRow<Narrow, kRgb565, kBinary>(row, n, layers, count);
    }
}

template <class Wide, class Narrow>
void BlendRowIn(uint16_t* row, int n, const CoverageLayer* layers, int count, bool rgb565, bool binary) {
    if (rgb565) {
        binary ? BlendRowWith<Wide, Narrow, true, true>(row, n, layers, count)
               : BlendRowWith<Wide, Narrow, true, false>(row, n, layers, count);
    } else {
        binary ? BlendRowWith<Wide, Narrow, false, true>(row, n, layers, count)
               : BlendRowWith<Wide, Narrow, false, false>(row, n, layers, count);
    }
}

}  // namespace
}  // namespace host
