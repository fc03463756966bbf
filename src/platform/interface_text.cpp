// Text on the back buffer: the bitmap fonts drawn glyph by glyph through the blitters, and the
// interface font through the back buffer's device context in a few styles.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "platform/sprite.h"

namespace {

constexpr int SLOT_DIGITS = 27;
constexpr int SLOT_GLYPH_SETS = 28;
constexpr int SLOT_MAIN_FONT = 30;
constexpr int SLOT_SECOND_FONT = 31;
// One set covers characters 32 to 126, and the sets lie one after another in the frames of a
// single sprite.
constexpr int GLYPH_SET_SIZE = 95;
constexpr int DEFAULT_ADVANCE = 5;

// Advance in pixels of the main bitmap font for characters 33..122.
constexpr uint8_t MAIN_FONT_ADVANCE[90] = {
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,                        // 33..47
    8,  6,  8,  7,  8,  8,  9,  10, 9,  7,                                            // '0'..'9'
    8,  8,  8,  8,  8,  8,  8,                                                        // 58..64
    15, 16, 12, 17, 14, 15, 14, 16, 10, 13, 19, 10, 17, 17, 15, 14, 15, 16, 13, 17,  // 'A'..'T'
    16, 16, 20, 17, 16, 14,                                                           // 'U'..'Z'
    8,  8,  8,  8,  8,  8,                                                            // 91..96
    8,  6,  7,  8,  7,  7,  7,  7,  4,  7,  7,  4,  11, 7,  8,  8,  7,  8,  6,  5,    // 'a'..'t'
    8,  9,  14, 8,  9,  8,                                                            // 'u'..'z'
};

// Copies at most maxChars characters of the text into the buffer (maxChars + 1 bytes).
void CopyCut(char* buffer, const char* text, std::size_t maxChars) {
    // Null text becomes an empty string, so the drawing loops need no check of their own.
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > maxChars) n = maxChars;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

// The table starts at character 33, so 'A' (65) reads entry 32 and advances 15. The space and
// everything above 'z' take the default of 5.
int MainFontAdvance(unsigned char c) {
    if (c >= 33 && c <= 122) return MAIN_FONT_ADVANCE[c - 33];
    return DEFAULT_ADVANCE;
}

}  // namespace

// Draws each glyph twice: first a tinted copy one pixel to the right, then the glyph itself, which
// has to come second to lie on top. A tint of all zeros selects the plain blit. Text is cut to 99
// characters.
void CGame::DrawBitmapText(int x, int y, const char* text, int16_t dR, int16_t dG, int16_t dB) {
    char buffer[100];
    CopyCut(buffer, text, 99);
    CSprite* font = sprites[SLOT_MAIN_FONT];
    int pen = x;
    for (const char* p = buffer; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // A character without a glyph, or a missing font sprite, draws nothing but still moves the
        // pen below, so the spacing stays the same.
        if (c >= 33 && c <= 122 && font) {
            int frame = c - 33;
            font->Blit_Tinted(pen + 1, y, frame, dR + 11, dG + 7, dB + 6, frameTime);
            if (dR == 0 && dG == 0 && dB == 0) {
                font->Blit_Keyed(pen, y, frame, frameTime);
            } else {
                font->Blit_Tinted(pen, y, frame, dR, dG, dB, frameTime);
            }
        }
        pen += MainFontAdvance(c);
    }
}

void CGame::DrawBitmapTextOutlined(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b) {
    char buffer[200];
    CopyCut(buffer, text, 199);
    // Preset to zero because SplitColorComponents leaves its outputs unwritten for pixel formats
    // it does not handle.
    int dR = 0, dG = 0, dB = 0;
    display.SplitColorComponents(RGB(r, g, b), &dR, &dG, &dB);
    CSprite* font = sprites[SLOT_MAIN_FONT];
    int pen = x;
    for (const char* p = buffer; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 33 && c <= 122 && font) {
            int frame = c - 33;
            // The two untinted copies, to the right and below right, go down before the coloured
            // glyph so that it covers them where they overlap.
            font->Blit_Keyed(pen + 1, y, frame, frameTime);
            font->Blit_Keyed(pen + 1, y + 1, frame, frameTime);
            if (r == 0 && g == 0 && b == 0) {
                font->Blit_Keyed(pen, y, frame, frameTime);
            } else {
                font->Blit_Tinted(pen, y, frame, dR, dG, dB, frameTime);
            }
        }
        pen += MainFontAdvance(c);
    }
}

// Font -1 uses the second font sprite from frame 0; other values pick a 95-frame set in the shared
// sprite. With font 1, 'A' becomes frame 95 + 65 - 32 = 128. A non-zero translucent draws one
// additive glyph without the two copies beneath it.
void CGame::DrawBitmapTextInFont(int x, int y, const char* text, int16_t dR, int16_t dG, int16_t dB, int translucent,
                                 int font) {
    char buffer[128];
    CopyCut(buffer, text, 127);
    CSprite* sprite = font == -1 ? sprites[SLOT_SECOND_FONT] : sprites[SLOT_GLYPH_SETS];
    int base = font == -1 ? 0 : GLYPH_SET_SIZE * font;
    int pen = x;
    for (const char* p = buffer; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        int frame = base + c - 32;
        // These tests also guard the frames[frame] access at the end of the loop. A font number
        // whose set the sprite does not hold ends here, as does one below -1, and the pen moves by
        // the default.
        if (c < 32 || c > 126 || !sprite || !sprite->frames || frame < 0 || frame >= sprite->frameCount) {
            pen += DEFAULT_ADVANCE;
            continue;
        }
        if (translucent) {
            sprite->Blit_AdditiveTinted(pen, y, frame, dR, dG, dB, frameTime);
        } else {
            sprite->Blit_Keyed(pen, y + 1, frame, frameTime);
            sprite->Blit_Keyed(pen + 1, y + 1, frame, frameTime);
            if (dR == 0 && dG == 0 && dB == 0) {
                sprite->Blit_Keyed(pen, y, frame, frameTime);
            } else {
                sprite->Blit_Tinted(pen, y, frame, dR, dG, dB, frameTime);
            }
        }
        // The spacing comes from the frame's own width here, not from the main font's advance
        // table.
        pen += sprite->frames[frame].width;
    }
}

