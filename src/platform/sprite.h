// One sprite of a pack: a sheet bitmap with its frame rectangles. Only the frame table is read at
// construction; the sheet is read into its own surface at the first draw and given up again when
// the sprite has not been drawn for a while. The drawing operations (Blit_*) are the blitters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include "host/display.h"
#include "host/win_types.h"
#include "platform/blit_kernels.h"

class DXC_ddraw;

// One frame record, 12 bytes as in the pack: the rectangle in the sheet and the pivot.
struct CSpriteFrame {
    uint16_t srcX;
    uint16_t srcY;
    int16_t width;
    int16_t height;
    int16_t pivotX;  // the frame is drawn with its left edge at x + pivotX
    int16_t pivotY;  // and its top edge at y + pivotY
};
static_assert(sizeof(CSpriteFrame) == 12, "frame records are 12 bytes");

// One embedded bitmap of a pack, held only during a load or a restore.
class CPakBitmap {
public:
    ~CPakBitmap() { Free(); }
    // Reads the bitmap at the file offset of "sprites\<pack>.pak"; false when the pack cannot be
    // opened or the bitmap does not fit the file or is not a supported uncompressed bitmap.
    bool Load(const char* packName, int64_t fileOffset);
    // Paints the picture at (0, 0) into 16-bit pixels (pixelFormat 2 RGB555, else RGB565).
    void Paint(uint16_t* pixels, int pitchPixels, int surfaceWidth, int surfaceHeight, uint8_t pixelFormat) const;
    void Free();

    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t colourCount = 0;
    uint8_t* data = nullptr;  // the bytes after the file header: info header, colour table, rows
    uint32_t dataSize = 0;
    uint16_t bitCount = 0;
    uint32_t rowsOffset = 0;  // from data
    uint32_t paletteEntries = 0;
};

// 0 at start, 1 day, 2 night (declared with the options).
extern uint8_t dayNightMode;

class CSprite {
public:
    // Reads sprite `index` of the open pack: its block offset, frame count and frame records.
    CSprite(FILE* pack, DXC_ddraw* display, const char* packName, int16_t index, uint8_t followsDayNight);
    virtual ~CSprite();
    // Sprites are allocated zero-filled.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p);

    // Reads the bitmap and makes a surface holding it; sets colourKey. Null on failure.
    host::Surface* CreateSurface();
    // Loads on demand: true when loaded now, false when a surface exists or the load fails.
    bool LoadSurface();
    // Gives the surface up so that the next draw loads it again (not while it is lost).
    void ReleaseSurface();
    // Restores a lost surface and repaints it from the pack: 0 or a failure code.
    host::HRESULT RestoreSurface();
    // Brings the surface's colours to dayNightMode where the sprite follows day and night.
    void ApplyDayNightTint();
    // Measures a frame without drawing: lastRect and the pivot.
    void ComputeFrameRect(int x, int y, int frame);
    // Pixel-precise hit test of a drawn frame around (px, py).
    bool HitTest(int x, int y, int frame, int px, int py);

    // ---- Drawing (the blitter family); time is the frame time, kept as lastUse ----
    void Blit_Keyed(int x, int y, int frame, uint32_t time);
    void Blit_Opaque(int x, int y, int frame, uint32_t time);
    void Blit_OpaqueToSurface(host::Surface* target, int x, int y, int frame, uint32_t time);
    void Blit_KeyedPartial(int x, int y, int frame, int length, uint32_t time, int vertical);
    void Blit_Shadow(int x, int y, int frame, uint32_t time);
    void Blit_ShadowClipped(int x, int y, int frame, uint32_t time);
    void Blit_Additive100(int x, int y, int frame, uint32_t time);
    void Blit_Additive100NoKey(int x, int y, int frame, uint32_t time);
    void Blit_Additive70(int x, int y, int frame, uint32_t time);
    void Blit_Additive70NoKey(int x, int y, int frame, uint32_t time);
    void Blit_Additive50(int x, int y, int frame, uint32_t time);
    void Blit_Additive50NoKey(int x, int y, int frame, uint32_t time);
    void Blit_Additive25(int x, int y, int frame, uint32_t time);
    void Blit_Additive25NoKey(int x, int y, int frame, uint32_t time);
    void Blit_Alpha50(int x, int y, int frame, uint32_t time);
    void Blit_Alpha50Window128(int x, int y, int offsetX, int offsetY, uint32_t time);
    void Blit_DarkSilhouette(int x, int y, int frame, uint32_t time);
    void Blit_Tinted(int x, int y, int frame, int dR, int dG, int dB, uint32_t time);
    void Blit_AdditiveTinted(int x, int y, int frame, int dR, int dG, int dB, uint32_t time);
    void Blit_OpaqueWindow128(int x, int y, int offsetX, int offsetY, uint32_t time);
    void Blit_Subtractive(int x, int y, int frame, uint32_t time, int level);
    void Blit_HalfSize(int x, int y, int frame, uint32_t time);

