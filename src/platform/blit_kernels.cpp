#include "platform/blit_kernels.h"
#include <algorithm>
#include <cstring>
#include "platform/blend_tables.h"
#include "platform/ddraw.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#define QV_BLIT_SIMD 1
#endif

namespace blit {
namespace {

using Table = const int32_t (*)[BLEND_SIZE];
using TintTable = const int32_t (*)[TINT_SPAN];

// Channel layout of one pixel format.
template <int F>
struct Layout;
template <>
struct Layout<kRgb565> {
    static constexpr int kRedShift = 11;
    static constexpr int kGreenMax = 63;
    static constexpr uint16_t kDarkMask = 0x39E7;
    static int R(uint16_t p) { return p >> 11; }
    static int G(uint16_t p) { return (p >> 5) & 63; }
    static uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }
};
template <>
struct Layout<kRgb555> {
    static constexpr int kRedShift = 10;
    static constexpr int kGreenMax = 31;
    static constexpr uint16_t kDarkMask = 0x1CE7;
    static int R(uint16_t p) { return (p >> 10) & 31; }
    static int G(uint16_t p) { return (p >> 5) & 31; }
    static uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
};
inline int B(uint16_t p) { return p & 31; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

#if QV_BLIT_SIMD
// Eight pixels split into channel vectors and packed again.
template <int F>
struct Lanes {
    __m128i r, g, b;
    static Lanes Split(__m128i p) {
        const __m128i m5 = _mm_set1_epi16(31);
        const __m128i mg = _mm_set1_epi16(Layout<F>::kGreenMax);
        Lanes l;
        l.r = _mm_srli_epi16(p, Layout<F>::kRedShift);
        if (F == kRgb555) l.r = _mm_and_si128(l.r, m5);
        l.g = _mm_and_si128(_mm_srli_epi16(p, 5), mg);
        l.b = _mm_and_si128(p, m5);
        return l;
    }
    __m128i Pack() const {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, Layout<F>::kRedShift), _mm_slli_epi16(g, 5)), b);
    }
};
#endif

Path WidestOnThisProcessor() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")) return Path::Avx512;
    if (__builtin_cpu_supports("avx2")) return Path::Avx2;
#endif
#if QV_BLIT_SIMD
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}
const Path kWidest = WidestOnThisProcessor();
Path g_path = kWidest;

#if QV_BLIT_SIMD
// Lane masks for the last, partial vector of a row: the first n lanes set.
struct TailMasks {
    __m128i mask[8];
    TailMasks() {
        for (int n = 0; n < 8; ++n) {
            alignas(16) uint16_t lanes[8];
            for (int i = 0; i < 8; ++i) lanes[i] = i < n ? 0xFFFF : 0;
            mask[n] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
        }
    }
};
const TailMasks kTails;

// Eight pixels at once; `kept` marks lanes whose destination must stay as it is (with the key
// pixels: in a row's last vector the lanes that the vector before it already computed).
template <bool Keyed, class Op>
inline void Step(const uint16_t* s, uint16_t* d, __m128i vkey, __m128i kept, bool partial, const Op& op) {
    __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i keep = kept;
    if (Keyed) keep = _mm_or_si128(keep, _mm_cmpeq_epi16(vs, vkey));
    if (Keyed || partial) {
        int bits = _mm_movemask_epi8(keep);
        if (bits == 0xFFFF) return;
        if (bits == 0 && Op::kIgnoresDest) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), op.Vec(vs, vs));
            return;
        }
        __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        __m128i out = op.Vec(vs, vd);
        out = _mm_or_si128(_mm_and_si128(keep, vd), _mm_andnot_si128(keep, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
        return;
    }
    __m128i vd = Op::kIgnoresDest ? vs : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), op.Vec(vs, vd));
}
#endif

// Pixels [from, to) of one row by the tables.
template <bool Keyed, class Op>
inline void OneByOne(const uint16_t* s, uint16_t* d, int from, int to, uint16_t key, const Op& op) {
    for (int x = from; x < to; ++x) {
        uint16_t sp = s[x];
        if (Keyed && sp == key) continue;
        d[x] = op.One(sp, d[x]);
    }
}

