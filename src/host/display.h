// The display services the program expects of DirectDraw and GDI: 16-bit surfaces in plain
// memory with a known pitch, colour keys, surface loss and restore, the exclusive full-screen
// mode, window placement and the presentation of a finished frame in the window.
#pragma once
#include <cstdint>
#include "host/win_types.h"

namespace host {

using HRESULT = int32_t;
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

enum class SurfaceKind { Offscreen, Primary, FlipBuffer };

// One 16-bit RGB565 surface. Off-screen surfaces hold their pixels in plain memory that never
// moves; the primary and the flip buffer stand for the screen and hold none.
class Surface {
public:
    SurfaceKind Kind() const { return kind_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int PitchPixels() const { return pitchPixels_; }
    uint16_t RedMask() const { return 0xF800; }
    // The pixel address and byte pitch; DDERR_SURFACELOST while the surface is lost, E_FAIL for a
    // surface without memory.
    HRESULT Lock(uint16_t** pixels, int* pitchBytes);
    // The pixel memory whatever the loss state (null for the primary and the flip buffer).
    uint16_t* Pixels() const { return pixels_; }
    bool IsLost() const { return lost_; }
    // Ends a loss; the contents are undefined afterwards (cleared here) and must be repainted.
    HRESULT Restore();
    void SetColorKey(uint16_t key) { colorKey_ = key, hasColorKey_ = true; }
    bool HasColorKey() const { return hasColorKey_; }
    uint16_t ColorKey() const { return colorKey_; }
    // Frees the surface (the object is deleted).
    void Release();

private:
    friend Surface* CreateSurface(SurfaceKind kind, int width, int height);
    friend void LoseSurfaces(bool screenOnly);
    Surface() = default;
    ~Surface();
    SurfaceKind kind_ = SurfaceKind::Offscreen;
    int width_ = 0, height_ = 0, pitchPixels_ = 0;
    uint16_t* pixels_ = nullptr;
    bool lost_ = false;
    bool hasColorKey_ = false;
    uint16_t colorKey_ = 0;
    Surface* next_ = nullptr;
    Surface* prev_ = nullptr;
};

// Sanitizer builds allocate off-screen surfaces exactly (rows of their width, nothing after the
// last), so that any read past a sheet's row or its last row lands outside the allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kExactSurfaces = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kExactSurfaces = true;
#else
constexpr bool kExactSurfaces = false;
#endif
#else
constexpr bool kExactSurfaces = false;
#endif

// A new surface; off-screen ones are width x height pixels, zeroed, with the pitch rounded up to a
// multiple of 4 pixels (exact in sanitizer builds) plus the test padding. Null when the size is not
// positive or too large.
Surface* CreateSurface(SurfaceKind kind, int width, int height);
// Marks the live surfaces lost, as the window system does when the display is taken away: all of
// them, or only the primary and the flip buffer.
void LoseSurfaces(bool screenOnly);
// Number of live surfaces (tests check that nothing leaks).
int LiveSurfaceCount();
// Test control: extra pixels added to the pitch of every off-screen surface created afterwards.
void SetSurfacePitchPadding(int pixels);

// Exclusive full screen at width x height, 16 bits per pixel; false when the mode cannot be set.
bool EnterFullScreen(HWND window, int width, int height);
// Back to the desktop display mode (nothing when not in full screen).
void RestoreDesktopMode();
bool IsFullScreen();
// The bounds of the monitor nearest the window.
RECT MonitorRectNearest(HWND window);
// Sizes and places the window, on top and shown.
void SetWindowPos(HWND window, int x, int y, int width, int height);
// Shows width x height pixels of a frame in the window: scaled into dest (client coordinates),
// nearest or linear by smooth, the rest of the client area black.
void PresentFrame(HWND window, const uint16_t* pixels, int pitchPixels, int width, int height, const RECT& dest,
                  bool smooth);

}  // namespace host
