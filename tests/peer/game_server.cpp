// The test game server: the enter-world reply and a record of every request, and the demo world
// on its connections when it is enabled.
#include "peer/game_server.h"
#include <chrono>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/message_writer.h"
#include "world/notify_ids.h"
#include "peer/demo_save.h"
#include "peer/login_server.h"

namespace peer {

// The handler captures this, so the object must stay at its address while server_ can call it.
GameServer::GameServer() {
    server_.SetMessageHandler([this](PeerServer&, int connection, const uint8_t* payload, int length, uint8_t key) {
        OnMessage(connection, payload, length, key);
    });
}

// Stop saves the world once more, so a store set from outside must still be usable here or have
// been replaced first, as DemoSave's destructor does.
GameServer::~GameServer() { Stop(); }

// Call this before Start, which launches the ticker only when a world exists, and before
// SetCharacterStore, which does nothing without one. The store installed here is the default that
// SetCharacterStore replaces.
void GameServer::EnableWorld(uint64_t seed, bool autoTick) {
    world_ = std::make_unique<world::World>(seed);
    autoTick_ = autoTick;
    world::WorldSink sink;
    sink.send = [this](int connection, const world::Bytes& message) {
        if (recordSent_) {
            // The world sends under worldMutex_, so the order is worldMutex_ first, then mutex_.
            // Code holding mutex_ must not go on to take worldMutex_, or the two could deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            sent_[connection].push_back(message);
        }
        server_.Send(connection, message.data(), static_cast<int>(message.size()), 0);
        // Comes after the send, so the message that sets off a fault still goes out ahead of it.
        WatchForFault(connection, message);
    };
    sink.close = [this](int connection) { server_.Close(connection); };
    sink.log = [this](const std::string& line) {
        if (log_) log_(line);
    };
    world_->SetSink(sink);
    world_->SetTicketCheck([this](const std::string& name, const std::string& account, const uint8_t* ticket,
                                  uint32_t value) {
        std::lock_guard<std::mutex> lock(mutex_);
        return !full_ && (!login_ || login_->CheckTicket(name, account, ticket, value));
    });
    // Characters come from the login server and are kept here between two stays.
    world::CharacterStore store;
    store.base = [this](const std::string& name, const std::string& account, world::CharacterBase* out) {
        const LoginServer* login;
        {
            // Only the pointer is copied under mutex_; the lookup itself runs without it.
            std::lock_guard<std::mutex> lock(mutex_);
            login = login_;
        }
        // With no login server every name is accepted and out keeps the values the caller gave it.
        if (!login) return true;
        LoginCharacter c;
        if (!login->FindCharacter(account, name, &c)) return false;
        *out = CharacterBaseOf(c, account);
        return true;
    };
    store.load = [this](const std::string& name, world::Character* out) {
        // keeper_ is read at each call, so a ShareCharacters made after EnableWorld still takes
        // effect. The lock is the keeper's own, because two servers sharing one map each have a
        // separate worldMutex_.
        std::lock_guard<std::mutex> lock(keeper_->keptMutex_);
        auto it = keeper_->kept_.find(name);
        if (it == keeper_->kept_.end()) return false;
        *out = it->second;
        return true;
    };
    store.save = [this](const world::Character& c) {
        std::lock_guard<std::mutex> lock(keeper_->keptMutex_);
        keeper_->kept_[c.name] = c;
    };
    world_->SetStore(store);
    server_.SetConnectHandler([this](PeerServer&, int connection) {
        std::lock_guard<std::mutex> lock(worldMutex_);
        world_->Connected(connection);
    });
    server_.SetDisconnectHandler([this](PeerServer&, int connection) {
        std::lock_guard<std::mutex> lock(worldMutex_);
        world_->Disconnected(connection);
    });
}

void GameServer::ArmFault(FaultPoint point, Misbehaviour mode, bool flood) {
    std::lock_guard<std::mutex> lock(worldMutex_);
    // Starting from a fresh Fault clears struck and the step count, so a fault can be armed again
    // after it has struck.
    fault_ = Fault{};
    fault_.armed = true;
    fault_.point = point;
    fault_.mode = mode;
    fault_.flood = flood;
}

bool GameServer::FaultStruck() const {
    std::lock_guard<std::mutex> lock(worldMutex_);
    return fault_.struck;
}

// Runs under the world's lock, after each message the world sent.
void GameServer::WatchForFault(int connection, const std::vector<uint8_t>& message) {
    // One arming strikes at most once. Messages under six bytes are too short to hold the id and
    // command compared below.
    if (!fault_.armed || fault_.struck || message.size() < 6) return;
    const CMessageReader r(message.data(), static_cast<int>(message.size()));
    bool strike = false;
    switch (fault_.point) {
        case FaultPoint::AfterMapEntry: strike = r.MessageId() == MSG_INVENTORY_DATA; break;
        case FaultPoint::MidWalk:
            // Strikes on the second accepted step: the first raises the count to 1, the second to
            // 2. Steps of all connections share this count.
            if (r.MessageId() == MSG_MOTION_REPLY && r.Command() == MOTION_ACCEPTED) strike = ++fault_.acceptedSteps == 2;
            break;
        case FaultPoint::DialogWaiting:
            strike = r.MessageId() == MSG_NOTIFY && (r.Command() == NOTE_SELL_QUOTE || r.Command() == NOTE_REPAIR_QUOTE);
            break;
    }
    if (!strike) return;
    fault_.struck = true;
    if (fault_.flood) {
        // Server texts, one after the other, far more than a screen shows.
        for (int i = 0; i < 3000; ++i) {
            // Sent straight through server_, not the world's sink, so these texts are neither
            // recorded in sent_ nor passed back into this method.
            world::Bytes note = world::Notify(NOTE_SERVER_TEXT, world::MessageBuilder().Text("Flood_" + std::to_string(i), 16).Take());
            server_.Send(connection, note.data(), static_cast<int>(note.size()), 0);
        }
    } else if (fault_.mode == Misbehaviour::EarlyClose) {
        server_.Close(connection);
    } else {
        server_.SetMisbehaviour(fault_.mode);
    }
}

void GameServer::SetCharacterStore(world::CharacterStore store) {
    std::lock_guard<std::mutex> lock(worldMutex_);
    if (world_) world_->SetStore(std::move(store));
}

// Affects only the store that EnableWorld installs; the keeper must outlive its use by this
// server.
void GameServer::ShareCharacters(GameServer& keeper) { keeper_ = &keeper; }

void GameServer::SetLog(std::function<void(const std::string& line)> log) { log_ = std::move(log); }

void GameServer::SetRecordSent(bool record) { recordSent_ = record; }

std::vector<std::vector<uint8_t>> GameServer::Sent(int connection) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sent_.find(connection);
    return it == sent_.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
}

