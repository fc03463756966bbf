/*
 * Keeps 16-bit surfaces in ordinary memory and passes full-screen, placement and presentation
 * requests to the active backend. Created surfaces join a doubly linked list that a loss report
 * walks to mark them, and releasing one unlinks it before freeing it. A lost surface refuses to
 * lock until it is restored, which clears its pixels. The list and its counter have no lock.
 */
#include "host/display.h"
#include <cstring>
#include <new>
#include "host/backend.h"

namespace host {
namespace {
// Surfaces are made and used on the program thread; the list only serves the loss report.
Surface* g_surfaces = nullptr;
int g_liveSurfaces = 0;
int g_pitchPadding = 0;
constexpr int kMaxSurfaceSide = 16384;
}  // namespace

Surface* CreateSurface(SurfaceKind kind, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    Surface* s = new (std::nothrow) Surface;
    if (!s) return nullptr;
    s->kind_ = kind;
    s->width_ = width;
    s->height_ = height;
    if (kind == SurfaceKind::Offscreen) {
        // Adding 3 before dividing rounds up to a multiple of 4: width 5 gives 8, width 8 stays 8.
        s->pitchPixels_ = (kExactSurfaces ? width : (width + 3) / 4 * 4) + g_pitchPadding;
        size_t count = static_cast<size_t>(s->pitchPixels_) * height;
        s->pixels_ = new (std::nothrow) uint16_t[count];
        // The surface is not in the list yet, so a plain delete is enough; Release would unlink
        // and uncount it.
        if (!s->pixels_) {
            delete s;
            return nullptr;
        }
        std::memset(s->pixels_, 0, count * sizeof(uint16_t));
    }
    s->next_ = g_surfaces;
    if (g_surfaces) g_surfaces->prev_ = s;
    g_surfaces = s;
    ++g_liveSurfaces;
    return s;
}

Surface::~Surface() { delete[] pixels_; }

void Surface::Release() {
    // With no predecessor this surface is the list head, so the head must move to its successor.
    if (prev_) prev_->next_ = next_;
    else g_surfaces = next_;
    if (next_) next_->prev_ = prev_;
    --g_liveSurfaces;
    delete this;
}

HRESULT Surface::Lock(uint16_t** pixels, int* pitchBytes) {
    if (lost_) return DDERR_SURFACELOST;
    if (!pixels_) return E_FAIL;
    *pixels = pixels_;
    *pitchBytes = pitchPixels_ * 2;
    return DD_OK;
}

HRESULT Surface::Restore() {
    if (!lost_) return DD_OK;
    lost_ = false;
    // The whole pitch is cleared, padding included; the pixel memory keeps its address across a
    // loss.
    if (pixels_) std::memset(pixels_, 0, static_cast<size_t>(pitchPixels_) * height_ * sizeof(uint16_t));
    return DD_OK;
}

void LoseSurfaces(bool screenOnly) {
    for (Surface* s = g_surfaces; s; s = s->next_) {
        if (!screenOnly || s->kind_ != SurfaceKind::Offscreen) s->lost_ = true;
    }
}

int LiveSurfaceCount() { return g_liveSurfaces; }

void SetSurfacePitchPadding(int pixels) { g_pitchPadding = pixels < 0 ? 0 : pixels; }

namespace {
bool g_fullScreen = false;
}

bool EnterFullScreen(HWND window, int width, int height) {
    if (!window) return false;
    if (!ActiveBackend().SetFullScreen(true, width, height)) return false;
    // Set only after the backend succeeds, so a failed first switch leaves RestoreDesktopMode
    // nothing to undo.
    g_fullScreen = true;
    return true;
}

void RestoreDesktopMode() {
    if (!g_fullScreen) return;
    ActiveBackend().SetFullScreen(false, 0, 0);
    g_fullScreen = false;
}

bool IsFullScreen() { return g_fullScreen; }

RECT MonitorRectNearest(HWND) { return ActiveBackend().MonitorBounds(); }

void SetWindowPos(HWND window, int x, int y, int width, int height) {
    if (window) ActiveBackend().PlaceWindow(x, y, width, height);
}

void PresentFrame(HWND window, const uint16_t* pixels, int pitchPixels, int width, int height, const RECT& dest,
                  bool smooth) {
    if (!window || !pixels) return;
    FrameView frame;
    frame.pixels = pixels;
    frame.width = width;
    frame.height = height;
    frame.pitchPixels = pitchPixels;
    frame.dest = dest;
    frame.smooth = smooth;
    ActiveBackend().Present(frame);
}

}  // namespace host
