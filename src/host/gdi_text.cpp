#include "host/gdi_text.h"
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>
#include "host/codepage.h"
#include "host/coverage_blend.h"
#include "host/files.h"

namespace host {
namespace {

// A Windows face and the Linux family that stands in for it, with the Windows face's vertical
// metrics (in font units of its em) so that a given cell height gives the same em size and
// ascent as on Windows.
struct StandIn {
    const char* windowsFace;
    const char* family;
    int unitsPerEm;
    int winAscent;
    int winDescent;
};
constexpr StandIn kStandIns[] = {
    {"Segoe UI", "Noto Sans", 2048, 2210, 514},
    {"Tahoma", "DejaVu Sans", 2048, 2049, 423},
};
// The face of a context without a selected font.
constexpr const char* kClassicFace = "Tahoma";

struct PrivateFace {
    std::string family;
    std::string path;
    int index;
};

struct Library {
    std::mutex mutex;
    FT_Library ft = nullptr;
    bool fcReady = false;
    std::vector<PrivateFace> privateFaces;
};

Library& Lib() {
    static Library lib;
    return lib;
}

// Callers hold the library mutex.
FT_Library FreeType() {
    Library& lib = Lib();
    if (!lib.ft && FT_Init_FreeType(&lib.ft) != 0) lib.ft = nullptr;
    return lib.ft;
}

bool FontConfig() {
    Library& lib = Lib();
    if (!lib.fcReady) {
        lib.fcReady = FcInit() == FcTrue;
        // The library's configuration is freed at exit, so leak checks see only our own memory.
        if (lib.fcReady) std::atexit(FcFini);
    }
    return lib.fcReady;
}

// The font file fontconfig gives for a family (and optionally a character it must cover).
bool MatchFont(const char* family, int weight, bool italic, char32_t mustCover, std::string* file, int* index) {
    if (!FontConfig()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSet* charset = nullptr;
    if (mustCover) {
        charset = FcCharSetCreate();
        FcCharSetAddChar(charset, mustCover);
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* path = nullptr;
        int faceIndex = 0;
        FcCharSet* covered = nullptr;
        bool covers = !mustCover || (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
                                     FcCharSetHasChar(covered, mustCover));
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
            *file = reinterpret_cast<const char*>(path);
            *index = faceIndex;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    if (charset) FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return ok;
}

using Glyph = GlyphBitmap;

// A glyph of a line with its bitmap's top left corner in the buffer.
struct PlacedGlyph {
    const Glyph* glyph;
    int x, y;
};

// A draw of a line kept with it: where and in which layers it was drawn, and the pixels it found
// and left there. Interface text is drawn every frame over the same pixels; when they are the same
// again, the pixels it left are put back instead of blended anew.
struct KeptDraw {
    int x = 0, y = 0;                    // the line's corner
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels the layers reach, clipped
    bool rgb565 = true;
    std::vector<TextLayer> layers;
    std::vector<uint16_t> before, after;  // rows of x1 - x0 pixels
    uint64_t used = 0;
    size_t Pixels() const { return static_cast<size_t>(x1 - x0) * (y1 - y0); }
    bool Same(int x_, int y_, int x0_, int y0_, int x1_, int y1_, bool rgb565_, const TextLayer* l, int count) const {
        if (x != x_ || y != y_ || x0 != x0_ || y0 != y0_ || x1 != x1_ || y1 != y1_ || rgb565 != rgb565_) return false;
        if (static_cast<int>(layers.size()) != count) return false;
        for (int i = 0; i < count; ++i) {
            if (layers[i].dx != l[i].dx || layers[i].dy != l[i].dy || layers[i].colour != l[i].colour) return false;
        }
        return true;
    }
};

// The coverage of a whole line of glyphs, with a margin of blank pixels so that rows and columns
// shifted by up to the margin can be read. Where glyphs share pixels, the first glyph's coverage
// lies in the first plane, the next one's in the second, and so on.
struct LineCoverage {
    static constexpr int kMaxPlanes = 3;
    bool composed = false;  // false: more glyphs than planes share a pixel
    int left = 0, top = 0;  // the position of its first pixel from the line's top left corner
    int width = 0, rows = 0;
    int planes = 1;
    std::vector<uint8_t> coverage;  // planes of rows of width bytes
    std::vector<KeptDraw> draws;    // the latest draws of the line
    const uint8_t* At(int plane, int x, int y) const {
        return coverage.data() + (static_cast<size_t>(plane) * rows + (y - top)) * width + (x - left);
    }
};

}  // namespace
}  // namespace host

struct HostFont {
    FT_Face face = nullptr;
    std::string file;
    std::string family;
    int pixelsPerEm = 0;
    int cellHeight = 0;
    int ascent = 0;
    int weight = 0;
    bool italic = false;
    bool antialiased = true;
    std::unordered_map<char32_t, host::Glyph> glyphs;
    // The glyphs of the first 128 characters once looked up, for the common text.
    const host::Glyph* ascii[128] = {};
    // Faces of other fonts that cover characters this one lacks (null: none found).
    std::unordered_map<char32_t, FT_Face> fallbackFor;
    std::vector<std::pair<std::string, FT_Face>> fallbackFaces;
    // The coverage of lines drawn before, by their characters and margin: interface texts are
    // drawn again every frame.
    std::unordered_map<std::u32string, host::LineCoverage> lines;
    // The pixels held by the lines' kept draws, and the count of draws for their last use.
    size_t keptDrawPixels = 0;
    uint64_t drawCount = 0;
};

struct HostDC {
    uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    host::PixelLayout layout = host::PixelLayout::Rgb565;
    HFONT font = nullptr;
    COLORREF textColour = 0;
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = host::OPAQUE;
};

namespace host {
namespace {

FT_Face OpenFace(const std::string& path, int index) {
    FT_Library ft = FreeType();
    FT_Face face = nullptr;
    if (!ft || FT_New_Face(ft, path.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

void SizeFace(FT_Face face, int pixelsPerEm) { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)); }

// Renders one character of a face; false when the face has no glyph for it.
bool RenderGlyph(FT_Face face, char32_t c, bool antialiased, bool allowMissing, Glyph* out) {
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 && !allowMissing) return false;
    FT_Int32 flags = antialiased ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) : (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->width = static_cast<int>(bm.width);
    out->rows = static_cast<int>(bm.rows);
    out->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out->coverage.assign(static_cast<size_t>(out->width) * out->rows, 0);
    for (int y = 0; y < out->rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out->width; ++x) {
            uint8_t a;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                a = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
                a = static_cast<uint8_t>(row[x] * 255 / levels);
            } else {
                a = 0;
            }
            out->coverage[static_cast<size_t>(y) * out->width + x] = a;
        }
    }
    return true;
}

const Glyph& GlyphOf(HostFont* font, char32_t c) {
    if (c < 128 && font->ascii[c]) return *font->ascii[c];
    auto found = font->glyphs.find(c);
    if (found != font->glyphs.end()) {
        if (c < 128) font->ascii[c] = &found->second;
        return found->second;
    }
    std::lock_guard<std::mutex> lock(Lib().mutex);
    Glyph g;
    if (!RenderGlyph(font->face, c, font->antialiased, false, &g)) {
        // A character the face lacks comes from another installed face that covers it, as the
        // window system's font linking does; failing that, the face's missing-glyph box.
        FT_Face other = nullptr;
        auto fb = font->fallbackFor.find(c);
        if (fb != font->fallbackFor.end()) {
            other = fb->second;
        } else {
            std::string file;
            int index = 0;
            if (c >= 0x20 && MatchFont(font->family.c_str(), font->weight, font->italic, c, &file, &index)) {
                for (const auto& [path, f] : font->fallbackFaces) {
                    if (path == file) other = f;
                }
                if (!other && file != font->file) {
                    other = OpenFace(file, index);
                    if (other) {
                        SizeFace(other, font->pixelsPerEm);
                        font->fallbackFaces.emplace_back(file, other);
                    }
                }
            }
            font->fallbackFor[c] = other;
        }
        g = Glyph{};
        if (!other || !RenderGlyph(other, c, font->antialiased, false, &g)) {
            g = Glyph{};
            RenderGlyph(font->face, c, font->antialiased, true, &g);
        }
    }
    const Glyph& kept = font->glyphs.emplace(c, std::move(g)).first->second;
    if (c < 128) font->ascii[c] = &kept;
    return kept;
}

// One character of a text: its code point and its bytes.
struct TextUnit {
    char32_t c;
    int offset;
    int bytes;
};

char32_t DecodePair(unsigned char lead, unsigned char trail) {
    static std::mutex mutex;
    static std::unordered_map<uint16_t, char32_t> cache;
    uint16_t key = static_cast<uint16_t>(lead << 8 | trail);
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
    std::u32string u = Cp949ToUtf32(pair);
    char32_t c = u.size() == 1 ? u[0] : U'?';
    cache.emplace(key, c);
    return c;
}

// Decodes into a vector kept per thread, since text is decoded many times a frame.
const std::vector<TextUnit>& Decode(const char* text, int length) {
    thread_local std::vector<TextUnit> units;
    units.clear();
    if (!text || length <= 0) return units;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < length;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            units.push_back({b, i, 1});
            ++i;
        } else if (IsCp949LeadByte(b) && i + 1 < length) {
            units.push_back({DecodePair(b, p[i + 1]), i, 2});
            i += 2;
        } else {
            units.push_back({U'?', i, 1});
            ++i;
        }
    }
    return units;
}

