// Any bytes as the program's command line (a NUL parts the arguments, which the entry joins with
// spaces): the kept fields stay terminated and free of separators, and the two requests that
// carry them are built from them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/command_line.h"
#include "fuzz_game.h"

namespace {
void CheckField(const char* field, size_t size, bool token) {
    const size_t length = strnlen(field, size);
    if (length == size) std::abort();
    if (token && std::strpbrk(field, "&= ,\t\n")) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGame& game = fuzzgame::Game();
    std::string line(reinterpret_cast<const char*>(data), size);
    std::replace(line.begin(), line.end(), '\0', ' ');
    KeepCommandLine(line.c_str());
    CheckField(commandLineCopy, sizeof commandLineCopy, false);
    for (const char* token : commandTokens) CheckField(token, COMMAND_TOKEN_SIZE, true);
    CheckField(commandToken0Lower, sizeof commandToken0Lower, true);

    if (!game.loginSocket) game.loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    game.SendRequest(MSG_ENTER_GAME, 0, 0, 0, 0, 0, nullptr, 0);
    if (!game.loginSocket) game.loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    game.SendRequest(MSG_CREATE_ACCOUNT, 0, 0, 0, 0, 0, nullptr, 0);
    return 0;
}
