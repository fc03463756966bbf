/*
 * Sets up an 800x600 16-bit display on top of the host layer, keeps its surfaces alive and hands
 * finished frames to the window. CreateDisplay runs first: it creates the surfaces, reads the
 * pixel format from the back buffer and fills the blend tables for that format. Drawing then goes
 * through a cached back buffer address and pitch, which must be taken again whenever the surfaces
 * are recreated or restored. PresentFrame shows the back buffer and reports a lost surface after
 * restoring it, while RebuildDisplay replaces the surfaces but keeps the format and tables.
 */
#include "platform/ddraw.h"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include "host/window.h"

namespace {
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
// The ground surface is 32 pixels larger than the screen in each direction.
constexpr int kGroundW = 832;
constexpr int kGroundH = 632;

// Takes the pointer by reference and nulls it, so releasing the same member twice does nothing the
// second time.
void ReleaseOne(host::Surface*& surface) {
    if (surface) surface->Release();
    surface = nullptr;
}
}  // namespace

DXC_ddraw::DXC_ddraw() = default;

DXC_ddraw::~DXC_ddraw() {
    ReleaseText();
    ReleaseSurfaces();
    if (fullScreen) host::RestoreDesktopMode();
}

// Clearing the cached address makes DarkenRect and PlotPixel return early until
// TakeBackBufferAddress succeeds again; otherwise they would write into a released surface.
void DXC_ddraw::ReleaseSurfaces() {
    ReleaseOne(flipBuffer);
    ReleaseOne(backBuffer);
    ReleaseOne(groundSurface);
    ReleaseOne(primarySurface);
    backBufferPixels = nullptr;
}

// Rounds the width up to a multiple of 4, so 801 becomes 804 while 800 and 832 stay as they are.
host::Surface* DXC_ddraw::CreateOffscreenSurface(int w, int h) {
    return host::CreateSurface(host::SurfaceKind::Offscreen, (w + 3) / 4 * 4, h);
}

// Caches where the back buffer's pixels start and its pitch in 16-bit pixels: 1600 bytes become
// 800. On failure both old values stay.
bool DXC_ddraw::TakeBackBufferAddress() {
    uint16_t* pixels = nullptr;
    int pitchBytes = 0;
    if (!backBuffer || backBuffer->Lock(&pixels, &pitchBytes) != host::DD_OK) return false;
    backBufferPixels = pixels;
    pitchPixels = static_cast<int16_t>(pitchBytes / 2);
    return true;
}

// Returns 0 at the first step that fails. Surfaces made before that stay in their members, where
// ReleaseSurfaces finds them. Only full screen gets a flip buffer.
int DXC_ddraw::CreateSurfaces(HWND window) {
    if (!window) return 0;
    if (fullScreen) {
        ForceDesktop32Bpp();
        if (!host::EnterFullScreen(window, kScreenW, kScreenH)) return 0;
        primarySurface = host::CreateSurface(host::SurfaceKind::Primary, kScreenW, kScreenH);
        if (!primarySurface) return 0;
        flipBuffer = host::CreateSurface(host::SurfaceKind::FlipBuffer, kScreenW, kScreenH);
        if (!flipBuffer) return 0;
    } else {
        host::RestoreDesktopMode();
        PlaceWindow(window);
        primarySurface = host::CreateSurface(host::SurfaceKind::Primary, kScreenW, kScreenH);
        if (!primarySurface) return 0;
    }
    // The target rectangle for full-screen presenting; a window uses the presentRect computed by
    // PlaceWindow.
    screenRect = RECT{0, 0, kScreenW, kScreenH};
    AttachClipper(window);
    backBuffer = CreateOffscreenSurface(kScreenW, kScreenH);
    if (!backBuffer) return 0;
    groundSurface = CreateOffscreenSurface(kGroundW, kGroundH);
    if (!groundSurface) return 0;
    return TakeBackBufferAddress() ? 1 : 0;
}

int DXC_ddraw::CreateDisplay(HWND window) {
    width = kScreenW;
    height = kScreenH;
    clipRect = RECT{0, 0, kScreenW, kScreenH};
    mainWindow = window;
    if (!CreateSurfaces(window)) return 0;
    // The order matters: the format is read from the back buffer just created, and the table
    // limits depend on the format.
    DetectPixelFormat();
    BuildBlendTables();
    if (!uiFont) CreateUiFont(0);
    textDC = nullptr;
    // Set last, because PresentFrame and RebuildDisplay do nothing while it is 0.
    ready = 1;
    return 1;
}

void DXC_ddraw::RebuildDisplay() {
    if (!ready) return;
    ReleaseSurfaces();
    // Going back to full screen re-enters the same mode, so the desktop mode is not restored in
    // between (that would flip the screen, and the focus with it, on every activation).
    if (!fullScreen) host::RestoreDesktopMode();
    width = kScreenW;
    height = kScreenH;
    clipRect = RECT{0, 0, kScreenW, kScreenH};
    HWND window = host::MainWindow() ? host::MainWindow() : mainWindow;
    CreateSurfaces(window);
}