// The row loop shared by every rule. Op::Vec combines eight pixels, Op::One one pixel by the
// tables; with Keyed, source pixels equal to the key leave the destination as it is.
template <bool Keyed, class Op>
void Run(const Span& span, uint16_t key, const Op& op) {
#if QV_BLIT_SIMD
    if (g_path >= Path::Sse2 && span.width >= 8) {
        const __m128i vkey = _mm_set1_epi16(static_cast<short>(key));
        const __m128i none = _mm_setzero_si128();
        // A row that does not end on a whole vector ends with the vector of its last eight pixels,
        // of which it computes only the lanes the one before left: no read past a row's end.
        const int tail = span.width & 7;
        const int last = span.width - 8;
        const __m128i done = kTails.mask[(8 - tail) & 7];
        for (int row = 0; row < span.height; ++row) {
            const uint16_t* s = span.src + row * span.srcPitch;
            uint16_t* d = span.dst + row * span.dstPitch;
            for (int x = 0; x <= last; x += 8) Step<Keyed>(s + x, d + x, vkey, none, false, op);
            if (tail) Step<Keyed>(s + last, d + last, vkey, done, true, op);
        }
        return;
    }
#endif
    for (int row = 0; row < span.height; ++row) {
        OneByOne<Keyed>(span.src + row * span.srcPitch, span.dst + row * span.dstPitch, 0, span.width, key, op);
    }
}

// Additive: d + the source share, clamped, by the level's tables.
template <int F, int Level>
struct AddOp {
    static constexpr bool kIgnoresDest = false;
    Table rb, g;
    uint16_t One(uint16_t s, uint16_t d) const {
        using L = Layout<F>;
        return L::Pack(rb[L::R(d)][L::R(s)], g[L::G(d)][L::G(s)], rb[B(d)][B(s)]);
    }
#if QV_BLIT_SIMD
    static __m128i Share(__m128i s) {
        if (Level == 100) return s;
        if (Level == 50) return _mm_srli_epi16(s, 1);
        if (Level == 25) return _mm_srli_epi16(s, 2);
        // trunc(s * 0.7f): (7s - 1) / 10 for s > 0 (0.7f lies just below 0.7), 0 for s = 0;
        // x / 10 = (x * 6560) >> 16 for every x up to 7 * 63.
        __m128i x = _mm_subs_epu16(_mm_mullo_epi16(s, _mm_set1_epi16(7)), _mm_set1_epi16(1));
        return _mm_mulhi_epu16(x, _mm_set1_epi16(6560));
    }
    __m128i Vec(__m128i s, __m128i d) const {
        Lanes<F> a = Lanes<F>::Split(s), b = Lanes<F>::Split(d);
        const __m128i m5 = _mm_set1_epi16(31), mg = _mm_set1_epi16(Layout<F>::kGreenMax);
        b.r = _mm_min_epi16(_mm_add_epi16(b.r, Share(a.r)), m5);
        b.g = _mm_min_epi16(_mm_add_epi16(b.g, Share(a.g)), mg);
        b.b = _mm_min_epi16(_mm_add_epi16(b.b, Share(a.b)), m5);
        return b.Pack();
    }
#endif
};

template <int F>
struct AverageOp {
    static constexpr bool kIgnoresDest = false;
    uint16_t One(uint16_t s, uint16_t d) const {
        using L = Layout<F>;
        return L::Pack(blendAvgRB[L::R(d)][L::R(s)], blendAvgG[L::G(d)][L::G(s)], blendAvgRB[B(d)][B(s)]);
    }
#if QV_BLIT_SIMD
    __m128i Vec(__m128i s, __m128i d) const {
        // Per channel (d & s) + ((d ^ s) >> 1): the low bit of each channel is cleared before the
        // shift so that nothing crosses into the next channel.
        const __m128i low = _mm_set1_epi16(F == kRgb565 ? static_cast<short>(0xF7DE) : 0x7BDE);
        const __m128i used = _mm_set1_epi16(F == kRgb565 ? static_cast<short>(0xFFFF) : 0x7FFF);
        __m128i both = _mm_and_si128(_mm_and_si128(d, s), used);
        __m128i half = _mm_srli_epi16(_mm_and_si128(_mm_xor_si128(d, s), low), 1);
        return _mm_add_epi16(both, half);
    }
#endif
};

