/*
 * Lays a sprite pack out as one little-endian byte string in memory and writes it in a single
 * call. The offset table is reserved as zeros and patched as sprites are appended, so one pass is
 * enough. A sprite's sheet becomes an embedded BMP behind its frame records. Test sprites take
 * their colours from a formula of slot and frame, so a test can compute the expected pixel in
 * 24-bit, RGB565 or RGB555 form.
 */
#include "sprite_pack_writer.h"
#include <cstring>
#include "host/files.h"

namespace tools {
namespace {
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Overwrites four bytes already in the string, where the Put functions append; at + 3 must lie
// inside it.
void Set32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The embedded BMP: file header, info header, colour table, rows last first.
std::string BuildBitmap(const PackSheet& sheet) {
    const int bits = sheet.bitsPerPixel;
    const uint32_t colours = bits > 8 ? 0 : static_cast<uint32_t>(sheet.palette.size());
    // BMP rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // * 4 = 16 bytes, one of them padding.
    const size_t stride = (static_cast<size_t>(sheet.width) * bits + 31) / 32 * 4;
    const uint32_t rowsStart = 14 + 40 + 4 * colours;
    const uint32_t total = rowsStart + static_cast<uint32_t>(stride * sheet.height);
    std::string out;
    out += "BM";
    Put32(out, total);
    Put32(out, 0);
    Put32(out, rowsStart);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(sheet.width));
    Put32(out, static_cast<uint32_t>(sheet.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);  // uncompressed
    Put32(out, static_cast<uint32_t>(stride * sheet.height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        uint32_t c = sheet.palette[i];
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>((c >> 8) & 0xFF));
        out.push_back(static_cast<char>((c >> 16) & 0xFF));
        out.push_back(0);
    }
    // A positive height in the header means bottom row first, so the top-down sheet is walked
    // backwards. Pixels the sheet lacks become 0.
    for (int y = sheet.height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < sheet.width; ++x) {
            size_t at = static_cast<size_t>(y) * sheet.width + x;
            uint32_t p = at < sheet.pixels.size() ? sheet.pixels[at] : 0;
            switch (bits) {
                // The leftmost pixel takes the highest bit: x = 9 goes to bit 6 of byte 1.
                case 1: row[x >> 3] = static_cast<char>(row[x >> 3] | ((p & 1) << (7 - (x & 7)))); break;
                case 4: row[x >> 1] = static_cast<char>(row[x >> 1] | ((p & 15) << ((x & 1) ? 0 : 4))); break;
                case 8: row[x] = static_cast<char>(p & 0xFF); break;
                case 16:
                    row[2 * x] = static_cast<char>(p & 0xFF);
                    row[2 * x + 1] = static_cast<char>((p >> 8) & 0xFF);
                    break;
                case 32:
                    for (int i = 0; i < 3; ++i) row[4 * x + i] = static_cast<char>((p >> (8 * i)) & 0xFF);
                    break;
                default:
                    row[3 * x] = static_cast<char>(p & 0xFF);
                    row[3 * x + 1] = static_cast<char>((p >> 8) & 0xFF);
                    row[3 * x + 2] = static_cast<char>((p >> 16) & 0xFF);
                    break;
            }
        }
        out += row;
    }
    return out;
}
}  // namespace

std::string BuildSpritePack(const std::vector<PackSprite>& sprites, PackLayout* layout) {
    std::string out(20, '\0');
    std::memcpy(out.data(), "QV sprite pack", 14);
    Put32(out, static_cast<uint32_t>(sprites.size()));
    // The table starts at byte 24, after the 20-byte tag and the count. Of an entry's 8 bytes the
    // first four later receive the block offset and the rest stay zero.
    const size_t table = out.size();
    out.append(8 * sprites.size(), '\0');
    if (layout) *layout = PackLayout{};
    for (size_t i = 0; i < sprites.size(); ++i) {
        const PackSprite& sprite = sprites[i];
        uint32_t block = static_cast<uint32_t>(out.size());
        Set32(out, table + 8 * i, block);
        // A block is 100 zero bytes, the frame count, 12 bytes per frame, four zero bytes and the
        // bitmap, so with two frames the bitmap starts 132 bytes after the block.
        out.append(100, '\0');
        Put32(out, static_cast<uint32_t>(sprite.frames.size()));
        for (const PackFrame& f : sprite.frames) {
            Put16(out, f.srcX);
            Put16(out, f.srcY);
            Put16(out, static_cast<uint16_t>(f.width));
            Put16(out, static_cast<uint16_t>(f.height));
            Put16(out, static_cast<uint16_t>(f.pivotX));
            Put16(out, static_cast<uint16_t>(f.pivotY));
        }
        Put32(out, 0);
        uint32_t bitmap = static_cast<uint32_t>(out.size());
        out += BuildBitmap(sprite.sheet);
        if (layout) {
            layout->blockOffsets.push_back(block);
            layout->bitmapOffsets.push_back(bitmap);
        }
    }
    return out;
}

