/*
 * Packs a sprite's frames into one sheet and reduces the sheet to palette indices when its colours
 * are few enough. CutFrame and WholeFrame build the frames with their pivots; BuildArtSprite turns
 * each into a flat array of colours through PixelsOf, chooses a place for it, copies it there and
 * records its rectangle. The palette pass comes last because it reads the finished sheet and
 * overwrites its pixels.
 */
#include "art_sheet.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace tools {
namespace {

// Upper limit for the width derived from the frames' area; a single frame wider than this still
// widens the sheet.
constexpr int kSheetRowWidth = 2048;

// One frame's pixels as sheet colours (0x00RRGGBB), kTestKeyColour where transparent.
struct FramePixels {
    int width = 0;
    int height = 0;
    // Row by row without padding, width * height entries.
    std::vector<uint32_t> colours;
};

// An empty picture yields a solidW x solidH block whose colour depends on slot and frame, so
// `frame` must be the position in the sprite's frame list.
FramePixels PixelsOf(int slot, int frame, const ArtFrame& art, int solidW, int solidH) {
    FramePixels out;
    if (art.picture.Empty()) {
        out.width = solidW;
        out.height = solidH;
        out.colours.assign(static_cast<size_t>(solidW) * solidH, TestFrameColour(slot, frame));
        return out;
    }
    out.width = art.picture.Width();
    out.height = art.picture.Height();
    out.colours.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint32_t c = kTestKeyColour;
            if (art.picture.Painted(x, y)) {
                uint16_t p = art.picture.Pixel565(x, y);
                // A painted black would read as the colour key: the nearest colour that is not.
                if (p == 0) p = 0x0020;
                c = Rgb565To24(p);
            }
            out.colours[static_cast<size_t>(y) * out.width + x] = c;
        }
    }
    return out;
}

}  // namespace

ArtFrame CutFrame(const ArtCanvas& screen, int drawX, int drawY) {
    ArtFrame f;
    int x, y, w, h;
    // The early return leaves an empty picture and zero pivots, which BuildArtSprite turns into a
    // solid test frame.
    if (!screen.PaintedBox(&x, &y, &w, &h)) return f;
    f.picture = screen.Cut(x, y, w, h);
    // With the painted box starting at x = 110 and drawX = 100 the pivot is 10, and drawing at 100
    // plus the pivot lands on 110 again.
    f.pivotX = x - drawX;
    f.pivotY = y - drawY;
    return f;
}

ArtFrame WholeFrame(ArtCanvas picture, int pivotX, int pivotY) {
    ArtFrame f;
    f.picture = std::move(picture);
    f.pivotX = pivotX;
    f.pivotY = pivotY;
    return f;
}

PackSprite BuildArtSprite(int slot, const std::vector<ArtFrame>& frames, int solidW, int solidH) {
    std::vector<FramePixels> images;
    images.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) images.push_back(PixelsOf(slot, static_cast<int>(i), frames[i], solidW, solidH));

    // Shelf packing, tallest frames first, on a sheet about as wide as it is high; one
    // key-coloured pixel around every frame, so the sheet's first pixel is the key.
    PackSprite sprite;
    long area = 0;
    int widest = 0;
    for (const FramePixels& img : images) {
        // Each frame is charged one gutter column and one gutter row; `widest` counts the gutter
        // on both sides.
        area += static_cast<long>(img.width + 1) * (img.height + 1);
        widest = std::max(widest, img.width + 2);
    }
    // Four 30 x 30 frames have area 4 * 31 * 31 = 3844, root 62, so the row is 68 + 2 = 70 wide.
    // Two fit on a shelf, at x = 1 and 32, and the sheet ends up 63 x 63.
    int rowWidth = std::max(widest, std::min(kSheetRowWidth, static_cast<int>(std::sqrt(static_cast<double>(area)) * 1.1) + 2));
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only the indices are sorted, so `images`, `places` and `frames` keep matching by index.
    std::stable_sort(order.begin(), order.end(),
                     [&images](size_t a, size_t b) { return images[a].height > images[b].height; });
    int penX = 1, penY = 1, shelf = 0, sheetWidth = 1;
    std::vector<std::pair<int, int>> places(images.size());
    for (size_t i : order) {
        const FramePixels& img = images[i];
        // The first frame of a shelf always fits, since rowWidth is at least its width + 2; a wrap
        // therefore never leaves an empty shelf.
        if (penX + img.width + 1 > rowWidth) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        places[i] = {penX, penY};
        penX += img.width + 1;
        shelf = std::max(shelf, img.height);
        // penX already stands past the right gutter, so it is the width needed so far.
        sheetWidth = std::max(sheetWidth, penX);
    }
    PackSheet& sheet = sprite.sheet;
    sheet.width = sheetWidth;
    sheet.height = penY + shelf + 1;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kTestKeyColour);
    for (size_t i = 0; i < images.size(); ++i) {
        const FramePixels& img = images[i];
        const auto [x0, y0] = places[i];
        for (int y = 0; y < img.height; ++y) {
            std::copy_n(img.colours.begin() + static_cast<ptrdiff_t>(y) * img.width, img.width,
                        sheet.pixels.begin() + static_cast<ptrdiff_t>(y0 + y) * sheet.width + x0);
        }
        // Recorded in the caller's order, not the packing order, so frame numbers stay as given.
        PackFrame f;
        f.srcX = static_cast<uint16_t>(x0);
        f.srcY = static_cast<uint16_t>(y0);
        f.width = static_cast<int16_t>(img.width);
        f.height = static_cast<int16_t>(img.height);
        f.pivotX = static_cast<int16_t>(frames[i].pivotX);
        f.pivotY = static_cast<int16_t>(frames[i].pivotY);
        sprite.frames.push_back(f);
    }

    // A palette when at most 256 colours occur (16 for four bits a pixel), the key being entry 0.
    std::unordered_map<uint32_t, uint32_t> index{{kTestKeyColour, 0}};
    std::vector<uint32_t> palette{kTestKeyColour};
    for (uint32_t c : sheet.pixels) {
        if (index.count(c)) continue;
        // A 257th colour, key included, ends the search. The pixels are still plain colours here,
        // because indices are written only after the whole sheet has passed.
        if (palette.size() == 256) {
            sheet.bitsPerPixel = 24;
            return sprite;
        }
        index.emplace(c, static_cast<uint32_t>(palette.size()));
        palette.push_back(c);
    }
    sheet.bitsPerPixel = palette.size() <= 16 ? 4 : 8;
    sheet.palette = palette;
    // From here on the pixels are palette indices, to be looked up in sheet.palette.
    for (uint32_t& c : sheet.pixels) c = index[c];
    return sprite;
}

}  // namespace tools