template <int F>
struct SubtractOp {
    static constexpr bool kIgnoresDest = false;
    const DXC_ddraw* display;
    int level, greenLevel;  // held to -63..63
    uint16_t One(uint16_t s, uint16_t d) const {
        using L = Layout<F>;
        int r = display->blendSubRB[L::R(d)][Clamp(L::R(s) + level, 0, 63)];
        int g = display->blendSubG[L::G(d)][Clamp(L::G(s) + greenLevel, 0, 63)];
        int b = display->blendSubRB[B(d)][Clamp(B(s) + level, 0, 63)];
        return L::Pack(r, g, b);
    }
#if QV_BLIT_SIMD
    __m128i Vec(__m128i s, __m128i d) const {
        Lanes<F> a = Lanes<F>::Split(s), b = Lanes<F>::Split(d);
        const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(63);
        const __m128i lv = _mm_set1_epi16(static_cast<short>(level));
        const __m128i gv = _mm_set1_epi16(static_cast<short>(greenLevel));
        auto index = [&](__m128i c, __m128i add) { return _mm_max_epi16(_mm_min_epi16(_mm_add_epi16(c, add), top), zero); };
        b.r = _mm_subs_epu16(b.r, index(a.r, lv));
        b.g = _mm_subs_epu16(b.g, index(a.g, gv));
        b.b = _mm_subs_epu16(b.b, index(a.b, lv));
        return b.Pack();
    }
#endif
};

template <int F>
struct TintOp {
    static constexpr bool kIgnoresDest = true;
    int dR, dG, dB;  // held to -255..254
    TintTable GreenTable() const { return F == kRgb565 ? tintTable6 : tintTable5; }
    uint16_t One(uint16_t s, uint16_t) const {
        using L = Layout<F>;
        return L::Pack(tintTable5[L::R(s)][dR + 255], GreenTable()[L::G(s)][dG + 255], tintTable5[B(s)][dB + 255]);
    }
#if QV_BLIT_SIMD
    __m128i Vec(__m128i s, __m128i) const {
        Lanes<F> a = Lanes<F>::Split(s);
        const __m128i one = _mm_set1_epi16(1), m5 = _mm_set1_epi16(31), mg = _mm_set1_epi16(Layout<F>::kGreenMax);
        auto shift = [&](__m128i c, int off, __m128i top) {
            return _mm_max_epi16(_mm_min_epi16(_mm_add_epi16(c, _mm_set1_epi16(static_cast<short>(off))), top), one);
        };
        a.r = shift(a.r, dR, m5);
        a.g = shift(a.g, dG, mg);
        a.b = shift(a.b, dB, m5);
        return a.Pack();
    }
#endif
};

template <int F>
struct AdditiveTintOp {
    static constexpr bool kIgnoresDest = false;
    int dR, dG, dB;  // held to -320..320, where the tables give the same as for any larger offset
    Table FloorTable() const { return F == kRgb565 ? tintFloorTable6 : tintFloorTable5; }
    static int Index(int a, int off) { return Clamp(a + off + 255, 0, TINT_SPAN - 1); }
    uint16_t One(uint16_t s, uint16_t d) const {
        using L = Layout<F>;
        int r = tintFloorTable5[Index(blendAdd100RB[L::R(d)][L::R(s)], dR)][L::R(d)];
        int g = FloorTable()[Index(blendAdd100G[L::G(d)][L::G(s)], dG)][L::G(d)];
        int b = tintFloorTable5[Index(blendAdd100RB[B(d)][B(s)], dB)][B(d)];
        return L::Pack(r, g, b);
    }
#if QV_BLIT_SIMD
    __m128i Vec(__m128i s, __m128i d) const {
        Lanes<F> a = Lanes<F>::Split(s), b = Lanes<F>::Split(d);
        const __m128i m5 = _mm_set1_epi16(31), mg = _mm_set1_epi16(Layout<F>::kGreenMax);
        auto light = [&](__m128i sc, __m128i dc, int off, __m128i top) {
            __m128i sum = _mm_min_epi16(_mm_add_epi16(dc, sc), top);
            __m128i v = _mm_min_epi16(_mm_add_epi16(sum, _mm_set1_epi16(static_cast<short>(off))), top);
            return _mm_max_epi16(v, dc);
        };
        b.r = light(a.r, b.r, dR, m5);
        b.g = light(a.g, b.g, dG, mg);
        b.b = light(a.b, b.b, dB, m5);
        return b.Pack();
    }
#endif
};

template <int F>
struct DarkenOp {
    static constexpr bool kIgnoresDest = false;
    uint16_t One(uint16_t, uint16_t d) const { return static_cast<uint16_t>((d >> 2) & Layout<F>::kDarkMask); }
#if QV_BLIT_SIMD
    __m128i Vec(__m128i, __m128i d) const {
        return _mm_and_si128(_mm_srli_epi16(d, 2), _mm_set1_epi16(static_cast<short>(Layout<F>::kDarkMask)));
    }
#endif
};

