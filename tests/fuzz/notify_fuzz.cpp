// The notification dispatcher fed arbitrary notices: the input is the notice from its sub-type
// on (the message id is always MSG_NOTIFY), delivered as the game connection delivers it, so
// that a handler that closes the connection defers the delete as it does in play.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "core/message_ids.h"
#include "fuzz_game.h"
#include "world/map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::Game();
    if (!game.gameSocket) game.gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    if (!game.mapData) {
        // A map model with its window at the map's corner, so that texts and events find cells.
        game.mapData = new CMapData(&game);
        game.mapData->Reset();
        game.mapData->pivotX = 0;
        game.mapData->pivotY = 0;
    }
    const size_t length = size + 4;
    auto* payload = static_cast<uint8_t*>(std::malloc(length));
    for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(MSG_NOTIFY >> (8 * i));
    if (size) std::memcpy(payload + 4, data, size);

    fuzzgame::Deliver(game, payload, length);
    std::free(payload);

    if (game.logResponseCode[sizeof game.logResponseCode - 1] != 0) std::abort();
    if (game.townName[sizeof game.townName - 1] != 0 || game.mapName[sizeof game.mapName - 1] != 0) std::abort();
    return 0;
}
