// Runs the test login server and game server on loopback for the demo until SIGINT or SIGTERM.
//   qv_test_servers [--login-port N] [--game-port N] [--accounts-file FILE] [--account NAME:PASSWORD]...
//                   [--character ACCOUNT:NAME]... [--demo-character ACCOUNT:NAME]
//                   [--version MAJOR.MINOR] [--seed N] [--log FILE] [--save FILE] [--news TEXT]
//                   [--second-game-port N] [--war-cycle on|off]
// Prints "login PORT" and "game PORT" once both listen. The game server plays the demo world; a
// demo character stands in its town, seasoned (level, gold, citizenship) the first time it plays.
// With a second game port, a second game server holds the hunting ground and players go over to it
// (and back) through the login server. The log file gets one line per request and world event;
// the save file keeps accounts, characters and their state from one run to the next.
// Standard input is the servers' console: one command a line ("war start", "war end", "announce
// TEXT", "shutdown 1|2", "level NAME N"). The war runs on the server of the battle field; the other
// follows it. With --war-cycle off (on by default) a war begins only on the console's "war start".
// Accounts are best given out of sight of other users: in the environment (QV_TEST_ACCOUNTS, taken
// first) or a file of mode 0600, as "NAME:PASSWORD" entries apart by blanks or line ends;
// --account (seen by anyone through ps) is kept for tests. A --character needs its account
// before it.
#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fstream>
#include <mutex>
#include <memory>
#include <set>
#include "demo_maps.h"
#include "peer/demo_save.h"
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/world/world_console.h"
#include "peer/world/world_data.h"

