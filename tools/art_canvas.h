// A small paint box for the demo art: an RGB565 picture with a mask of painted pixels (the rest
// becomes the sheet's transparent colour), flat shapes, gradients, a grain, and text through the
// host's GDI text layer. Colours are 0x00RRGGBB.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "host/gdi_text.h"

namespace tools {

// A font of the host's text layer by face name; height is the cell height in pixels. Sharp fonts
// render one-bit glyphs (for keyed glyph frames), smooth ones blend into what lies under them.
class ArtFont {
public:
    ArtFont(const char* face, int height, bool bold, bool smooth);
    ~ArtFont();
    ArtFont(const ArtFont&) = delete;
    ArtFont& operator=(const ArtFont&) = delete;
    HFONT Handle() const { return font_; }
    int CellHeight() const { return cellHeight_; }
    int Ascent() const { return ascent_; }
    int TextWidth(const std::string& text) const;

private:
    HFONT font_ = nullptr;
    int cellHeight_ = 0;
    int ascent_ = 0;
};

struct ArtPoint {
    double x, y;
};

class ArtCanvas {
public:
    ArtCanvas() = default;
    ArtCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    bool Painted(int x, int y) const;
    uint16_t Pixel565(int x, int y) const;

    void Put(int x, int y, uint32_t rgb);
    // Mixes the colour into the pixel by alpha 0..255 (an unpainted pixel takes the colour).
    void Blend(int x, int y, uint32_t rgb, int alpha);
    void Erase(int x, int y);
    void FillRect(int x, int y, int w, int h, uint32_t rgb);
    void BlendRect(int x, int y, int w, int h, uint32_t rgb, int alpha);
    void FillRoundRect(int x, int y, int w, int h, int radius, uint32_t rgb);
    void VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
    // A one-pixel rectangle outline.
    void FrameRect(int x, int y, int w, int h, uint32_t rgb);
    // Raised (light top-left, dark bottom-right) or, swapped, sunken edges.
    void Bevel(int x, int y, int w, int h, uint32_t light, uint32_t dark);
    void FillEllipse(double cx, double cy, double rx, double ry, uint32_t rgb);
    // A thick line with round ends.
    void FillCapsule(double x1, double y1, double x2, double y2, double radius, uint32_t rgb);
    void FillPolygon(const std::vector<ArtPoint>& points, uint32_t rgb);
    void Line(int x1, int y1, int x2, int y2, uint32_t rgb);
    // A fixed per-pixel grain of up to +-amount on every channel of the painted pixels.
    void Grain(int x, int y, int w, int h, int amount, uint32_t seed);
    // Copies the painted pixels of the other canvas with its top-left corner at (x, y).
    void Draw(const ArtCanvas& other, int x, int y);

    // Text with the cell's top at y; the pixels the text changed count as painted.
    void Text(int x, int y, const std::string& text, const ArtFont& font, uint32_t rgb);
    void TextCentred(int left, int right, int y, const std::string& text, const ArtFont& font, uint32_t rgb);
    // Text with a one-pixel outline (or a drop to the lower right when dropOnly).
    void TextOutlined(int x, int y, const std::string& text, const ArtFont& font, uint32_t rgb, uint32_t outline,
                      bool dropOnly = false);
    void TextOutlinedCentred(int left, int right, int y, const std::string& text, const ArtFont& font, uint32_t rgb,
                             uint32_t outline, bool dropOnly = false);

    // The smallest rectangle holding every painted pixel; false when nothing is painted.
    bool PaintedBox(int* x, int* y, int* w, int* h) const;
    ArtCanvas Cut(int x, int y, int w, int h) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> pixels_;
    std::vector<uint8_t> painted_;
};

// 0x00RRGGBB from channel values.
constexpr uint32_t Rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}
// The colour moved toward white (amount > 0) or black (amount < 0), amount -255..255.
uint32_t Shade(uint32_t rgb, int amount);

}  // namespace tools
