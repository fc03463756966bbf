/*
 * Fills a 32-bit target row by row from a 16-bit frame, choosing the nearest source pixel at or
 * before each position. Scale clips the rectangle, has PrepareColumns map target columns to source
 * columns, then looks each pixel up in a colour table shared by all scalers. The column map stays
 * in the object between calls, so concurrent calls need separate scalers.
 */
#include "host/frame_scaler.h"
#include <algorithm>
#include <cstring>

namespace host {
namespace {
// One widened value per RGB565 pixel: a table of 256 KB, built once.
const uint32_t* WideTable() {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(65536);
        for (uint32_t p = 0; p < 65536; ++p) t[p] = Rgb565ToXrgb(static_cast<uint16_t>(p));
        return t;
    }();
    return table.data();
}

void FillBlack(uint32_t* row, int count) {
    if (count > 0) std::memset(row, 0, static_cast<size_t>(count) * sizeof(uint32_t));
}
}  // namespace

void FrameScaler::PrepareColumns(int srcW, int destW, int clipLeft, int clipW) {
    // The map depends on these four values alone, so frames of unchanged geometry reuse it.
    if (columnsFor_[0] == srcW && columnsFor_[1] == destW && columnsFor_[2] == clipLeft && columnsFor_[3] == clipW)
        return;
    columns_.resize(static_cast<size_t>(clipW));
    // With srcW 320, destW 640 and clipLeft 10, the first entry is 10 * 320 / 640 = 5.
    for (int i = 0; i < clipW; ++i)
        columns_[i] = static_cast<uint32_t>(static_cast<int64_t>(clipLeft + i) * srcW / destW);
    columnsFor_[0] = srcW, columnsFor_[1] = destW, columnsFor_[2] = clipLeft, columnsFor_[3] = clipW;
}

void FrameScaler::Scale(const uint16_t* src, int srcW, int srcH, int srcPitch, uint32_t* target, int targetW,
                        int targetH, int targetPitch, PixelRect dest) {
    if (!target || targetW <= 0 || targetH <= 0) return;
    const int x0 = std::max(dest.x, 0), x1 = std::min(dest.x + dest.w, targetW);
    const int y0 = std::max(dest.y, 0), y1 = std::min(dest.y + dest.h, targetH);
    // When false, every target row is still cleared to black.
    const bool drawn = src && srcW > 0 && srcH > 0 && dest.w > 0 && dest.h > 0 && x0 < x1 && y0 < y1;
    if (drawn) PrepareColumns(srcW, dest.w, x0 - dest.x, x1 - x0);
    const uint32_t* wide = WideTable();
    const bool sameWidth = drawn && dest.w == srcW;
    for (int y = 0; y < targetH; ++y) {
        uint32_t* row = target + static_cast<size_t>(y) * targetPitch;
        if (!drawn || y < y0 || y >= y1) {
            FillBlack(row, targetW);
            continue;
        }
        FillBlack(row, x0);
        FillBlack(row + x1, targetW - x1);
        // The quotient stays below srcH: row 479 of 480 over 240 source rows gives 239.
        const int sy = static_cast<int>(static_cast<int64_t>(y - dest.y) * srcH / dest.h);
        const uint16_t* in = src + static_cast<size_t>(sy) * srcPitch;
        uint32_t* out = row + x0;
        const int n = x1 - x0;
        // At equal widths the map would be the identity, so skipping the clipped columns is
        // enough.
        if (sameWidth) {
            in += x0 - dest.x;
            for (int i = 0; i < n; ++i) out[i] = wide[in[i]];
        } else {
            const uint32_t* cols = columns_.data();
            for (int i = 0; i < n; ++i) out[i] = wide[in[cols[i]]];
        }
    }
}

}  // namespace host
