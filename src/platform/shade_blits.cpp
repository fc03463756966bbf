/*
 * Tints or darkens the pixels under a sprite's mask, sixteen at a time. TintMasked and
 * DarkenMasked first ask whether the processor has the needed instructions, then pick the routine
 * for the pixel format. Both routines hand a small operation to MaskedRows, which walks the span,
 * finds the pixels other than the key and passes their lanes on, so the operation stores nothing
 * elsewhere. A build for another processor or compiler gets versions that answer false.
 */
#include "platform/shade_blits.h"
#include <algorithm>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_SHADE_MASKED 1
#endif

namespace blit {

#if QV_SHADE_MASKED
namespace {

// Asked once at start-up; the functions marked with these targets may run only when it is true.
const bool kMasked = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");

// Rows in vectors of sixteen pixels: op(source, dest address, lanes) for each vector that holds a
// pixel other than the key, with the lanes of those pixels; the row's last partial vector is read
// through a mask, so nothing past the row is touched.
template <class Op>
[[gnu::target("avx512bw,avx512vl"), gnu::always_inline]] inline void MaskedRows(const Span& span, uint16_t key,
                                                                                const Op& op) {
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    const int whole = span.width & ~15;
    // One bit for each pixel after the whole vectors: a width of 37 gives whole = 32 and five
    // left, mask 0x1F.
    const __mmask16 left = static_cast<__mmask16>((1u << (span.width & 15)) - 1);
    for (int row = 0; row < span.height; ++row) {
        const uint16_t* s = span.src + row * span.srcPitch;
        uint16_t* d = span.dst + row * span.dstPitch;
        for (int x = 0; x < whole; x += 16) {
            const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __mmask16 lanes = _mm256_cmpneq_epi16_mask(vs, vkey);
            // A vector made up of key pixels alone is skipped without touching the destination.
            if (lanes) op(vs, d + x, lanes);
        }
        if (left) {
            const __m256i vs = _mm256_maskz_loadu_epi16(left, s + whole);
            // The lanes beyond the row were loaded as zero, which differs from most keys; the mask
            // keeps them out of the result.
            const __mmask16 lanes = _mm256_mask_cmpneq_epi16_mask(left, vs, vkey);
            if (lanes) op(vs, d + whole, lanes);
        }
    }
}

// The source channels shifted by the offsets, each held to 1..its largest value.
template <int F>
[[gnu::target("avx512bw,avx512vl")]] void TintRows(const Span& span, uint16_t key, int dR, int dG, int dB) {
    constexpr int kRedShift = F == kRgb565 ? 11 : 10;
    const __m256i one = _mm256_set1_epi16(1), m5 = _mm256_set1_epi16(31);
    const __m256i mg = _mm256_set1_epi16(F == kRgb565 ? 63 : 31);
    const __m256i offR = _mm256_set1_epi16(static_cast<short>(dR)), offG = _mm256_set1_epi16(static_cast<short>(dG));
    const __m256i offB = _mm256_set1_epi16(static_cast<short>(dB));
    auto shift = [&](__m256i c, __m256i off, __m256i top) __attribute__((target("avx512bw,avx512vl"))) {
        // The comparison is signed, so a sum below zero is raised to 1: green 5 with offset -10
        // gives -5, then 1.
        return _mm256_max_epi16(_mm256_min_epi16(_mm256_add_epi16(c, off), top), one);
    };
    MaskedRows(span, key, [&](__m256i vs, uint16_t* d, __mmask16 lanes) __attribute__((target("avx512bw,avx512vl"))) {
        __m256i r = _mm256_srli_epi16(vs, kRedShift);
        // In RGB555 bit 15 is still there after the shift by 10; in RGB565 the shift by 11 leaves
        // red alone.
        if (F == kRgb555) r = _mm256_and_si256(r, m5);
        const __m256i g = shift(_mm256_and_si256(_mm256_srli_epi16(vs, 5), mg), offG, mg);
        const __m256i b = shift(_mm256_and_si256(vs, m5), offB, m5);
        r = shift(r, offR, m5);
        const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, kRedShift), _mm256_slli_epi16(g, 5)), b);
        _mm256_mask_storeu_epi16(d, lanes, out);
    });
}

// d = (d >> 2) & mask under the source's pixels other than the key.
[[gnu::target("avx512bw,avx512vl")]] void DarkenRows(const Span& span, uint16_t key, uint16_t mask) {
    const __m256i vmask = _mm256_set1_epi16(static_cast<short>(mask));
    MaskedRows(span, key, [&](__m256i, uint16_t* d, __mmask16 lanes) __attribute__((target("avx512bw,avx512vl"))) {
        const __m256i vd = _mm256_maskz_loadu_epi16(lanes, d);
        _mm256_mask_storeu_epi16(d, lanes, _mm256_and_si256(_mm256_srli_epi16(vd, 2), vmask));
    });
}

}  // namespace

bool TintMasked(const Span& span, uint16_t key, int dR, int dG, int dB, int format) {
    if (!kMasked) return false;
    // Channels are at most 63, so offsets beyond these limits would saturate anyway; the clamp
    // keeps the narrowing to 16 bits from wrapping, as 65536 would become 0.
    dR = std::clamp(dR, -255, 254), dG = std::clamp(dG, -255, 254), dB = std::clamp(dB, -255, 254);
    if (format == kRgb565) TintRows<kRgb565>(span, key, dR, dG, dB);
    else if (format == kRgb555) TintRows<kRgb555>(span, key, dR, dG, dB);
    return true;
}

bool DarkenMasked(const Span& span, uint16_t key, int format) {
    if (!kMasked) return false;
    // The shift moves low bits of one channel into the next, and the mask clears them: 0xFFFF >> 2
    // is 0x3FFF, masked 0x39E7, that is red 7, green 15, blue 7.
    if (format == kRgb565) DarkenRows(span, key, 0x39E7);
    else if (format == kRgb555) DarkenRows(span, key, 0x1CE7);
    // True means that the caller needs no fallback, even for a format that draws nothing.
    return true;
}

#else

bool TintMasked(const Span&, uint16_t, int, int, int, int) { return false; }
bool DarkenMasked(const Span&, uint16_t, int) { return false; }

#endif

}  // namespace blit
