// The pixel rules of the blitters over a clipped rectangle of rows. Every rule gives exactly the
// values of the blend and tint tables: whole vectors of pixels are computed with the same integer
// arithmetic that the tables hold, the row ends are looked up in the tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class DXC_ddraw;

namespace blit {

// Rows of source (sprite sheet) and destination pixels, each with its pitch in pixels. Nothing
// before a row's first pixel or past its last is read or written.
struct Span {
    const uint16_t* src = nullptr;
    ptrdiff_t srcPitch = 0;
    uint16_t* dst = nullptr;
    ptrdiff_t dstPitch = 0;
    int width = 0;
    int height = 0;
};

// Pixel layouts of the software rules: 1 RGB565, 2 RGB555 (any other writes nothing).
constexpr int kRgb565 = 1;
constexpr int kRgb555 = 2;

// The opaque runs of a sheet, for keyed copies of sheets with long runs: the runs of sheet row y
// are runs[rowStart[y]] .. runs[rowStart[y + 1] - 1], each the columns [first, last) of
// consecutive pixels other than the key.
struct OpaqueRun {
    uint16_t first;
    uint16_t last;
};
struct RunTable {
    std::vector<uint32_t> rowStart;
    std::vector<OpaqueRun> runs;
    int width = 0;  // of the sheet
    bool worthIt = false;  // runs long enough that copying them beats testing every pixel
};
void FindRuns(const uint16_t* pixels, ptrdiff_t pitch, int width, int height, uint16_t key, RunTable* table);

// The opaque pixels of whole frames, packed one frame after another and row by row, with their
// runs: a keyed copy of a whole frame then reads only those pixels, in order, and tests none.
struct PackedRun {
    uint16_t x;  // the run's first column in the frame
    uint16_t length;
};
struct PackedFrame {
    bool opaque = false;  // it has no key pixel: a plain copy of its rows, nothing packed
    bool packed = false;  // its pixels and runs are in PackedFrames
    int sheetX = 0, sheetY = 0;  // the sheet rectangle (width 0: drawn by testing every pixel)
    int width = 0, height = 0;
    uint32_t firstPixel = 0;  // into PackedFrames::pixels
    uint32_t firstRun = 0;    // into runs
    uint32_t firstRow = 0;    // into rowEnd
};
struct PackedFrames {
    std::vector<PackedFrame> frames;
    std::vector<uint32_t> rowEnd;  // for each packed row, the index in runs past its last run
    std::vector<PackedRun> runs;
    std::vector<uint16_t> pixels;
    size_t Bytes() const;  // the memory held
};
// Looks at the sheet rectangle (sheetX, sheetY, width, height) for a frame: opaque when no pixel
// is the key, worth packing (the rectangle kept, nothing packed yet) when its runs are long enough
// that copying them beats testing every pixel; otherwise width 0. Pixels is the sheet's first pixel.
PackedFrame ExamineFrame(const uint16_t* pixels, ptrdiff_t pitch, int sheetX, int sheetY, int width, int height,
                         uint16_t key);
// Packs examined entry `index` of packed->frames (worth packing, not opaque) unless its pixels
// would take the packed pixels past `budget`, in which case it is left to testing (width 0).
// True when packed.
bool PackFrame(const uint16_t* pixels, ptrdiff_t pitch, uint16_t key, size_t budget, PackedFrames* packed, int index);
// The keyed copy of packed frame `index` (which must have a width) with its corner at dst.
void KeyedPacked(const PackedFrames& packed, int index, uint16_t* dst, ptrdiff_t dstPitch);

// The ways of computing, narrowest first: every pixel through the tables one at a time, vectors
// of 8 pixels (SSE2), keyed copies 16 pixels at a time (AVX2), and those with lane masks (AVX-512).
enum class Path { Scalar, Sse2, Avx2, Avx512 };
// Test control: the widest way the blitters may take (by default the widest the processor has).
void SetWidestPath(Path path);
// The ways this processor can take, narrowest first.
std::vector<Path> AvailablePaths();

void Opaque(const Span& span);
void Keyed(const Span& span, uint16_t key);
// The keyed copy of part of a sheet whose runs the table holds, by the faster of Keyed and copying
// the runs; the span's source starts at sheet column sheetX, row sheetY.
void KeyedFromSheet(const Span& span, uint16_t key, const RunTable& table, int sheetX, int sheetY);
// Whether KeyedFromSheet may read the table for spans this wide (else any table will do).
bool KeyedFromSheetUsesRuns(int width);
// Additive light at level 100, 70, 50 or 25 (%), with or without the key test.
void Additive(const Span& span, uint16_t key, bool keyed, int level, int format);
// Each channel (d + s) / 2; key pixels stay.
void Average(const Span& span, uint16_t key, int format);
// max(d - s - level, 0), the green of RGB565 with twice the level; the source index is held to 0..63.
void Subtract(const Span& span, uint16_t key, int level, int format, const DXC_ddraw& display);
// Opaque write of the shifted source channels (offsets held to -255..254); key pixels stay.
void Tint(const Span& span, uint16_t key, int dR, int dG, int dB, int format);
// Additive light shifted per channel, never darker than the destination; key pixels stay.
void AdditiveTint(const Span& span, uint16_t key, int dR, int dG, int dB, int format);
// d = (d >> 2) & mask under every non-key source pixel.
void Darken(const Span& span, uint16_t key, int format);
// The whole source scaled (nearest) into a width x height destination, key pixels transparent.
void ScaleKeyed(const uint16_t* src, ptrdiff_t srcPitch, int srcWidth, int srcHeight, uint16_t* dst,
                ptrdiff_t dstPitch, int width, int height, uint16_t key);

}  // namespace blit