struct CopyOp {
    static constexpr bool kIgnoresDest = true;
    uint16_t One(uint16_t s, uint16_t) const { return s; }
#if QV_BLIT_SIMD
    __m128i Vec(__m128i s, __m128i) const { return s; }
#endif
};

template <int F, int Level>
void AdditiveAt(const Span& span, uint16_t key, bool keyed, Table rb, Table g) {
    AddOp<F, Level> op{rb, g};
    if (keyed) Run<true>(span, key, op);
    else Run<false>(span, key, op);
}

template <int F>
void AdditiveIn(const Span& span, uint16_t key, bool keyed, int level) {
    switch (level) {
        case 100: AdditiveAt<F, 100>(span, key, keyed, blendAdd100RB, blendAdd100G); break;
        case 70: AdditiveAt<F, 70>(span, key, keyed, blendAdd70RB, blendAdd70G); break;
        case 50: AdditiveAt<F, 50>(span, key, keyed, blendAdd50RB, blendAdd50G); break;
        case 25: AdditiveAt<F, 25>(span, key, keyed, blendAdd25RB, blendAdd25G); break;
        default: break;
    }
}

}  // namespace

void SetWidestPath(Path path) { g_path = std::min(path, kWidest); }

std::vector<Path> AvailablePaths() {
    std::vector<Path> paths;
    for (int p = 0; p <= static_cast<int>(kWidest); ++p) paths.push_back(static_cast<Path>(p));
    return paths;
}

void Opaque(const Span& span) {
    for (int row = 0; row < span.height; ++row) {
        std::memcpy(span.dst + row * span.dstPitch, span.src + row * span.srcPitch, sizeof(uint16_t) * span.width);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
// Sixteen pixels of a keyed copy with 32-byte vectors: a vector without key pixels is stored
// whole, one with some is blended with the destination, one of key pixels only is skipped.
[[gnu::target("avx2"), gnu::always_inline]] inline void KeyedSixteen(const uint16_t* s, uint16_t* d, __m256i vkey) {
    const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i keep = _mm256_cmpeq_epi16(vs, vkey);
    const int bits = _mm256_movemask_epi8(keep);
    if (bits == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), vs);
    } else if (bits != -1) {
        const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(vs, vd, keep));
    }
}

// Rows of at least sixteen pixels. A row that does not end on a whole vector ends with the vector
// of its last sixteen pixels, overlapping the one before (copying a pixel twice changes nothing).
[[gnu::target("avx2")]] void KeyedWide(const Span& span, uint16_t key) {
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    const int last = span.width - 16;
    for (int row = 0; row < span.height; ++row) {
        const uint16_t* s = span.src + row * span.srcPitch;
        uint16_t* d = span.dst + row * span.dstPitch;
        for (int x = 0; x < last; x += 16) KeyedSixteen(s + x, d + x, vkey);
        KeyedSixteen(s + last, d + last, vkey);
    }
}