HFONT DefaultFont() {
    static HFONT font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH, kClassicFace);
    return font;
}

HFONT FontOf(HDC dc) { return dc->font ? dc->font : DefaultFont(); }

int Width(HostFont* font, const std::vector<TextUnit>& units, size_t begin, size_t end) {
    int w = 0;
    for (size_t i = begin; i < end; ++i) w += GlyphOf(font, units[i].c).advance;
    return w;
}

// Channel values of a GDI colour in the buffer's layout.
void Channels(COLORREF c, PixelLayout layout, int* r, int* g, int* b) {
    *r = GetRValue(c) >> 3;
    *g = layout == PixelLayout::Rgb565 ? GetGValue(c) >> 2 : GetGValue(c) >> 3;
    *b = GetBValue(c) >> 3;
}

uint16_t Pack(int r, int g, int b, PixelLayout layout) {
    if (layout == PixelLayout::Rgb565) return static_cast<uint16_t>(r << 11 | g << 5 | b);
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

struct Clip {
    int left, top, right, bottom;
};

Clip BufferClip(HDC dc) { return {0, 0, dc->width, dc->height}; }

Clip Intersect(Clip a, const RECT& r) {
    return {std::max<int>(a.left, r.left), std::max<int>(a.top, r.top), std::min<int>(a.right, r.right),
            std::min<int>(a.bottom, r.bottom)};
}

void FillRect(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, Clip clip) {
    int r, g, b;
    Channels(colour, dc->layout, &r, &g, &b);
    uint16_t p = Pack(r, g, b, dc->layout);
    x0 = std::max(x0, clip.left), y0 = std::max(y0, clip.top);
    x1 = std::min(x1, clip.right), y1 = std::min(y1, clip.bottom);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) {
        uint16_t* row = dc->pixels + static_cast<ptrdiff_t>(y) * dc->pitch;
        std::fill(row + x0, row + x1, p);
    }
}

