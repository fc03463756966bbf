// CSprite without its drawing operations: the frame table of a pack, the sheet surface loaded on
// demand and released, the restore after a loss, the night recolour, measuring and hit tests.
// CPakBitmap: one embedded bitmap read from the pack and painted into a surface.
#include "platform/sprite.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "host/files.h"
#include "platform/ddraw.h"

namespace {
// The largest offset that still fits the 32-bit bitmapOffset.
constexpr int64_t kMaxOffset = 0x7FFFFFFF;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Returns the length and puts the read position back, or -1 when the end cannot be reached; ReadAt
// refuses every read against a size of -1.
int64_t FileSize(FILE* f) {
    long here = std::ftell(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(f);
    std::fseek(f, here < 0 ? 0 : here, SEEK_SET);
    return size;
}

// Reads exactly `size` bytes at `offset`, which must lie inside a file of `fileSize` bytes.
bool ReadAt(FILE* f, int64_t fileSize, int64_t offset, void* out, size_t size) {
    // The size is compared with what remains after the offset, so no sum can overflow. The offset
    // has to be checked first for that remainder to make sense.
    if (offset < 0 || offset > fileSize || static_cast<int64_t>(size) > fileSize - offset) return false;
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, size, f) == size;
}

bool ReadInt32At(FILE* f, int64_t fileSize, int64_t offset, int32_t* value) {
    uint8_t b[4];
    if (!ReadAt(f, fileSize, offset, b, 4)) return false;
    *value = static_cast<int32_t>(Le32(b));
    return true;
}

// Takes 8-bit channels and drops their low bits. Red 255, green 128, blue 0 becomes 0x7E00 in
// format 2 and 0xFC00 in the 565 layout, which every other format value gets.
uint16_t PackRgb(uint32_t r, uint32_t g, uint32_t b, uint8_t pixelFormat) {
    if (pixelFormat == 2) return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
}  // namespace

// ---- CPakBitmap ----

bool CPakBitmap::Load(const char* pack, int64_t fileOffset) {
    // The object can be loaded again, so the previous bitmap goes first; each failure below also
    // ends with no data held.
    Free();
    char path[48];
    std::snprintf(path, sizeof path, "sprites\\%s.pak", pack);
    FILE* f = host::OpenFile(path, "rb");
    if (!f) return false;
    int64_t size = FileSize(f);
    uint8_t header[14];
    bool ok = ReadAt(f, size, fileOffset, header, sizeof header);
    uint32_t bfSize = ok ? Le32(header + 2) : 0;
    // The 14-byte file header and a 40-byte info header must fit, which makes the fixed offsets
    // read below valid. The stated size must also lie within the pack.
    ok = ok && bfSize >= 14 + 40 && static_cast<int64_t>(bfSize) <= size - fileOffset;
    if (ok) {
        // The file header is not kept: data begins at the info header, and offsets into it count
        // from there.
        dataSize = bfSize - 14;
        data = static_cast<uint8_t*>(std::malloc(dataSize));
        ok = data && ReadAt(f, size, fileOffset + 14, data, dataSize);
    }
    std::fclose(f);
    if (!ok) {
        Free();
        return false;
    }
    uint32_t infoSize = Le32(data);
    uint16_t bits = Le16(data + 14);
    uint32_t compression = Le32(data + 16);
    uint32_t clrUsed = Le32(data + 32);
    width = static_cast<uint16_t>(Le32(data + 4) & 0xFFFF);
    height = static_cast<uint16_t>(Le32(data + 8) & 0xFFFF);
    bitCount = bits;
    // A colour count of zero in the header means the full palette for the depth; above 8 bits
    // there is none by default.
    uint32_t defaultColours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    paletteEntries = clrUsed ? clrUsed : defaultColours;
    colourCount = static_cast<uint16_t>(paletteEntries > 0xFFFF ? 0xFFFF : paletteEntries);
    // The pixel rows follow the info header and four bytes per palette entry. The sum is made in
    // 64 bits because both numbers come from the file and could overflow 32.
    uint64_t rows = static_cast<uint64_t>(infoSize) + 4ull * paletteEntries;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes.
    uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    bool supported = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Paint relies on these checks: palette and rows lie inside the data, the pixels are
    // uncompressed, and the depth is one it can decode.
    if (infoSize < 40 || compression != 0 || !supported || width == 0 || height == 0 ||
        rows + stride * height > dataSize) {
        Free();
        return false;
    }
    rowsOffset = static_cast<uint32_t>(rows);
    return true;
}

void CPakBitmap::Paint(uint16_t* pixels, int pitch, int surfaceWidth, int surfaceHeight, uint8_t pixelFormat) const {
    if (!data || !pixels) return;
    const uint8_t* palette = data + Le32(data);
    const uint8_t* rows = data + rowsOffset;
    size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
    // The picture is cut to the surface; a smaller picture leaves the rest of the surface as it
    // was.
    int w = width < surfaceWidth ? width : surfaceWidth;
    int h = height < surfaceHeight ? height : surfaceHeight;
    auto paletteColour = [&](uint32_t index) -> uint16_t {
        // A pixel may name an entry beyond a short palette; it becomes 0 instead of reading into
        // the rows.
        if (index >= paletteEntries) return 0;
        const uint8_t* q = palette + 4 * index;  // blue, green, red, reserved
        return PackRgb(q[2], q[1], q[0], pixelFormat);
    };
    for (int y = 0; y < h; ++y) {
        // Rows are stored with the last one first.
        const uint8_t* row = rows + stride * (height - 1 - y);
        uint16_t* out = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            switch (bitCount) {
                // The leftmost pixel is the highest bit: x = 0 takes bit 7, x = 7 takes bit 0.
                case 1: out[x] = paletteColour((row[x >> 3] >> (7 - (x & 7))) & 1); break;
                // Two pixels share a byte, the even one in the upper half.
                case 4: out[x] = paletteColour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
                case 8: out[x] = paletteColour(row[x]); break;
                case 16: {
                    uint16_t v = Le16(row + 2 * x);
                    // 16-bit bitmaps are read as five bits per channel. Widening to 8 bits first
                    // lets PackRgb serve both formats and keeps full green full: 31 becomes 255,
                    // then 63 in RGB565.
                    uint32_t r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
                    out[x] = PackRgb((r5 << 3) | (r5 >> 2), (g5 << 3) | (g5 >> 2), (b5 << 3) | (b5 >> 2), pixelFormat);
                    break;
                }
                case 24: out[x] = PackRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x], pixelFormat); break;
                case 32: out[x] = PackRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x], pixelFormat); break;
                default: break;
            }
        }
    }
}