// With lane masks: each vector is stored through the mask of its non-key pixels, the row's last
// one also loaded through the mask of the pixels left, so nothing past the row is touched. Up to
// four vectors are loaded before any is stored, so that no load waits behind a store to an
// address that only looks alike (the same place in another 4 KiB page); on long rows the row four
// below is fetched ahead meanwhile.
[[gnu::target("avx512bw,avx512vl"), gnu::always_inline]] inline __m256i Load16(const uint16_t* s) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
}
[[gnu::target("avx512bw,avx512vl"), gnu::always_inline]] inline void KeyedMaskedStore(uint16_t* d, __m256i vs, __m256i vkey) {
    _mm256_mask_storeu_epi16(d, _mm256_cmpneq_epi16_mask(vs, vkey), vs);
}
template <bool Ahead>
[[gnu::target("avx512bw,avx512vl,prfchw")]] void KeyedMaskedRows(const Span& span, uint16_t key) {
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    const int tail = span.width & 15;
    const int groups = span.width / 64 * 64;
    const int rest = (span.width - groups) / 16;  // whole vectors after the groups of four
    const __mmask16 left = static_cast<__mmask16>((1u << tail) - 1);
    for (int row = 0; row < span.height; ++row) {
        const uint16_t* s = span.src + row * span.srcPitch;
        uint16_t* d = span.dst + row * span.dstPitch;
        for (int x = 0; x < groups; x += 64) {
            if (Ahead) {
                __builtin_prefetch(s + x + 4 * span.srcPitch);
                __builtin_prefetch(s + x + 4 * span.srcPitch + 32);
                __builtin_prefetch(d + x + 4 * span.dstPitch, 1);
                __builtin_prefetch(d + x + 4 * span.dstPitch + 32, 1);
            }
            const __m256i a = Load16(s + x), b = Load16(s + x + 16), c = Load16(s + x + 32), e = Load16(s + x + 48);
            KeyedMaskedStore(d + x, a, vkey);
            KeyedMaskedStore(d + x + 16, b, vkey);
            KeyedMaskedStore(d + x + 32, c, vkey);
            KeyedMaskedStore(d + x + 48, e, vkey);
        }
        const uint16_t* rs = s + groups;
        uint16_t* rd = d + groups;
        const __m256i a = rest > 0 ? Load16(rs) : vkey;
        const __m256i b = rest > 1 ? Load16(rs + 16) : vkey;
        const __m256i c = rest > 2 ? Load16(rs + 32) : vkey;
        const __m256i t = tail ? _mm256_maskz_loadu_epi16(left, rs + 16 * rest) : vkey;
        if (rest > 0) KeyedMaskedStore(rd, a, vkey);
        if (rest > 1) KeyedMaskedStore(rd + 16, b, vkey);
        if (rest > 2) KeyedMaskedStore(rd + 32, c, vkey);
        if (tail) _mm256_mask_storeu_epi16(rd + 16 * rest, _mm256_mask_cmpneq_epi16_mask(left, t, vkey), t);
    }
}
void KeyedMasked(const Span& span, uint16_t key) {
    if (span.width >= 128) KeyedMaskedRows<true>(span, key);
    else KeyedMaskedRows<false>(span, key);
}
}  // namespace
#endif

void Keyed(const Span& span, uint16_t key) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_path >= Path::Avx512) {
        KeyedMasked(span, key);
        return;
    }
    if (g_path >= Path::Avx2 && span.width >= 16) {
        KeyedWide(span, key);
        return;
    }
#endif
    Run<true>(span, key, CopyOp{});
}

namespace {
// Calls run(first, last) for each run [first, last) of pixels other than the key in a row.
template <class Fn>
void ForEachRun(const uint16_t* row, int width, uint16_t key, const Fn& run) {
    for (int x = 0; x < width;) {
        while (x < width && row[x] == key) ++x;
        const int first = x;
        while (x < width && row[x] != key) ++x;
        if (x > first) run(first, x);
    }
}
}  // namespace

void FindRuns(const uint16_t* pixels, ptrdiff_t pitch, int width, int height, uint16_t key, RunTable* table) {
    table->width = width;
    table->rowStart.assign(1, 0);
    table->runs.clear();
    size_t opaque = 0;
    for (int y = 0; y < height; ++y) {
        ForEachRun(pixels + y * pitch, width, key, [&](int first, int last) {
            table->runs.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(last)});
            opaque += static_cast<size_t>(last - first);
        });
        table->rowStart.push_back(static_cast<uint32_t>(table->runs.size()));
    }
    table->worthIt = !table->runs.empty() && opaque >= 24 * table->runs.size();
}

size_t PackedFrames::Bytes() const {
    return frames.capacity() * sizeof(PackedFrame) + rowEnd.capacity() * sizeof(uint32_t) +
           runs.capacity() * sizeof(PackedRun) + pixels.capacity() * sizeof(uint16_t);
}

PackedFrame ExamineFrame(const uint16_t* pixels, ptrdiff_t pitch, int sheetX, int sheetY, int width, int height,
                         uint16_t key) {
    // Runs shorter than this on average are drawn faster by testing every pixel (with lane masks
    // testing wins up to longer runs).
    const size_t shortestAverageRun = g_path >= Path::Avx512 ? 64 : 32;
    PackedFrame frame;
    if (width <= 0 || height <= 0) return frame;
    size_t opaque = 0, runs = 0;
    for (int y = 0; y < height; ++y) {
        ForEachRun(pixels + (sheetY + y) * pitch + sheetX, width, key, [&](int first, int last) {
            opaque += static_cast<size_t>(last - first);
            ++runs;
        });
    }
    frame.opaque = opaque == static_cast<size_t>(width) * height;
    if (frame.opaque || (runs > 0 && opaque >= shortestAverageRun * runs)) {
        frame.sheetX = sheetX, frame.sheetY = sheetY, frame.width = width, frame.height = height;
    }
    return frame;
}

