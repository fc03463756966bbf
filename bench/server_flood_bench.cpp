// A client that never logs in floods each test server with 200,000 requests over loopback; the
// servers run in this process. Reported: the growth of resident memory over each flood (the
// servers keep a bounded record of requests), and whether a log-in is still served after it.
#include <benchmark/benchmark.h>
#include "bench_timing.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/raw_client.h"
#include "peer/world/world_protocol.h"

namespace {

constexpr int kFlood = 200000;

void BM_FloodBothServers(benchmark::State& state) {
    for (auto _ : state) {
        peer::LoginServer login;
        login.AddAccount("demo", "secret");
        peer::GameServer game;
        game.EnableWorld(1, true);
        if (!login.Start() || !game.Start()) {
            state.SkipWithError("cannot listen");
            return;
        }
        const long start = ResidentKb();
        peer::RawClient flood;
        flood.Connect(game.Port());
        world::MessageBuilder keepalive(MSG_KEEPALIVE, 0);
        flood.Send(keepalive.U32(1).Take(), 0, kFlood);
        game.WaitForHandled(kFlood, 120000);
        const long afterGame = ResidentKb();
        flood.Connect(login.Port());
        world::MessageBuilder junk(0x12345678u, 0);
        flood.Send(junk.U32(7).Take(), 0x21, kFlood);
        login.WaitForHandled(kFlood, 120000);
        const long afterLogin = ResidentKb();

        peer::RawClient player;
        player.Connect(login.Port());
        world::MessageBuilder request(MSG_LOGIN, 0);
        player.Send(request.Text("demo", 10).Text("secret", 10).Text("WS1", 30).Take(), 0x33);
        const std::vector<uint8_t> reply = player.Read(10000);
        const bool served = !reply.empty() &&
                            CMessageReader(reply.data(), static_cast<int>(reply.size())).Command() == LOGRES_CHARACTER_LIST;
        state.counters["game_growth_mb"] = static_cast<double>(afterGame - start) / 1024.0;
        state.counters["login_growth_mb"] = static_cast<double>(afterLogin - afterGame) / 1024.0;
        state.counters["login_served"] = served ? 1 : 0;
    }
}
BENCHMARK(BM_FloodBothServers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
