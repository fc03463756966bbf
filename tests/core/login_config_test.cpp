// The login-server address file.
#include <cstring>
#include <string>
#include "conn_fixture.h"
#include "host/files.h"

namespace {

// Runs ReadLoginConfig over a table of file texts, one of them no file at all, and compares the
// address, port and server mode left in the game object. The fixture adds nothing to ConnGameTest.
// Each case first clears the address and port and sets the mode to its own modeBefore, so no case
// depends on the one before it.
class LoginConfigTest : public ConnGameTest {};

TEST_F(LoginConfigTest, FilesAndTheirResults) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        int modeBefore;
        const char* address;
        int port;
        int mode;
    };
    const Case cases[] = {
        {"no file", nullptr, 2, "127.0.0.1", 2848, 2},
        {"all three keys", "log-server-address = 127.0.0.5\nlog-server-port = 3001\ngame-server-mode = lan\n", 2,
         "127.0.0.5", 3001, 1},
        {"crlf lines and keys with suffixes", "log-server-address-x=127.0.0.6\r\nlog-server-port: 4444\r\n", 1,
         "127.0.0.6", 4444, 1},
        {"internet", "game-server-mode INTERNET", 1, "", 0, 2},
        {"unknown mode keeps the mode", "game-server-mode = wan", 1, "", 0, 1},
        {"only the mode key", "game-server-mode = LAN", 2, "", 0, 1},
        {"address too long", "log-server-address = 1234567890123456\nlog-server-port = 3001", 2, "127.0.0.1", 2848,
         2},
        {"address then port 0", "log-server-address = 127.0.0.5\nlog-server-port = 0\ngame-server-mode = lan", 2,
         "127.0.0.1", 2848, 2},
        {"mode read before the stop stays", "game-server-mode lan log-server-port x", 2, "127.0.0.1", 2848, 1},
        {"port above 65535", "log-server-port = 70000", 2, "127.0.0.1", 2848, 2},
        {"empty file", "", 2, "", 0, 2},
        {"unknown keys", "colour = blue, size = 3", 2, "", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "no file" case could find an older file.
        host::DeleteFile("contents\\login.cfg");
        host::CreateDirectory("contents");
        if (c.file) {
            ASSERT_TRUE(host::WriteWholeFile("contents\\login.cfg", c.file, false));
        }
        std::memset(game->loginServerAddress, 0, sizeof game->loginServerAddress);
        game->loginServerPort = 0;
        game->gameServerMode = c.modeBefore;
        // The result is 1 even for a missing file or a refused value.
        EXPECT_EQ(game->ReadLoginConfig(), 1);
        EXPECT_STREQ(game->loginServerAddress, c.address);
        EXPECT_EQ(game->loginServerPort, c.port);
        EXPECT_EQ(game->gameServerMode, c.mode);
    }
}

}  // namespace