void CPakBitmap::Free() {
    std::free(data);
    // The null pointer makes Paint do nothing and lets Free be called again.
    data = nullptr;
    dataSize = 0;
}

// ---- CSprite ----

void* CSprite::operator new(std::size_t size) {
    void* p = std::calloc(1, size);
    if (!p) throw std::bad_alloc();
    return p;
}

// Being noexcept, it may return null; the new expression then skips the constructor and yields
// null.
void* CSprite::operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::calloc(1, size); }

void CSprite::operator delete(void* p) { std::free(p); }

CSprite::CSprite(FILE* pack, DXC_ddraw* device, const char* name, int16_t index, uint8_t follows) {
    display = device;
    followsDayNight = follows;
    // The last byte is not written here, so a name that fills the field relies on it already being
    // zero.
    std::strncpy(packName, name ? name : "", sizeof packName - 1);
    if (!pack || index < 0) return;
    // Every count and offset is held to the file: a broken pack leaves the sprite without frames.
    int64_t size = FileSize(pack);
    int32_t count = 0, block = 0, frameTotal = 0;
    if (!ReadInt32At(pack, size, 20, &count) || index >= count) return;
    // The table of 8-byte entries starts at 24, each beginning with the offset of its block: index
    // 2 is read at 40.
    if (!ReadInt32At(pack, size, 24 + 8 * static_cast<int64_t>(index), &block) || block < 0) return;
    if (!ReadInt32At(pack, size, static_cast<int64_t>(block) + 100, &frameTotal) || frameTotal <= 0) return;
    // Within a block the frame count is at 100, the 12-byte frames start at 104 and the bitmap
    // follows 4 bytes after them. A block at 1000 with 5 frames has its bitmap at 1000 + 108 + 60
    // = 1168.
    int64_t bitmap = static_cast<int64_t>(block) + 108 + 12 * static_cast<int64_t>(frameTotal);
    // Since the bitmap lies behind the frames, this also bounds the frame count by the file size
    // before memory is taken for it.
    if (bitmap + 14 > size || bitmap > kMaxOffset) return;
    auto* table = static_cast<CSpriteFrame*>(std::calloc(static_cast<size_t>(frameTotal), sizeof(CSpriteFrame)));
    if (!table) return;
    // The file bytes are read into the table itself and decoded in place. Each entry is fully read
    // into f before it is overwritten, which depends on CSpriteFrame being twelve bytes, as in the
    // file.
    uint8_t* raw = reinterpret_cast<uint8_t*>(table);
    if (!ReadAt(pack, size, static_cast<int64_t>(block) + 104, raw, sizeof(CSpriteFrame) * frameTotal)) {
        std::free(table);
        return;
    }
    for (int32_t i = 0; i < frameTotal; ++i) {
        const uint8_t* r = raw + 12 * i;
        CSpriteFrame f{Le16(r), Le16(r + 2), static_cast<int16_t>(Le16(r + 4)), static_cast<int16_t>(Le16(r + 6)),
                       static_cast<int16_t>(Le16(r + 8)), static_cast<int16_t>(Le16(r + 10))};
        table[i] = f;
    }
    // Set only after everything succeeded: the other methods take non-null frames as proof that
    // the count and the bitmap offset are valid.
    frames = table;
    frameCount = frameTotal;
    bitmapOffset = static_cast<int32_t>(bitmap);
}