CoverageLayer LayerColour(COLORREF colour, PixelLayout layout) {
    int r, g, b;
    Channels(colour, layout, &r, &g, &b);
    return {nullptr, static_cast<int16_t>(r), static_cast<int16_t>(g), static_cast<int16_t>(b)};
}

// One glyph in one colour.
void DrawGlyph(HDC dc, const PlacedGlyph& p, CoverageLayer colour, bool binary, Clip clip) {
    const Glyph& g = *p.glyph;
    const int fromY = std::max(0, clip.top - p.y), toY = std::min(g.rows, clip.bottom - p.y);
    const int fromX = std::max(0, clip.left - p.x), toX = std::min(g.width, clip.right - p.x);
    for (int y = fromY; y < toY; ++y) {
        colour.coverage = g.coverage.data() + static_cast<size_t>(y) * g.width + fromX;
        uint16_t* row = dc->pixels + static_cast<ptrdiff_t>(p.y + y) * dc->pitch + p.x + fromX;
        BlendCoverageRow(row, toX - fromX, &colour, 1, dc->layout == PixelLayout::Rgb565, binary);
    }
}

// False when more glyphs than planes cover one pixel.
bool ComposeLine(const std::vector<PlacedGlyph>& glyphs, int margin, LineCoverage* out) {
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const PlacedGlyph& p : glyphs) {
        left = std::min(left, p.x), top = std::min(top, p.y);
        right = std::max(right, p.x + p.glyph->width), bottom = std::max(bottom, p.y + p.glyph->rows);
    }
    out->left = left - margin, out->top = top - margin;
    out->width = right - left + 2 * margin, out->rows = bottom - top + 2 * margin;
    out->planes = 1;
    const size_t plane = static_cast<size_t>(out->width) * out->rows;
    out->coverage.assign(plane, 0);
    // Glyphs come left to right: columns right of every glyph so far are still blank and take a
    // glyph's rows as they are; only the columns before need a look.
    int reached = out->left;
    for (const PlacedGlyph& p : glyphs) {
        const Glyph& g = *p.glyph;
        const int shared = std::clamp(reached - p.x, 0, g.width);
        for (int y = 0; y < g.rows; ++y) {
            const uint8_t* from = g.coverage.data() + static_cast<size_t>(y) * g.width;
            const size_t to = static_cast<size_t>(p.y - out->top + y) * out->width + (p.x - out->left);
            for (int x = 0; x < shared; ++x) {
                if (from[x] == 0) continue;
                int k = 0;
                while (k < out->planes && out->coverage[k * plane + to + x] != 0) ++k;
                if (k == LineCoverage::kMaxPlanes) return false;
                if (k == out->planes) out->coverage.resize(++out->planes * plane, 0);
                out->coverage[k * plane + to + x] = from[x];
            }
            uint8_t* row = out->coverage.data() + to;
            for (int x = shared; x < g.width; ++x) row[x] = from[x];
        }
        reached = std::max(reached, p.x + g.width);
    }
    return true;
}

