// Any bytes as "contents\login.cfg": the address read stays a terminated text of at most 15
// characters, the port within 1..65535 and the mode 1 or 2; then a log-in connects to what was
// read, and a name that does not resolve ends in the connect event as the window hands it on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "fuzz_game.h"
#include "host/files.h"
#include "host/messages.h"
#include "host/name_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::Game();
    static const bool folder = host::CreateDirectory("contents");
    (void)folder;
    host::WriteWholeFile("contents\\login.cfg", std::string(reinterpret_cast<const char*>(data), size), false);
    // What an earlier read left: keys the file lacks keep these.
    game.gameServerMode = 2;
    game.loginServerPort = 2848;
    std::strcpy(game.loginServerAddress, "127.0.0.1");
    game.ReadLoginConfig();
    const size_t length = strnlen(game.loginServerAddress, sizeof game.loginServerAddress);
    if (length == sizeof game.loginServerAddress || length > 15) std::abort();
    if (game.loginServerPort < 1 || game.loginServerPort > 65535) std::abort();
    if (game.gameServerMode != 1 && game.gameServerMode != 2) std::abort();

    game.BeginLoginRequest(MSG_LOGIN, "0");
    if (!game.loginSocket) std::abort();
    // Past the look-up's time limit its outcome is due, whether or not its thread answered.
    host::AdvanceClock(host::kNameLookupTimeLimitMs);
    MSG msg;
    while (host::PeekMessage(&msg, true)) {
        if (msg.message == WM_USER_LOGSOCKETEVENT) game.HandleLoginSocketMessage(msg.wParam, msg.lParam);
    }
    game.DeleteConnections();
    return 0;
}