namespace {

bool SplitPair(const char* text, char separator, std::string* first, std::string* second) {
    const char* at = std::strchr(text, separator);
    if (!at || at == text || !at[1]) return false;
    first->assign(text, at);
    second->assign(at + 1);
    return true;
}

const char kUsage[] =
    "usage: qv_test_servers [--login-port N] [--game-port N] [--accounts-file FILE] [--account NAME:PASSWORD]...\n"
    "                       [--character ACCOUNT:NAME]... [--demo-character ACCOUNT:NAME]\n"
    "                       [--version MAJOR.MINOR] [--seed N] [--log FILE] [--save FILE] [--news TEXT]\n"
    "                       [--second-game-port N] [--war-cycle on|off]\n"
    "Runs the test login and game servers on loopback until interrupted. Accounts (NAME:PASSWORD\n"
    "entries apart by blanks) come from QV_TEST_ACCOUNTS, a file of mode 0600 or --account.\n"
    "  --help  shows this text\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Refuse(const char* what, const std::string& arg) {
    std::fprintf(stderr, "qv_test_servers: %s '%s'\n", what, arg.c_str());
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    int loginPort = 2848;
    int gamePort = 2858;
    int secondPort = -1;
    peer::LoginServer login;
    peer::GameServer game;
    peer::GameServer second;
    uint64_t seed = 1;
    std::string logPath;
    std::string savePath;
    std::string news;
    bool warCycle = true;
    std::set<std::string> seasoned;
    if (const char* accounts = std::getenv("QV_TEST_ACCOUNTS")) {
        std::string error;
        if (!peer::AddAccountsFromText(login, accounts, &error)) {
            std::fprintf(stderr, "qv_test_servers: QV_TEST_ACCOUNTS: %s\n", error.c_str());
            return 2;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool known = arg == "--login-port" || arg == "--game-port" || arg == "--account" || arg == "--accounts-file" ||
                           arg == "--character" || arg == "--demo-character" || arg == "--version" ||
                           arg == "--seed" || arg == "--log" || arg == "--save" || arg == "--news" ||
                           arg == "--second-game-port" || arg == "--war-cycle";
        if (!known) return Refuse("unknown option", arg);
        if (i + 1 >= argc) return Refuse("no value after", arg);
        const char* value = argv[++i];
        std::string a, b;
        if (arg == "--login-port") {
            loginPort = std::atoi(value);
        } else if (arg == "--game-port") {
            gamePort = std::atoi(value);
        } else if (arg == "--second-game-port") {
            secondPort = std::atoi(value);
        } else if (arg == "--accounts-file") {
            std::string error;
            if (!peer::AddAccountsFromFile(login, value, &error)) {
                std::fprintf(stderr, "qv_test_servers: %s\n", error.c_str());
                return 2;
            }
        } else if (arg == "--account" && SplitPair(value, ':', &a, &b)) {
            login.AddAccount(a, b);
        } else if (arg == "--character" && SplitPair(value, ':', &a, &b)) {
            peer::LoginCharacter character;
            character.name = b;
            if (!login.AddCharacter(a, character)) {
                std::fprintf(stderr, "qv_test_servers: no room for %s on account %s\n", b.c_str(), a.c_str());
                return 2;
            }
        } else if (arg == "--demo-character" && SplitPair(value, ':', &a, &b)) {
            peer::LoginCharacter character;
            character.name = b;
            character.mapName = world::DemoCharacterStart().map;
            character.level = world::DemoSeasonedCharacter().level;
            character.stats = world::DemoSeasonedCharacter().stats;
            seasoned.insert(b);
            if (!login.AddCharacter(a, character)) {
                std::fprintf(stderr, "qv_test_servers: no room for %s on account %s\n", b.c_str(), a.c_str());
                return 2;
            }
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--log") {
            logPath = value;
        } else if (arg == "--save") {
            savePath = value;
        } else if (arg == "--war-cycle" && (std::strcmp(value, "on") == 0 || std::strcmp(value, "off") == 0)) {
            warCycle = std::strcmp(value, "on") == 0;
        } else if (arg == "--news") {
            news = value;
        } else if (arg == "--version" && SplitPair(value, '.', &a, &b)) {
            login.SetVersion(std::atoi(a.c_str()), std::atoi(b.c_str()));
        } else {
            return Refuse("a bad value for", arg + " " + value);
        }
    }
    if (loginPort < 0 || loginPort > 65535 || gamePort < 0 || gamePort > 65535 || secondPort > 65535) return Usage();
    const bool twoServers = secondPort >= 0;

    // Signals are taken by sigwait below, not by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::ofstream logFile;
    std::mutex logMutex;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            std::fprintf(stderr, "qv_test_servers: cannot write the log %s\n", logPath.c_str());
            return 1;
        }
    }
    game.EnableWorld(seed, true);
    game.WithWorld([&](world::World& w) {
        w.SetNews(news);
        w.SetWarCycle(warCycle);
        w.SetSeasonedCharacters(seasoned);
    });
    game.SetLog([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile.is_open()) logFile << line << std::endl;
    });
    game.SetLoginServer(&login);
    if (twoServers) {
        second.EnableWorld(seed, true);
        second.WithWorld([&](world::World& w) {
            w.SetWarCycle(warCycle);
            w.SetSeasonedCharacters(seasoned);
        });
        second.SetLog([&](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            if (logFile.is_open()) logFile << "second: " << line << std::endl;
        });
        second.SetLoginServer(&login);
        second.ShareCharacters(game);
    }
    std::unique_ptr<peer::DemoSave> save;
    if (!savePath.empty()) {
        save = std::make_unique<peer::DemoSave>(savePath);
        std::string message;
        if (!save->Load(login, &message)) std::fprintf(stderr, "qv_test_servers: %s\n", message.c_str());
        save->Attach(login, game);
        if (twoServers) save->Attach(login, second);
    }
    if (!game.Start(static_cast<uint16_t>(gamePort))) {
        std::fprintf(stderr, "qv_test_servers: cannot listen on game port %d\n", gamePort);
        return 1;
    }
    if (twoServers && !second.Start(static_cast<uint16_t>(secondPort))) {
        std::fprintf(stderr, "qv_test_servers: cannot listen on the second game port %d\n", secondPort);
        return 1;
    }
    login.SetGameServer("127.0.0.1", game.Port());
    if (!login.Start(static_cast<uint16_t>(loginPort))) {
        std::fprintf(stderr, "qv_test_servers: cannot listen on login port %d\n", loginPort);
        return 1;
    }
    if (twoServers) {
        // Each server sends players bound for the other's maps to the login server.
        std::set<std::string> held(world::SecondServerMaps().begin(), world::SecondServerMaps().end()), others;
        for (const tools::DemoWorldMap& m : tools::DemoWorldMaps())
            if (!held.count(m.name)) others.insert(m.name);
        for (const std::string& map : held) login.SetMapServer(map, "127.0.0.1", second.Port());
        game.WithWorld([&](world::World& w) { w.SetMapsElsewhere(held, "127.0.0.1", login.Port()); });
        second.WithWorld([&](world::World& w) { w.SetMapsElsewhere(others, "127.0.0.1", login.Port()); });
    }
    std::printf("login %u\ngame %u\n", login.Port(), game.Port());
    if (twoServers) std::printf("second game %u\n", second.Port());
    std::fflush(stdout);

    // Until a signal: console lines are run as they come, and the world's characters are saved
    // now and then on the way.
    const auto saveEvery = std::chrono::seconds(30);
    auto lastSave = std::chrono::steady_clock::now();
    const timespec noWait{0, 0};
    bool console = true;
    std::string pending;
    while (sigtimedwait(&signals, nullptr, &noWait) < 0) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&in, console ? 1 : 0, 250);
        if (console && ready > 0) {
            char chunk[512];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) {
                console = false;  // the console was closed; the servers go on
            } else {
                pending.append(chunk, static_cast<size_t>(got));
                for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                    const std::string line = pending.substr(0, end);
                    const std::string reply = game.WithWorld([&](world::World& w) {
                        if (!twoServers) return world::RunConsoleLine({&w}, line);
                        return second.WithWorld([&](world::World& v) { return world::RunConsoleLine({&w, &v}, line); });
                    });
                    if (!reply.empty()) std::printf("%s\n", reply.c_str());
                    std::fflush(stdout);
                }
                if (pending.size() > 4096) pending.clear();  // no line is this long
            }
        }
        // The first server follows the war of the second, which holds the battle field.
        if (twoServers) game.WithWorld([&](world::World& w) { second.WithWorld([&](world::World& v) { world::RelayWar(v, w); }); });
        if (save && std::chrono::steady_clock::now() - lastSave >= saveEvery) {
            // Each world hands over its characters under its lock; the file is written after.
            game.WithWorld([](world::World& w) { w.SaveAll(); });
            if (twoServers) second.WithWorld([](world::World& w) { w.SaveAll(); });
            lastSave = std::chrono::steady_clock::now();
        }
        std::string error;
        if (save && !save->WriteIfChanged(&error)) std::fprintf(stderr, "qv_test_servers: %s\n", error.c_str());
    }
    login.Stop();
    game.Stop();
    second.Stop();
    if (save) {
        std::string error;
        if (!save->Write(&error)) std::fprintf(stderr, "qv_test_servers: %s\n", error.c_str());
    }
    return 0;
}