CSprite::~CSprite() {
    std::free(frames);
    frames = nullptr;
    if (surface) surface->Release();
    surface = nullptr;
}

// Builds a new surface painted with the pack's bitmap and hands it to the caller, who must release
// it. It also sets the sheet size and the colour key, but not the surface, pixels or pitch fields.
host::Surface* CSprite::CreateSurface() {
    busy = 1;
    if (!frames || !display) return nullptr;
    CPakBitmap bitmap;
    if (!bitmap.Load(packName, bitmapOffset)) return nullptr;
    bitmapWidth = bitmap.width;
    bitmapHeight = bitmap.height;
    host::Surface* made = display->CreateOffscreenSurface(bitmap.width, bitmap.height);
    if (!made) return nullptr;
    uint16_t* memory = nullptr;
    int pitchBytes = 0;
    if (made->Lock(&memory, &pitchBytes) != host::DD_OK) {
        made->Release();
        return nullptr;
    }
    // The lock gives the pitch in bytes, while Paint counts 16-bit pixels.
    bitmap.Paint(memory, pitchBytes / 2, made->Width(), made->Height(), display->pixelFormat);
    // The top left pixel defines the transparent colour. It is read after painting, so it is
    // already in the display's pixel format.
    colourKey = memory[0];
    busy = 0;
    return made;
}

bool CSprite::LoadSurface() {
    // False also means that a surface was already there, so the result tells whether this call
    // loaded it, not whether the sheet is usable.
    if (surface) return false;
    surface = CreateSurface();
    if (!surface) return false;
    display->SetSourceColorKey(surface, colourKey);
    uint16_t* memory = nullptr;
    int pitchBytes = 0;
    if (surface->Lock(&memory, &pitchBytes) != host::DD_OK) {
        surface->Release();
        surface = nullptr;
        return false;
    }
    notLoaded = 0;
    pixels = memory;
    pitchPixels = static_cast<int16_t>(pitchBytes / 2);
    // What was worked out from earlier pixels is dropped before the tint is applied to the new
    // ones.
    SheetChanged();
    ApplyDayNightTint();
    return true;
}

void CSprite::ReleaseSurface() {
    // A lost surface is kept, because RestoreSurface can bring it back.
    if (!frames || !surface || surface->IsLost()) return;
    surface->Release();
    surface = nullptr;
    pixels = nullptr;
    notLoaded = 1;
    // The next load paints the pack's own colours, which 1 stands for; a leftover 2 would make
    // ApplyDayNightTint skip the night recolour.
    appliedTint = 1;
    SheetChanged();
}