// The layout is filled before the write, so it is set even when this returns false.
bool WriteSpritePack(const std::string& programPath, const std::vector<PackSprite>& sprites, PackLayout* layout) {
    return host::WriteWholeFile(programPath, BuildSpritePack(sprites, layout), false);
}

uint32_t TestFrameColour(int slot, int frame) {
    // The + 1 keeps h in 1..32767, so at least one 5-bit channel is non-zero and the key colour
    // cannot come out. Slot 0, frame 0 gives 12346, channels 12, 1 and 26, colour 0x6008D0.
    uint32_t h = static_cast<uint32_t>(slot * 7919 + frame * 104729 + 12345) % 32767u + 1;
    uint32_t r = (h >> 10) & 31, g = (h >> 5) & 31, b = h & 31;
    return (r << 19) | (g << 11) | (b << 3);
}

uint16_t TestFrameColour565(int slot, int frame) {
    uint32_t c = TestFrameColour(slot, frame);
    return static_cast<uint16_t>((((c >> 16) & 0xFF) >> 3 << 11) | (((c >> 8) & 0xFF) >> 2 << 5) | ((c & 0xFF) >> 3));
}

uint16_t TestFrameColour555(int slot, int frame) {
    uint32_t c = TestFrameColour(slot, frame);
    return static_cast<uint16_t>((((c >> 16) & 0xFF) >> 3 << 10) | (((c >> 8) & 0xFF) >> 3 << 5) | ((c & 0xFF) >> 3));
}

// Channel bits go to the top of their byte and the low bits stay zero, so 0xFFFF becomes 0xF8FCF8.
uint32_t Rgb565To24(uint16_t p) {
    return (static_cast<uint32_t>(p >> 11) << 19) | (static_cast<uint32_t>((p >> 5) & 63) << 10) |
           (static_cast<uint32_t>(p & 31) << 3);
}

PackSprite MakeTestSprite(int slot, int frameCount, int w, int h, int bitsPerPixel, int pivotX, int pivotY) {
    PackSprite sprite;
    PackSheet& sheet = sprite.sheet;
    sheet.bitsPerPixel = bitsPerPixel;
    // Three frames 8 wide need 28 columns and start at x = 1, 10 and 19.
    sheet.width = 1 + frameCount * (w + 1);
    sheet.height = h + 2;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, bitsPerPixel > 8 ? kTestKeyColour : 0);
    const int paletteSize = bitsPerPixel > 8 ? 0 : 1 << bitsPerPixel;
    if (paletteSize) {
        sheet.palette.assign(paletteSize, kTestKeyColour);
        for (int i = 1; i < paletteSize; ++i) sheet.palette[i] = TestFrameColour(slot, i - 1);
    }
    for (int i = 0; i < frameCount; ++i) {
        PackFrame f;
        f.srcX = static_cast<uint16_t>(1 + i * (w + 1));
        f.srcY = 1;
        f.width = static_cast<int16_t>(w);
        f.height = static_cast<int16_t>(h);
        f.pivotX = static_cast<int16_t>(pivotX);
        f.pivotY = static_cast<int16_t>(pivotY);
        sprite.frames.push_back(f);
        // Index 0 is the key, so frames cycle through the remaining entries: with 4 bits, frame 15
        // gets index 1 again and looks like frame 0.
        uint32_t value = paletteSize ? static_cast<uint32_t>(1 + i % (paletteSize - 1)) : TestFrameColour(slot, i);
        if (bitsPerPixel == 16) value = TestFrameColour555(slot, i);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) sheet.pixels[static_cast<size_t>(f.srcY + y) * sheet.width + f.srcX + x] = value;
        }
    }
    return sprite;
}

}  // namespace tools
