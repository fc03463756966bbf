// The blitter family of CSprite: every member shares the frame checks, the clipping, the last-use
// stamp, the load on demand and the day/night step, and differs only in its pixel rule.
#include <algorithm>
#include "platform/blit_kernels.h"
#include "platform/ddraw.h"
#include "platform/shade_blits.h"
#include "platform/sprite.h"

// Where a draw writes: pixel memory, pitch and size (no pixels: nothing is drawn).
struct CSprite::Target {
    // Null pixels mark a target that cannot be drawn to. The draws test this before anything is
    // loaded.
    uint16_t* pixels = nullptr;
    ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
};

// Filled by ClipAndLoad once clipping and loading are done, so the span and the sheet corner
// describe the cut rectangle. The corner lets KeyedCopy look up the sheet's runs and lets
// WholePackedFrame tell a whole frame from a cut one.
struct CSprite::Draw {
    blit::Span span;
    int format = 0;
    int sheetX = 0;  // the source corner in the sheet
    int sheetY = 0;
    // Window draws leave this at -1, which keeps them out of the packed frames.
    int frame = -1;  // the frame drawn, when the draw is of one
};

namespace {
constexpr int kWindowSide = 128;
// Bounds the window offsets before they are added to a 16-bit frame corner: the sum stays between
// -65536 and 131071, so the clipping arithmetic after it cannot overflow an int.
constexpr int kOffsetLimit = 1 << 16;

}  // namespace

CSprite::Target CSprite::SurfaceTarget(host::Surface* surface) {
    Target t;
    if (!surface || !surface->Pixels()) return t;
    t.pixels = surface->Pixels();
    t.pitch = surface->PitchPixels();
    t.width = surface->Width();
    t.height = surface->Height();
    return t;
}

CSprite::Target CSprite::BackBufferTarget() const {
    Target t;
    if (!display || !display->backBuffer || !display->backBufferPixels) return t;
    t.pixels = display->backBufferPixels;
    t.pitch = display->pitchPixels;
    // Held to the pitch as well, so that a clipped row can never run on into the next one.
    t.width = std::min(display->backBuffer->Width(), static_cast<int>(display->pitchPixels));
    t.height = display->backBuffer->Height();
    return t;
}

// Makes the pixels ready for a draw. A Full draw also brings a sheet that follows day and night to
// the current mode; a LoadOnly draw takes the colours the surface already holds. A sheet loaded
// here for the first time returns at once, without the mode check below.
bool CSprite::LoadForDraw(LoadStep step) {
    if (notLoaded) return LoadSurface();
    if (step == LoadStep::Full && followsDayNight && appliedTint != dayNightMode) {
        if (dayNightMode == 2) {
            ApplyDayNightTint();
        } else {
            // Mode 2 recolours the loaded surface in place; a change to another mode takes the
            // colours from the pack again. The release has to come first, because LoadSurface does
            // nothing while a surface exists.
            ReleaseSurface();
            if (!LoadSurface()) return false;
        }
    }
    return pixels != nullptr;
}

// With left at 0, a frame at dx -10 with srcX 40 and width 32 becomes dx 0, srcX 50, width 22. A
// frame wholly outside ends with a zero or negative size (dx -40 gives width -8), so callers must
// test the size. The display must not be null.
void CSprite::ClipToTarget(const Target& target, int* dx, int* dy, int* srcX, int* srcY, int* w, int* h) const {
    const RECT& clip = display->clipRect;
    const int left = std::max<int>(clip.left, 0), top = std::max<int>(clip.top, 0);
    const int right = std::min<int>(clip.right, target.width), bottom = std::min<int>(clip.bottom, target.height);
    if (*dx < left) {
        *srcX += left - *dx;
        *w -= left - *dx;
        *dx = left;
    }
    // Comes after the left cut because it measures from the moved dx. Right and bottom are
    // exclusive.
    if (*dx + *w > right) *w = right - *dx;
    if (*dy < top) {
        *srcY += top - *dy;
        *h -= top - *dy;
        *dy = top;
    }
    if (*dy + *h > bottom) *h = bottom - *dy;
}

