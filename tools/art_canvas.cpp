/*
 * Paints shapes, grain and text into a 16-bit 5-6-5 pixel buffer and keeps a mask byte beside each
 * pixel that tells whether it was painted. Both arrays are indexed by y * width + x and must
 * change together. Most shapes end in one clipped pixel write, which sets both. Text is drawn by
 * the host straight into the pixels, and the mask is brought up to date afterwards. The mask then
 * decides what is blended, grained, copied to another canvas or measured. Colours come in as
 * 0xRRGGBB and lose their low bits when stored.
 */
#include "art_canvas.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {
namespace {

// Keeps the top 5, 6 and 5 bits of the channels. For example, 0xFF8040 gives 31, 32 and 8, packed
// as 0xFC08.
uint16_t To565(uint32_t rgb) {
    return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3 << 11) | (((rgb >> 8) & 0xFF) >> 2 << 5) | ((rgb & 0xFF) >> 3));
}

// Stretches each channel to 0 to 255, so that 31 becomes 255 and not 248. Packing the result again
// gives the same pixel, so a read and write without a change loses nothing.
void Split565(uint16_t p, int* r, int* g, int* b) {
    *r = (p >> 11) * 255 / 31;
    *g = ((p >> 5) & 63) * 255 / 63;
    *b = (p & 31) * 255 / 31;
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// A fixed hash of a position, for grain that is the same on every run.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    // The products are meant to wrap around, which is defined only because the arithmetic is
    // unsigned.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

// Moves each channel towards white for a positive amount and towards black for a negative one.
// With amount 51, a channel of 100 becomes 131; with -51 it becomes 80. The amount must stay
// within -255 to 255, since the result is not clamped.
uint32_t Shade(uint32_t rgb, int amount) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    auto move = [amount](int c) { return amount >= 0 ? c + (255 - c) * amount / 255 : c + c * amount / 255; };
    return Rgb(move(r), move(g), move(b));
}

ArtFont::ArtFont(const char* face, int height, bool bold, bool smooth) {
    font_ = host::CreateFont(height, 0, 0, 0, bold ? host::FW_BOLD : host::FW_NORMAL, 0, 0, 0, host::ANSI_CHARSET,
                             host::OUT_TT_PRECIS, host::CLIP_DEFAULT_PRECIS,
                             smooth ? host::ANTIALIASED_QUALITY : host::NONANTIALIASED_QUALITY, host::VARIABLE_PITCH,
                             face);
    host::FontInfo info;
    // If the font can't be created or asked for its sizes, the two metrics keep their initial
    // values.
    if (font_ && host::GetFontInfo(font_, &info)) {
        cellHeight_ = info.cellHeight;
        ascent_ = info.ascent;
    }
}

ArtFont::~ArtFont() {
    if (font_) host::DeleteObject(font_);
}

// Measuring needs a device context with the font selected, so a one-pixel buffer is set up for it
// and nothing is drawn. Without a font or text the width is 0.
int ArtFont::TextWidth(const std::string& text) const {
    if (!font_ || text.empty()) return 0;
    uint16_t pixel = 0;
    HDC dc = host::CreateBufferDC(&pixel, 1, 1, 1, host::PixelLayout::Rgb565);
    host::SelectObject(dc, font_);
    SIZE size{};
    host::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    host::DeleteDC(dc);
    return size.cx;
}

// A negative size gives an empty canvas. The buffers are sized from the members, not the
// arguments, so width_ and height_ have to be declared before them.
ArtCanvas::ArtCanvas(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, 0),
      painted_(static_cast<size_t>(width_) * height_, 0) {}

bool ArtCanvas::Painted(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && painted_[static_cast<size_t>(y) * width_ + x];
}