// Places units [begin, end) with the pen at x and the cell's top at y.
void PlaceGlyphs(HostFont* font, const std::vector<TextUnit>& units, size_t begin, size_t end, int x, int y,
                 std::vector<PlacedGlyph>* glyphs, int* penEnd) {
    glyphs->clear();
    int pen = x;
    const int baseline = y + font->ascent;
    for (size_t i = begin; i < end; ++i) {
        const Glyph& g = GlyphOf(font, units[i].c);
        if (g.width > 0 && g.rows > 0) glyphs->push_back({&g, pen + g.left, baseline - g.top});
        pen += g.advance;
    }
    *penEnd = pen;
}

// The coverage of a line of units with a margin, composed once and kept with the font.
LineCoverage& LineOf(HostFont* font, const std::vector<TextUnit>& units, size_t begin, size_t end, int margin) {
    thread_local std::u32string key;
    key.clear();
    for (size_t i = begin; i < end; ++i) key.push_back(units[i].c);
    key.push_back(static_cast<char32_t>(margin));
    auto found = font->lines.find(key);
    if (found != font->lines.end()) return found->second;
    constexpr size_t kKeptLines = 2048;
    if (font->lines.size() >= kKeptLines) {
        font->lines.clear();
        font->keptDrawPixels = 0;
    }
    thread_local std::vector<PlacedGlyph> glyphs;
    int pen = 0;
    PlaceGlyphs(font, units, begin, end, 0, 0, &glyphs, &pen);
    LineCoverage line;
    line.composed = !glyphs.empty() && ComposeLine(glyphs, margin, &line);
    return font->lines.emplace(key, std::move(line)).first->second;
}

