// A game server for tests and the demo: it answers the enter-world request (checking the values
// that the login server handed over, when it is given one) and records every request. With the
// world on, it plays the demo world (tests/peer/world) over its connections, on a tick of its own
// or on ticks the test gives.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include "peer/peer_server.h"
#include "peer/request_record.h"
#include "peer/world/world.h"

namespace peer {

class LoginServer;

// The world's ticker keeps a fixed step: after a stall it runs the ticks it missed, so that timed
// rules keep time, at most kMostTicksCaughtUp at once (a longer stall is given up and the step
// starts again from now). TicksDue says how many ticks are due at now and moves next on.
constexpr int kMostTicksCaughtUp = 50;
int TicksDue(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point* next);

// Where in the world's flow an armed fault strikes: right after the map entry (and the player's
// data that follows it), in the middle of a walk (after the second accepted step), or while a
// dialog waits for its answer (after a sale or repair quote).
enum class FaultPoint { AfterMapEntry, MidWalk, DialogWaiting };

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
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Enter-world requests must carry what this login server handed over (null: any is taken).
    void SetLoginServer(const LoginServer* login);
    // While full, every enter-world request is rejected.
    void SetFull(bool full);
    // Plays the demo world under the seed (before Start). autoTick runs its tick on a thread of
    // its own every tick period; without it the test ticks the world with Tick.
    void EnableWorld(uint64_t seed = 1, bool autoTick = true);
    bool WorldEnabled() const { return world_ != nullptr; }
    // Runs fn on the world under its lock (the world must be enabled).
    template <class F>
    auto WithWorld(F fn) {
        std::lock_guard<std::mutex> lock(worldMutex_);
        return fn(*world_);
    }
    // From the point on, the messages to the client misbehave in the mode (EarlyClose closes the
    // connection there); with flood, a flood of notifications goes out there instead.
    void ArmFault(FaultPoint point, Misbehaviour mode, bool flood = false);
    bool FaultStruck() const;
    // Ticks of the world when it does not tick by itself.
    void Tick(int count = 1);
    // Where the world keeps its characters and writes its log lines.
    void SetCharacterStore(world::CharacterStore store);
    // Keeps this server's characters with the keeper's (before Start): a character that moves
    // between the two servers takes its state along.
    void ShareCharacters(GameServer& keeper);
    void SetLog(std::function<void(const std::string& line)> log);

    PeerServer& Framing() { return server_; }
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return server_.Port(); }

    // Sends one message to a client connection (scrambled when key is not 0).
    void Send(int connection, const std::vector<uint8_t>& payload, uint8_t key = 0);

    // The latest requests received (a bounded record: see RequestRecord), oldest first, and the
    // count of every request received.
    std::vector<GameRequest> Requests() const;
    uint64_t RequestsReceived() const;
    // What the server has dealt with: requests answered or handled by the world (in the order they
    // arrived), and world ticks run.
    struct Handled {
        uint64_t requests = 0;
        uint64_t ticks = 0;
    };
    Handled HandledCount() const;
    // The requests dealt with so far that the record still keeps, in order.
    std::vector<GameRequest> HandledRequests() const;
    // Waits until this many requests have been dealt with, or this many ticks run.
    bool WaitForHandled(uint64_t requests, int timeoutMs) const;
    bool WaitForTicks(uint64_t ticks, int timeoutMs) const;
    // Every message the world sent to a connection (recorded when asked before Start).
    void SetRecordSent(bool record);
    std::vector<std::vector<uint8_t>> Sent(int connection) const;
    // The connections that messages were recorded for.
    std::vector<int> SentConnections() const;
    // Waits until a request with this id has arrived.
    bool WaitForRequest(uint32_t msgId, int timeoutMs) const;

private:
    void OnMessage(int connection, const uint8_t* payload, int length, uint8_t key);
    void AnswerEnterWorld(const GameRequest& request);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    RequestRecord<GameRequest> requests_;
    Handled handled_;  // under mutex_
    void CountHandled(uint64_t requests, uint64_t ticks);
    const LoginServer* login_ = nullptr;
    bool full_ = false;
    std::unique_ptr<world::World> world_;
    mutable std::mutex worldMutex_;
    // Characters between two stays, under keptMutex_ (servers that share them use the keeper's).
    std::map<std::string, world::Character> kept_;
    std::mutex keptMutex_;
    GameServer* keeper_ = this;
    bool autoTick_ = false;
    bool recordSent_ = false;
    struct Fault {
        bool armed = false;
        bool struck = false;
        FaultPoint point = FaultPoint::AfterMapEntry;
        Misbehaviour mode = Misbehaviour::None;
        bool flood = false;
        int acceptedSteps = 0;
    } fault_;  // under worldMutex_
    void WatchForFault(int connection, const std::vector<uint8_t>& message);
    std::map<int, std::vector<std::vector<uint8_t>>> sent_;
    std::function<void(const std::string&)> log_;
    std::thread ticker_;
    std::mutex tickerMutex_;
    std::condition_variable tickerWake_;
    bool stopping_ = false;
    PeerServer server_;
};

}  // namespace peer