// Outside the canvas the result is 0, which is also black and the value of an erased pixel; only
// the mask tells these apart.
uint16_t ArtCanvas::Pixel565(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

// The clipping here is what lets the shape methods pass coordinates outside the canvas.
void ArtCanvas::Put(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    pixels_[at] = To565(rgb);
    painted_[at] = 1;
}

void ArtCanvas::Blend(int x, int y, uint32_t rgb, int alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    // An unpainted pixel has no colour to mix with, so it takes the full colour whatever the
    // alpha. Otherwise soft edges would be darkened by the zero stored there.
    if (!painted_[at] || alpha >= 255) {
        Put(x, y, rgb);
        return;
    }
    int r, g, b;
    Split565(pixels_[at], &r, &g, &b);
    r += ((static_cast<int>((rgb >> 16) & 0xFF) - r) * alpha) / 255;
    g += ((static_cast<int>((rgb >> 8) & 0xFF) - g) * alpha) / 255;
    b += ((static_cast<int>(rgb & 0xFF) - b) * alpha) / 255;
    pixels_[at] = To565(Rgb(r, g, b));
}

void ArtCanvas::Erase(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    pixels_[at] = 0;
    painted_[at] = 0;
}

void ArtCanvas::FillRect(int x, int y, int w, int h, uint32_t rgb) {
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) Put(xx, yy, rgb);
    }
}

void ArtCanvas::BlendRect(int x, int y, int w, int h, uint32_t rgb, int alpha) {
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) Blend(xx, yy, rgb, alpha);
    }
}

// In a corner, dx and dy count from 1 next to the straight part up to radius at the edge. With
// radius 3, the offsets (3, 1) give 10, more than 9, and are left out, while (2, 2) gives 8 and is
// painted.
void ArtCanvas::FillRoundRect(int x, int y, int w, int h, int radius, uint32_t rgb) {
    // A larger radius would make opposite corners overlap.
    radius = std::min(radius, std::min(w, h) / 2);
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            int dx = xx < radius ? radius - xx : xx >= w - radius ? xx - (w - radius - 1) : 0;
            int dy = yy < radius ? radius - yy : yy >= h - radius ? yy - (h - radius - 1) : 0;
            if (dx && dy && dx * dx + dy * dy > radius * radius) continue;
            Put(x + xx, y + yy, rgb);
        }
    }
}

void ArtCanvas::VerticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    for (int yy = 0; yy < h; ++yy) {
        // Runs from 0 in the first row to 255 in the last, so both end colours are reached
        // exactly; three rows get 0, 127 and 255. A single row takes the top colour and avoids a
        // division by zero.
        const int t = h > 1 ? yy * 255 / (h - 1) : 0;
        auto mix = [t](uint32_t a, uint32_t b, int shift) {
            int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
            return ca + (cb - ca) * t / 255;
        };
        FillRect(x, y + yy, w, 1, Rgb(mix(top, bottom, 16), mix(top, bottom, 8), mix(top, bottom, 0)));
    }
}

void ArtCanvas::FrameRect(int x, int y, int w, int h, uint32_t rgb) {
    FillRect(x, y, w, 1, rgb);
    FillRect(x, y + h - 1, w, 1, rgb);
    FillRect(x, y, 1, h, rgb);
    FillRect(x + w - 1, y, 1, h, rgb);
}

void ArtCanvas::Bevel(int x, int y, int w, int h, uint32_t light, uint32_t dark) {
    FillRect(x, y, w, 1, light);
    FillRect(x, y, 1, h, light);
    // The dark edges come last and so own the top right and bottom left corners, where they meet
    // the light ones.
    FillRect(x, y + h - 1, w, 1, dark);
    FillRect(x + w - 1, y, 1, h, dark);
}

void ArtCanvas::FillEllipse(double cx, double cy, double rx, double ry, uint32_t rgb) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Tests the middle of the pixel, not its corner, which keeps the shape symmetric about
            // its centre.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Put(x, y, rgb);
        }
    }
}