    RECT lastRect;             // screen rectangle of the last draw or measurement; top -1: nothing drawn
    uint32_t lastUse = 0;      // time of the last draw that got past its clipping
    uint8_t notLoaded = 1;     // 1 until the surface is loaded, and again after a release
    uint8_t busy = 0;          // 1 while a draw, load or recolour uses the sprite
    uint8_t followsDayNight = 0;
    int16_t pivotX = 0;        // pivot of the frame last measured
    int16_t pivotY = 0;
    DXC_ddraw* display = nullptr;
    uint16_t* pixels = nullptr;
    int32_t bitmapOffset = 0;  // file offset of the embedded bitmap
    int16_t pitchPixels = 0;
    int32_t frameCount = 0;
    uint8_t appliedTint = 1;   // the day/night mode whose colours the surface holds
    uint16_t bitmapWidth = 0;
    uint16_t bitmapHeight = 0;
    uint16_t colourKey = 0;
    char packName[16] = {};
    CSpriteFrame* frames = nullptr;  // frameCount records, owned; null when the pack was broken
    host::Surface* surface = nullptr;

private:
    enum class LoadStep { Full, LoadOnly };
    struct Target;
    struct Draw;
    Target BackBufferTarget() const;
    static Target SurfaceTarget(host::Surface* surface);
    // The shared course of a draw up to the pixel rule (frame checks, clipping, last use, load,
    // last rectangle); a length cuts the frame to its first columns (or rows) first. True with
    // the rows to combine; the caller then clears busy.
    bool BeginDraw(int x, int y, int frame, uint32_t time, LoadStep step, const Target& target, Draw* draw,
                   int length = 0x7FFF, bool vertical = false);
    bool BeginWindowDraw(int x, int y, int offsetX, int offsetY, uint32_t time, LoadStep step, Draw* draw);
    bool ClipAndLoad(int dx, int dy, int srcX, int srcY, int w, int h, uint32_t time, LoadStep step,
                     const Target& target, Draw* draw);
    bool LoadForDraw(LoadStep step);
    // Clips a destination corner and size to the clip rectangle (held to the target), moving the
    // source corner with a cut at the left or top.
    void ClipToTarget(const Target& target, int* dx, int* dy, int* srcX, int* srcY, int* w, int* h) const;
    // Holds a source rectangle to the sheet, moving the destination corner with a cut at the
    // left or top; false when nothing of it lies in the sheet.
    bool HoldToSheet(int* dx, int* dy, int* srcX, int* srcY, int* w, int* h) const;
    void Blit_AdditiveLevel(int x, int y, int frame, uint32_t time, int level, bool keyed);
    bool PaintFromPack();
    // The keyed copy of the loaded sheet, through its run table when that pays.
    void KeyedCopy(const Draw& draw);

    // Forgets the sheet's runs and packed frames, after every change of its pixels; the next keyed
    // draws find them again.
    void SheetChanged();
    // Looks at every frame for whole draws that can skip the key test (packed or opaque frames).
    void ExamineFrames();
    // The packed form of the frame drawn when the draw is of the whole frame (not clipped, not cut
    // short) and the frame is opaque or worth packing; its first such draw packs it.
    const blit::PackedFrame* WholePackedFrame(const Draw& draw);

    // First, beside the members every draw reads.
    bool runsFound_ = false;
    bool framesExamined_ = false;
    // Entries for every frame when any frame is opaque or worth packing, pixels only for those
    // drawn whole since the sheet was painted.
    blit::PackedFrames packed_;
    blit::RunTable runs_;  // the sheet's opaque runs, found at the first keyed draw that uses them
};
