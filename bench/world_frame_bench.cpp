// The world frame of a real scene: the demo data written by the tools, the client started on the
// headless host, and a recording of game-server messages (built with the world server's message
// writers) that enters the demo town with 100 fully equipped figures around the player, weather
// and the town's names; 300 effects run and five dialogs stand open. Reported: the time of a drawn
// and of an undrawn frame (the clock stands still while they are timed, after it ran until the rain
// and the effects were under way), each against a copy of the 800 x 600 frame in the same run
// (vs_memcpy = memcpy's time / ours), the peak resident memory of the process, and the rate of
// messages through the game-message and notification dispatchers. QV_BENCH_SHOT=file.ppm writes
// the scene's picture.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "core/entry.h"
#include "core/game.h"
#include "core/in_game_frame.h"
#include "render/effect.h"
#include "demo_data.h"
#include "demo_maps.h"
#include "host/backend.h"
#include "host/backend_headless.h"
#include "host/clock.h"
#include "peer/world/world_protocol.h"
#include "world/map_data.h"
#include "world/notify_ids.h"

namespace {

constexpr int kFigures = 100;
constexpr int kEffects = 300;
// Where the player stands in the town, and the corner of the visible cells around it.
constexpr int kViewToPlayerX = 12, kViewToPlayerY = 9;
constexpr int kPivotToPlayerX = 19, kPivotToPlayerY = 17;
// The clock's step per frame while the scene settles: the weather's step.
constexpr uint32_t kWarmUpStepMs = 30;

world::ObjectLook Figure(int i, int x, int y) {
    world::ObjectLook o;
    o.id = static_cast<uint16_t>(100 + i);
    o.type = static_cast<uint16_t>(1 + i % 6);  // the six human bodies
    o.x = x;
    o.y = y;
    o.dir = static_cast<uint8_t>(1 + i % 8);
    // Hair and underwear, weapon and shield, armour, leggings, boots and helm, and a cape: every layer worn.
    o.appr = {0x0123, static_cast<uint16_t>(0x1000 | (1 + i % 8) << 4 | 1), 0x2222, 0x1000};
    o.colour = 0x01020304u * static_cast<uint32_t>(1 + i % 3);
    o.name = "Fig" + std::to_string(i);
    return o;
}

struct TownScene {
    std::string dir;
    CGame* game = nullptr;
    std::vector<world::Bytes> motions;  // the figures standing again, as the server repeats them
    std::vector<world::Bytes> notices;

    TownScene() {
        char pattern[] = "/tmp/qvworldbenchXXXXXX";
        dir = mkdtemp(pattern);
        // The data is drawn in a child process, so that the peak memory below is the client's own.
        const pid_t writer = fork();
        if (writer == 0) {
            std::string error;
            _exit(tools::WriteDemoData(dir, tools::LoginConfigRecord{}, &error, tools::DemoSpriteStyle::Pictures) ? 0 : 1);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        std::filesystem::current_path(dir);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        host::SelectBackend(host::BackendKind::Headless);
        // The frames are timed as the program draws them: the headless back end keeps no copy of
        // each presented picture (a test's copy, not the program's work).
        host::Headless()->keepFrames = false;
        host::SetManualClock(true);
        host::SetClock(100000);
        game = new CGame;
        g_game = game;
        RegisterMainWindowClass(nullptr);
        CreateMainWindow(nullptr);
        InitApplication("");
        game->windowActive = 1;
        for (int i = 0; i < 100000 && game->gameMode == MODE_LOADING; ++i) {
            game->RunFrame();
            host::AdvanceClock(10);
        }
        Enter();
    }
    ~TownScene() {
        StopSecondTimer();
        delete game;
        g_game = nullptr;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir);
    }

    void Deliver(const world::Bytes& m) { game->DispatchGameMessage(m.data(), static_cast<int>(m.size())); }

