// The top-of-screen banner: a darkened strip with a blinking yellow text, shown for its seconds.
#include <cstring>
#include "core/game.h"

namespace {

constexpr uint32_t BLINK_HALF_MS = 250;

}  // namespace

void CGame::ShowTopBanner(const char* text, int seconds) {
    // The field holds 64 bytes; a longer text is cut there.
    std::memset(topMessage, 0, sizeof topMessage);
    if (text) std::strncpy(topMessage, text, sizeof topMessage - 1);
    topMessageSeconds = seconds;
    topMessageTime = frameTime;
}

void CGame::DrawTopBanner() {
    if (topMessage[0] == 0) return;
    const uint32_t shown = frameTime - topMessageTime;
    display.DarkenRect(0, 0, 799, 30);
    if ((shown / BLINK_HALF_MS) % 2 == 0) DrawUiTextCentred(0, 799, 10, topMessage, 255, 255, 0);
    if (shown > static_cast<uint32_t>(topMessageSeconds) * 1000u) {
        std::memset(topMessage, 0, sizeof topMessage);
        topMessageSeconds = 0;
    }
}