host::HRESULT DXC_ddraw::PresentFrame() {
    if (!ready) return 0;
    if (fullScreen) {
        if (!primarySurface || !backBuffer) return 0;
        // Restoring may move the pixels, so the cached address is taken again before the loss is
        // reported. Nothing is presented in that call.
        if (primarySurface->IsLost() || backBuffer->IsLost()) {
            primarySurface->Restore();
            backBuffer->Restore();
            if (!TakeBackBufferAddress()) return 0;
            return host::DDERR_SURFACELOST;
        }
        host::PresentFrame(mainWindow, backBuffer->Pixels(), backBuffer->PitchPixels(), kScreenW, kScreenH, screenRect,
                           false);
        return 0;
    }
    if (!backBuffer) return 0;
    uint16_t* pixels = nullptr;
    int pitchBytes = 0;
    host::HRESULT locked = backBuffer->Lock(&pixels, &pitchBytes);
    if (locked == host::DDERR_SURFACELOST) {
        // A window loses its surfaces too (a display change): restore them as in full screen.
        if (primarySurface) primarySurface->Restore();
        backBuffer->Restore();
        if (!TakeBackBufferAddress()) return 0;
        return host::DDERR_SURFACELOST;
    }
    if (locked != host::DD_OK) return 0;
    host::PresentFrame(mainWindow, pixels, pitchBytes / 2, kScreenW, kScreenH, presentRect, smoothing != 0);
    return 0;
}

void DXC_ddraw::SetSourceColorKey(host::Surface* surface, uint16_t colour) {
    if (!surface) return;
    int32_t key = MatchSurfaceColor(surface, colour);
    surface->SetColorKey(static_cast<uint16_t>(key));
}

// Writes the colour into the surface's first pixel and reads it back as the surface holds it. That
// pixel keeps the colour afterwards. Returns -1 when the surface is null or cannot be locked.
int32_t DXC_ddraw::MatchSurfaceColor(host::Surface* surface, uint16_t colour) {
    uint16_t* pixels = nullptr;
    int pitchBytes = 0;
    if (!surface || surface->Lock(&pixels, &pitchBytes) != host::DD_OK) return -1;
    pixels[0] = colour;
    return pixels[0];
}

// Tells the layouts apart by the red mask alone; an unknown mask leaves pixelFormat as it was.
void DXC_ddraw::DetectPixelFormat() {
    if (!backBuffer) return;
    switch (backBuffer->RedMask()) {
        case 0xF800: pixelFormat = 1; break;
        case 0x7C00: pixelFormat = 2; break;
        case 0x001F: pixelFormat = 3; break;
        default: break;
    }
}

// Holds a channel sum to the channel's maximum. A value of 40 gives 31 for red and blue, 40 for
// green in format 1 and 31 for green in format 2. In other formats green is not limited.
int32_t DXC_ddraw::ComputeBlendEntry(int32_t value, int green) const {
    if (!green) return value > 31 ? 31 : value;
    if (pixelFormat == 1) return value > 63 ? 63 : value;
    if (pixelFormat == 2) return value > 31 ? 31 : value;
    return value;
}

// Negative differences become 0 before the upper limit applies: 5 - 9 gives 0.
int32_t DXC_ddraw::ComputeSubtractEntry(int32_t value, int green) const {
    return ComputeBlendEntry(value < 0 ? 0 : value, green);
}

// Tables are indexed [destination][source]. With d = 20 and s = 15, the full-strength sum 35 is
// stored as 31 for red and blue, but stays 35 for green in format 1.
void DXC_ddraw::BuildBlendTables() {
    for (int d = 0; d < BLEND_SIZE; ++d) {
        for (int s = 0; s < BLEND_SIZE; ++s) {
            int32_t add100 = d + s, add70 = d + Scale70(s), add50 = d + s / 2, add25 = d + s / 4;
            int32_t avg = (d + s) / 2;
            blendAdd100RB[d][s] = ComputeBlendEntry(add100, 0);
            blendAdd100G[d][s] = ComputeBlendEntry(add100, 1);
            blendAdd70RB[d][s] = ComputeBlendEntry(add70, 0);
            blendAdd70G[d][s] = ComputeBlendEntry(add70, 1);
            blendAdd50RB[d][s] = ComputeBlendEntry(add50, 0);
            blendAdd50G[d][s] = ComputeBlendEntry(add50, 1);
            blendAdd25RB[d][s] = ComputeBlendEntry(add25, 0);
            blendAdd25G[d][s] = ComputeBlendEntry(add25, 1);
            blendAvgRB[d][s] = ComputeBlendEntry(avg, 0);
            blendAvgG[d][s] = ComputeBlendEntry(avg, 1);
            blendSubRB[d][s] = ComputeSubtractEntry(d - s, 0);
            blendSubG[d][s] = ComputeSubtractEntry(d - s, 1);
        }
    }
    constexpr size_t kTable = sizeof(int32_t) * BLEND_SIZE * BLEND_SIZE;
    // The members and the global tables share names, so the leading :: selects the global copy.
    // The two subtract tables are not copied and exist only in this object.
    std::memcpy(::blendAdd100RB, blendAdd100RB, kTable);
    std::memcpy(::blendAdd100G, blendAdd100G, kTable);
    std::memcpy(::blendAdd70RB, blendAdd70RB, kTable);
    std::memcpy(::blendAdd70G, blendAdd70G, kTable);
    std::memcpy(::blendAdd50RB, blendAdd50RB, kTable);
    std::memcpy(::blendAdd50G, blendAdd50G, kTable);
    std::memcpy(::blendAdd25RB, blendAdd25RB, kTable);
    std::memcpy(::blendAdd25G, blendAdd25G, kTable);
    std::memcpy(::blendAvgRB, blendAvgRB, kTable);
    std::memcpy(::blendAvgG, blendAvgG, kTable);
}