bool PackFrame(const uint16_t* pixels, ptrdiff_t pitch, uint16_t key, size_t budget, PackedFrames* packed, int index) {
    PackedFrame& frame = packed->frames[index];
    const size_t firstPixel = packed->pixels.size(), firstRun = packed->runs.size(), firstRow = packed->rowEnd.size();
    for (int y = 0; y < frame.height; ++y) {
        const uint16_t* row = pixels + (frame.sheetY + y) * pitch + frame.sheetX;
        ForEachRun(row, frame.width, key, [&](int first, int last) {
            packed->runs.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(last - first)});
            packed->pixels.insert(packed->pixels.end(), row + first, row + last);
        });
        packed->rowEnd.push_back(static_cast<uint32_t>(packed->runs.size()));
    }
    if (packed->pixels.size() > budget) {
        packed->pixels.resize(firstPixel);
        packed->runs.resize(firstRun);
        packed->rowEnd.resize(firstRow);
        frame.width = 0;
        return false;
    }
    frame.firstPixel = static_cast<uint32_t>(firstPixel);
    frame.firstRun = static_cast<uint32_t>(firstRun);
    frame.firstRow = static_cast<uint32_t>(firstRow);
    frame.packed = true;
    return true;
}

namespace {
// Copies n pixels: long runs through memcpy, shorter ones in a few moves that overlap at the end
// (which a plain copy may do).
struct NarrowCopy {
    static void Pixels(uint16_t* d, const uint16_t* s, int n) {
        if (n >= 128) {
            std::memcpy(d, s, sizeof(uint16_t) * n);
            return;
        }
#if QV_BLIT_SIMD
        auto move8 = [](uint16_t* to, const uint16_t* from) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
        };
        if (n >= 16) {
            for (int x = 0; x + 8 < n; x += 8) move8(d + x, s + x);
            move8(d + n - 8, s + n - 8);
            return;
        }
        if (n >= 8) {
            move8(d, s);
            move8(d + n - 8, s + n - 8);
            return;
        }
#endif
        if (n >= 4) {
            uint64_t head, tail;
            std::memcpy(&head, s, 8);
            std::memcpy(&tail, s + n - 4, 8);
            std::memcpy(d, &head, 8);
            std::memcpy(d + n - 4, &tail, 8);
            return;
        }
        for (int x = 0; x < n; ++x) d[x] = s[x];
    }
};

template <class Copy>
[[gnu::always_inline]] inline void KeyedRunsBody(const Span& span, const RunTable& table, int sheetX, int sheetY) {
    const int end = sheetX + span.width;
    const int rows = std::min<int>(span.height, static_cast<int>(table.rowStart.size()) - 1 - sheetY);
    if (rows <= 0) return;
    const uint32_t* rowStart = table.rowStart.data() + sheetY;
    const OpaqueRun* runs = table.runs.data();
    if (sheetX == 0 && end >= table.width) {
        // Whole sheet rows: every run is copied as it stands, in the order of the table.
        const OpaqueRun* r = runs + rowStart[0];
        for (int row = 0; row < rows; ++row) {
            const uint16_t* s = span.src + row * span.srcPitch;
            uint16_t* d = span.dst + row * span.dstPitch;
            for (const OpaqueRun* last = runs + rowStart[row + 1]; r != last; ++r) {
                Copy::Pixels(d + r->first, s + r->first, r->last - r->first);
            }
        }
        return;
    }
    for (int row = 0; row < rows; ++row) {
        const OpaqueRun* first = runs + rowStart[row];
        const OpaqueRun* last = runs + rowStart[row + 1];
        // The first run that ends right of the span's left edge (mostly the row's first run).
        while (first != last && first->last <= sheetX) ++first;
        const uint16_t* s = span.src + row * span.srcPitch - sheetX;
        uint16_t* d = span.dst + row * span.dstPitch - sheetX;
        for (const OpaqueRun* r = first; r != last && r->first < end; ++r) {
            int a = r->first > sheetX ? r->first : sheetX;
            int b = r->last < end ? r->last : end;
            Copy::Pixels(d + a, s + a, b - a);
        }
    }
}

