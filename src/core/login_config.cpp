// The login-server address file "contents\login.cfg": the login server's address and port and
// the game-server mode.
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/game.h"
#include "host/files.h"

namespace {

constexpr const char* LOGIN_CONFIG_PATH = "contents\\login.cfg";
constexpr const char* DEFAULT_LOGIN_ADDRESS = "127.0.0.1";
constexpr int DEFAULT_LOGIN_PORT = 2848;
constexpr size_t MAX_ADDRESS_LENGTH = 15;

// Splits a text at any separator of a list and at a carriage return before a line feed, one
// token of at most 255 characters at a time, with the rules of the program's tokenizer.
// TODO(found): replace by CStrTok once it is on main.
class ConfigTokenizer {
public:
    ConfigTokenizer(const char* text, const char* separators)
        : text_(text), separators_(separators), length_(static_cast<int>(std::strlen(text))) {}

    const char* NextToken() {
        std::memset(token_, 0, sizeof token_);
        if (position_ >= length_) return nullptr;
        int n = 0;
        while (!IsSeparator(position_)) {
            if (n < static_cast<int>(sizeof token_) - 1) token_[n++] = text_[position_];
            if (++position_ >= length_) return token_;
        }
        while (IsSeparator(position_)) {
            if (++position_ >= length_ - 1) break;
        }
        return token_;
    }

private:
    bool IsSeparator(int at) const {
        const char c = text_[at];
        const char next = at + 1 < length_ ? text_[at + 1] : 0;
        if (c == 0) return true;
        if (c == '\r' && next == '\n') return true;
        return std::strchr(separators_, c) != nullptr;
    }
    const char* text_;
    const char* separators_;
    int length_;
    int position_ = 0;
    char token_[256];
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int CGame::ReadLoginConfig() {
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
    ConfigTokenizer tokens(text.c_str(), "= ,\t\n");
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
