// Text drawn from the cached glyph coverage, blended eight pixels at a time and several colours in
// one pass, against the drawing it replaces: glyph after glyph, colour after colour, pixel after
// pixel with a divide per blended pixel. Every glyph of the interface fonts, at every colour class,
// in both pixel layouts, plain, bold and shadowed, clipped at the buffer's edges.
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "host/codepage.h"
#include "host/coverage_blend.h"
#include "host/gdi_text.h"

namespace {

using host::PixelLayout;
using host::TextLayer;

// The blend as the drawing wrote it for each pixel.
uint16_t ReferenceBlend(uint16_t p, int a, COLORREF colour, PixelLayout layout) {
    const bool is565 = layout == PixelLayout::Rgb565;
    const int tr = GetRValue(colour) >> 3, tg = is565 ? GetGValue(colour) >> 2 : GetGValue(colour) >> 3;
    const int tb = GetBValue(colour) >> 3;
    auto pack = [&](int r, int g, int b) {
        return static_cast<uint16_t>(is565 ? (r << 11 | g << 5 | b) : (r << 10 | g << 5 | b));
    };
    if (a == 0) return p;
    if (a == 255) return pack(tr, tg, tb);
    int dr = is565 ? p >> 11 : (p >> 10) & 31;
    int dg = is565 ? (p >> 5) & 63 : (p >> 5) & 31;
    int db = p & 31;
    dr += ((tr - dr) * a + 127) / 255;
    dg += ((tg - dg) * a + 127) / 255;
    db += ((tb - db) * a + 127) / 255;
    return pack(dr, dg, db);
}

struct Picture {
    int width, height;
    std::vector<uint16_t> pixels;
    // Noise, so that every channel value lies under some glyph pixel.
    Picture(int w, int h, uint32_t seed) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
        std::mt19937 random(seed);
        for (uint16_t& p : pixels) p = static_cast<uint16_t>(random());
    }
};

// The drawing replaced: each layer in turn, each glyph in turn, clipped to the picture.
void ReferenceText(Picture& pic, PixelLayout layout, HFONT font, int x, int y, const std::u32string& text,
                   const std::vector<TextLayer>& layers) {
    host::FontInfo info;
    ASSERT_TRUE(host::GetFontInfo(font, &info));
    for (const TextLayer& layer : layers) {
        int pen = x + layer.dx;
        const int baseline = y + layer.dy + info.ascent;
        for (char32_t c : text) {
            host::GlyphBitmap g;
            ASSERT_TRUE(host::GetGlyphBitmap(font, c, &g));
            const int x0 = pen + g.left, y0 = baseline - g.top;
            for (int gy = 0; gy < g.rows; ++gy) {
                for (int gx = 0; gx < g.width; ++gx) {
                    const int px = x0 + gx, py = y0 + gy;
                    if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
                    uint16_t& p = pic.pixels[static_cast<size_t>(py) * pic.width + px];
                    p = ReferenceBlend(p, g.coverage[static_cast<size_t>(gy) * g.width + gx], layer.colour, layout);
                }
            }
            pen += g.advance;
        }
    }
}

HFONT MakeFont(const char* face, uint32_t quality) {
    return host::CreateFont(16, 0, 0, 0, host::FW_NORMAL, 0, 0, 0, host::ANSI_CHARSET, host::OUT_DEFAULT_PRECIS,
                            host::CLIP_DEFAULT_PRECIS, quality, host::VARIABLE_PITCH, face);
}

// Black, the shadow grey, white, the primaries, and colours above, below and across a background.
const COLORREF kColourClasses[] = {RGB(0, 0, 0),       RGB(5, 5, 5),       RGB(255, 255, 255), RGB(255, 0, 0),
                                   RGB(0, 255, 0),     RGB(0, 0, 255),     RGB(45, 25, 25),    RGB(120, 255, 120),
                                   RGB(200, 200, 200), RGB(131, 67, 250),  RGB(7, 3, 129)};

std::vector<TextLayer> Plain(COLORREF c) { return {{0, 0, c}}; }
std::vector<TextLayer> Bold(COLORREF c) { return {{1, 0, c}, {0, 0, c}}; }
std::vector<TextLayer> Shadowed(COLORREF c) { return {{0, 1, RGB(5, 5, 5)}, {1, 1, RGB(5, 5, 5)}, {1, 0, RGB(5, 5, 5)}, {0, 0, c}}; }

class TextDrawingTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        host::UseWideCoverageBlend(GetParam());
        fonts = {MakeFont("Tahoma", host::NONANTIALIASED_QUALITY), MakeFont("Segoe UI", host::ANTIALIASED_QUALITY)};
        for (HFONT f : fonts) ASSERT_NE(f, nullptr);
    }
    void TearDown() override {
        for (HFONT f : fonts) host::DeleteObject(f);
        host::UseWideCoverageBlend(true);
    }
    // Draws text (code page 949 bytes) and the reference on copies of the picture; true when
    // every pixel matches. One layer goes through TextOut when plainByTextOut is set, else every
    // draw goes through TextOutLayers.
    bool SameOn(const Picture& base, HFONT font, PixelLayout layout, int x, int y, const std::string& text,
                const std::vector<TextLayer>& layers, bool plainByTextOut = false) {
        Picture got = base, want = base;
        HDC dc = host::CreateBufferDC(got.pixels.data(), got.width, got.height, got.width, layout);
        host::SelectObject(dc, font);
        host::SetBkMode(dc, host::TRANSPARENT);
        if (plainByTextOut && layers.size() == 1) {
            host::SetTextColor(dc, layers[0].colour);
            host::TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
        } else {
            host::TextOutLayers(dc, x, y, text.data(), static_cast<int>(text.size()), layers.data(),
                                static_cast<int>(layers.size()));
        }
        host::DeleteDC(dc);
        ReferenceText(want, layout, font, x, y, host::Cp949ToUtf32(text), layers);
        return got.pixels == want.pixels;
    }
    // As SameOn, on fresh noise of the given size, one layer through TextOut.
    bool Same(HFONT font, PixelLayout layout, int x, int y, const std::string& text, const std::vector<TextLayer>& layers,
              int w = 40, int h = 26) {
        return SameOn(Picture(w, h, seed++), font, layout, x, y, text, layers, true);
    }
    std::vector<HFONT> fonts;
    uint32_t seed = 1;
};

// Each test runs with the widest vectors the processor has and with eight lanes.
class CoverageBlendTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { host::UseWideCoverageBlend(GetParam()); }
    void TearDown() override { host::UseWideCoverageBlend(true); }
};
INSTANTIATE_TEST_SUITE_P(Vectors, CoverageBlendTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Widest" : "EightLanes"; });

TEST_P(CoverageBlendTest, EveryCoverageChannelAndColourMatchesTheDivide) {
    // 64 pixels that hold every value of every channel, under 64 colours that hold every colour
    // channel value, at every coverage.
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        const bool is565 = layout == PixelLayout::Rgb565;
        std::vector<uint16_t> base(64);
        for (int i = 0; i < 64; ++i) {
            const int r = i & 31, g = is565 ? (i * 5) & 63 : (i * 5) & 31, b = (i * 7) & 31;
            base[i] = static_cast<uint16_t>(is565 ? (r << 11 | g << 5 | b) : (0x8000 | r << 10 | g << 5 | b));
        }
        for (int t = 0; t < 64; ++t) {
            const COLORREF colour = RGB((t & 31) << 3, t << 2, (31 - (t & 31)) << 3);
            for (int a = 0; a < 256; ++a) {
                std::vector<uint16_t> row = base;
                const std::vector<uint8_t> coverage(64, static_cast<uint8_t>(a));
                int r = GetRValue(colour) >> 3, g = is565 ? GetGValue(colour) >> 2 : GetGValue(colour) >> 3;
                int b = GetBValue(colour) >> 3;
                const host::CoverageLayer layer{coverage.data(), static_cast<int16_t>(r), static_cast<int16_t>(g),
                                                static_cast<int16_t>(b)};
                host::BlendCoverageRow(row.data(), 64, &layer, 1, is565, false);
                for (int i = 0; i < 64; ++i) {
                    ASSERT_EQ(row[i], ReferenceBlend(base[i], a, colour, layout))
                        << "layout " << is565 << " colour " << t << " coverage " << a << " pixel " << i;
                    ASSERT_EQ(host::BlendCoveragePixel(base[i], a, r, g, b, is565), row[i]);
                }
            }
        }
    }
}

