// How well one colour reads on another: relative luminance and the contrast ratio of two
// luminances (1 for equal ones, 21 for black on white).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kit {

// Relative luminance of a colour 0x00RRGGBB, 0 (black) to 1 (white).
inline double Luminance(uint32_t rgb) {
    auto channel = [](uint32_t v) {
        const double c = static_cast<double>(v & 255) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

inline double LuminanceContrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

inline double Contrast(uint32_t a, uint32_t b) { return LuminanceContrast(Luminance(a), Luminance(b)); }

// 0x00RRGGBB of an RGB565 pixel, each channel widened by a shift as the blitters do.
inline uint32_t RgbOf565(uint16_t p) {
    return static_cast<uint32_t>((p >> 11) << 3) << 16 | static_cast<uint32_t>(((p >> 5) & 63) << 2) << 8 |
           static_cast<uint32_t>((p & 31) << 3);
}

}  // namespace kit
