// The bitmap fonts, rendered from the system's fonts through the host's text layer into one frame
// per character. The main font's frames are as wide as its fixed advances; the second font and
// the glyph sets advance by their frames' widths: the second font's frames are the glyphs' own
// advances, the glyph sets' frames narrow fixed ones.
#include <algorithm>
#include <string>
#include <vector>
#include "art_canvas.h"
#include "art_sheet.h"
#include "demo_art.h"

namespace tools {
namespace {

using tools::ArtCanvas;
using tools::ArtFont;
using tools::ArtFrame;
using tools::Rgb;

// Advances of the main font for characters 33..122, as the text drawer steps them.
constexpr uint8_t kMainAdvance[90] = {
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  6,  8,  7,  8,  8,  9,  10,
    9,  7,  8,  8,  8,  8,  8,  8,  8,  15, 16, 12, 17, 14, 15, 14, 16, 10, 13, 19, 10, 17, 17,
    15, 14, 15, 16, 13, 17, 16, 16, 20, 17, 16, 14, 8,  8,  8,  8,  8,  8,  8,  6,  7,  8,  7,
    7,  7,  7,  4,  7,  7,  4,  11, 7,  8,  8,  7,  8,  6,  5,  8,  9,  14, 8,  9,  8,
};

// One character rendered sharp at the baseline of a cell; its painted columns are then placed in
// a frame of the given width (squeezed when they are wider, centred when narrower).
ArtCanvas Glyph(char c, const ArtFont& font, int baseline, int cellHeight, int width, uint32_t colour) {
    const int room = font.TextWidth(std::string(1, c)) + 8;
    ArtCanvas wide(room + 8, cellHeight);
    wide.Text(4, baseline - font.Ascent(), std::string(1, c), font, colour);
    ArtCanvas frame(std::max(width, 1), cellHeight);
    int x0, y0, w, h;
    if (!wide.PaintedBox(&x0, &y0, &w, &h) || width <= 0) return frame;
    const int target = std::max(1, std::min(w, width - 1));
    const int offset = w <= width - 1 ? (width - 1 - w) / 2 : 0;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < target; ++x) {
            // Nearest column of the rendered glyph; a squeeze keeps both outer columns.
            const int sx = x0 + (target > 1 ? x * (w - 1) / (target - 1) : 0);
            if (wide.Painted(sx, y)) frame.Put(offset + x, y, colour);
        }
    }
    return frame;
}

// A frame of the glyph's own advance, for fonts that step by their frames' widths.
ArtFrame OwnWidthGlyph(char c, const ArtFont& font, uint32_t colour) {
    const int width = std::max(3, font.TextWidth(std::string(1, c)));
    ArtCanvas frame(width, font.CellHeight());
    frame.Text(0, 0, std::string(1, c), font, colour);
    return tools::WholeFrame(std::move(frame));
}

bool MainFont(tools::PackSprite* out) {
    // Capitals larger than the rest, as the advances ask; one baseline for all.
    const ArtFont capitals("Noto Serif", 22, true, false);
    const ArtFont rest("Noto Serif", 16, true, false);
    const int cell = capitals.CellHeight();
    const int baseline = capitals.Ascent();
    const uint32_t ink = Rgb(12, 8, 8);
    std::vector<ArtFrame> frames;
    for (int c = 33; c <= 122; ++c) {
        const ArtFont& font = c >= 'A' && c <= 'Z' ? capitals : rest;
        frames.push_back(tools::WholeFrame(Glyph(static_cast<char>(c), font, baseline, cell, kMainAdvance[c - 33], ink)));
    }
    *out = tools::BuildArtSprite(30, frames, 32, 32);
    return true;
}

bool SecondFont(tools::PackSprite* out) {
    const ArtFont font("Noto Sans", 15, true, false);
    std::vector<ArtFrame> frames;
    for (int c = 32; c <= 126; ++c) frames.push_back(OwnWidthGlyph(static_cast<char>(c), font, Rgb(232, 220, 184)));
    *out = tools::BuildArtSprite(31, frames, 32, 32);
    return true;
}

bool GlyphSets(tools::PackSprite* out) {
    // Three numbered sets of 95 characters (32..126): large (set 0, the heavy hits and the spell
    // names), serif (set 1) and small (set 2, the light hits). The pop-ups are centred on four
    // pixels a character, so the glyphs keep to narrow fixed advances and two texts over
    // neighbouring cells stay apart.
    const ArtFont large("Noto Sans", 16, true, false);
    const ArtFont serif("Noto Serif", 14, true, false);
    const ArtFont small("Noto Sans", 11, true, false);
    const ArtFont* sets[3] = {&large, &serif, &small};
    const int advances[3] = {8, 7, 5};
    const uint32_t colours[3] = {Rgb(210, 226, 240), Rgb(240, 214, 150), Rgb(236, 232, 220)};
    std::vector<ArtFrame> frames;
    for (int set = 0; set < 3; ++set) {
        const ArtFont& font = *sets[set];
        for (int c = 32; c <= 126; ++c)
            frames.push_back(tools::WholeFrame(
                Glyph(static_cast<char>(c), font, font.Ascent(), font.CellHeight(), advances[set], colours[set])));
    }
    *out = tools::BuildArtSprite(28, frames, 32, 32);
    return true;
}

bool Digits(tools::PackSprite* out) {
    // Frames 0..17 are the characters '*'..';' (frame = character - 42), drawn as light: a dim
    // grey that the tint brightens. Frame 18 is the version mark's dot, frame 19 its label.
    const ArtFont font("Noto Sans", 11, false, false);
    const uint32_t dim = Rgb(40, 40, 40);
    std::vector<ArtFrame> frames;
    for (int c = '*'; c <= ';'; ++c) {
        // The drawer steps 4 for '1' and 6 for the rest, and adds two copies one and two
        // pixels to the right, so the glyphs stay narrow.
        const int width = c == '1' ? 3 : 5;
        frames.push_back(tools::WholeFrame(Glyph(static_cast<char>(c), font, font.Ascent(), font.CellHeight(), width, dim)));
    }
    ArtCanvas dot(2, font.CellHeight());
    dot.FillRect(0, font.Ascent() - 2, 2, 2, dim);
    frames.push_back(tools::WholeFrame(std::move(dot)));
    ArtCanvas label(font.TextWidth("Ver") + 1, font.CellHeight());
    label.Text(0, 0, "Ver", font, dim);
    frames.push_back(tools::WholeFrame(std::move(label)));
    // '+' and ',' are never drawn as digits: their frames are the crafting dialog's; after the
    // version mark come the skill list's markers.
    frames[1] = CraftingPanel(CraftingPicture::Bowl);
    frames[2] = CraftingPanel(CraftingPicture::IngredientBox);
    frames.push_back(SkillListMarker(false));
    frames.push_back(SkillListMarker(true));
    *out = tools::BuildArtSprite(27, frames, 32, 32);
    return true;
}

}  // namespace

bool MakeFontArt(int slot, tools::PackSprite* out) {
    switch (slot) {
        case 27: return Digits(out);
        case 28: return GlyphSets(out);
        case 30: return MainFont(out);
        case 31: return SecondFont(out);
        default: return false;
    }
}

}  // namespace tools