// Called after LoadForDraw, when the sheet's size is known. Only window offsets can make the
// source corner negative, since frame corners are unsigned: srcX -20 with dx 100 and width 128
// becomes srcX 0, dx 120, width 108.
bool CSprite::HoldToSheet(int* dx, int* dy, int* srcX, int* srcY, int* w, int* h) const {
    if (*srcX < 0) {
        *dx -= *srcX;
        *w += *srcX;
        *srcX = 0;
    }
    if (*srcY < 0) {
        *dy -= *srcY;
        *h += *srcY;
        *srcY = 0;
    }
    *w = std::min(*w, bitmapWidth - *srcX);
    *h = std::min(*h, bitmapHeight - *srcY);
    // A source corner beyond the right or bottom edge has made the size negative by now, so this
    // test covers that case too.
    return *w > 0 && *h > 0;
}

bool CSprite::ClipAndLoad(int dx, int dy, int srcX, int srcY, int w, int h, uint32_t time, LoadStep step,
                          const Target& target, Draw* draw) {
    ClipToTarget(target, &dx, &dy, &srcX, &srcY, &w, &h);
    // Clipping comes before the load so that a sprite out of view neither reads its sheet from the
    // pack nor renews lastUse.
    if (w <= 0 || h <= 0) return false;
    lastUse = time;
    if (!LoadForDraw(step)) return false;
    if (!HoldToSheet(&dx, &dy, &srcX, &srcY, &w, &h)) {
        busy = 0;
        return false;
    }
    // The rectangle left after both cuts, not the full frame; right and bottom are exclusive.
    lastRect = RECT{dx, dy, dx + w, dy + h};
    // The member pixels may be read only after LoadForDraw, which can replace the surface.
    draw->span.src = pixels + static_cast<ptrdiff_t>(srcY) * pitchPixels + srcX;
    draw->span.srcPitch = pitchPixels;
    draw->span.dst = target.pixels + static_cast<ptrdiff_t>(dy) * target.pitch + dx;
    draw->span.dstPitch = target.pitch;
    draw->span.width = w;
    draw->span.height = h;
    draw->format = display->pixelFormat;
    draw->sheetX = srcX;
    draw->sheetY = srcY;
    return true;
}

bool CSprite::BeginDraw(int x, int y, int frame, uint32_t time, LoadStep step, const Target& target, Draw* draw,
                        int length, bool vertical) {
    if (!frames) return false;
    // Marks "nothing drawn" before the remaining checks, so a draw that stops early does not leave
    // the previous rectangle behind. ClipAndLoad overwrites it on success.
    lastRect.top = -1;
    if (frame < 0 || frame >= frameCount || !target.pixels || !display) return false;
    busy = 1;
    const CSpriteFrame& f = frames[frame];
    int w = f.width, h = f.height;
    // The default length, 0x7FFF, is the largest frame size the record can hold and so cuts
    // nothing. A length of 20 on a frame 50 wide keeps columns 0 to 19; zero or less leaves
    // nothing to draw.
    if (vertical) h = std::min(length, h);
    else w = std::min(length, w);
    // The position is narrowed to 16 bits and wraps: x 32760 with pivot 10 gives -32766. The
    // window and shadow draws narrow the same way, so a frame and its shadow start from the same
    // corner.
    int dx = static_cast<int16_t>(x + f.pivotX), dy = static_cast<int16_t>(y + f.pivotY);
    draw->frame = frame;
    return ClipAndLoad(dx, dy, f.srcX, f.srcY, w, h, time, step, target, draw);
}

// Takes only the corner and pivot from frame 0, not its size: the window is always 128 by 128
// before clipping and may reach into other parts of the sheet. A target with pixels also proves
// that display is not null.
bool CSprite::BeginWindowDraw(int x, int y, int offsetX, int offsetY, uint32_t time, LoadStep step, Draw* draw) {
    if (!frames) return false;
    lastRect.top = -1;
    Target target = BackBufferTarget();
    if (frameCount < 1 || !target.pixels) return false;
    busy = 1;
    const CSpriteFrame& f = frames[0];
    offsetX = std::clamp(offsetX, -kOffsetLimit, kOffsetLimit);
    offsetY = std::clamp(offsetY, -kOffsetLimit, kOffsetLimit);
    int dx = static_cast<int16_t>(x + f.pivotX), dy = static_cast<int16_t>(y + f.pivotY);
    return ClipAndLoad(dx, dy, f.srcX + offsetX, f.srcY + offsetY, kWindowSide, kWindowSide, time, step, target, draw);
}

