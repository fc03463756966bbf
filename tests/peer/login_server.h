// A login server for tests and the demo: accounts and their characters in memory, and the
// server side of every login request (log in, new account, new character, enter game, delete
// character, change password) with its real replies, refusals included. Each request is
// answered on its own connection; the client closes it after the reply.
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "peer/peer_server.h"
#include "peer/request_record.h"
#include "peer/world/world_looks.h"

namespace peer {

struct LoginCharacter {
    std::string name;
    world::Looks looks;
    std::array<int, 6> stats{10, 10, 10, 10, 10, 10};
    int level = 1;
    uint32_t experience = 0;
    std::array<uint16_t, 4> appr{};  // appearance words; word 1 is packed from the look when 0
    uint32_t apprColour = 0;
    // The last time the character left the world: year, month, day, hour, minute (year 0: never).
    std::array<int, 5> logout{};
    std::string mapName = "default";
    bool inUse = false;
};

struct LoginAccount {
    std::string name;
    // The password as set in this run, in memory only (empty for an account read from the save),
    // and its salted hash, made once when it is set and the only form that is saved.
    std::string password;
    std::string passwordSalt;
    std::string passwordHash;
    std::string email;
    std::string quiz;
    std::string answer;
    bool blocked = false;
    std::array<int, 3> blockDate{};  // year, month, day
    std::vector<LoginCharacter> characters;
};

// One request as the server received it.
struct LoginRequest {
    uint32_t msgId = 0;
    uint16_t command = 0;
    uint8_t key = 0;
    std::vector<uint8_t> payload;
    uint16_t replySubType = 0;
};

// What an enter-game request handed over, for the game server's check.
struct EnterTicket {
    std::string character;
    std::string account;
    std::array<uint8_t, 16> ticket{};
    uint32_t value = 0;
};

class LoginServer {
public:
    LoginServer();
    ~LoginServer();
    LoginServer(const LoginServer&) = delete;
    LoginServer& operator=(const LoginServer&) = delete;

    // Set up before or while running (every call is thread-safe).
    void AddAccount(const std::string& name, const std::string& password);
    bool AddCharacter(const std::string& account, const LoginCharacter& character);
    void BlockAccount(const std::string& account, int year, int month, int day);
    void SetCharacterInUse(const std::string& character, bool inUse);
    // The game server that enter-game requests are sent to.
    void SetGameServer(const std::string& address, uint16_t port);
    // Another game server that holds a map: enter-game requests that name the map go there.
    void SetMapServer(const std::string& map, const std::string& address, uint16_t port);
    // The version in the character list (3.51 is the client's).
    void SetVersion(int major, int minor);
    // A reason byte that refuses every enter-game request (0: none).
    void SetEnterRefusal(int reason);
    // Worlds that log-ins may name; any other gets LOGRES_WORLD_SERVER_INACTIVE.
    void SetWorlds(const std::vector<std::string>& worlds);

    // The framing server underneath (its misbehaviour is set before Start).
    PeerServer& Framing() { return server_; }
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return server_.Port(); }

    // State seen by tests: the latest requests received (a bounded record: see RequestRecord),
    // and a wait for this many received in all.
    std::vector<LoginRequest> Requests() const;
    bool WaitForRequests(size_t count, int timeoutMs) const;
    // Requests dealt with (answered, and their changes told), in all.
    size_t RequestsHandled() const;
    bool WaitForHandled(size_t count, int timeoutMs) const;
    bool FindAccount(const std::string& name, LoginAccount* out) const;
    // A character of an account, as the game server takes it over.
    bool FindCharacter(const std::string& account, const std::string& name, LoginCharacter* out) const;
    // Every account with its characters, and accounts put back from a save file: each replaces
    // the account of its name, and the others are kept.
    std::vector<LoginAccount> Accounts() const;
    void RestoreAccounts(const std::vector<LoginAccount>& accounts);
    // Called (outside the server's lock) after a request changed an account or a character.
    void SetChangeHandler(std::function<void()> changed);
    // Keeps what the world changed of a character (level, map) for the character list.
    void UpdateCharacter(const std::string& account, const std::string& name, int level, const std::string& mapName);
    // Stamps the character's last logout with the local time now.
    void RecordLogout(const std::string& account, const std::string& name);
    // True when an enter-game reply handed over exactly this ticket for this character.
    bool CheckTicket(const std::string& character, const std::string& account, const uint8_t* ticket,
                     uint32_t value) const;

private:
    // The password check of an account that holds only its stretched hash. The stretch is slow, so
    // it runs outside mutex_: the request is answered once the hash it was checked against is
    // still the account's.
    struct PasswordCheck {
        std::string account, password, salt, hash;
        bool wanted = false;  // Answer needs this check before it can reply
        bool done = false;
        bool matches = false;
    };
    // A new password (a new account's, a changed one) stretched before the lock is taken.
    struct NewPassword {
        std::string password, salt, hash;
    };

    // Stretches a password (slow: never under mutex_) and sets what was stretched.
    static NewPassword Stretch(const std::string& password);
    static void SetPassword(LoginAccount& account, const NewPassword& fresh);
    void OnMessage(PeerServer& server, int connection, const uint8_t* payload, int length, uint8_t key);
    // The reply, or nothing when check must be made first (outside mutex_).
    std::vector<uint8_t> Answer(const uint8_t* payload, int length, PasswordCheck& check, const NewPassword& fresh);
    LoginAccount* Authenticate(const std::string& name, const std::string& password, PasswordCheck& check,
                               uint16_t* refusal);
    void AppendList(std::vector<uint8_t>& reply, const LoginAccount& account) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<LoginAccount> accounts_;
    RequestRecord<LoginRequest> requests_;
    size_t handled_ = 0;  // under mutex_
    std::vector<EnterTicket> tickets_;
    std::vector<std::string> worlds_;
    std::string gameAddress_ = "127.0.0.1";
    uint16_t gamePort_ = 0;
    std::map<std::string, std::pair<std::string, uint16_t>> mapServers_;
    int major_ = 3;
    int minor_ = 51;
    int enterRefusal_ = 0;
    uint32_t nextTicket_ = 1;
    std::function<void()> changed_handler_;
    PeerServer server_;
};

}  // namespace peer

namespace peer {

// Accounts given to the servers out of sight of `ps`: "NAME:PASSWORD" entries separated by
// blanks or line ends, from a file only its owner may read (mode 0600) or from the environment.
// False with the reason for an entry or a file that cannot be taken (nothing is added then).
bool AddAccountsFromText(LoginServer& login, const std::string& text, std::string* error);
bool AddAccountsFromFile(LoginServer& login, const std::string& path, std::string* error);

}  // namespace peer
