// GDI-style text drawn with FreeType: fonts created by face name (found through fontconfig, or
// registered privately from a font file), a device context over a 16-bit RGB565 or RGB555 pixel
// buffer, text out, the word-wrapped text box and text extents. Texts are code page 949 bytes.
// Glyphs are rendered once per font and kept, since text is drawn every frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "host/win_types.h"

struct HostFont;
struct HostDC;
using HFONT = HostFont*;
using HDC = HostDC*;

namespace host {

// CreateFont arguments
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint32_t ANSI_CHARSET = 0;
constexpr uint32_t OUT_DEFAULT_PRECIS = 0;
constexpr uint32_t OUT_TT_PRECIS = 4;
constexpr uint32_t CLIP_DEFAULT_PRECIS = 0;
constexpr uint32_t DEFAULT_QUALITY = 0;
constexpr uint32_t NONANTIALIASED_QUALITY = 3;
constexpr uint32_t ANTIALIASED_QUALITY = 4;
constexpr uint32_t CLEARTYPE_QUALITY = 5;
constexpr uint32_t DEFAULT_PITCH = 0;
constexpr uint32_t VARIABLE_PITCH = 2;
constexpr uint32_t FF_SWISS = 0x20;
// AddFontResourceEx flag: the font is visible to this process only.
constexpr uint32_t FR_PRIVATE = 0x10;

// Background modes
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_NOPREFIX = 0x0800;

enum class PixelLayout : uint8_t { Rgb565, Rgb555 };

// Registers the faces of a font file (a program path) for this process; the number of faces added,
// 0 when the file cannot be read as a font.
int AddFontResourceEx(const char* programPath, uint32_t flags, void* reserved);

// A font by face name: a face registered privately, else the face of that name through
// fontconfig; "Segoe UI" and "Tahoma" map to fixed stand-ins with the Windows faces' cell metrics.
// A positive height is the cell height (ascent + descent) in pixels, a negative one the em size.
// Quality NONANTIALIASED_QUALITY renders one-bit glyphs; the other qualities antialias. Width,
// escapement, orientation, underline, strike-out, charset and precisions are accepted and unused.
// Null when no face can be found.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* faceName);
BOOL DeleteObject(HFONT font);

// What a font resolved to (tests, diagnostics).
struct FontInfo {
    std::string file;
    std::string family;
    int cellHeight = 0;
    int ascent = 0;
    int pixelsPerEm = 0;
    bool antialiased = false;
};
bool GetFontInfo(HFONT font, FontInfo* info);

// The bitmap a font draws for a character (tests, diagnostics): from the pen to its left column,
// from the baseline up to its top row, its size, the pen's advance and a coverage of 0..255 per
// pixel, rows of width bytes.
struct GlyphBitmap {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> coverage;
};
bool GetGlyphBitmap(HFONT font, char32_t c, GlyphBitmap* bitmap);

// A device context over a 16-bit pixel buffer: pitch in pixels, text colour black, background
// opaque white as GDI starts a context, no font selected (text then uses the classic face at
// height 16). The buffer is not owned.
HDC CreateBufferDC(uint16_t* pixels, int width, int height, int pitchPixels, PixelLayout layout);
void DeleteDC(HDC dc);
// Points the context at another buffer (a surface that was re-created).
void SetDCBuffer(HDC dc, uint16_t* pixels, int width, int height, int pitchPixels, PixelLayout layout);

// Each returns the previous value.
HFONT SelectObject(HDC dc, HFONT font);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF colour);

// Draws length bytes of text with the top of the cell at y.
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
// One drawing of a text in a series: its offset from the position and its colour.
struct TextLayer {
    int dx, dy;
    COLORREF colour;
};
// Draws the text once per layer, in order, with the same pixels as TextOut at (x + dx, y + dy) in
// each layer's colour, layer after layer (shadowed and bold text); leaves the text colour at the
// last layer's.
BOOL TextOutLayers(HDC dc, int x, int y, const char* text, int length, const TextLayer* layers, int count);
// Draws text in the rectangle (length -1: up to the terminator); honours DT_CENTER, DT_RIGHT,
// DT_WORDBREAK, DT_SINGLELINE and DT_NOCLIP; '&' is never a prefix. Returns the height drawn.
int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format);
// The width of length bytes of text and the cell height.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);

}  // namespace host
