// The top-of-screen banner.
#include <cstring>
#include "core/game.h"

void CGame::ShowTopBanner(const char* text, int seconds) {
    // The field holds 64 bytes; a longer text is cut there.
    std::memset(topMessage, 0, sizeof topMessage);
    if (text) std::strncpy(topMessage, text, sizeof topMessage - 1);
    topMessageSeconds = seconds;
    topMessageTime = frameTime;
}

void CGame::DrawTopBanner() {
    if (topMessage[0] == 0) return;
    if (frameTime - topMessageTime > static_cast<uint32_t>(topMessageSeconds) * 1000u) {
        std::memset(topMessage, 0, sizeof topMessage);
        topMessageSeconds = 0;
    }
}