// Needs the sheet loaded, because examining and packing read its pixels. Null sends the caller to
// the key test.
const blit::PackedFrame* CSprite::WholePackedFrame(const Draw& draw) {
    if (!framesExamined_) ExamineFrames();
    // Most sprites have no such frame: then nothing more is looked up.
    if (packed_.frames.empty() || draw.frame < 0) return nullptr;
    // This reference is used again after PackFrame has been given packed_, so PackFrame must leave
    // the entries where they are.
    blit::PackedFrame& f = packed_.frames[draw.frame];
    // Both size and corner must match. A frame 32 wide with 5 columns cut at the left arrives with
    // width 27 and its corner 5 further right, and is refused.
    const bool whole = f.width > 0 && f.width == draw.span.width && f.height == draw.span.height &&
                       f.sheetX == draw.sheetX && f.sheetY == draw.sheetY;
    if (!whole) return nullptr;
    // The packed pixels of all frames are held to the sheet's count (frames that share pixels are
    // then drawn by testing).
    const size_t budget = static_cast<size_t>(bitmapWidth) * bitmapHeight;
    // An opaque frame needs no packing and a packed one is reused. Otherwise it is packed now,
    // within the budget: 65536 pixels for a 256 by 256 sheet.
    if (!f.opaque && !f.packed && !blit::PackFrame(pixels, pitchPixels, colourKey, budget, &packed_, draw.frame)) {
        return nullptr;
    }
    return &f;
}

// Chooses the cheapest route to one and the same picture: a plain copy for an opaque frame, the
// packed form for another whole frame, and the sheet itself for the rest.
void CSprite::KeyedCopy(const Draw& draw) {
    if (const blit::PackedFrame* f = WholePackedFrame(draw)) {
        if (f->opaque) blit::Opaque(draw.span);
        else blit::KeyedPacked(packed_, draw.frame, draw.span.dst, draw.span.dstPitch);
        return;
    }
    // The scan covers the whole sheet, so it waits for a draw wide enough to use runs and is then
    // kept for later draws. SheetChanged must be called after the pixels change, or stale runs
    // would be drawn.
    if (!runsFound_ && blit::KeyedFromSheetUsesRuns(draw.span.width)) {
        blit::FindRuns(pixels, pitchPixels, bitmapWidth, bitmapHeight, colourKey, &runs_);
        runsFound_ = true;
    }
    blit::KeyedFromSheet(draw.span, colourKey, runs_, draw.sheetX, draw.sheetY);
}

// The pattern of the simple draws: when BeginDraw returns false there is nothing to combine; when
// it returns true the pixel rule runs and busy must be cleared afterwards.
void CSprite::Blit_Keyed(int x, int y, int frame, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    KeyedCopy(d);
    busy = 0;
}

void CSprite::Blit_Opaque(int x, int y, int frame, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    blit::Opaque(d.span);
    busy = 0;
}

// The display's clip rectangle applies here too, along with the size of the given surface. A null
// surface draws nothing.
void CSprite::Blit_OpaqueToSurface(host::Surface* target, int x, int y, int frame, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, SurfaceTarget(target), &d)) return;
    blit::Opaque(d.span);
    busy = 0;
}

void CSprite::Blit_KeyedPartial(int x, int y, int frame, int length, uint32_t time, int vertical) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d, length, vertical != 0)) return;
    KeyedCopy(d);
    busy = 0;
}

// The shared body of the eight Additive members, which differ only in level and in whether pixels
// of the key colour are skipped.
void CSprite::Blit_AdditiveLevel(int x, int y, int frame, uint32_t time, int level, bool keyed) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    blit::Additive(d.span, colourKey, keyed, level, d.format);
    busy = 0;
}

void CSprite::Blit_Additive100(int x, int y, int frame, uint32_t time) { Blit_AdditiveLevel(x, y, frame, time, 100, true); }
void CSprite::Blit_Additive100NoKey(int x, int y, int frame, uint32_t time) {
    Blit_AdditiveLevel(x, y, frame, time, 100, false);
}
void CSprite::Blit_Additive70(int x, int y, int frame, uint32_t time) { Blit_AdditiveLevel(x, y, frame, time, 70, true); }
void CSprite::Blit_Additive70NoKey(int x, int y, int frame, uint32_t time) {
    Blit_AdditiveLevel(x, y, frame, time, 70, false);
}
void CSprite::Blit_Additive50(int x, int y, int frame, uint32_t time) { Blit_AdditiveLevel(x, y, frame, time, 50, true); }
void CSprite::Blit_Additive50NoKey(int x, int y, int frame, uint32_t time) {
    Blit_AdditiveLevel(x, y, frame, time, 50, false);
}
void CSprite::Blit_Additive25(int x, int y, int frame, uint32_t time) { Blit_AdditiveLevel(x, y, frame, time, 25, true); }
void CSprite::Blit_Additive25NoKey(int x, int y, int frame, uint32_t time) {
    Blit_AdditiveLevel(x, y, frame, time, 25, false);
}

