// 100 players log in at once, over loopback, to the login and game servers run in this process
// with the save file on and a save round every 100 ms (far more often than the demo's 30 s). The
// accounts are read from the save file, as when the demo starts again, so the login server holds
// only their stretched hashes and checks each log-in's password by stretching it. Each player
// asks the login server for its game server, enters the world and its map, and takes a step (the
// start place is crowded: a player hemmed in steps once those around it have moved).
// Reported: the players that got into the world, those whose step was accepted, the seconds the
// crowd took, the slowest and mean wait for the login server's answer, and the longest call the
// game server's side made into the login server meanwhile.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "peer/demo_save.h"
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/raw_client.h"
#include "peer/world/world.h"
#include "peer/world/world_store.h"

namespace {

constexpr int kPlayers = 100;
constexpr int kWaitMs = 30000;

std::vector<uint8_t> EnterWorld(uint32_t id, const std::string& name, const std::string& account, const uint8_t* ticket,
                                uint32_t value) {
    world::MessageBuilder m(id, 0);
    m.Text(name, 10).Text(account, 10).Text("pw", 10).U8(0);
    for (int i = 0; i < 16; ++i) m.U8(ticket[i]);
    return m.U32(value).U8(0).Take();
}

// One player's way in; 1 in the world, 2 in the world and walked. loginSeconds: how long the
// login server took to answer.
int PlayOne(int i, uint16_t loginPort, peer::GameServer& game, double* loginSeconds) {
    const std::string name = "Crowd" + std::to_string(i), account = "crowd" + std::to_string(i);
    peer::RawClient login;
    if (!login.Connect(loginPort)) return 0;
    world::MessageBuilder ask(MSG_ENTER_GAME, LOGREQ_ENTER_GAME);
    ask.Text(name, 10).Text("torvale", 10).Text(account, 10).Text("pw", 10).U32(1).Text("WS1", 30).Text("", 120);
    const auto asked = std::chrono::steady_clock::now();
    login.Send(ask.Take(), 0x41);
    const std::vector<uint8_t> where = login.Read(kWaitMs);
    *loginSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    const CMessageReader r(where.data(), static_cast<int>(where.size()));
    if (r.Command() != LOGRES_GAME_SERVER_ADDRESS) return 0;
    uint8_t ticket[16];
    r.Bytes(24, 16, ticket);
    peer::RawClient player;
    if (!player.Connect(r.U16(22))) return 0;
    player.Send(EnterWorld(MSG_ENTER_WORLD, name, account, ticket, r.U32(40)), 0x42);
    const std::vector<uint8_t> entered = player.ReadUntil(MSG_ENTER_WORLD_REPLY, kWaitMs);
    if (entered.empty() || CMessageReader(entered.data(), static_cast<int>(entered.size())).Command() != MSGTYPE_CONFIRM) return 0;
    player.Send(EnterWorld(MSG_MAP_ENTRY_REQUEST, name, account, ticket, r.U32(40)), 0x43);
    if (player.ReadUntil(MSG_INVENTORY_DATA, kWaitMs).empty()) return 0;
    // A step to whichever neighbouring cell is free; in the thick of the crowd, again once the
    // players around have stepped away.
    for (int attempt = 0; attempt < 8 * 40; ++attempt) {
        const int dir = 1 + attempt % 8;
        if (attempt > 0 && dir == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int x = 0, y = 0;
        bool free = false;
        game.WithWorld([&](world::World& w) {
            const world::Session* s = w.FindSession(name);
            const world::Creature* body = s ? w.FindCreature(s->body) : nullptr;
            if (!body) return 0;
            x = body->x;
            y = body->y;
            free = w.FindMap(s->character.map)->Free(x + world::kStepDx[dir], y + world::kStepDy[dir]);
            return 0;
        });
        if (!free) continue;
        world::MessageBuilder walk(MSG_MOTION, MOTION_WALK);
        walk.U16(static_cast<uint32_t>(x)).U16(static_cast<uint32_t>(y)).U8(static_cast<uint32_t>(dir)).U16(0).U16(0).U16(0).U32(0);
        player.Send(walk.Take(), 0);
        const std::vector<uint8_t> reply = player.ReadUntil(MSG_MOTION_REPLY, kWaitMs);
        if (!reply.empty() && CMessageReader(reply.data(), static_cast<int>(reply.size())).Command() == MOTION_ACCEPTED) return 2;
    }
    return 1;
}

void BM_HundredLogInAtOnce(benchmark::State& state) {
    char folder[] = "/tmp/qv_crowd_bench_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = std::string(folder) + "/world.save";
        world::SaveData seed;
        for (int i = 0; i < kPlayers; ++i) {
            world::SavedAccount a;
            a.name = "crowd" + std::to_string(i);
            a.salt = world::NewSalt();
            a.hash = world::PasswordHash(a.salt, "pw");
            world::SavedAccount::Entry c;
            c.name = "Crowd" + std::to_string(i);
            c.mapName = "torvale";
            a.characters.push_back(c);
            seed.accounts.push_back(a);
        }
        std::string message;
        if (!world::WriteSaveFile(path, seed, &message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        state.ResumeTiming();
        peer::LoginServer login;
        peer::GameServer game;
        game.EnableWorld(1, true);
        game.SetLoginServer(&login);
        peer::DemoSave save(path);
        save.Load(login, &message);
        save.Attach(login, game);
        if (!game.Start() || !login.Start()) {
            state.SkipWithError("cannot listen");
            return;
        }
        login.SetGameServer("127.0.0.1", game.Port());
        std::atomic<bool> done{false};
        std::thread saver([&] {
            while (!done) {
                game.WithWorld([](world::World& w) {
                    w.SaveAll();
                    return 0;
                });
                std::string error;
                save.WriteIfChanged(&error);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        // What the game servers ask of the login server meanwhile (a character's record as a
        // player enters): the longest such call, which waits for whatever holds its lock.
        double longestCallMs = 0;
        std::thread asker([&] {
            while (!done) {
                const auto asked = std::chrono::steady_clock::now();
                login.FindCharacter("crowd0", "Crowd0", nullptr);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
                longestCallMs = std::max(longestCallMs, ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const auto start = std::chrono::steady_clock::now();
        std::vector<int> results(kPlayers, 0);
        std::vector<double> loginSeconds(kPlayers, 0);
        std::vector<std::thread> crowd;
        for (int i = 0; i < kPlayers; ++i)
            crowd.emplace_back([&, i] {
                results[static_cast<size_t>(i)] = PlayOne(i, login.Port(), game, &loginSeconds[static_cast<size_t>(i)]);
            });
        for (std::thread& t : crowd) t.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        done = true;
        saver.join();
        asker.join();
        int inWorld = 0, walked = 0;
        for (int r : results) {
            inWorld += r >= 1;
            walked += r == 2;
        }
        state.counters["in_world"] = inWorld;
        state.counters["walked"] = walked;
        state.counters["seconds"] = seconds;
        // The slowest and the mean answer of the login server (each a check of a stretched hash).
        double slowest = 0, sum = 0;
        for (double s : loginSeconds) {
            slowest = std::max(slowest, s);
            sum += s;
        }
        state.counters["login_slowest_s"] = slowest;
        state.counters["login_mean_s"] = sum / kPlayers;
        state.counters["login_call_longest_ms"] = longestCallMs;
        game.Stop();
        login.Stop();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HundredLogInAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
