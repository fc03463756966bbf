// Saving 50 players with the save file on, as the demo's servers do every round: the world hands
// its characters over under its lock, and the file is written after, outside it. Reported: the
// longest and the mean time the world's lock was held by a save, and the time of the file's write
// (which no request or tick waits for).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#include "peer/demo_save.h"
#include "peer/game_server.h"
#include "peer/login_server.h"

namespace {

constexpr int kPlayers = 50;
// Fifty players at four per account fill acct0 to acct11 and leave two, players 48 and 49, on
// acct12.
constexpr int kPerAccount = 4;

// Both messages that bring a player in share this body, so only the id differs; the third text and
// all the numbers are left blank or zero.
world::Bytes EnterRequest(uint32_t id, const std::string& name, const std::string& account) {
    world::MessageBuilder m(id, 0);
    m.Text(name, 10).Text(account, 10).Text("", 10).U8(0);
    for (int i = 0; i < 16; ++i) m.U8(0);
    return m.U32(0).U8(0).Take();
}

void BM_SaveFiftyPlayers(benchmark::State& state) {
    char folder[] = "/tmp/qv_save_bench_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner block ends the lives of the save and both servers before the folder is
        // removed; the save is declared last and so goes first, while the servers it was attached
        // to still exist.
        peer::LoginServer login;
        peer::GameServer game;
        game.EnableWorld(1, false);
        for (int i = 0; i < kPlayers; ++i) {
            const std::string account = "acct" + std::to_string(i / kPerAccount);
            // The first player of each group opens the account, so it exists before a character is
            // added to it: i = 4 opens acct1 with password4.
            if (i % kPerAccount == 0) login.AddAccount(account, "password" + std::to_string(i));
            peer::LoginCharacter c;
            c.name = "Player" + std::to_string(i);
            c.mapName = "torvale";
            login.AddCharacter(account, c);
        }
        peer::DemoSave save(std::string(folder) + "/world.save");
        std::string message;
        save.Load(login, &message);
        save.Attach(login, game);
        game.WithWorld([&](world::World& w) {
            for (int i = 0; i < kPlayers; ++i) {
                // Connection numbers run from 1 to 50, and each player's two messages must carry
                // the number that was just connected.
                w.Connected(i + 1);
                for (uint32_t id : {0x05040205u, 0x05080404u}) {
                    const world::Bytes r = EnterRequest(id, "Player" + std::to_string(i), "acct" + std::to_string(i / kPerAccount));
                    w.Handle(i + 1, r.data(), static_cast<int>(r.size()));
                }
            }
            return 0;
        });
        double longest = 0, held = 0, written = 0;
        int64_t rounds = 0;
        for (auto _ : state) {
            // The clock starts before the lock is asked for, so a wait for the lock would count as
            // hold time too.
            const auto start = std::chrono::steady_clock::now();
            game.WithWorld([](world::World& w) {
                w.SaveAll();
                return 0;
            });
            const auto handedOver = std::chrono::steady_clock::now();
            std::string error;
            save.WriteIfChanged(&error);
            const auto done = std::chrono::steady_clock::now();
            const double hold = std::chrono::duration<double, std::milli>(handedOver - start).count();
            longest = std::max(longest, hold);
            held += hold;
            written += std::chrono::duration<double, std::milli>(done - handedOver).count();
            ++rounds;
        }
        // Counted after the rounds: a figure below 50 tells that some players never entered or did
        // not stay, and the times then cover fewer characters.
        int inWorld = 0;
        game.WithWorld([&](world::World& w) {
            for (int i = 0; i < kPlayers; ++i) inWorld += w.FindSession("Player" + std::to_string(i)) ? 1 : 0;
            return 0;
        });
        state.counters["players"] = inWorld;
        state.counters["lock_hold_ms_max"] = longest;
        state.counters["lock_hold_ms_mean"] = rounds ? held / static_cast<double>(rounds) : 0;
        state.counters["file_write_ms_mean"] = rounds ? written / static_cast<double>(rounds) : 0;
    }
    std::filesystem::remove_all(folder);
}
// The fixed count keeps the library from repeating the function with growing counts, which would
// build the servers and players anew each time.
BENCHMARK(BM_SaveFiftyPlayers)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
BENCHMARK_MAIN();