// The pixels of the kept draw's rectangle in the buffer: read into `to`, compared with `with`, or
// written from `from`.
void ReadRect(HDC dc, const KeptDraw& d, std::vector<uint16_t>* to) {
    const int w = d.x1 - d.x0;
    to->resize(d.Pixels());
    for (int row = d.y0; row < d.y1; ++row) {
        std::memcpy(to->data() + static_cast<size_t>(row - d.y0) * w,
                    dc->pixels + static_cast<ptrdiff_t>(row) * dc->pitch + d.x0, w * sizeof(uint16_t));
    }
}
bool RectHolds(HDC dc, const KeptDraw& d, const std::vector<uint16_t>& with) {
    if (with.size() != d.Pixels()) return false;
    const int w = d.x1 - d.x0;
    for (int row = d.y0; row < d.y1; ++row) {
        if (std::memcmp(with.data() + static_cast<size_t>(row - d.y0) * w,
                        dc->pixels + static_cast<ptrdiff_t>(row) * dc->pitch + d.x0, w * sizeof(uint16_t)) != 0)
            return false;
    }
    return true;
}
void WriteRect(HDC dc, const KeptDraw& d, const std::vector<uint16_t>& from) {
    const int w = d.x1 - d.x0;
    for (int row = d.y0; row < d.y1; ++row) {
        std::memcpy(dc->pixels + static_cast<ptrdiff_t>(row) * dc->pitch + d.x0,
                    from.data() + static_cast<size_t>(row - d.y0) * w, w * sizeof(uint16_t));
    }
}

// The kept draw of the line at this place in these layers: one that found the pixels the buffer
// holds now (*found set), else one to keep this draw in (null when it is too large to keep). A
// place keeps up to kDrawsPerPlace draws (a line drawn twice a frame at one place finds other
// pixels each time) and a line up to kDrawsPerLine; the font keeps at most kKeptDrawPixels pixels
// of them and lets them all go when more are asked for.
KeptDraw* KeptDrawOf(HDC dc, HostFont* font, LineCoverage& line, int x, int y, int x0, int y0, int x1, int y1,
                     bool rgb565, const TextLayer* layers, int count, bool* found) {
    constexpr size_t kKeptDrawPixels = size_t{1} << 20;
    constexpr size_t kDrawsPerLine = 32;
    constexpr int kDrawsPerPlace = 4;
    const uint64_t now = ++font->drawCount;
    *found = false;
    KeptDraw* oldestHere = nullptr;
    int here = 0;
    for (KeptDraw& d : line.draws) {
        if (!d.Same(x, y, x0, y0, x1, y1, rgb565, layers, count)) continue;
        if (RectHolds(dc, d, d.before)) {
            d.used = now;
            *found = true;
            return &d;
        }
        ++here;
        if (!oldestHere || d.used < oldestHere->used) oldestHere = &d;
    }
    if (here >= kDrawsPerPlace) {
        oldestHere->used = now;
        return oldestHere;
    }
    const size_t pixels = 2 * static_cast<size_t>(x1 - x0) * (y1 - y0);
    if (pixels > kKeptDrawPixels / 16) return nullptr;
    if (font->keptDrawPixels + pixels > kKeptDrawPixels) {
        for (auto& [text, other] : font->lines) other.draws.clear();
        font->keptDrawPixels = 0;
    }
    KeptDraw* d = nullptr;
    if (line.draws.size() < kDrawsPerLine) {
        d = &line.draws.emplace_back();
    } else {
        d = &*std::min_element(line.draws.begin(), line.draws.end(),
                               [](const KeptDraw& a, const KeptDraw& b) { return a.used < b.used; });
        font->keptDrawPixels -= 2 * d->Pixels();
    }
    font->keptDrawPixels += pixels;
    d->x = x, d->y = y, d->x0 = x0, d->y0 = y0, d->x1 = x1, d->y1 = y1, d->rgb565 = rgb565;
    d->layers.assign(layers, layers + count);
    d->before.clear();
    d->after.clear();
    d->used = now;
    return d;
}

