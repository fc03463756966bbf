// Keeps the demo's servers in their save file: the login server's accounts and characters and the
// world's character states are read at start, and written after every change of an account, after
// every stay that ends and every save round of the worlds (by the servers' loop, outside the
// world's lock), and when it goes.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/world/world_store.h"

namespace peer {

// The world's record of a character made by the login server.
world::CharacterBase CharacterBaseOf(const LoginCharacter& c, const std::string& account);

class DemoSave {
public:
    explicit DemoSave(std::string path) : path_(std::move(path)) {}
    // Unbinds the servers, which may outlive it, and writes what changed.
    ~DemoSave();
    DemoSave(const DemoSave&) = delete;
    DemoSave& operator=(const DemoSave&) = delete;
    // Reads the file into the login server (accounts it already has are replaced by the file's)
    // and keeps the character states; message tells of a damaged file set aside.
    bool Load(LoginServer& login, std::string* message);
    // Binds the servers: the world's characters load and save here, account changes save. A
    // second game server is bound with a second call.
    void Attach(LoginServer& login, GameServer& game);
    // Writes the file now; false (with error) when it could not. The world's saves (at a
    // disconnect, a transfer, SaveAll) only keep the state in memory: the file is written here,
    // outside the world's lock.
    bool Write(std::string* error);
    // Writes the file when a character or account changed since the last write.
    bool WriteIfChanged(std::string* error);

private:
    std::string path_;
    LoginServer* login_ = nullptr;
    std::vector<GameServer*> games_;
    std::mutex mutex_;  // characters_ and changed_
    std::map<std::string, world::Character> characters_;
    bool changed_ = false;
    std::mutex writeMutex_;
};

}  // namespace peer