// Repaints the existing surface; pixels and pitchPixels must already come from a lock of it, since
// they are the target. The colour key stays as it was.
bool CSprite::PaintFromPack() {
    CPakBitmap bitmap;
    if (!bitmap.Load(packName, bitmapOffset)) return false;
    bitmap.Paint(pixels, pitchPixels, surface->Width(), surface->Height(), display->pixelFormat);
    return true;
}

host::HRESULT CSprite::RestoreSurface() {
    // Nothing to restore counts as success.
    if (!frames || !surface || notLoaded || !surface->IsLost()) return host::DD_OK;
    surface->Restore();
    uint16_t* memory = nullptr;
    int pitchBytes = 0;
    // The memory is locked anew because its address and pitch may differ after the restore, and
    // its contents have to be painted again.
    host::HRESULT locked = surface->Lock(&memory, &pitchBytes);
    if (locked != host::DD_OK) return locked;
    pixels = memory;
    pitchPixels = static_cast<int16_t>(pitchBytes / 2);
    if (!PaintFromPack()) return host::E_FAIL;
    SheetChanged();
    // The surface holds the pack's colours again; the next full draw recolours it for night.
    appliedTint = 1;
    return host::DD_OK;
}

// Forgets the runs and packed frames derived from the sheet. It has to be called after each change
// of the pixels, or drawing would go by the old ones.
void CSprite::SheetChanged() {
    runs_ = blit::RunTable{};
    packed_ = blit::PackedFrames{};
    runsFound_ = false;
    framesExamined_ = false;
}

void CSprite::ExamineFrames() {
    // Set even if no frame gets an entry, so an empty result is not worked out again until the
    // sheet changes.
    framesExamined_ = true;
    bool any = false;
    std::vector<blit::PackedFrame> examined(frameCount);
    for (int i = 0; i < frameCount; ++i) {
        // The frame as it stands in the sheet, cut to it.
        const CSpriteFrame& f = frames[i];
        const int w = std::min<int>(f.width, bitmapWidth - f.srcX), h = std::min<int>(f.height, bitmapHeight - f.srcY);
        examined[i] = blit::ExamineFrame(pixels, pitchPixels, f.srcX, f.srcY, w, h, colourKey);
        any = any || examined[i].width > 0;
    }
    // Entries are kept only where some frame takes another way than the sheet.
    if (any) packed_.frames = std::move(examined);
}

// Recolours the loaded sheet in place for day-night mode 2, at most once per change of mode. The
// old colours are overwritten, so they return only when the pack is painted again.
void CSprite::ApplyDayNightTint() {
    if (!frames) return;
    busy = 1;
    if (!followsDayNight || appliedTint == dayNightMode) {
        busy = 0;
        return;
    }
    // Recorded before the mode is looked at, so a mode without a recolour is not considered again
    // on the next call.
    appliedTint = dayNightMode;
    uint8_t format = display ? display->pixelFormat : 0;
    if (dayNightMode != 2 || !pixels || (format != 1 && format != 2)) {
        busy = 0;
        return;
    }
    // Offsets in the format's own steps, making the sheet darker and bluer: red 2, green 40, blue
    // 30 becomes 0, 37, 31.
    const int dR = -3, dG = -3, dB = 2;
    const int greenMax = format == 1 ? 63 : 31;
    const int redShift = format == 1 ? 11 : 10;
    auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    for (int y = 0; y < bitmapHeight; ++y) {
        uint16_t* row = pixels + static_cast<ptrdiff_t>(y) * pitchPixels;
        for (int x = 0; x < bitmapWidth; ++x) {
            uint16_t p = row[x];
            // Key pixels must keep their exact value, since transparency is tested by equality.
            if (p == colourKey) continue;
            int r = format == 1 ? p >> 11 : (p >> 10) & 31;
            int g = (p >> 5) & greenMax, b = p & 31;
            r = clamp(r + dR, 31);
            g = clamp(g + dG, greenMax);
            b = clamp(b + dB, 31);
            uint16_t q = static_cast<uint16_t>((r << redShift) | (g << 5) | b);
            // A recoloured pixel that happens to equal the key would vanish, so it is moved off
            // it, for instance from blue 10 to 11.
            if (q == colourKey) q = static_cast<uint16_t>((q & ~31) | (b + 1));
            row[x] = q;
        }
    }
    SheetChanged();
    busy = 0;
}