// Draws units [begin, end) with the cell's top at y once per layer, in order, as drawing them
// layer after layer and glyph after glyph would, in one pass over the line's coverage.
void DrawUnits(HDC dc, HostFont* font, const std::vector<TextUnit>& units, size_t begin, size_t end, int x, int y,
               Clip clip, const TextLayer* layers, int count) {
    if (!dc->pixels || count <= 0) return;
    const bool binary = !font->antialiased;
    const bool rgb565 = dc->layout == PixelLayout::Rgb565;
    // The pixels any layer reaches lie within the line's ink widened by the layers' offsets.
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    for (int l = 0; l < count; ++l) {
        minDx = std::min(minDx, layers[l].dx), maxDx = std::max(maxDx, layers[l].dx);
        minDy = std::min(minDy, layers[l].dy), maxDy = std::max(maxDy, layers[l].dy);
    }
    const int margin = std::max(maxDx - minDx, maxDy - minDy);
    LineCoverage* composed = dc->bkMode == OPAQUE ? nullptr : &LineOf(font, units, begin, end, margin);
    if (!composed || !composed->composed) {
        thread_local std::vector<PlacedGlyph> glyphs;
        int pen = x;
        PlaceGlyphs(font, units, begin, end, x, y, &glyphs, &pen);
        for (int l = 0; l < count; ++l) {
            const TextLayer& layer = layers[l];
            if (dc->bkMode == OPAQUE)
                FillRect(dc, x + layer.dx, y + layer.dy, pen + layer.dx, y + layer.dy + font->cellHeight, dc->bkColour, clip);
            const CoverageLayer colour = LayerColour(layer.colour, dc->layout);
            for (PlacedGlyph p : glyphs) {
                p.x += layer.dx, p.y += layer.dy;
                DrawGlyph(dc, p, colour, binary, clip);
            }
        }
        return;
    }
    // The kept coverage placed with its line's corner at (x, y).
    LineCoverage& line = *composed;
    const int inkLeft = x + line.left + margin, inkTop = y + line.top + margin;
    const int inkRight = x + line.left + line.width - margin, inkBottom = y + line.top + line.rows - margin;
    const int x0 = std::max(clip.left, inkLeft + minDx), x1 = std::min(clip.right, inkRight + maxDx);
    const int y0 = std::max(clip.top, inkTop + minDy), y1 = std::min(clip.bottom, inkBottom + maxDy);
    if (x0 >= x1 || y0 >= y1) return;
    // The same draw over the same pixels as before leaves the same pixels: the kept ones go back.
    bool found = false;
    KeptDraw* kept = KeptDrawOf(dc, font, line, x, y, x0, y0, x1, y1, rgb565, layers, count, &found);
    if (found) {
        WriteRect(dc, *kept, kept->after);
        return;
    }
    if (kept) ReadRect(dc, *kept, &kept->before);
    // Each layer blends the glyphs' planes in turn: per pixel, the order of drawing glyph after glyph.
    const int planes = line.planes;
    const int perPass = std::max(1, kMaxCoverageLayers / planes);
    CoverageLayer colours[kMaxCoverageLayers];
    for (int first = 0; first < count; first += perPass) {
        const int n = std::min(count - first, perPass);
        for (int l = 0; l < n; ++l) {
            for (int k = 0; k < planes; ++k) colours[l * planes + k] = LayerColour(layers[first + l].colour, dc->layout);
        }
        for (int row = y0; row < y1; ++row) {
            for (int l = 0; l < n; ++l) {
                const TextLayer& layer = layers[first + l];
                for (int k = 0; k < planes; ++k)
                    colours[l * planes + k].coverage = line.At(k, x0 - layer.dx - x, row - layer.dy - y);
            }
            BlendCoverageRow(dc->pixels + static_cast<ptrdiff_t>(row) * dc->pitch + x0, x1 - x0, colours, n * planes,
                             rgb565, binary);
        }
    }
    if (kept) ReadRect(dc, *kept, &kept->after);
}

struct Line {
    size_t begin, end;
    int width;
};

bool IsBlank(char32_t c) { return c == U' '; }

// Breaks units [begin, end) of one paragraph into lines no wider than maxWidth: at the last blank
// that fits, or inside a word that is wider than the box on its own. Blanks at a break are dropped.
void WrapParagraph(HostFont* font, const std::vector<TextUnit>& units, size_t begin, size_t end, int maxWidth,
                   std::vector<Line>* lines) {
    if (begin == end) {
        lines->push_back({begin, end, 0});
        return;
    }
    size_t start = begin;
    while (start < end) {
        int width = 0;
        size_t i = start;
        size_t lastBlank = SIZE_MAX;
        bool seenWord = false;
        while (i < end) {
            int w = GlyphOf(font, units[i].c).advance;
            if (IsBlank(units[i].c)) {
                if (seenWord) lastBlank = i;
            } else if (width + w > maxWidth && i > start) {
                break;
            } else {
                seenWord = true;
            }
            width += w;
            ++i;
        }
        size_t lineEnd = i, next = i;
        if (i < end && lastBlank != SIZE_MAX) lineEnd = lastBlank, next = lastBlank + 1;
        while (lineEnd > start && IsBlank(units[lineEnd - 1].c)) --lineEnd;
        if (i < end) {
            while (next < end && IsBlank(units[next].c)) ++next;
        }
        lines->push_back({start, lineEnd, Width(font, units, start, lineEnd)});
        start = next;
    }
}

}  // namespace

