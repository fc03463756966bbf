// The login-server address file "contents\login.cfg": the login server's address and port and
// the game-server mode.
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/game.h"
#include "host/files.h"
#include "platform/str_tok.h"

namespace {

constexpr const char* LOGIN_CONFIG_PATH = "contents\\login.cfg";
constexpr const char* DEFAULT_LOGIN_ADDRESS = "127.0.0.1";
constexpr int DEFAULT_LOGIN_PORT = 2848;
constexpr size_t MAX_ADDRESS_LENGTH = 15;

// Only the beginning is compared, so a longer word that starts with the prefix also matches.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

// Reads the file as alternating keys and values. Every path returns 1, so the result does not tell
// whether defaults were used; a key that is absent leaves its member as it was.
int CGame::ReadLoginConfig() {
    // Address and port are replaced together, so a bad port also discards an address read earlier
    // in the file. The game-server mode is not touched.
    auto useDefaults = [this]() {
        std::memset(loginServerAddress, 0, sizeof loginServerAddress);
        std::strcpy(loginServerAddress, DEFAULT_LOGIN_ADDRESS);
        loginServerPort = DEFAULT_LOGIN_PORT;
    };
    std::string text;
    if (!host::ReadWholeFile(LOGIN_CONFIG_PATH, &text, true)) {
        useDefaults();
        return 1;
    }
    CStrTok tokens(text.c_str(), "= ,\t\n");
    // Holds what the next token means. A key selects its value state, and handling the value
    // returns to Key; unknown tokens are skipped while a key is expected.
    enum class Expect { Key, Address, Port, Mode } expect = Expect::Key;
    for (const char* token = tokens.NextToken(); token; token = tokens.NextToken()) {
        switch (expect) {
            case Expect::Key:
                if (StartsWith(token, "log-server-address")) {
                    expect = Expect::Address;
                } else if (StartsWith(token, "log-server-port")) {
                    expect = Expect::Port;
                } else if (StartsWith(token, "game-server-mode")) {
                    expect = Expect::Mode;
                }
                break;
            case Expect::Address:
                if (std::strlen(token) > MAX_ADDRESS_LENGTH) {
                    useDefaults();
                    return 1;
                }
                std::memset(loginServerAddress, 0, sizeof loginServerAddress);
                std::strcpy(loginServerAddress, token);
                expect = Expect::Key;
                break;
            case Expect::Port: {
                // A port outside 1..65535 (a non-number reads as 0) falls back to the defaults.
                const long port = std::strtol(token, nullptr, 10);
                if (port < 1 || port > 65535) {
                    useDefaults();
                    return 1;
                }
                loginServerPort = static_cast<int32_t>(port);
                expect = Expect::Key;
                break;
            }
            case Expect::Mode:
                // Mode 1 makes OpenGameConnection reuse the login server's address. An
                // unrecognised word keeps the current mode.
                if (StartsWith(token, "lan") || StartsWith(token, "LAN")) {
                    gameServerMode = 1;
                } else if (StartsWith(token, "internet") || StartsWith(token, "INTERNET")) {
                    gameServerMode = 2;
                }
                expect = Expect::Key;
                break;
        }
    }
    return 1;
}
