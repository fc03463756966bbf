// Stateless helpers: directions between cells, stepping along a line, text tests, character
// replacement, colour channels, the descrambler of the two scrambled word lists and a width count
// for breaking chat lines.
#pragma once
#include <cstdint>
#include <functional>

// The one-byte constants that the scrambled word lists are stored with: the header digits are
// combined with `header`, the body bytes with `body`. They are settings so that lists scrambled
// with other constants can be read; the defaults match the shipped lists. Change them before
// start-up reads the lists (tests and the data writers share them through this object).
struct ScrambleKeys {
    static constexpr uint8_t kDefaultHeader = 0xA7;
    static constexpr uint8_t kDefaultBody = 0x5D;
    uint8_t header = kDefaultHeader;
    uint8_t body = kDefaultBody;
};
extern ScrambleKeys g_scrambleKeys;

// Measures the width in pixels of the first `length` bytes of `text` in the font of a text
// device context.
using TextWidthMeasure = std::function<int(const char* text, int length)>;

class CMisc {
public:
    virtual ~CMisc() = default;

    // Direction 0..8 from cell (sx, sy) toward (dx, dy) by the signs of the differences.
    uint8_t GetDirection(int32_t sx, int32_t sy, int32_t dx, int32_t dy);
    // Direction 1..8 by the slope between the two points.
    uint8_t GetDirectionBySlope(int16_t sx, int16_t sy, int16_t dx, int16_t dy);
    // Walks up to n steps (at least one) from (x0, y0) toward (x1, y1); the caller keeps the
    // error term between calls, 0 at the start of a path.
    void StepAlongLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* x, int32_t* y, int32_t* error,
                       int32_t n);

    int32_t HasNoSpace(const char* text);
    int32_t IsSevenBitAscii(const char* text);
    int32_t IsAlphanumeric(const char* text);
    int32_t LooksLikeEmail(const char* text);
    void ReplaceChar(char* text, char from, char to);

    // Channel units of an 8-bit colour (red in bits 0-7, green 8-15, blue 16-23) in pixel format
    // 1 (RGB565) or 2 (RGB555); other formats leave the outputs unwritten.
    void SplitColour(uint8_t pixelFormat, uint32_t colour, uint16_t* r, uint16_t* g, uint16_t* b);

    // The number of leading characters at which the text becomes wider than 305 pixels, or 0
    // when the whole text fits.
    int32_t CountCharsToWidth(const TextWidthMeasure& measure, const char* text);

    // Writes the plain copy of a scrambled word list; 1 on success, else 0.
    int32_t DescrambleFile(const char* scrambledPath, const char* plainPath);
};