// Loads with LoadOnly, so after a change of dayNightMode this draw keeps the sheet's old colours
// until a Full draw updates them.
void CSprite::Blit_Alpha50(int x, int y, int frame, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::LoadOnly, BackBufferTarget(), &d)) return;
    blit::Average(d.span, colourKey, d.format);
    busy = 0;
}

void CSprite::Blit_Alpha50Window128(int x, int y, int offsetX, int offsetY, uint32_t time) {
    Draw d;
    if (!BeginWindowDraw(x, y, offsetX, offsetY, time, LoadStep::LoadOnly, &d)) return;
    blit::Average(d.span, colourKey, d.format);
    busy = 0;
}

void CSprite::Blit_OpaqueWindow128(int x, int y, int offsetX, int offsetY, uint32_t time) {
    Draw d;
    if (!BeginWindowDraw(x, y, offsetX, offsetY, time, LoadStep::Full, &d)) return;
    blit::Opaque(d.span);
    busy = 0;
}

void CSprite::Blit_DarkSilhouette(int x, int y, int frame, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    // The masked version reports whether it did the work. It must return false before writing
    // anything, since Darken then goes over the whole span and would darken those pixels twice.
    if (!blit::DarkenMasked(d.span, colourKey, d.format)) blit::Darken(d.span, colourKey, d.format);
    busy = 0;
}

void CSprite::Blit_Tinted(int x, int y, int frame, int dR, int dG, int dB, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    if (!blit::TintMasked(d.span, colourKey, dR, dG, dB, d.format))
        blit::Tint(d.span, colourKey, dR, dG, dB, d.format);
    busy = 0;
}

void CSprite::Blit_AdditiveTinted(int x, int y, int frame, int dR, int dG, int dB, uint32_t time) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    blit::AdditiveTint(d.span, colourKey, dR, dG, dB, d.format);
    busy = 0;
}

void CSprite::Blit_Subtractive(int x, int y, int frame, uint32_t time, int level) {
    Draw d;
    if (!BeginDraw(x, y, frame, time, LoadStep::Full, BackBufferTarget(), &d)) return;
    // The display can be dereferenced because BeginDraw returns true only when it is not null.
    blit::Subtract(d.span, colourKey, level, d.format, *display);
    busy = 0;
}

// Ignores the clip rectangle and holds each row to fixed screen limits instead. It stamps lastUse
// even when no row turns out visible, and leaves lastRect marked as nothing drawn.
void CSprite::Blit_Shadow(int x, int y, int frame, uint32_t time) {
    if (!frames) return;
    lastRect.top = -1;
    Target target = BackBufferTarget();
    if (frame < 0 || frame >= frameCount || !target.pixels) return;
    busy = 1;
    const CSpriteFrame& f = frames[frame];
    int dx = static_cast<int16_t>(x + f.pivotX), dy = static_cast<int16_t>(y + f.pivotY);
    int srcX = f.srcX, srcY = f.srcY, w = f.width, h = f.height;
    lastUse = time;
    if (!LoadForDraw(LoadStep::LoadOnly)) return;
    int format = display->pixelFormat;
    if (!HoldToSheet(&dx, &dy, &srcX, &srcY, &w, &h) || (format != blit::kRgb565 && format != blit::kRgb555)) {
        busy = 0;
        return;
    }
    // A shadow a third as high as the frame, its lowest row on the frame's, leaning left.
    const int maxX = std::min(799, target.width), maxY = std::min(547, target.height);
    for (int r = 0; r < h; r += 3) {
        // For h 30, source row 0 lands on dy + 20 shifted 10 left, and row 27 on dy + 29 shifted 1
        // left: ten shadow rows in all.
        int screenY = dy + (r + 2 * h) / 3;
        if (screenY < 0 || screenY >= maxY) continue;
        int x0 = dx + (r - h) / 3;
        // Cuts the row to the screen: with x0 at -4 the first four columns are skipped and writing
        // starts at column 0.
        int c0 = std::max(0, -x0), c1 = std::min(w, maxX - x0);
        if (c1 <= c0) continue;
        blit::Span row;
        row.src = pixels + static_cast<ptrdiff_t>(srcY + r) * pitchPixels + srcX + c0;
        row.dst = target.pixels + static_cast<ptrdiff_t>(screenY) * target.pitch + x0 + c0;
        row.width = c1 - c0;
        // The pitches stay unset, as a single row has no next row to step to.
        row.height = 1;
        if (!blit::DarkenMasked(row, colourKey, format)) blit::Darken(row, colourKey, format);
    }
    busy = 0;
}