void ArtCanvas::FillCapsule(double x1, double y1, double x2, double y2, double radius, uint32_t rgb) {
    const double left = std::min(x1, x2) - radius, right = std::max(x1, x2) + radius;
    const double top = std::min(y1, y2) - radius, bottom = std::max(y1, y2) + radius;
    const double vx = x2 - x1, vy = y2 - y1, length2 = vx * vx + vy * vy;
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        for (int x = static_cast<int>(std::floor(left)); x <= static_cast<int>(std::ceil(right)); ++x) {
            const double px = x + 0.5 - x1, py = y + 0.5 - y1;
            // t is the place along the segment nearest to the pixel, 0 at the first end and 1 at
            // the second. Clamping it rounds off the ends, and a segment of zero length becomes a
            // disc.
            double t = length2 > 0 ? (px * vx + py * vy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy <= radius * radius) Put(x, y, rgb);
        }
    }
}

// Works row by row: it collects where the edges cross the middle of the row, sorts those places
// and fills between each pair. Where the outline overlaps itself, the even-odd pairing leaves
// holes.
void ArtCanvas::FillPolygon(const std::vector<ArtPoint>& points, uint32_t rgb) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const ArtPoint& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
            const ArtPoint& a = points[i];
            const ArtPoint& b = points[(i + 1) % points.size()];
            // One end counts as on the line and the other does not, so a corner lying exactly on
            // the row is not counted twice by edges passing through it. Horizontal edges never
            // match, which also keeps the division below from being by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Starts at the first pixel whose middle is not left of the crossing. Crossings at 2.0
            // and 5.0 paint pixels 2, 3 and 4.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x) Put(x, y, rgb);
        }
    }
}

// Bresenham's line in whole numbers, for all directions, with both ends painted. dy is kept
// negative so that one error term serves both axes.
void ArtCanvas::Line(int x1, int y1, int x2, int y2, uint32_t rgb) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Put(x1, y1, rgb);
        if (x1 == x2 && y1 == y2) break;
        // Taken once, before either step changes err, so that both tests see the same value and a
        // diagonal move can happen in one round.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void ArtCanvas::Grain(int x, int y, int w, int h, int amount, uint32_t seed) {
    if (amount <= 0) return;
    // The rectangle is cut to the canvas first, because the loop indexes the buffers directly.
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            const size_t at = static_cast<size_t>(yy) * width_ + xx;
            if (!painted_[at]) continue;
            // Gives a value from -amount to amount: for 4, the remainder is 0 to 8 and the shift
            // makes it -4 to 4. The same value goes to all three channels, so the grain changes
            // brightness more than hue.
            const int d = static_cast<int>(Hash(xx, yy, seed) % (2 * amount + 1)) - amount;
            int r, g, b;
            Split565(pixels_[at], &r, &g, &b);
            pixels_[at] = To565(Rgb(Clamp255(r + d), Clamp255(g + d), Clamp255(b + d)));
        }
    }
}

void ArtCanvas::Draw(const ArtCanvas& other, int x, int y) {
    for (int yy = 0; yy < other.height_; ++yy) {
        for (int xx = 0; xx < other.width_; ++xx) {
            const size_t from = static_cast<size_t>(yy) * other.width_ + xx;
            // Unpainted pixels of the source are skipped, so what is already on this canvas shows
            // through them.
            if (!other.painted_[from]) continue;
            const int tx = x + xx, ty = y + yy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const size_t to = static_cast<size_t>(ty) * width_ + tx;
            pixels_[to] = other.pixels_[from];
            painted_[to] = 1;
        }
    }
}