void DXC_ddraw::ClearBackBuffer() {
    uint16_t* pixels = nullptr;
    int pitchBytes = 0;
    if (!backBuffer || backBuffer->Lock(&pixels, &pitchBytes) != host::DD_OK) return;
    // Clears by pitch rather than width, so any padding at the row ends is zeroed too.
    std::memset(pixels, 0, static_cast<size_t>(pitchBytes) * backBuffer->Height());
}

// Halves every channel inside the rectangle, whose right and bottom edges are included, after
// clipping it to the back buffer.
void DXC_ddraw::DarkenRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!backBufferPixels || !backBuffer) return;
    uint16_t mask;
    // The shift moves each channel's lowest bit into the top of the channel below, and the mask
    // removes it. White 0xFFFF becomes 0x7FFF, then 0x7BEF: red 15, green 31, blue 15.
    if (pixelFormat == 1) mask = 0x7BEF;
    else if (pixelFormat == 2) mask = 0x3DEF;
    else return;
    int left = std::max<int>(x1, 0), top = std::max<int>(y1, 0);
    int right = std::min<int>(x2, backBuffer->Width() - 1), bottom = std::min<int>(y2, backBuffer->Height() - 1);
    for (int y = top; y <= bottom; ++y) {
        uint16_t* row = backBufferPixels + static_cast<ptrdiff_t>(y) * pitchPixels;
        for (int x = left; x <= right; ++x) row[x] = static_cast<uint16_t>((row[x] >> 1) & mask);
    }
}

// Takes 8-bit channels and drops their low bits to fit the format. Points off the screen are
// ignored.
void DXC_ddraw::PlotPixel(int16_t x, int16_t y, uint8_t r, uint8_t g, uint8_t b) {
    if (!backBufferPixels || x < 0 || y < 0 || x > kScreenW - 1 || y > kScreenH - 1) return;
    uint16_t p;
    if (pixelFormat == 1) p = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    else if (pixelFormat == 2) p = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    else return;
    backBufferPixels[static_cast<ptrdiff_t>(y) * pitchPixels + x] = p;
}

// A COLORREF holds red in its lowest byte, then green, then blue; each shift keeps the channel's
// top 5 bits, or 6 for green in format 1. Other formats leave the outputs untouched.
void DXC_ddraw::SplitColorComponents(COLORREF colour, int* r, int* g, int* b) const {
    if (pixelFormat == 1) {
        *g = static_cast<int>((colour >> 10) & 63);
    } else if (pixelFormat == 2) {
        *g = static_cast<int>((colour >> 11) & 31);
    } else {
        return;
    }
    *r = static_cast<int>((colour >> 3) & 31);
    *b = static_cast<int>((colour >> 19) & 31);
}

host::HRESULT DXC_ddraw::AttachClipper(HWND) {
    // The presentation always clips to the window's client area.
    return host::DD_OK;
}

void DXC_ddraw::ForceDesktop32Bpp() {
    // The desktop keeps the window system's own depth; nothing to change before full screen.
}

void DXC_ddraw::PlaceWindow(HWND window) {
    if (displayMode == 1) {
        RECT monitor = host::MonitorRectNearest(window);
        int w = monitor.right - monitor.left, h = monitor.bottom - monitor.top;
        if (w < kScreenW || h < kScreenH) w = kScreenW, h = kScreenH;
        host::SetWindowPos(window, monitor.left, monitor.top, w, h);
        // Fits the largest 4:3 picture into the window and centres it. On a 1920x1080 monitor the
        // full width would need 1440 rows, so the height decides: 1440x1080, starting at x = 240.
        int rw = w, rh = w * kScreenH / kScreenW;
        if (rh > h) {
            rw = h * kScreenW / kScreenH;
            rh = h;
        }
        int x0 = (w - rw) / 2, y0 = (h - rh) / 2;
        presentRect = RECT{x0, y0, x0 + rw, y0 + rh};
        return;
    }
    int cx = host::GetSystemMetrics(host::SM_CXFULLSCREEN) / 2;
    int cy = host::GetSystemMetrics(host::SM_CYFULLSCREEN) / 2;
    // Centred across, but 40 pixels above the middle when there is room: cy = 540 puts the top at
    // 200. With cy at 340 or less it is centred exactly.
    host::SetWindowPos(window, cx - 400, cy > 340 ? cy - 340 : cy - 300, kScreenW, kScreenH);
    presentRect = RECT{0, 0, kScreenW, kScreenH};
}