void CGame::DrawBitmapDigits(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b) {
    char buffer[200];
    CopyCut(buffer, text, 199);
    // SplitColour writes nothing for an unknown pixel format, so the zeros stand in that case.
    uint16_t dR = 0, dG = 0, dB = 0;
    misc.SplitColour(display.pixelFormat, RGB(r, g, b), &dR, &dG, &dB);
    CSprite* digits = sprites[SLOT_DIGITS];
    int pen = x;
    for (const char* p = buffer; *p; ++p) {
        char c = *p;
        // Anything but a digit is skipped without moving the pen, so "1,234" is drawn as "1234".
        if (c < '0' || c > '9') continue;
        // '0' (48) is frame 6 and '9' is frame 15.
        int frame = c - 42;
        if (digits) {
            digits->Blit_Additive100(pen + 2, y, frame, frameTime);
            digits->Blit_Additive100(pen + 1, y + 1, frame, frameTime);
            if (r == 0 && g == 0 && b == 0) {
                digits->Blit_Additive100(pen, y, frame, frameTime);
            } else {
                digits->Blit_AdditiveTinted(pen, y, frame, dR, dG, dB, frameTime);
            }
        }
        // The '1' is set narrower than the other digits: "12" moves the pen by 4 + 6 = 10.
        pen += c == '1' ? 4 : 6;
    }
}

// A non-zero dcHeld means that the caller has acquired the context and will release it, which lets
// several strings share one. Empty text returns before the context is touched.
void CGame::DrawUiTextStyled(int x, int y, const char* text, uint32_t colour, int masked, int8_t style, int dcHeld) {
    if (!text || !text[0]) return;
    if (!dcHeld) display.AcquireTextDC();
    char stars[256];
    const char* shown = text;
    if (masked) {
        // One star stands for each byte of the text, up to 255; the last element of the array is
        // kept for the terminating zero.
        std::size_t n = std::strlen(text);
        if (n > sizeof stars - 1) n = sizeof stars - 1;
        std::memset(stars, '*', n);
        stars[n] = 0;
        shown = stars;
    }
    if (style == 0) {
        // The same colour drawn twice, one pixel apart, thickens the strokes.
        const host::TextLayer bold[] = {{1, 0, colour}, {0, 0, colour}};
        display.DrawTextLayers(x, y, shown, bold, 2);
    } else if (style == 1) {
        const uint32_t shadow = RGB(5, 5, 5);
        // Layers are drawn in order, so the coloured one must stay last to lie over the three dark
        // ones.
        const host::TextLayer shadowed[] = {{0, 1, shadow}, {1, 1, shadow}, {1, 0, shadow}, {0, 0, colour}};
        display.DrawTextLayers(x, y, shown, shadowed, 4);
    } else {
        display.DrawTextAt(x, y, shown, colour);
    }
    if (!dcHeld) display.ReleaseTextDC();
}

// Acquires and releases by itself, so it must not be called while a caller holds the context for
// further text: the release here would delete it. The shadowed and centred variants below work the
// same way.
void CGame::DrawUiText(int x, int y, const char* text, uint32_t colour) {
    display.AcquireTextDC();
    display.DrawTextAt(x, y, text, colour);
    display.ReleaseTextDC();
}

void CGame::DrawUiTextShadowed(int x, int y, const char* text, uint8_t r, uint8_t g, uint8_t b) {
    display.AcquireTextDC();
    const host::TextLayer shadowed[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, RGB(r, g, b)}};
    display.DrawTextLayers(x, y, text, shadowed, 4);
    display.ReleaseTextDC();
}

void CGame::DrawUiTextCentred(int left, int right, int top, const char* text, uint8_t r, uint8_t g, uint8_t b) {
    RECT box;
    box.left = left;
    box.top = top;
    box.right = right;
    // The box is 15 pixels high, but its text format does not clip, so text wider than right -
    // left wraps and continues below it.
    box.bottom = top + 15;
    display.AcquireTextDC();
    display.DrawTextBox(box, text, RGB(r, g, b));
    display.ReleaseTextDC();
}

// Leaves the result in textBuffer, where the next call overwrites it. For -1234567 there are 7
// digits, and commas go in before digit indexes 1 and 4, giving "-1,234,567". The longest result,
// "-2,147,483,648", takes 14 characters plus the terminating zero, which the memset supplies.
void CGame::FormatThousands(int32_t value) {
    std::memset(textBuffer, 0, sizeof textBuffer);
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", value);
    // Only the digits are grouped; a minus sign stays in front of them.
    int start = digits[0] == '-' ? 1 : 0;
    int out = 0;
    if (start) textBuffer[out++] = '-';
    int count = n - start;
    for (int i = 0; i < count; ++i) {
        // The test for i > 0 prevents a leading comma when the digit count is a multiple of three,
        // as in 123456.
        if (i > 0 && (count - i) % 3 == 0) textBuffer[out++] = ',';
        textBuffer[out++] = digits[start + i];
    }
}