int AddFontResourceEx(const char* programPath, uint32_t, void*) {
    if (!programPath) return 0;
    std::error_code error;
    std::string path = std::filesystem::absolute(MapPath(programPath), error).string();
    std::lock_guard<std::mutex> lock(Lib().mutex);
    FT_Face face = OpenFace(path, 0);
    if (!face) return 0;
    int count = static_cast<int>(face->num_faces);
    int added = 0;
    for (int i = 0; i < count; ++i) {
        FT_Face f = i == 0 ? face : OpenFace(path, i);
        if (!f) continue;
        if (f->family_name) {
            Lib().privateFaces.push_back({f->family_name, path, i});
            ++added;
        }
        FT_Done_Face(f);
    }
    return added;
}

HFONT CreateFont(int height, int, int, int, int weight, uint32_t italic, uint32_t, uint32_t, uint32_t, uint32_t,
                 uint32_t, uint32_t quality, uint32_t, const char* faceName) {
    std::lock_guard<std::mutex> lock(Lib().mutex);
    const char* name = faceName && *faceName ? faceName : kClassicFace;
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
    for (const PrivateFace& p : Lib().privateFaces) {
        if (!face && strcasecmp(p.family.c_str(), name) == 0 && (face = OpenFace(p.path, p.index))) file = p.path;
    }
    const StandIn* standIn = nullptr;
    for (const StandIn& s : kStandIns) {
        if (!face && strcasecmp(s.windowsFace, name) == 0) standIn = &s;
    }
    if (!face && MatchFont(standIn ? standIn->family : name, weight, italic != 0, 0, &file, &index)) {
        face = OpenFace(file, index);
    }
    if (!face) return nullptr;

    // Cell metrics: the Windows face's for a stand-in, else the face's own (OS/2 win metrics).
    int upem = face->units_per_EM, asc = face->ascender, desc = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
        asc = os2->usWinAscent, desc = os2->usWinDescent;
    }
    if (standIn) upem = standIn->unitsPerEm, asc = standIn->winAscent, desc = standIn->winDescent;
    if (upem <= 0 || asc + desc <= 0) upem = 1000, asc = 800, desc = 200;
    int requested = height == 0 ? 16 : (height < 0 ? -height : height);
    double scale = height < 0 ? double(requested) / upem : double(requested) / (asc + desc);

    auto* font = new HostFont;
    font->face = face;
    font->file = file;
    font->family = face->family_name ? face->family_name : name;
    font->pixelsPerEm = std::max(1, static_cast<int>(upem * scale + 0.5));
    font->ascent = static_cast<int>(asc * scale + 0.5);
    font->cellHeight = height < 0 ? font->ascent + static_cast<int>(desc * scale + 0.5) : requested;
    font->weight = weight;
    font->italic = italic != 0;
    font->antialiased = quality != NONANTIALIASED_QUALITY;
    SizeFace(face, font->pixelsPerEm);
    return font;
}

BOOL DeleteObject(HFONT font) {
    if (!font) return 0;
    std::lock_guard<std::mutex> lock(Lib().mutex);
    for (const auto& fallback : font->fallbackFaces) FT_Done_Face(fallback.second);
    FT_Done_Face(font->face);
    delete font;
    return 1;
}

bool GetFontInfo(HFONT font, FontInfo* info) {
    if (!font || !info) return false;
    info->file = font->file;
    info->family = font->family;
    info->cellHeight = font->cellHeight;
    info->ascent = font->ascent;
    info->pixelsPerEm = font->pixelsPerEm;
    info->antialiased = font->antialiased;
    return true;
}