std::vector<int> GameServer::SentConnections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> out;
    for (const auto& [connection, messages] : sent_) out.push_back(connection);
    return out;
}

void GameServer::Tick(int count) {
    int ran = 0;
    {
        std::lock_guard<std::mutex> lock(worldMutex_);
        // All the ticks run under one hold of the lock, so no request is handled between them.
        // Without a world none run and none are counted.
        for (; ran < count && world_; ++ran) world_->Tick();
    }
    // Counted after the ticks are done, so a thread woken in WaitForTicks finds their effects in
    // place.
    CountHandled(0, static_cast<uint64_t>(ran));
}

void GameServer::CountHandled(uint64_t requests, uint64_t ticks) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handled_.requests += requests;
        handled_.ticks += ticks;
    }
    changed_.notify_all();
}

GameServer::Handled GameServer::HandledCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handled_;
}

std::vector<GameRequest> GameServer::HandledRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Requests are recorded on arrival but counted only once handled. With three recorded and two
    // handled, this asks for the first two.
    return requests_.FirstOf(handled_.requests);
}

// The number is a total since the server was made, not a count from now: to wait for one more,
// take HandledCount first and add one. Gives false on timeout.
bool GameServer::WaitForHandled(uint64_t requests, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handled_.requests >= requests; });
}

bool GameServer::WaitForTicks(uint64_t ticks, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handled_.ticks >= ticks; });
}

bool GameServer::Start(uint16_t port) {
    if (!server_.Start(port)) return false;
    if (world_ && autoTick_) {
        stopping_ = false;
        ticker_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(tickerMutex_);
            auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(world::kTickMs);
            while (!stopping_) {
                // May wake early; TicksDue then gives 0 and the loop waits again for the same
                // moment.
                tickerWake_.wait_until(lock, next);
                if (stopping_) break;
                const int due = TicksDue(std::chrono::steady_clock::now(), &next);
                if (due == 0) continue;
                // The lock is dropped while the world runs, so Stop can set stopping_ without
                // waiting for the ticks.
                lock.unlock();
                Tick(due);
                lock.lock();
            }
        });
    }
    return true;
}

