// Times the map model's per-frame animation over a full window of moving objects, corpses and
// cell objects, and in the same run a copy of the window's bytes (vs_memcpy = the copy's time /
// ours); and one object event that walks an object a cell.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>
#include "host/backend.h"
#include "host/clock.h"
#include "world/map_data.h"

namespace {

std::unique_ptr<CMapData> FullWindow() {
    std::unique_ptr<CMapData> map(new CMapData(nullptr));
    map->Reset();
    map->pivotX = 100;
    map->pivotY = 200;
    for (int i = 0; i < VIEW_CELLS; ++i) {
        CTile& t = map->tiles[i];
        t.ownerType = static_cast<int16_t>(1 + i % 90);
        t.ownerId = static_cast<int16_t>(i + 1);
        t.ownerAction = static_cast<int8_t>(i % 4);
        t.ownerName[0] = 'm';
        if (i % 7 == 0) t.corpseType = 10, t.corpseFrame = 0;
        if (i % 11 == 0) t.cellObjectKind = static_cast<int16_t>(6 + i % 6);
    }
    return map;
}

void BM_AdvanceAnimations(benchmark::State& state) {
    host::SetManualClock(true);
    host::SetClock(1000);
    std::unique_ptr<CMapData> map = FullWindow();
    std::vector<CTile> copy(VIEW_CELLS);
    uint32_t now = 1000;
    for (auto _ : state) {
        now += 16;
        host::SetClock(now);
        benchmark::DoNotOptimize(map->AdvanceAnimations("player", 100 * 32 + 208, 200 * 32 + 240));
    }
    // The reference: copying the window's bytes as often.
    const int64_t n = state.iterations();
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < n; ++i) {
        std::memcpy(static_cast<void*>(copy.data()), static_cast<const void*>(map->tiles), sizeof map->tiles);
        benchmark::ClobberMemory();
    }
    double tCopy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < n; ++i) {
        now += 16;
        host::SetClock(now);
        benchmark::DoNotOptimize(map->AdvanceAnimations("player", 100 * 32 + 208, 200 * 32 + 240));
    }
    double tOurs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["vs_memcpy"] = tCopy / tOurs;
    host::SetManualClock(false);
}
BENCHMARK(BM_AdvanceAnimations);

void BM_WalkEvent(benchmark::State& state) {
    std::unique_ptr<CMapData> map(new CMapData(nullptr));
    map->Reset();
    map->pivotX = 100;
    map->pivotY = 200;
    char name[12] = "walker";
    map->ApplyObjectEvent(5, 110, 210, 10, 3, 0, 0, 0, 0, 0, 0, name, 0, 0, 0, 0, 0, 0);
    int x = 110;
    for (auto _ : state) {
        int next = x == 110 ? 111 : 110;
        benchmark::DoNotOptimize(map->ApplyObjectEvent(5, next, 210, 10, 3, 0, 0, 0, 0, 0, 0, name, 1, 0, 0, 0, 0, 0));
        x = next;
    }
}
BENCHMARK(BM_WalkEvent);

}  // namespace

BENCHMARK_MAIN();
