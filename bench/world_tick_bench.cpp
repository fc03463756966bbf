// Times one tick of the demo world with 200 monsters on the hunting ground and a player among them
// whose view takes their moves as messages. share_of_core = the tick's time x the ticks per
// second: the part of one core the world's tick takes.
#include <benchmark/benchmark.h>
#include <vector>
#include "peer/world/world.h"

namespace {

world::Bytes EnterRequest(uint32_t id) {
    world::MessageBuilder m(id, 0);
    m.Text("Hunter", 10).Text("bench", 10).Text("", 10).U8(0);
    for (int i = 0; i < 16; ++i) m.U8(0);
    return m.U32(0).U8(0).Take();
}

void BM_WorldTick200(benchmark::State& state) {
    world::World w(5);
    int64_t bytes = 0, messages = 0;
    world::WorldSink sink;
    sink.send = [&](int, const world::Bytes& m) {
        bytes += static_cast<int64_t>(m.size());
        ++messages;
    };
    w.SetSink(sink);
    w.Connected(1);
    for (uint32_t id : {0x05040205u, 0x05080404u}) {
        const world::Bytes r = EnterRequest(id);
        w.Handle(1, r.data(), static_cast<int>(r.size()));
    }
    w.MovePlayer("Hunter", "huntzone1", 60, 45);
    // Monsters until 200 move on the map, spread over its open cells.
    const world::MapState* map = w.FindMap("huntzone1");
    const int kinds[] = {10, 16, 22, 14, 11, 18, 55};
    int added = 0, monsters = 0;
    for (const world::Creature* c : w.Creatures("huntzone1")) monsters += c->monster ? 1 : 0;
    for (int y = 22; y < map->Height() - 2 && monsters + added < 200; y += 3) {
        for (int x = 22; x < map->Width() - 2 && monsters + added < 200; x += 4) {
            if (w.SpawnAt("huntzone1", kinds[added % 7], x, y)) ++added;
        }
    }
    for (int i = 0; i < 50; ++i) w.Tick();  // past the first moves
    bytes = messages = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        w.Tick();
        ++ticks;
    }
    int moving = 0;
    for (const world::Creature* c : w.Creatures("huntzone1")) moving += c->monster ? 1 : 0;
    state.counters["monsters"] = moving;
    state.counters["bytes_per_tick"] = static_cast<double>(bytes) / static_cast<double>(ticks ? ticks : 1);
    state.counters["messages_per_tick"] = static_cast<double>(messages) / static_cast<double>(ticks ? ticks : 1);
    // Seconds of ticking per second of world time.
    state.counters["share_of_core"] = benchmark::Counter(static_cast<double>(ticks) / world::kTicksPerSecond,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldTick200)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