    // The recording: the map entry into the town, the figures coming into view, the player's numbers.
    void Enter() {
        const tools::DemoWorldMap* town = tools::FindDemoWorldMap("torvale");
        const int px = town ? town->map.width / 2 : 60, py = town ? town->map.height / 2 : 60;
        world::MapEntryFields entry;
        entry.own = Figure(-99, px, py);
        entry.own.id = 7;
        entry.own.name = "Hero";
        entry.pivotX = px - kPivotToPlayerX;
        entry.pivotY = py - kPivotToPlayerY;
        entry.mapName = "torvale";
        entry.location = "torvale";
        entry.weather = 3;  // heavy rain
        entry.hp = 120;
        std::strcpy(game->playerName, "Hero");
        game->logoutCountdown = -1;
        Deliver(world::MapEntry(entry, {}));
        world::ProfileFields profile;
        profile.hp = 120, profile.mp = 80, profile.sp = 60, profile.level = 30;
        Deliver(world::PlayerProfile(profile));
        // 100 figures on the visible cells, every other cell of every other row from the corner.
        const int ox = px - kViewToPlayerX, oy = py - kViewToPlayerY;
        int placed = 0;
        for (int y = 1; y < 19 && placed < kFigures; y += 1) {
            for (int x = (y & 1) + 1; x < 25 && placed < kFigures; x += 4) {
                if (ox + x == px && oy + y == py) continue;
                world::ObjectLook o = Figure(placed++, ox + x, oy + y);
                Deliver(world::ObjectEnterLeave(o, true));
                motions.push_back(world::ObjectMotionLong(o, 0, false));
            }
        }
        notices.push_back(world::Notify(NOTE_HP_CHANGED, world::MessageBuilder().U32(120).U32(80).Take()));
        notices.push_back(world::Notify(NOTE_EXP_CHANGED, world::MessageBuilder().U32(5000).Take()));
        // The clock runs until the rain falls all over the view: each drop starts falling once it
        // has stepped through its first life.
        for (int i = 0; i < 60; ++i) Frame(-1, kWarmUpStepMs);
        // Effects between the figures, and five dialogs open over the world.
        static const int kTypes[] = {82, 101, 111, 112, 123, 165, 176, 182, 194, 242};
        for (int i = 0; i < kEffects; ++i) {
            const int cx = ox + i % 25, cy = oy + (i / 25) % 19;
            game->SpawnEffect(kTypes[i % 10], cx * 32, cy * 32, cx * 32 + 16, cy * 32 + 16, 0, 1);
        }
        for (int id : {DLG_CHARACTER, DLG_INVENTORY, DLG_MAGIC, DLG_CHAT_LOG, DLG_SKILL_LIST})
            game->OpenDialog(id, 0, 0, 0, nullptr);
        // The cursor over a figure, so that its caption is drawn.
        game->mouseInput.cursorX = 400 - 2 * 32;
        game->mouseInput.cursorY = 304 - 32;
        // A few steps of the clock start every effect's animation; the timed frames then draw
        // the same moment again and again.
        for (int i = 0; i < 6; ++i) Frame(-1, kWarmUpStepMs);
        if (const char* shot = std::getenv("QV_BENCH_SHOT")) {
            std::ofstream out(shot, std::ios::binary);
            out << "P6 800 600 255\n";
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    const uint16_t p = game->display.backBufferPixels[y * game->display.pitchPixels + x];
                    out.put(static_cast<char>((p >> 11) << 3)).put(static_cast<char>(((p >> 5) & 63) << 2)).put(static_cast<char>((p & 31) << 3));
                }
            }
        }
    }

    // One frame after the given animation result, the clock moved on by stepMs first.
    void Frame(int32_t previousResult, uint32_t stepMs = 0) {
        host::AdvanceClock(stepMs);
        lastAnimationResult = previousResult;
        game->RunFrame();
    }
};

TownScene& TheScene() {
    static TownScene scene;
    return scene;
}

void BenchFrame(benchmark::State& state, int32_t previousResult) {
    TownScene& scene = TheScene();
    for (auto _ : state) scene.Frame(previousResult);
    const int64_t n = std::clamp<int64_t>(state.iterations(), 50, 5000);
    double copy = 0;
    state.counters["vs_memcpy"] =
        VsFrameCopy(scene.game->display.backBufferPixels, [&] { scene.Frame(previousResult); }, n, &copy);
    state.counters["memcpy_us"] = copy * 1e6;
    state.counters["peak_rss_mb"] = StatusKb("VmHWM:") / 1024.0;
    int effects = 0, drawn = 0;
    for (CEffect* e : scene.game->effects) effects += e != nullptr, drawn += e && e->frame >= 0;
    state.counters["effects"] = effects;
    state.counters["effects_under_way"] = drawn;
}

void BM_TownFrameDrawn(benchmark::State& state) { BenchFrame(state, -1); }
void BM_TownFrameUndrawn(benchmark::State& state) { BenchFrame(state, 0); }

// Messages through the dispatcher: the figures' motions (game messages) or the notices.
void Dispatch(benchmark::State& state, const std::vector<world::Bytes>& recording) {
    TownScene& scene = TheScene();
    for (auto _ : state) {
        for (const world::Bytes& m : recording) scene.Deliver(m);
    }
    state.counters["messages_per_s"] =
        benchmark::Counter(static_cast<double>(recording.size()), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_DispatchGameMessages(benchmark::State& state) { Dispatch(state, TheScene().motions); }
void BM_DispatchNotify(benchmark::State& state) { Dispatch(state, TheScene().notices); }

BENCHMARK(BM_TownFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFrameUndrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DispatchGameMessages);
BENCHMARK(BM_DispatchNotify);

}  // namespace

BENCHMARK_MAIN();
