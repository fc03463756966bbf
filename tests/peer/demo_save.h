// Keeps the demo's servers in their save file: the login server's accounts and characters and the
// world's character states are read at start, and written after every change of an account, every
// stay that ends, and now and then while the servers run.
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
    // Unbinds the servers, which may outlive it.
    ~DemoSave();
    DemoSave(const DemoSave&) = delete;
    DemoSave& operator=(const DemoSave&) = delete;
    // Reads the file into the login server (accounts it already has are replaced by the file's)
    // and keeps the character states; message tells of a damaged file set aside.
    bool Load(LoginServer& login, std::string* message);
    // Binds the servers: the world's characters load and save here, account changes save. A
    // second game server is bound with a second call.
    void Attach(LoginServer& login, GameServer& game);
    // Writes the file now; false (with error) when it could not.
    bool Write(std::string* error);

private:
    std::string path_;
    LoginServer* login_ = nullptr;
    std::vector<GameServer*> games_;
    std::mutex mutex_;
    std::map<std::string, world::Character> characters_;
    // Salted hashes of accounts whose password was given in the clear, by account name.
    std::map<std::string, std::pair<std::string, std::string>> hashes_;
};

}  // namespace peer
