// Taking in messages from a flooding peer: a loopback server writes HP notices as fast as the
// connection takes them (each carries a running number in its second value); the client runs its
// real message loop (socket events, dispatch, frames) on the headless host. Reported: notices
// taken in and dispatched per second, frames run per second (the loop's turns that found no
// message and ran the frame), frames presented per second, and the growth of resident memory over
// the run.
#include <benchmark/benchmark.h>
#include "bench_timing.h"
#include <stdlib.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include "core/entry.h"
#include "core/game.h"
#include "core/xsocket.h"
#include "host/backend.h"
#include "host/backend_headless.h"
#include "host/messages.h"
#include "host/winsock.h"
#include "peer/flood_peer.h"
#include "platform/blend_tables.h"
#include "world/map_data.h"

namespace {

void BM_FloodedConnection(benchmark::State& state) {
    char pattern[] = "/tmp/qvfloodbenchXXXXXX";
    const std::string dir = mkdtemp(pattern);
    std::filesystem::current_path(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    host::SelectBackend(host::BackendKind::Headless);
    auto* game = new CGame;
    g_game = game;
    RegisterMainWindowClass(nullptr);
    CreateMainWindow(nullptr);
    game->display.displayMode = 2;
    game->display.fullScreen = 0;
    game->display.CreateDisplay(g_mainWindow);
    game->windowActive = 1;
    FillTintTables();
    game->mapData = new CMapData(game);
    host::WSAStartup(0x0202);

    peer::FloodPeer flooder;
    game->gameSocket = new XSocket(g_mainWindow);
    game->gameSocket->Connect("127.0.0.1", flooder.Port(), WM_USER_GAMESOCKETEVENT);
    game->gameSocket->AllocateBuffers();
    // Connected: the client sends its enter request and waits; the bench keeps it in the world.
    while (!game->gameSocket->connected) RunMessageLoopTurn();
    game->logoutCountdown = -1;
    game->restartCountdown = -1;
    game->SetGameMode(MODE_IN_GAME);

    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const long rssBefore = ResidentKb();
        const int32_t firstNumber = game->mp;
        const uint64_t firstTurn = host::IdleTurns();
        const int firstPresent = host::Headless()->presentCount;
        const auto start = Clock::now();
        auto end = start;
        while (end - start < std::chrono::seconds(3) && game->gameSocket) {
            RunMessageLoopTurn();
            end = Clock::now();
        }
        const double frames = static_cast<double>(host::IdleTurns() - firstTurn);
        const double presented = host::Headless()->presentCount - firstPresent;
        const double seconds = std::chrono::duration<double>(end - start).count();
        if (!game->gameSocket) state.SkipWithError("the connection was lost");
        state.counters["notices_per_s"] = (game->mp - firstNumber) / seconds;
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["presented_per_s"] = presented / seconds;
        state.counters["peer_sent_per_s"] = flooder.Sent() / seconds;
        state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - rssBefore);
    }
    delete game->gameSocket;
    game->gameSocket = nullptr;
    delete game;
    g_game = nullptr;
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_FloodedConnection)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