void KeyedRunsNarrow(const Span& span, const RunTable& table, int sheetX, int sheetY) {
    KeyedRunsBody<NarrowCopy>(span, table, sheetX, sheetY);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 32-byte moves where the processor has them.
struct WideCopy {
    [[gnu::target("avx2")]] static inline void Pixels(uint16_t* d, const uint16_t* s, int n) {
        if (n >= 128) {
            std::memcpy(d, s, sizeof(uint16_t) * n);
            return;
        }
        auto move16 = [](uint16_t* to, const uint16_t* from) __attribute__((target("avx2"))) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
        };
        // Fixed moves per size class, so that rows of similar length take the same branches.
        if (n >= 64) {
            for (int x = 0; x < 64; x += 16) move16(d + x, s + x);
            for (int x = n - 64; x < n; x += 16) move16(d + x, s + x);
            return;
        }
        if (n >= 32) {
            move16(d, s);
            move16(d + 16, s + 16);
            move16(d + n - 32, s + n - 32);
            move16(d + n - 16, s + n - 16);
            return;
        }
        if (n >= 16) {
            move16(d, s);
            move16(d + n - 16, s + n - 16);
            return;
        }
        NarrowCopy::Pixels(d, s, n);
    }
};

[[gnu::target("avx2")]] void KeyedRunsWide(const Span& span, const RunTable& table, int sheetX, int sheetY) {
    KeyedRunsBody<WideCopy>(span, table, sheetX, sheetY);
}

#endif

// A keyed copy through the run table.
void KeyedRuns(const Span& span, const RunTable& table, int sheetX, int sheetY) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_path >= Path::Avx2) {
        KeyedRunsWide(span, table, sheetX, sheetY);
        return;
    }
#endif
    KeyedRunsNarrow(span, table, sheetX, sheetY);
}

// The runs of a packed frame, moved one after another from the packed pixels.
template <class Copy>
[[gnu::always_inline]] inline void KeyedPackedBody(const PackedFrames& packed, const PackedFrame& frame, uint16_t* dst,
                                                   ptrdiff_t dstPitch) {
    const uint16_t* s = packed.pixels.data() + frame.firstPixel;
    const PackedRun* r = packed.runs.data() + frame.firstRun;
    const uint32_t* rowEnd = packed.rowEnd.data() + frame.firstRow;
    for (int row = 0; row < frame.height; ++row, dst += dstPitch) {
        for (const PackedRun* last = packed.runs.data() + rowEnd[row]; r != last; ++r) {
            Copy::Pixels(dst + r->x, s, r->length);
            s += r->length;
        }
    }
}

void KeyedPackedNarrow(const PackedFrames& packed, const PackedFrame& frame, uint16_t* dst, ptrdiff_t dstPitch) {
    KeyedPackedBody<NarrowCopy>(packed, frame, dst, dstPitch);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Load256(const uint16_t* s) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
}
[[gnu::target("avx2"), gnu::always_inline]] inline void Store256(uint16_t* d, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
}

// Sixteen pixels a move, up to four loaded before any is stored; a run that does not end on a
// whole vector ends with the vector of its last sixteen pixels. Runs under sixteen go to Short.
template <class Short>
struct LongCopy {
    [[gnu::target("avx2")]] static inline void Pixels(uint16_t* d, const uint16_t* s, int n) {
        if (n < 16) {
            Short::Pixels(d, s, n);
            return;
        }
        int x = 0;
        for (; x + 64 <= n; x += 64) {
            const __m256i a = Load256(s + x), b = Load256(s + x + 16), c = Load256(s + x + 32), e = Load256(s + x + 48);
            Store256(d + x, a);
            Store256(d + x + 16, b);
            Store256(d + x + 32, c);
            Store256(d + x + 48, e);
        }
        const int left = n - x;
        if (left == 0) return;
        const __m256i t = Load256(s + n - 16);
        const __m256i a = left > 16 ? Load256(s + x) : t;
        const __m256i b = left > 32 ? Load256(s + x + 16) : t;
        const __m256i c = left > 48 ? Load256(s + x + 32) : t;
        if (left > 16) Store256(d + x, a);
        if (left > 32) Store256(d + x + 16, b);
        if (left > 48) Store256(d + x + 32, c);
        Store256(d + n - 16, t);
    }
};

// Under sixteen pixels through a lane mask.
struct MaskedShortCopy {
    [[gnu::target("avx512bw,avx512vl")]] static inline void Pixels(uint16_t* d, const uint16_t* s, int n) {
        const __mmask16 m = static_cast<__mmask16>((1u << n) - 1);
        _mm256_mask_storeu_epi16(d, m, _mm256_maskz_loadu_epi16(m, s));
    }
};

