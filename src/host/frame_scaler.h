// Converts a 16-bit RGB565 frame to 32-bit XRGB8888 and scales it (nearest) into a rectangle of
// a window-sized picture, black around it: the presentation when the window system gets plain
// pixels instead of a renderer.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class FrameScaler {
public:
    // Draws src (srcW x srcH, pitch in pixels) into dest of the target (targetW x targetH, pitch
    // in pixels); the dest rectangle is clipped to the target, the rest of the target is black.
    void Scale(const uint16_t* src, int srcW, int srcH, int srcPitch, uint32_t* target, int targetW, int targetH,
               int targetPitch, PixelRect dest);

private:
    void PrepareColumns(int srcW, int destW, int clipLeft, int clipW);
    std::vector<uint32_t> columns_;  // source column of each drawn target column
    int columnsFor_[4] = {-1, -1, -1, -1};
};

// XRGB8888 of an RGB565 pixel, each channel widened by repeating its high bits.
inline uint32_t Rgb565ToXrgb(uint16_t p) {
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

}  // namespace host
