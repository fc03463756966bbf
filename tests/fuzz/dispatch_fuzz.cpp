// The game-message dispatcher fed arbitrary payloads: the first four bytes pick among the
// message ids the dispatcher knows (or pass through as they are), the rest is the message.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "core/message_ids.h"
#include "fuzz_game.h"

namespace {
constexpr uint32_t KNOWN_IDS[] = {
    MSG_CHAT, MSG_ENTER_WORLD_REPLY, MSG_MAP_ENTRY, MSG_WAREHOUSE_WITHDRAW_REPLY, MSG_TRAVEL_DESTINATIONS,
    MSG_TRAVEL_REFUSED, MSG_BATTLEFIELD_DESTINATIONS, MSG_NOTIFY, MSG_MOTION_REPLY, MSG_OBJECT_MOTION,
    MSG_OBJECT_ENTER_LEAVE, MSG_WORLD_EVENT, MSG_INVENTORY_DATA, MSG_PLAYER_PROFILE, MSG_GUILD_CREATE_REPLY,
    MSG_GUILD_DISBAND_REPLY, MSG_CITIZENSHIP_REPLY, MSG_CELL_OBJECT, MSG_ARENA_BOOKING_REPLY, MSG_NEWS_TEXT,
    MSG_OBSERVER_MOVE_REPLY,
};
constexpr size_t KNOWN_COUNT = sizeof KNOWN_IDS / sizeof KNOWN_IDS[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::Game();
    if (!game.gameSocket) game.gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    uint8_t* payload = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(payload, data, size);
    // A first byte below the table's size names a known id in place of the message's own.
    if (size >= 4 && payload[0] < KNOWN_COUNT) {
        const uint32_t id = KNOWN_IDS[payload[0]];
        for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(id >> (8 * i));
    }
    game.DispatchGameMessage(payload, static_cast<int>(size));
    std::free(payload);
    if (game.logResponseCode[sizeof game.logResponseCode - 1] != 0) std::abort();
    return 0;
}
