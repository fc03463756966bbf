// The game-message dispatcher fed arbitrary payloads: the first four bytes pick among the
// message ids the dispatcher knows (or pass through as they are), the rest is the message.
#include <cstdint>
#include <cstdlib>
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::Game();
    if (!game.gameSocket) game.gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    uint8_t* payload = fuzzgame::MessageFrom(data, size);
    game.DispatchGameMessage(payload, static_cast<int>(size));
    std::free(payload);
    if (game.logResponseCode[sizeof game.logResponseCode - 1] != 0) std::abort();
    return 0;
}
