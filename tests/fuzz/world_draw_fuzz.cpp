// Server values followed into the drawing: a game object that started up on the demo data and
// entered a map, with every dialog open, is fed a sequence of game messages and then draws
// in-game frames. Input: messages, each a 16-bit little-endian length and that many bytes (the
// first byte picking a known id, as in the dispatcher target).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/game_modes.h"
#include "core/in_game_frame.h"
#include "demo_data.h"
#include "demo_maps.h"
#include "fuzz_game.h"
#include "world/map_data.h"

namespace {

constexpr int kMaxMessages = 64;
constexpr int kFrames = 3;
constexpr uint32_t kFrameMs = 40;

// The map entry that places the player on the demo's beginner map at its start, with no object
// around: every input begins from it.
std::vector<uint8_t> MapEntry() {
    std::vector<uint8_t> p(68, 0);
    auto u16 = [&](size_t at, uint32_t v) {
        p[at] = static_cast<uint8_t>(v);
        p[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    u16(0, MSG_MAP_ENTRY & 0xFFFF);
    u16(2, MSG_MAP_ENTRY >> 16);
    u16(6, 3);    // the player's object id
    u16(8, 29);   // the window's corner: the player stands 19, 17 cells in
    u16(10, 31);
    u16(12, 1);   // body type
    std::memcpy(&p[30], tools::kDemoMapName, std::strlen(tools::kDemoMapName));
    p[50] = 1;    // day
    return p;
}

CGame& World() {
    static CGame* world = nullptr;
    if (world) return *world;
    CGame& game = fuzzgame::Game();
    tools::LoginConfigRecord login;
    login.address = "127.0.0.1";
    login.port = 2848;
    std::string error;
    if (!tools::WriteDemoData(fuzzscratch::Enter(), login, &error)) {
        std::fprintf(stderr, "demo data: %s\n", error.c_str());
        std::abort();
    }
    RegisterMainWindowClass(nullptr);
    if (!CreateMainWindow(nullptr)) std::abort();
    if (!game.StartUp(g_mainWindow, nullptr, "")) std::abort();
    FillTintTables();
    game.windowActive = 1;
    // The loading screen loads every sprite pack, one step a frame.
    for (int i = 0; i < 2000 && game.gameMode == MODE_LOADING; ++i) {
        host::AdvanceClock(16);
        game.RunFrame();
    }
    std::strcpy(game.playerName, "Hero");
    world = &game;
    return game;
}

// Back on the map at the start, in game, with a ready connection and every dialog open.
void Enter(CGame& game) {
    static const std::vector<uint8_t> entry = MapEntry();
    if (!game.gameSocket) game.gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    if (!game.mapData) game.mapData = new CMapData(&game);
    game.firstMapEntry = 1;
    fuzzgame::Deliver(game, entry.data(), entry.size());
    if (game.gameMode != MODE_IN_GAME) game.SetGameMode(MODE_IN_GAME);
    for (int id = 1; id < DIALOG_COUNT; ++id) {
        if (!game.dialogEnabled[id]) game.OpenDialog(id, 0, 0, 0, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = World();
    Enter(game);
    size_t at = 0;
    for (int n = 0; n < kMaxMessages && at + 2 <= size; ++n) {
        size_t length = data[at] | data[at + 1] << 8;
        at += 2;
        if (length > size - at) length = size - at;
        uint8_t* message = fuzzgame::MessageFrom(data + at, length);
        if (!game.gameSocket) game.gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        fuzzgame::Deliver(game, message, length);
        std::free(message);
        at += length;
    }
    if (game.gameMode != MODE_IN_GAME) game.SetGameMode(MODE_IN_GAME);
    for (int f = 0; f < kFrames; ++f) {
        host::AdvanceClock(kFrameMs);
        lastAnimationResult = -1;
        game.RunFrame();
    }
    if (game.logResponseCode[sizeof game.logResponseCode - 1] != 0) std::abort();
    return 0;
}