// Flattened, so that the moves are inlined into the loop.
[[gnu::target("avx2"), gnu::flatten]] void KeyedPackedWide(const PackedFrames& packed, const PackedFrame& frame, uint16_t* dst,
                                             ptrdiff_t dstPitch) {
    KeyedPackedBody<LongCopy<NarrowCopy>>(packed, frame, dst, dstPitch);
}

[[gnu::target("avx512bw,avx512vl"), gnu::flatten]] void KeyedPackedMasked(const PackedFrames& packed, const PackedFrame& frame,
                                                            uint16_t* dst, ptrdiff_t dstPitch) {
    KeyedPackedBody<LongCopy<MaskedShortCopy>>(packed, frame, dst, dstPitch);
}
#endif
}  // namespace

void KeyedPacked(const PackedFrames& packed, int index, uint16_t* dst, ptrdiff_t dstPitch) {
    const PackedFrame& frame = packed.frames[index];
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_path >= Path::Avx512) {
        KeyedPackedMasked(packed, frame, dst, dstPitch);
        return;
    }
    if (g_path >= Path::Avx2) {
        KeyedPackedWide(packed, frame, dst, dstPitch);
        return;
    }
#endif
    KeyedPackedNarrow(packed, frame, dst, dstPitch);
}

bool KeyedFromSheetUsesRuns(int width) {
    // With lane masks testing every pixel beats copying runs at every width; sixteen pixels at a
    // time it beats them on narrow spans (the figures' layers).
    constexpr int kNarrow = 96;
    return g_path < Path::Avx2 || (g_path < Path::Avx512 && width >= kNarrow);
}

void KeyedFromSheet(const Span& span, uint16_t key, const RunTable& table, int sheetX, int sheetY) {
    if (table.worthIt && KeyedFromSheetUsesRuns(span.width)) KeyedRuns(span, table, sheetX, sheetY);
    else Keyed(span, key);
}

void Additive(const Span& span, uint16_t key, bool keyed, int level, int format) {
    if (format == kRgb565) AdditiveIn<kRgb565>(span, key, keyed, level);
    else if (format == kRgb555) AdditiveIn<kRgb555>(span, key, keyed, level);
}

void Average(const Span& span, uint16_t key, int format) {
    if (format == kRgb565) Run<true>(span, key, AverageOp<kRgb565>{});
    else if (format == kRgb555) Run<true>(span, key, AverageOp<kRgb555>{});
}

void Subtract(const Span& span, uint16_t key, int level, int format, const DXC_ddraw& display) {
    int rb = Clamp(level, -63, 63);
    if (format == kRgb565) Run<true>(span, key, SubtractOp<kRgb565>{&display, rb, Clamp(rb * 2, -63, 63)});
    else if (format == kRgb555) Run<true>(span, key, SubtractOp<kRgb555>{&display, rb, rb});
}

void Tint(const Span& span, uint16_t key, int dR, int dG, int dB, int format) {
    dR = Clamp(dR, -255, 254), dG = Clamp(dG, -255, 254), dB = Clamp(dB, -255, 254);
    if (format == kRgb565) Run<true>(span, key, TintOp<kRgb565>{dR, dG, dB});
    else if (format == kRgb555) Run<true>(span, key, TintOp<kRgb555>{dR, dG, dB});
}

void AdditiveTint(const Span& span, uint16_t key, int dR, int dG, int dB, int format) {
    dR = Clamp(dR, -320, 320), dG = Clamp(dG, -320, 320), dB = Clamp(dB, -320, 320);
    if (format == kRgb565) Run<true>(span, key, AdditiveTintOp<kRgb565>{dR, dG, dB});
    else if (format == kRgb555) Run<true>(span, key, AdditiveTintOp<kRgb555>{dR, dG, dB});
}

void Darken(const Span& span, uint16_t key, int format) {
    if (format == kRgb565) Run<true>(span, key, DarkenOp<kRgb565>{});
    else if (format == kRgb555) Run<true>(span, key, DarkenOp<kRgb555>{});
}

void ScaleKeyed(const uint16_t* src, ptrdiff_t srcPitch, int srcWidth, int srcHeight, uint16_t* dst,
                ptrdiff_t dstPitch, int width, int height, uint16_t key) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + static_cast<ptrdiff_t>(y * srcHeight / height) * srcPitch;
        uint16_t* d = dst + y * dstPitch;
        for (int x = 0; x < width; ++x) {
            uint16_t p = s[x * srcWidth / width];
            if (p != key) d[x] = p;
        }
    }
}

}  // namespace blit
