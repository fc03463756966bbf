// Times one in-game frame on the headless host: a frame without a change of the world (nothing
// drawn or presented) and a drawn one (overlays, chat line, cursor, presentation), each against
// a copy of the 800 x 600 picture timed in the same run (vs_memcpy = memcpy's time / ours).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "core/entry.h"
#include "core/game.h"
#include "core/in_game_frame.h"
#include "core/in_game_targets.h"
#include "core/options.h"
#include "host/backend.h"
#include "host/clock.h"
#include "platform/blend_tables.h"
#include "platform/sprite.h"
#include "sprite_pack_writer.h"
#include "world/map_data.h"

namespace {

// The game object in the world: a display, a mouse, the map model, an open chat line, the
// server banner, three timed effects, the event gate and the cursor.
struct Scene {
    std::string dir;
    CGame* game = nullptr;

    Scene() {
        char pattern[] = "/tmp/qvframebenchXXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("sprites");
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        host::SelectBackend(host::BackendKind::Headless);
        host::SetManualClock(true);
        host::SetClock(100000);
        game = new CGame;
        g_game = game;
        RegisterMainWindowClass(nullptr);
        CreateMainWindow(nullptr);
        game->display.displayMode = 2;
        game->display.fullScreen = 0;
        game->display.CreateDisplay(g_mainWindow);
        game->mouseInput.OpenMouse(g_mainWindow, nullptr);
        game->mouseInput.SetMouseAcquired(1);
        game->windowActive = 1;
        FillTintTables();
        game->mapData = new CMapData(game);
        PutSprite(0, 1, 24, 24);
        PutSprite(26101, 30, 128, 128);
        game->gateX = 14;
        game->gateY = 10;
        game->torvaleBuildings = -1;
        game->logoutCountdown = -1;
        game->restartCountdown = -1;
        game->SetGameMode(MODE_IN_GAME);
        const uint32_t now = host::timeGetTime();
        std::strcpy(serverBannerText, "The server will restart in ten minutes.");
        serverBannerTime = now;
        optEffectTimers = 1;
        timedEffectExpiry[11] = now + 300000;
        timedEffectExpiry[17] = now + 20000;
        timedEffectExpiry[18] = now + 90000;
        game->OpenChatLine();
        std::strcpy(game->chatInput, "meet me at the north gate");
        for (int i = 0; i < 6; ++i) Frame(-1);  // past the fade-in
    }
    ~Scene() {
        delete game;
        g_game = nullptr;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir);
    }
    void PutSprite(int slot, int frames, int w, int h) {
        const std::string name = "b" + std::to_string(slot);
        tools::WriteSpritePack("sprites\\" + name + ".pak", {tools::MakeTestSprite(slot, frames, w, h, 24)});
        FILE* f = std::fopen(("sprites/" + name + ".pak").c_str(), "rb");
        *game->SpriteSlot(slot) = new CSprite(f, &game->display, name.c_str(), 0, 0);
        std::fclose(f);
    }
    // One frame after the given animation result (0: nothing changed, the frame draws nothing).
    void Frame(int32_t previousResult) {
        lastAnimationResult = previousResult;
        game->RunFrame();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BenchFrame(benchmark::State& state, int32_t previousResult) {
    Scene& scene = TheScene();
    for (auto _ : state) scene.Frame(previousResult);
    // The reference: one copy of the whole picture, timed beside a second run of ours.
    const int64_t n = std::clamp<int64_t>(state.iterations(), 100, 20000);
    double copy = 0;
    state.counters["vs_memcpy"] =
        VsFrameCopy(scene.game->display.backBufferPixels, [&] { scene.Frame(previousResult); }, n, &copy);
    state.counters["memcpy_us"] = copy * 1e6;
}

void BM_InGameFrameUndrawn(benchmark::State& state) { BenchFrame(state, 0); }
void BM_InGameFrameDrawn(benchmark::State& state) { BenchFrame(state, -1); }

BENCHMARK(BM_InGameFrameUndrawn);
BENCHMARK(BM_InGameFrameDrawn);

}  // namespace

BENCHMARK_MAIN();