TEST_P(CoverageBlendTest, LayersInOnePassMatchLayerAfterLayerAtEveryLengthAndCount) {
    std::mt19937 random(7);
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        const bool is565 = layout == PixelLayout::Rgb565;
        for (int count : {1, 2, 4, 8, 11}) {
            for (int n = 1; n <= 40; ++n) {
                // Coverage in runs of zeros, partial values and full ones; a guard past the row.
                std::vector<uint16_t> row(n + 4), want;
                for (uint16_t& p : row) p = static_cast<uint16_t>(random());
                want = row;
                std::vector<std::vector<uint8_t>> coverage(count, std::vector<uint8_t>(n));
                std::vector<host::CoverageLayer> layers(count);
                std::vector<COLORREF> colours(count);
                for (int l = 0; l < count; ++l) {
                    for (uint8_t& a : coverage[l]) {
                        const uint32_t k = random() % 4;
                        a = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(random());
                    }
                    colours[l] = random() & 0xFFFFFF;
                    layers[l] = {coverage[l].data(), static_cast<int16_t>(GetRValue(colours[l]) >> 3),
                                 static_cast<int16_t>(is565 ? GetGValue(colours[l]) >> 2 : GetGValue(colours[l]) >> 3),
                                 static_cast<int16_t>(GetBValue(colours[l]) >> 3)};
                    for (int i = 0; i < n; ++i) want[i] = ReferenceBlend(want[i], coverage[l][i], colours[l], layout);
                }
                host::BlendCoverageRow(row.data(), n, layers.data(), count, is565, false);
                ASSERT_EQ(row, want) << "layout " << is565 << " layers " << count << " length " << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, TextDrawingTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Widest" : "EightLanes"; });

TEST_P(TextDrawingTest, EveryGlyphOfTheInterfaceFontsAtEveryColourClass) {
    std::vector<std::string> glyphs;
    for (int c = 32; c < 127; ++c) glyphs.push_back(std::string(1, static_cast<char>(c)));
    // Double-byte characters: Hangul, and one the face lacks.
    for (const char* utf8 : {"\xED\x95\x9C", "\xEA\xB8\x80", "\xE2\x80\xBB"}) glyphs.push_back(host::Utf8ToCp949(utf8));
    for (HFONT font : fonts) {
        for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
            for (COLORREF colour : kColourClasses) {
                for (const std::string& g : glyphs) {
                    for (const auto& layers : {Plain(colour), Bold(colour), Shadowed(colour)}) {
                        ASSERT_TRUE(Same(font, layout, 12, 5, g, layers))
                            << "glyph \"" << g << "\" colour " << std::hex << colour << " layers " << layers.size()
                            << " layout " << (layout == PixelLayout::Rgb565);
                    }
                }
            }
        }
    }
}

TEST_P(TextDrawingTest, LinesAtTheEdgesAndGlyphsThatShareAPixel) {
    // Glyph pairs that touch or overlap in these faces, and a line through every position at the
    // buffer's edges, where the shadow and the bold copy leave the picture on one side.
    const std::string lines[] = {"Quorvalen", "fj//AVTy", "ff_ij\\\\", "W.W,W;", "The quick brown fox 123"};
    bool shared = false;
    for (HFONT font : fonts) {
        for (const std::string& line : lines) {
            // Whether two neighbouring glyphs cover one pixel, so that the glyph-by-glyph path runs.
            int pen = 0;
            std::vector<std::pair<int, host::GlyphBitmap>> placed;
            for (char c : line) {
                host::GlyphBitmap g;
                host::GetGlyphBitmap(font, static_cast<unsigned char>(c), &g);
                placed.emplace_back(pen + g.left, g);
                pen += g.advance;
            }
            for (size_t i = 1; i < placed.size(); ++i) {
                const auto& [ax, a] = placed[i - 1];
                const auto& [bx, b] = placed[i];
                for (int y = 0; y < 32; ++y) {
                    for (int x = std::max(ax, bx); x < std::min(ax + a.width, bx + b.width); ++x) {
                        const int ay = y - (20 - a.top), by = y - (20 - b.top);
                        if (ay < 0 || by < 0 || ay >= a.rows || by >= b.rows) continue;
                        const int ca = a.coverage[ay * a.width + x - ax], cb = b.coverage[by * b.width + x - bx];
                        shared |= ca && cb && !(ca == 255 && cb == 255);
                    }
                }
            }
            for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
                for (int x : {-30, -9, -1, 0, 3, 60, 95}) {
                    for (int y : {-14, -1, 0, 7, 12}) {
                        for (const auto& layers : {Plain(RGB(255, 200, 0)), Bold(RGB(45, 25, 25)),
                                                   Shadowed(RGB(120, 255, 120)),
                                                   std::vector<TextLayer>{{-1, -1, 0}, {2, 1, RGB(9, 9, 9)}, {0, 0, 0xFFFFFF}}}) {
                            ASSERT_TRUE(Same(font, layout, x, y, line, layers, 100, 20))
                                << "\"" << line << "\" at " << x << "," << y << " layers " << layers.size();
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(shared) << "no line has glyphs that share a pixel";
}

TEST_P(TextDrawingTest, LayersOnAnOpaqueBackgroundFillEachCellInTurn) {
    for (HFONT font : fonts) {
        Picture got(80, 30, 3), want(80, 30, 3);
        HDC dc = host::CreateBufferDC(got.pixels.data(), 80, 30, 80, PixelLayout::Rgb565);
        HDC ref = host::CreateBufferDC(want.pixels.data(), 80, 30, 80, PixelLayout::Rgb565);
        for (HDC d : {dc, ref}) {
            host::SelectObject(d, font);
            host::SetBkMode(d, host::OPAQUE);
            host::SetBkColor(d, RGB(0, 0, 255));
        }
        const std::vector<TextLayer> layers = Shadowed(RGB(255, 255, 0));
        ASSERT_TRUE(host::TextOutLayers(dc, 4, 3, "Fill", 4, layers.data(), 4));
        for (const TextLayer& l : layers) {
            host::SetTextColor(ref, l.colour);
            host::TextOut(ref, 4 + l.dx, 3 + l.dy, "Fill", 4);
        }
        EXPECT_EQ(got.pixels, want.pixels);
        EXPECT_EQ(host::SetTextColor(dc, 0), RGB(255, 255, 0));  // the last layer's colour stays
        host::DeleteDC(dc);
        host::DeleteDC(ref);
    }
}

TEST_P(TextDrawingTest, DrawingALineAgainOverChangedPixelsBlendsThemAnew) {
    // Interface text is drawn again and again at one place: each draw must match the reference for
    // the pixels it finds, whatever was drawn there before.
    const std::string text = "Magic Resistance 100%";
    for (HFONT font : fonts) {
        Picture base(160, 24, 11);
        Picture touched = base;
        for (int x = 0; x < 160; ++x) touched.pixels[10 * 160 + x] ^= 0x0821;  // a row through the ink
        Picture corner = base;
        corner.pixels[0] ^= 0x0001;  // one pixel outside what the text reaches
        struct Draw {
            const Picture* picture;
            PixelLayout layout;
            int x, y;
            std::vector<TextLayer> layers;
        };
        const Draw draws[] = {
            {&base, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(235, 225, 205))},
            {&base, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(235, 225, 205))},  // the same again
            {&touched, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(235, 225, 205))},
            {&base, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(235, 225, 205))},
            {&corner, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(235, 225, 205))},
            {&base, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(255, 255, 255))},  // another colour
            {&base, PixelLayout::Rgb565, 6, 4, Bold(RGB(235, 225, 205))},
            {&base, PixelLayout::Rgb555, 6, 4, Shadowed(RGB(235, 225, 205))},
            {&base, PixelLayout::Rgb565, 7, 4, Shadowed(RGB(235, 225, 205))},  // a pixel along
            {&base, PixelLayout::Rgb565, -40, -6, Shadowed(RGB(235, 225, 205))},  // clipped
            {&base, PixelLayout::Rgb565, 6, 4, Shadowed(RGB(235, 225, 205))},
        };
        for (size_t i = 0; i < std::size(draws); ++i) {
            const Draw& d = draws[i];
            ASSERT_TRUE(SameOn(*d.picture, font, d.layout, d.x, d.y, text, d.layers)) << "draw " << i;
        }
        // Drawn twice a frame at one place, the second draw over the first one's pixels; and at
        // one place over more different pixels than a place keeps.
        Picture once = base;
        ReferenceText(once, PixelLayout::Rgb565, font, 6, 4, host::Cp949ToUtf32(text), Bold(RGB(9, 9, 9)));
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(SameOn(base, font, PixelLayout::Rgb565, 6, 4, text, Bold(RGB(9, 9, 9)))) << frame;
            ASSERT_TRUE(SameOn(once, font, PixelLayout::Rgb565, 6, 4, text, Bold(RGB(9, 9, 9)))) << frame;
        }
        for (uint32_t noise = 100; noise < 110; ++noise) {
            ASSERT_TRUE(SameOn(Picture(160, 24, noise), font, PixelLayout::Rgb565, 6, 4, text, Bold(RGB(9, 9, 9))));
            ASSERT_TRUE(SameOn(base, font, PixelLayout::Rgb565, 6, 4, text, Bold(RGB(9, 9, 9))));
        }
        // More places than a line keeps, then the first again; and draws of other lines enough
        // to let every kept draw go.
        for (int x = 0; x < 40; ++x) ASSERT_TRUE(SameOn(base, font, PixelLayout::Rgb565, x, 4, text, Plain(0xFF)));
        ASSERT_TRUE(SameOn(touched, font, PixelLayout::Rgb565, 0, 4, text, Plain(0xFF)));
        Picture wide(600, 40, 12);
        for (int i = 0; i < 120; ++i) {
            const std::string line = "Line " + std::to_string(i) + " of the chat log, long enough to be wide";
            ASSERT_TRUE(SameOn(wide, font, PixelLayout::Rgb565, 2, 10, line, Shadowed(RGB(200, 200, 200)))) << i;
        }
        ASSERT_TRUE(SameOn(touched, font, PixelLayout::Rgb565, 6, 4, text, Shadowed(RGB(235, 225, 205))));
    }
}

}  // namespace