// The host knows nothing of the mask, so the area around the text is saved, the text drawn, and
// each pixel whose value differs is marked as painted.
void ArtCanvas::Text(int x, int y, const std::string& text, const ArtFont& font, uint32_t rgb) {
    if (Empty() || text.empty() || !font.Handle()) return;
    // The pixels the text may touch, to tell afterwards which ones it changed.
    const int left = std::max(0, x - 4), right = std::min(width_, x + font.TextWidth(text) + 4);
    // The margin of 4 catches glyph parts that reach beyond the measured box. A change outside
    // this area would be drawn but not marked.
    const int top = std::max(0, y - 4), bottom = std::min(height_, y + font.CellHeight() + 4);
    std::vector<uint16_t> before;
    for (int yy = top; yy < bottom; ++yy) {
        for (int xx = left; xx < right; ++xx) before.push_back(pixels_[static_cast<size_t>(yy) * width_ + xx]);
    }
    HDC dc = host::CreateBufferDC(pixels_.data(), width_, height_, width_, host::PixelLayout::Rgb565);
    host::SelectObject(dc, font.Handle());
    host::SetBkMode(dc, host::TRANSPARENT);
    // RGB puts red in the lowest byte, the reverse of the 0xRRGGBB used here, so the channels are
    // taken apart and passed one by one.
    host::SetTextColor(dc, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    host::TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    host::DeleteDC(dc);
    // Walks the saved pixels in the same row order in which they were stored.
    size_t i = 0;
    for (int yy = top; yy < bottom; ++yy) {
        for (int xx = left; xx < right; ++xx, ++i) {
            const size_t at = static_cast<size_t>(yy) * width_ + xx;
            if (pixels_[at] != before[i]) painted_[at] = 1;
        }
    }
}

void ArtCanvas::TextCentred(int left, int right, int y, const std::string& text, const ArtFont& font, uint32_t rgb) {
    // A text of width 40 between 0 and 100 starts at 30. One wider than the span sticks out on
    // both sides.
    Text(left + (right - left - font.TextWidth(text)) / 2, y, text, font, rgb);
}

void ArtCanvas::TextOutlined(int x, int y, const std::string& text, const ArtFont& font, uint32_t rgb,
                             uint32_t outline, bool dropOnly) {
    if (dropOnly) {
        Text(x + 1, y + 1, text, font, outline);
    } else {
        // The outline is the same text drawn at the eight neighbouring positions. The text itself
        // must follow last, or the outline would cover it.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx || dy) Text(x + dx, y + dy, text, font, outline);
            }
        }
    }
    Text(x, y, text, font, rgb);
}

void ArtCanvas::TextOutlinedCentred(int left, int right, int y, const std::string& text, const ArtFont& font,
                                    uint32_t rgb, uint32_t outline, bool dropOnly) {
    TextOutlined(left + (right - left - font.TextWidth(text)) / 2, y, text, font, rgb, outline, dropOnly);
}

// Gives the smallest rectangle holding all painted pixels. With none painted it returns false and
// leaves the four outputs untouched.
bool ArtCanvas::PaintedBox(int* x, int* y, int* w, int* h) const {
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int yy = 0; yy < height_; ++yy) {
        const uint8_t* row = painted_.data() + static_cast<size_t>(yy) * width_;
        // The search is for the value 1 exactly, so the mask must never hold another nonzero
        // value.
        const void* first = std::memchr(row, 1, static_cast<size_t>(width_));
        if (!first) continue;
        const int from = static_cast<int>(static_cast<const uint8_t*>(first) - row);
        // The scan from the right needs no bounds check, because a painted pixel was just found in
        // this row.
        int to = width_ - 1;
        while (!row[to]) --to;
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, yy);
        bottom = yy;
    }
    if (right < 0) return false;
    *x = left;
    *y = top;
    *w = right - left + 1;
    *h = bottom - top + 1;
    return true;
}

// The piece may reach beyond this canvas; those parts stay unpainted in the result. The mask is
// copied too, so gaps remain gaps.
ArtCanvas ArtCanvas::Cut(int x, int y, int w, int h) const {
    ArtCanvas out(w, h);
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            const int sx = x + xx, sy = y + yy;
            if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
            const size_t from = static_cast<size_t>(sy) * width_ + sx, to = static_cast<size_t>(yy) * w + xx;
            out.pixels_[to] = pixels_[from];
            out.painted_[to] = painted_[from];
        }
    }
    return out;
}

}  // namespace tools
