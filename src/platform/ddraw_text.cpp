// Text through the back buffer: a device context over its pixels and the interface font.
#include <cstring>
#include "host/files.h"
#include "platform/ddraw.h"

namespace {
constexpr const char* kPrivateFontFile = "FONTS\\NotoSans-Regular.ttf";
// DT_NOPREFIX keeps an ampersand in the text as an ordinary character. DT_NOCLIP lets wrapped
// lines run on below a box that is too low for them.
constexpr UINT kTextBoxFormat = host::DT_CENTER | host::DT_WORDBREAK | host::DT_NOCLIP | host::DT_NOPREFIX;
}  // namespace

// Must run before the three draw methods, which return silently while textDC is null. A context
// that is already held is pointed at the current pixels and pitch instead of being created again,
// so a second acquire leaks nothing.
void DXC_ddraw::AcquireTextDC() {
    host::PixelLayout layout = pixelFormat == 2 ? host::PixelLayout::Rgb555 : host::PixelLayout::Rgb565;
    if (!textDC) {
        textDC = host::CreateBufferDC(backBufferPixels, width, height, pitchPixels, layout);
    } else {
        host::SetDCBuffer(textDC, backBufferPixels, width, height, pitchPixels, layout);
    }
    // Selected at every acquire, because ReleaseTextDC deletes the context and a new one knows
    // nothing of uiFont.
    host::SelectObject(textDC, uiFont);
    host::SetBkMode(textDC, host::TRANSPARENT);
    host::SetBkColor(textDC, RGB(0, 0, 0));
}

void DXC_ddraw::ReleaseTextDC() {
    if (textDC) host::DeleteDC(textDC);
    textDC = nullptr;
}

void DXC_ddraw::DrawTextAt(int x, int y, const char* text, COLORREF colour) {
    if (!textDC || !text) return;
    host::SetTextColor(textDC, colour);
    host::TextOut(textDC, x, y, text, static_cast<int>(std::strlen(text)));
}

void DXC_ddraw::DrawTextLayers(int x, int y, const char* text, const host::TextLayer* layers, int count) {
    if (!textDC || !text) return;
    host::TextOutLayers(textDC, x, y, text, static_cast<int>(std::strlen(text)), layers, count);
}

void DXC_ddraw::DrawTextBox(const RECT& rect, const char* text, COLORREF colour) {
    if (!textDC || !text) return;
    host::SetTextColor(textDC, colour);
    // DrawText takes a writable rectangle, so it gets a copy and the caller's box cannot change.
    // The length of -1 makes it read up to the terminating zero.
    RECT box = rect;
    host::DrawText(textDC, text, -1, &box, kTextBoxFormat);
}

// Only the value 1 asks for the smoothed face; any other value gives Tahoma without antialiasing.
// The new font is created before the old one is given up, so a failure leaves text drawable.
void DXC_ddraw::CreateUiFont(int modern) {
    const char* face = "Tahoma";
    uint32_t precision = host::OUT_DEFAULT_PRECIS, quality = host::NONANTIALIASED_QUALITY;
    uint32_t pitch = host::VARIABLE_PITCH;
    if (modern == 1) {
        // The private font is tried once, at the first request for the modern face.
        if (privateFontState < 0) {
            // A missing file and a failed load both store 0, which sends later calls straight to
            // Segoe UI without touching the disk.
            privateFontState = host::FileExists(kPrivateFontFile) &&
                                       host::AddFontResourceEx(kPrivateFontFile, host::FR_PRIVATE, nullptr) > 0
                                   ? 1
                                   : 0;
        }
        face = privateFontState == 1 ? "Noto Sans" : "Segoe UI";
        precision = host::OUT_TT_PRECIS;
        quality = host::ANTIALIASED_QUALITY;
        pitch = host::VARIABLE_PITCH | host::FF_SWISS;
    }
    HFONT font = host::CreateFont(16, 0, 0, 0, host::FW_NORMAL, 0, 0, 0, host::ANSI_CHARSET, precision,
                                  host::CLIP_DEFAULT_PRECIS, quality, pitch, face);
    if (!font) return;  // the old font stays
    if (uiFont) host::DeleteObject(uiFont);
    uiFont = font;
    // A context held during the change gets the new font at once, so text drawn before its release
    // already uses it.
    if (textDC) host::SelectObject(textDC, uiFont);
}

void DXC_ddraw::ReleaseText() {
    // The context goes first, so the font is not selected in it when it is deleted.
    ReleaseTextDC();
    if (uiFont) host::DeleteObject(uiFont);
    uiFont = nullptr;
}