bool GetGlyphBitmap(HFONT font, char32_t c, GlyphBitmap* bitmap) {
    if (!font || !bitmap) return false;
    *bitmap = GlyphOf(font, c);
    return true;
}

HDC CreateBufferDC(uint16_t* pixels, int width, int height, int pitchPixels, PixelLayout layout) {
    auto* dc = new HostDC;
    SetDCBuffer(dc, pixels, width, height, pitchPixels, layout);
    return dc;
}

void DeleteDC(HDC dc) { delete dc; }

void SetDCBuffer(HDC dc, uint16_t* pixels, int width, int height, int pitchPixels, PixelLayout layout) {
    if (!dc) return;
    bool valid = pixels && width > 0 && height > 0 && pitchPixels >= width;
    dc->pixels = valid ? pixels : nullptr;
    dc->width = valid ? width : 0;
    dc->height = valid ? height : 0;
    dc->pitch = valid ? pitchPixels : 0;
    dc->layout = layout;
}

HFONT SelectObject(HDC dc, HFONT font) {
    if (!dc) return nullptr;
    HFONT old = dc->font;
    dc->font = font;
    return old;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (!dc) return 0;
    return std::exchange(dc->textColour, colour & 0xFFFFFF);
}

int SetBkMode(HDC dc, int mode) {
    if (!dc) return 0;
    return std::exchange(dc->bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    if (!dc) return 0;
    return std::exchange(dc->bkColour, colour & 0xFFFFFF);
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    if (!dc || !text || length < 0) return 0;
    HFONT font = FontOf(dc);
    if (!font) return 0;
    const std::vector<TextUnit>& units = Decode(text, length);
    const TextLayer layer{0, 0, dc->textColour};
    DrawUnits(dc, font, units, 0, units.size(), x, y, BufferClip(dc), &layer, 1);
    return 1;
}

BOOL TextOutLayers(HDC dc, int x, int y, const char* text, int length, const TextLayer* layers, int count) {
    if (!dc || !text || length < 0 || count < 0 || (count > 0 && !layers)) return 0;
    HFONT font = FontOf(dc);
    if (!font) return 0;
    const std::vector<TextUnit>& units = Decode(text, length);
    DrawUnits(dc, font, units, 0, units.size(), x, y, BufferClip(dc), layers, count);
    if (count > 0) dc->textColour = layers[count - 1].colour & 0xFFFFFF;
    return 1;
}

int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format) {
    if (!dc || !text || !rect) return 0;
    HFONT font = FontOf(dc);
    if (!font) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    const std::vector<TextUnit>& units = Decode(text, length);
    std::vector<Line> lines;
    int boxWidth = rect->right - rect->left;
    size_t start = 0;
    for (size_t i = 0; i <= units.size(); ++i) {
        bool endOfText = i == units.size();
        bool lineBreak = !endOfText && !(format & DT_SINGLELINE) && (units[i].c == U'\n' || units[i].c == U'\r');
        if (!endOfText && !lineBreak) continue;
        if (format & DT_WORDBREAK) {
            WrapParagraph(font, units, start, i, boxWidth, &lines);
        } else {
            lines.push_back({start, i, Width(font, units, start, i)});
        }
        if (lineBreak && units[i].c == U'\r' && i + 1 < units.size() && units[i + 1].c == U'\n') ++i;
        start = i + 1;
    }
    Clip clip = BufferClip(dc);
    if (!(format & DT_NOCLIP)) clip = Intersect(clip, *rect);
    int y = rect->top;
    for (const Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER) {
            x = (rect->left + rect->right - line.width) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - line.width;
        }
        const TextLayer layer{0, 0, dc->textColour};
        DrawUnits(dc, font, units, line.begin, line.end, x, y, clip, &layer, 1);
        y += font->cellHeight;
    }
    return y - rect->top;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
    if (!dc || !size || length < 0 || (!text && length > 0)) return 0;
    HFONT font = FontOf(dc);
    if (!font) return 0;
    const std::vector<TextUnit>& units = Decode(text, length);
    size->cx = Width(font, units, 0, units.size());
    size->cy = font->cellHeight;
    return 1;
}

}  // namespace host
