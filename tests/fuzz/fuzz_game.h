// Shared by the message fuzz targets: one game object on the headless host in a scratch folder,
// and a socket provider that never leaves the process, so that no server message can make the
// client connect anywhere or look a name up.
#pragma once
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>
#include <cstdio>
#include "core/game.h"
#include "core/xsocket.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/sockets.h"
#include "../kit/ready_connection.h"

// Fontconfig keeps its configuration for the life of the process once text is first measured
// or drawn (the screenshot stamp does); that cache is not a leak of the client's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fuzzgame {

class NoNetwork : public host::SocketProvider {
public:
    host::SOCKET Socket(int, int, int) override { return next_++; }
    int Connect(host::SOCKET, const host::SOCKADDR_IN*, int) override {
        host::WSASetLastError(host::WSAEWOULDBLOCK);
        return host::SOCKET_ERROR;
    }
    int AsyncSelect(host::SOCKET, HWND, UINT, long) override { return 0; }
    int Recv(host::SOCKET, char*, int, int) override {
        host::WSASetLastError(host::WSAEWOULDBLOCK);
        return host::SOCKET_ERROR;
    }
    int Send(host::SOCKET, const char*, int length, int) override { return length; }
    int SetSockOpt(host::SOCKET, int, int, const char*, int) override { return 0; }
    int Shutdown(host::SOCKET, int) override { return 0; }
    int CloseSocket(host::SOCKET) override { return 0; }
    host::HOSTENT* GetHostByName(const char*) override { return nullptr; }
    void CloseAll() override {}

private:
    host::SOCKET next_ = 100;
};

inline char g_dir[] = "/tmp/qvfuzzgame.XXXXXX";

inline void RemoveScratchFolder() {
    nftw(g_dir, [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
         FTW_DEPTH | FTW_PHYS);
}

// The one game object, made on the first call. It works in a scratch folder of its own, so
// give corpus folders as absolute paths; a crash leaves its artifact in that folder.
inline CGame& Game() {
    static CGame* game = nullptr;
    if (!game) {
        static NoNetwork network;
        host::SetSocketProvider(&network);
        host::SelectBackend(host::BackendKind::Headless);
        host::SetManualClock(true);
        host::SetClock(100000);
        if (!mkdtemp(g_dir) || chdir(g_dir) != 0) abort();
        std::fprintf(stderr, "INFO: the game object works in %s\n", g_dir);
        setenv("XDG_CONFIG_HOME", g_dir, 1);
        atexit(RemoveScratchFolder);
        game = new CGame();
        g_game = game;
    }
    return *game;
}

}  // namespace fuzzgame
