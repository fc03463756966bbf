// A game server for tests and the demo: it answers the enter-world request (checking the values
// that the login server handed over, when it is given one) and records every request; handlers
// for further message ids are added by the tests that need them.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include "peer/peer_server.h"

namespace peer {

class LoginServer;

// One request as the server received it.
struct GameRequest {
    int connection = 0;
    uint32_t msgId = 0;
    uint16_t command = 0;
    uint8_t key = 0;
    std::vector<uint8_t> payload;
};

class GameServer {
public:
    // Answers one request; runs on the server thread.
    using RequestHandler = std::function<void(GameServer& server, const GameRequest& request)>;

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Enter-world requests must carry what this login server handed over (null: any is taken).
    void SetLoginServer(const LoginServer* login);
    // While full, every enter-world request is rejected.
    void SetFull(bool full);
    // Puts a handler in place for one message id (replacing the built-in one, if any).
    void On(uint32_t msgId, RequestHandler handler);

    PeerServer& Framing() { return server_; }
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return server_.Port(); }

    // Sends one message to a client connection (scrambled when key is not 0).
    void Send(int connection, const std::vector<uint8_t>& payload, uint8_t key = 0);

    std::vector<GameRequest> Requests() const;
    // Waits until a request with this id has arrived.
    bool WaitForRequest(uint32_t msgId, int timeoutMs) const;

private:
    void OnMessage(int connection, const uint8_t* payload, int length, uint8_t key);
    void AnswerEnterWorld(const GameRequest& request);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<GameRequest> requests_;
    std::map<uint32_t, RequestHandler> handlers_;
    const LoginServer* login_ = nullptr;
    bool full_ = false;
    PeerServer server_;
};

}  // namespace peer
