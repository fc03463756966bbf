// Writes sprite packs ("sprites\<name>.pak"): a count, an offset table, and per sprite its frame
// records and an embedded bitmap of 1, 4, 8 or 24 bits. Test sprites get a solid colour per slot
// and frame, so that a pixel read tells which sprite and frame was drawn. (16 and 32 bits are
// written too, for the reader's tests.)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PackFrame {
    uint16_t srcX = 0;
    uint16_t srcY = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t pivotX = 0;
    int16_t pivotY = 0;
};

// A sheet, rows top-down: each pixel a palette index (1, 4, 8 bits; palette entries 0x00RRGGBB),
// an RGB555 value (16 bits) or a colour 0x00RRGGBB (24 and 32 bits).
struct PackSheet {
    int bitsPerPixel = 24;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> palette;
    std::vector<uint32_t> pixels;
};

struct PackSprite {
    PackSheet sheet;
    std::vector<PackFrame> frames;
};

// Where the parts of a written pack lie, for tests that damage them.
struct PackLayout {
    std::vector<uint32_t> blockOffsets;   // each sprite's block
    std::vector<uint32_t> bitmapOffsets;  // each sprite's embedded bitmap (its 14-byte file header)
};

std::string BuildSpritePack(const std::vector<PackSprite>& sprites, PackLayout* layout = nullptr);
// Writes the pack to a program path such as "sprites\\Test.pak"; false when it cannot be written.
bool WriteSpritePack(const std::string& programPath, const std::vector<PackSprite>& sprites,
                     PackLayout* layout = nullptr);

// The transparent colour of test sheets (their top-left pixel).
constexpr uint32_t kTestKeyColour = 0x000000;
// A colour for a slot and frame, never the key; its channels are multiples of 8, so it converts
// exactly to RGB565 and RGB555.
uint32_t TestFrameColour(int slot, int frame);
uint16_t TestFrameColour565(int slot, int frame);
uint16_t TestFrameColour555(int slot, int frame);
// 0x00RRGGBB that converts back to exactly this RGB565 value.
uint32_t Rgb565To24(uint16_t pixel);

// A test sprite: `frameCount` solid frames of w x h side by side (a key-coloured line around
// each), every frame with the given pivot. With 1-bit sheets all frames share frame 0's colour.
PackSprite MakeTestSprite(int slot, int frameCount, int w, int h, int bitsPerPixel, int pivotX = 0, int pivotY = 0);

}  // namespace tools