void CSprite::Blit_ShadowClipped(int x, int y, int frame, uint32_t time) {
    if (!frames) return;
    lastRect.top = -1;
    Target target = BackBufferTarget();
    if (frame < 0 || frame >= frameCount || !target.pixels) return;
    busy = 1;
    const CSpriteFrame& f = frames[frame];
    int dx = static_cast<int16_t>(x + f.pivotX), dy = static_cast<int16_t>(y + f.pivotY);
    int srcX = f.srcX, srcY = f.srcY, w = f.width, h = f.height;
    // Clipping first means the shadow is built from the visible part only, so a frame cut at the
    // bottom casts its shadow from the last visible row.
    ClipToTarget(target, &dx, &dy, &srcX, &srcY, &w, &h);
    if (w < 0 || h < 0) return;
    lastUse = time;
    if (w == 0 || h == 0) {
        busy = 0;
        return;
    }
    if (!LoadForDraw(LoadStep::LoadOnly)) return;
    int format = display->pixelFormat;
    if (!HoldToSheet(&dx, &dy, &srcX, &srcY, &w, &h) || (format != blit::kRgb565 && format != blit::kRgb555)) {
        busy = 0;
        return;
    }
    // From the clipped frame's last row upward: every third source row darkens one screen row,
    // each screen row one pixel further left; nothing at or left of screen column 0.
    for (int r = 0; r < h; r += 3) {
        // For h 30, source row 29 goes to dy + 29 unshifted and source row 2 to dy + 20 shifted 9
        // left. The shift is only ever leftward, so the right edge needs no second check.
        int x0 = dx - r / 3;
        // With x0 at -5 this gives 6, so the row starts at screen column 1.
        int c0 = std::max(0, 1 - x0);
        if (c0 >= w) continue;
        blit::Span row;
        row.src = pixels + static_cast<ptrdiff_t>(srcY + h - 1 - r) * pitchPixels + srcX + c0;
        row.dst = target.pixels + static_cast<ptrdiff_t>(dy + h - 1 - r / 3) * target.pitch + x0 + c0;
        row.width = w - c0;
        row.height = 1;
        if (!blit::DarkenMasked(row, colourKey, format)) blit::Darken(row, colourKey, format);
    }
    busy = 0;
}

// Centres the frame on (x, y) without its pivot and draws it only if it fits the clip rectangle
// entirely. lastRect is not touched and keeps the value of an earlier draw.
void CSprite::Blit_HalfSize(int x, int y, int frame, uint32_t time) {
    if (!frames || frame < 0 || frame >= frameCount) return;
    Target target = BackBufferTarget();
    if (!target.pixels) return;
    const CSpriteFrame& f = frames[frame];
    // A width of 33 becomes 16, and a width of 1, which would round down to 0, is held to 1.
    int w2 = std::max(f.width * 50 / 100, 1), h2 = std::max(f.height * 50 / 100, 1);
    int left = x - w2 / 2, top = y - h2 / 2;
    const RECT& clip = display->clipRect;
    if (left < std::max<int>(clip.left, 0) || top < std::max<int>(clip.top, 0) ||
        left + w2 > std::min<int>(clip.right, target.width) || top + h2 > std::min<int>(clip.bottom, target.height)) {
        return;
    }
    lastUse = time;
    if (!LoadForDraw(LoadStep::LoadOnly)) return;
    busy = 1;
    // dx and dy only satisfy HoldToSheet; the destination is left and top. If the sheet cuts the
    // source, the remainder is still scaled to the full w2 by h2.
    int dx = 0, dy = 0, srcX = f.srcX, srcY = f.srcY, w = f.width, h = f.height;
    if (HoldToSheet(&dx, &dy, &srcX, &srcY, &w, &h)) {
        blit::ScaleKeyed(pixels + static_cast<ptrdiff_t>(srcY) * pitchPixels + srcX, pitchPixels, w, h,
                         target.pixels + static_cast<ptrdiff_t>(top) * target.pitch + left, target.pitch, w2, h2,
                         colourKey);
    }
    busy = 0;
}