// Tells how many ticks are owed and moves next past now. Exactly at next, one is due; two and a
// half steps late gives 2 + 1 = 3, and next lands half a step ahead of now. Advancing by whole
// steps keeps the rhythm from drifting.
int TicksDue(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point* next) {
    const auto step = std::chrono::milliseconds(world::kTickMs);
    if (now < *next) return 0;
    const auto behind = (now - *next) / step + 1;
    if (behind > kMostTicksCaughtUp) {
        // Too far behind to catch up: the world runs the most it may and keeps time from now.
        *next = now + step;
        return kMostTicksCaughtUp;
    }
    *next += behind * step;
    return static_cast<int>(behind);
}

// The order matters: the ticker is joined and the connections stopped before SaveAll, so the saved
// state is the last one. A second call skips the join but saves again.
void GameServer::Stop() {
    {
        // Setting the flag under tickerMutex_ keeps the wake-up from falling between the ticker's
        // check and its wait, where it would be missed.
        std::lock_guard<std::mutex> lock(tickerMutex_);
        stopping_ = true;
    }
    tickerWake_.notify_all();
    if (ticker_.joinable()) ticker_.join();
    server_.Stop();
    if (world_) {
        std::lock_guard<std::mutex> lock(worldMutex_);
        world_->SaveAll();
    }
}

// The pointer is not owned; the login server must stay alive while requests can still be checked
// against it.
void GameServer::SetLoginServer(const LoginServer* login) {
    std::lock_guard<std::mutex> lock(mutex_);
    login_ = login;
}

void GameServer::SetFull(bool full) {
    std::lock_guard<std::mutex> lock(mutex_);
    full_ = full;
}

void GameServer::Send(int connection, const std::vector<uint8_t>& payload, uint8_t key) {
    server_.Send(connection, payload.data(), static_cast<int>(payload.size()), key);
}

std::vector<GameRequest> GameServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.Kept();
}

uint64_t GameServer::RequestsReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.Total();
}

// Requests that came earlier and are still kept count too, so this may return at once. It tells of
// arrival only; use WaitForHandled when the request's effect is needed.
bool GameServer::WaitForRequest(uint32_t msgId, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.Any([&](const GameRequest& r) { return r.msgId == msgId; }); });
}

// Each request is recorded, then handled, then counted, and the waiting methods rely on that
// order. mutex_ is released before worldMutex_ is taken, since the world takes mutex_ itself when
// it sends.
void GameServer::OnMessage(int connection, const uint8_t* payload, int length, uint8_t key) {
    GameRequest request;
    const CMessageReader r(payload, length);
    request.connection = connection;
    request.msgId = r.MessageId();
    request.command = r.Command();
    request.key = key;
    // A negative length is stored as an empty payload.
    request.payload.assign(payload, payload + (length > 0 ? length : 0));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.Add(request);
    }
    changed_.notify_all();
    if (world_) {
        std::lock_guard<std::mutex> lock(worldMutex_);
        world_->Handle(connection, payload, length);
    } else if (request.msgId == MSG_ENTER_WORLD) {
        AnswerEnterWorld(request);
    }
    CountHandled(1, 0);
}

// Used only when no world is enabled. A refused player gets a reject reply, and the connection is
// not closed here.
void GameServer::AnswerEnterWorld(const GameRequest& request) {
    const CMessageReader r(request.payload.data(), static_cast<int>(request.payload.size()));
    // Ten characters of text and a closing zero.
    char name[11];
    char account[11];
    r.Text(6, 10, name, sizeof name);
    r.Text(16, 10, account, sizeof account);
    uint8_t ticket[16];
    // The 16 ticket bytes at 37 end right before the value read at 53.
    r.Bytes(37, sizeof ticket, ticket);
    bool accepted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        accepted = !full_ && (!login_ || login_->CheckTicket(name, account, ticket, r.U32(53)));
    }
    // The reply is a bare six-byte header; its type alone carries the answer.
    std::vector<uint8_t> reply(6, 0);
    CMessageWriter(reinterpret_cast<char*>(reply.data()), 6)
        .Header(MSG_ENTER_WORLD_REPLY, accepted ? MSGTYPE_CONFIRM : MSGTYPE_REJECT);
    Send(request.connection, reply, 0x2B);
}

}  // namespace peer
