// The login-reply handler fed arbitrary payloads, in both game-server modes: nothing may be read
// past the payload, and the character slots and connections stay consistent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "core/char_info.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::Game();
    if (!game.loginSocket) game.loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    game.gameServerMode = size > 0 && (data[0] & 1) ? 1 : 2;
    std::strcpy(game.loginServerAddress, "127.0.0.1");
    // The payload lies in a block of its own size, so that a read past it is caught.
    uint8_t* payload = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(payload, data, size);
    game.OnLoginServerReply(payload, static_cast<int>(size));
    std::free(payload);
    if (game.loginSocket) std::abort();  // every reply ends the login connection
    if (game.charCount < 0) std::abort();
    for (int i = 0; i < MAX_CHAR_SLOTS; ++i) {
        const CCharInfo* slot = game.charSlots[i];
        if (slot && (std::strlen(slot->name) > 10 || std::strlen(slot->mapName) > 10)) std::abort();
    }
    if (game.logResponseCode[sizeof game.logResponseCode - 1] != 0) std::abort();
    return 0;
}
