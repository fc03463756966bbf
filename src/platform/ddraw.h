// The display device: the 800 x 600 16-bit back buffer every screen draws into, the ground
// surface, sprite surfaces and their colour keys, the blend tables, a few pixel writers, and the
// presentation of each frame in one of the three display modes.
#pragma once
#include <cstdint>
#include "host/display.h"
#include "host/gdi_text.h"
#include "host/win_types.h"
#include "platform/blend_tables.h"

class DXC_ddraw {
public:
    DXC_ddraw();
    virtual ~DXC_ddraw();

    // First set-up: screen mode or window, surfaces, pixel layout, blend tables. 1 success, 0 failure.
    int CreateDisplay(HWND window);
    // Shows the back buffer; 0, or DDERR_SURFACELOST when surfaces were lost (the sprites must
    // then be restored).
    host::HRESULT PresentFrame();
    // Re-creates the display surfaces for the current fullScreen; nothing before CreateDisplay.
    void RebuildDisplay();
    // A 16-bit off-screen surface in plain memory, width rounded up to a multiple of 4; null on failure.
    host::Surface* CreateOffscreenSurface(int width, int height);
    void SetSourceColorKey(host::Surface* surface, uint16_t colour);
    // Stores the colour in the surface's first pixel and returns it as the surface holds it; -1
    // when the surface cannot be locked.
    int32_t MatchSurfaceColor(host::Surface* surface, uint16_t colour);
    // Reads the back buffer's red mask into pixelFormat.
    void DetectPixelFormat();
    // The clamp of the additive and average entries, and of the subtract entries.
    int32_t ComputeBlendEntry(int32_t value, int green) const;
    int32_t ComputeSubtractEntry(int32_t value, int green) const;
    // Builds the twelve tables of the device and the ten process-wide ones for pixelFormat.
    void BuildBlendTables();

    void ClearBackBuffer();
    // Halves every pixel of the inclusive rectangle, clipped to the back buffer.
    void DarkenRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void PlotPixel(int16_t x, int16_t y, uint8_t r, uint8_t g, uint8_t b);
    // Channel units of a GDI colour (red and blue 0..31, green 0..63 or 0..31); other pixel
    // formats leave the outputs unwritten.
    void SplitColorComponents(COLORREF colour, int* r, int* g, int* b) const;

    // Text through the back buffer (the text layer fills these; they use backBufferPixels and
    // pitchPixels, and nothing else draws into the back buffer between acquire and release).
    void AcquireTextDC();
    void ReleaseTextDC();
    void DrawTextAt(int x, int y, const char* text, COLORREF colour);
    // The text drawn once per layer, at the layer's offset from (x, y) in its colour, in order.
    void DrawTextLayers(int x, int y, const char* text, const host::TextLayer* layers, int count);
    void DrawTextBox(const RECT& rect, const char* text, COLORREF colour);
    void CreateUiFont(int modern);
    // Frees the text context and the font (the destructor).
    void ReleaseText();

    host::HRESULT AttachClipper(HWND window);
    void ForceDesktop32Bpp();
    // Sizes and places the window and sets presentRect for display modes 1 and 2.
    void PlaceWindow(HWND window);

    uint8_t ready = 0;
    // Blend tables, [destination][source]; the first ten equal the process-wide tables.
    int32_t blendAdd100G[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd100RB[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd70G[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd70RB[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd50G[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd50RB[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd25G[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAdd25RB[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAvgG[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendAvgRB[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendSubG[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t blendSubRB[BLEND_SIZE][BLEND_SIZE] = {};
    int32_t fullScreen = 1;
    uint8_t displayMode = 0;  // 0 full screen, 1 borderless over the monitor, 2 800 x 600 window
    uint8_t smoothing = 0;
    RECT presentRect{0, 0, 800, 600};
    HWND mainWindow = nullptr;
    host::Surface* primarySurface = nullptr;
    host::Surface* backBuffer = nullptr;
    host::Surface* flipBuffer = nullptr;
    host::Surface* groundSurface = nullptr;
    uint16_t* backBufferPixels = nullptr;
    RECT clipRect{0, 0, 800, 600};
    RECT screenRect{0, 0, 800, 600};
    int16_t pitchPixels = 0;
    uint8_t pixelFormat = 0;  // 1 RGB565, 2 RGB555, 3 red mask 0x001F, 0 unknown
    HDC textDC = nullptr;
    HFONT uiFont = nullptr;
    int8_t privateFontState = -1;  // the private font file: -1 not tried yet, 0 not loaded, 1 loaded
    int32_t width = 0;
    int32_t height = 0;

private:
    // Steps shared by the first set-up and the rebuild: mode, primary, surfaces, pixel address.
    int CreateSurfaces(HWND window);
    void ReleaseSurfaces();
    // Takes the back buffer's pixel address and pitch again; false when it cannot be locked.
    bool TakeBackBufferAddress();
};
