// Any bytes as text: measured, drawn and laid out in a box, never a crash or a write outside the
// buffer.
#include <cstdint>
#include <vector>
#include "host/gdi_text.h"

// Uses the first two bytes as a position and the rest as text, which is measured, drawn at that
// point and then laid out twice in a box. Font and pixels are kept between inputs; the device
// context is made anew.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HFONT font = host::CreateFont(16, 0, 0, 0, host::FW_NORMAL, 0, 0, 0, host::ANSI_CHARSET,
                                         host::OUT_DEFAULT_PRECIS, host::CLIP_DEFAULT_PRECIS,
                                         host::NONANTIALIASED_QUALITY, host::VARIABLE_PITCH, "Tahoma");
    if (size < 2) return 0;
    static std::vector<uint16_t> pixels(120 * 60);
    // Rows are 120 pixels apart but 100 wide.
    HDC dc = host::CreateBufferDC(pixels.data(), 100, 60, 120, host::PixelLayout::Rgb565);
    host::SelectObject(dc, font);
    const char* text = reinterpret_cast<const char*>(data + 2);
    int length = static_cast<int>(size - 2);
    SIZE extent;
    host::GetTextExtentPoint32(dc, text, length, &extent);
    host::TextOut(dc, static_cast<int8_t>(data[0]), static_cast<int8_t>(data[1]), text, length);
    // The left edge is signed but the right is not: a first byte of 200 gives -56 and 20, while
    // 100 gives 100 and 10, an inverted box.
    RECT box{static_cast<int8_t>(data[0]), static_cast<int8_t>(data[1]), data[0] % 90, 50};
    host::DrawText(dc, text, length, &box, host::DT_CENTER | host::DT_WORDBREAK | host::DT_NOCLIP);
    host::DrawText(dc, text, length, &box, host::DT_WORDBREAK);
    host::DeleteDC(dc);
    return 0;
}
