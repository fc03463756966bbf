// Shared by the message fuzz targets: one game object on the headless host in a scratch folder,
// and a socket provider that never leaves the process, so that no server message can make the
// client connect anywhere or look a name up in the network.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "core/entry.h"
#include "core/game.h"
#include "core/xsocket.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/sockets.h"
#include "platform/blend_tables.h"
#include "../kit/ready_connection.h"
#include "core/message_ids.h"
#include "fuzz_scratch.h"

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

// The one game object, made on the first call; its files are in the target's scratch folder.
inline CGame& Game() {
    static CGame* game = nullptr;
    if (!game) {
        static NoNetwork network;
        host::SetSocketProvider(&network);
        host::SelectBackend(host::BackendKind::Headless);
        host::SetManualClock(true);
        host::SetClock(100000);
        fuzzscratch::Enter();
        game = new CGame();
        g_game = game;
    }
    return *game;
}

// The game object with its main window, display and mouse, as start-up leaves them (made once).
inline CGame& GameWithDisplay() {
    CGame& game = Game();
    static const bool opened = [&game] {
        FillTintTables();
        RegisterMainWindowClass(nullptr);
        if (!CreateMainWindow(nullptr)) abort();
        game.display.displayMode = 2;
        game.display.fullScreen = 0;
        if (!game.display.CreateDisplay(g_mainWindow)) abort();
        game.mouseInput.OpenMouse(g_mainWindow, nullptr);
        game.windowActive = 1;
        return true;
    }();
    (void)opened;
    return game;
}

// The message ids the dispatcher knows. A message whose first byte is below their count has its
// id replaced by the one that byte names, so that mutations reach every handler.
inline constexpr uint32_t KNOWN_IDS[] = {
    MSG_CHAT, MSG_ENTER_WORLD_REPLY, MSG_MAP_ENTRY, MSG_WAREHOUSE_WITHDRAW_REPLY, MSG_TRAVEL_DESTINATIONS,
    MSG_TRAVEL_REFUSED, MSG_BATTLEFIELD_DESTINATIONS, MSG_NOTIFY, MSG_MOTION_REPLY, MSG_OBJECT_MOTION,
    MSG_OBJECT_ENTER_LEAVE, MSG_WORLD_EVENT, MSG_INVENTORY_DATA, MSG_PLAYER_PROFILE, MSG_GUILD_CREATE_REPLY,
    MSG_GUILD_DISBAND_REPLY, MSG_CITIZENSHIP_REPLY, MSG_CELL_OBJECT, MSG_ARENA_BOOKING_REPLY, MSG_NEWS_TEXT,
    MSG_OBSERVER_MOVE_REPLY,
};
inline constexpr size_t KNOWN_COUNT = sizeof KNOWN_IDS / sizeof KNOWN_IDS[0];

// The message of the fuzz bytes in a block of its own size (so that a read past it is caught),
// with the known id put in; the caller frees it.
inline uint8_t* MessageFrom(const uint8_t* data, size_t size) {
    uint8_t* payload = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(payload, data, size);
    if (size >= 4 && payload[0] < KNOWN_COUNT) {
        const uint32_t id = KNOWN_IDS[payload[0]];
        for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(id >> (8 * i));
    }
    return payload;
}

// Hands a message to the dispatcher as the game connection does, so that a handler that closes
// the connection defers the delete until the dispatch has returned.
inline void Deliver(CGame& game, const uint8_t* payload, size_t length) {
    XSocket* const connection = game.gameSocket;
    game.dispatchSocket = connection;
    game.dispatchSocketLost = 0;
    game.DispatchGameMessage(payload, static_cast<int>(length));
    game.dispatchSocket = nullptr;
    if (game.dispatchSocketLost) delete connection;
    game.dispatchSocketLost = 0;
}

}  // namespace fuzzgame
