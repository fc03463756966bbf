// The test game server: the enter-world reply and a record of every request.
#include "peer/game_server.h"
#include <chrono>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/message_writer.h"
#include "peer/login_server.h"

namespace peer {

GameServer::GameServer() {
    server_.SetMessageHandler([this](PeerServer&, int connection, const uint8_t* payload, int length, uint8_t key) {
        OnMessage(connection, payload, length, key);
    });
    handlers_[MSG_ENTER_WORLD] = [](GameServer& s, const GameRequest& r) { s.AnswerEnterWorld(r); };
}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(uint16_t port) { return server_.Start(port); }

void GameServer::Stop() { server_.Stop(); }

void GameServer::SetLoginServer(const LoginServer* login) {
    std::lock_guard<std::mutex> lock(mutex_);
    login_ = login;
}

void GameServer::SetFull(bool full) {
    std::lock_guard<std::mutex> lock(mutex_);
    full_ = full;
}

void GameServer::On(uint32_t msgId, RequestHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[msgId] = std::move(handler);
}

void GameServer::Send(int connection, const std::vector<uint8_t>& payload, uint8_t key) {
    server_.Send(connection, payload.data(), static_cast<int>(payload.size()), key);
}

std::vector<GameRequest> GameServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool GameServer::WaitForRequest(uint32_t msgId, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const GameRequest& r : requests_) {
            if (r.msgId == msgId) return true;
        }
        return false;
    });
}

void GameServer::OnMessage(int connection, const uint8_t* payload, int length, uint8_t key) {
    GameRequest request;
    const CMessageReader r(payload, length);
    request.connection = connection;
    request.msgId = r.MessageId();
    request.command = r.Command();
    request.key = key;
    request.payload.assign(payload, payload + (length > 0 ? length : 0));
    RequestHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        auto it = handlers_.find(request.msgId);
        if (it != handlers_.end()) handler = it->second;
    }
    changed_.notify_all();
    if (handler) handler(*this, request);
}

void GameServer::AnswerEnterWorld(const GameRequest& request) {
    const CMessageReader r(request.payload.data(), static_cast<int>(request.payload.size()));
    char name[11];
    char account[11];
    r.Text(6, 10, name, sizeof name);
    r.Text(16, 10, account, sizeof account);
    uint8_t ticket[16];
    r.Bytes(37, sizeof ticket, ticket);
    bool accepted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        accepted = !full_ && (!login_ || login_->CheckTicket(name, account, ticket, r.U32(53)));
    }
    std::vector<uint8_t> reply(6, 0);
    CMessageWriter(reinterpret_cast<char*>(reply.data()), 6)
        .Header(MSG_ENTER_WORLD_REPLY, accepted ? MSGTYPE_CONFIRM : MSGTYPE_REJECT);
    Send(request.connection, reply, 0x2B);
}

}  // namespace peer