void CSprite::ComputeFrameRect(int x, int y, int frame) {
    // Nothing measured reads as nothing there: an earlier measurement must not answer for a frame
    // the sprite lacks.
    lastRect = RECT{-1, -1, -1, -1};
    if (!frames || !display || frame < 0 || frame >= frameCount) return;
    const CSpriteFrame& f = frames[frame];
    const RECT& clip = display->clipRect;
    // The position is cut to 16 bits, so sums beyond that range wrap.
    int dx = static_cast<int16_t>(x + f.pivotX), dy = static_cast<int16_t>(y + f.pivotY);
    int w = f.width, h = f.height;
    if (dx < clip.left) {
        // Only the visible part is measured: with the clip starting at 0, a frame 40 wide at -10
        // becomes 30 wide at 0.
        w -= clip.left - dx;
        dx = clip.left;
    } else if (dx + w > clip.right) {
        w = clip.right - dx;
    }
    if (dy < clip.top) {
        h -= clip.top - dy;
        dy = clip.top;
    } else if (dy + h > clip.bottom) {
        h = clip.bottom - dy;
    }
    // A negative size means the frame lies outside the clip, and the rectangle stays at -1. A
    // frame that just touches the edge passes with size 0.
    if (w < 0 || h < 0) return;
    lastRect = RECT{dx, dy, dx + w, dy + h};
    pivotX = f.pivotX;
    pivotY = f.pivotY;
}

// Tells whether a drawn pixel of the frame lies within three pixels of the point (px, py) when the
// frame is placed at (x, y). The cheap box tests come first, and the sheet is read only for points
// inside the box.
bool CSprite::HitTest(int x, int y, int frame, int px, int py) {
    if (!frames || !display || frame < 0 || frame >= frameCount || notLoaded || !pixels) return false;
    const RECT& clip = display->clipRect;
    // The clip is narrowed by 3 because the search reaches that far around the point.
    const int left = clip.left + 3, top = clip.top + 3, right = clip.right - 3, bottom = clip.bottom - 3;
    if (px < left || px > right || py < top || py > bottom) return false;
    const CSpriteFrame& f = frames[frame];
    int dx = static_cast<int16_t>(x + f.pivotX), dy = static_cast<int16_t>(y + f.pivotY);
    int w = f.width, h = f.height, sx = f.srcX, sy = f.srcY;
    if (px < dx || px > dx + w || py < dy || py > dy + h) return false;
    // The box is cut to the inner clip; a cut at the right or lower edge ends at the inner edge.
    if (dx < left) {
        // The sheet position moves along with the cut edge, so screen and sheet stay aligned: with
        // dx = -5 and left = 3, sx grows by 8 and w shrinks by 8.
        sx += left - dx;
        w -= left - dx;
        dx = left;
    } else if (dx + w > right) {
        w = right - dx;
    }
    if (dy < top) {
        sy += top - dy;
        h -= top - dy;
        dy = top;
    } else if (dy + h > bottom) {
        h = bottom - dy;
    }
    if (w < 0 || h < 0) {
        lastRect.top = -1;
        return false;
    }
    // Stored before the pixel test, so the rectangle is updated even when the answer turns out
    // false.
    lastRect = RECT{dx, dy, dx + w, dy + h};
    // Closer to the left or upper edge, the search would reach sheet pixels before the frame's
    // visible part.
    if (px < dx + 3 || py < dy + 3) return false;
    // A square of 7 by 7 pixels is searched and one pixel other than the key is enough, which
    // makes thin shapes easier to hit.
    for (int row = py - 3; row <= py + 3; ++row) {
        for (int col = px - 3; col <= px + 3; ++col) {
            // Screen to sheet: with sx = 100 and dx = 50, column 57 reads sheet column 107.
            int sheetX = sx + (col - dx), sheetY = sy + (row - dy);
            // Frame entries come from the pack and may reach past the bitmap, so each read is held
            // to the sheet.
            if (sheetX < 0 || sheetY < 0 || sheetX >= bitmapWidth || sheetY >= bitmapHeight) continue;
            if (pixels[static_cast<ptrdiff_t>(sheetY) * pitchPixels + sheetX] != colourKey) return true;
        }
    }
    return false;
}
