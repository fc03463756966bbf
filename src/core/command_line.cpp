// The command-line fields (program-wide, outside the game object).
#include "core/command_line.h"
#include <cctype>
#include <cstring>
#include "platform/str_tok.h"

char commandLineCopy[COMMAND_LINE_SIZE];
char commandTokens[COMMAND_TOKEN_COUNT][COMMAND_TOKEN_SIZE];
char commandToken0Lower[COMMAND_TOKEN_SIZE];
LauncherToken g_launcherToken;

void KeepCommandLine(const char* commandLine) {
    if (!commandLine) commandLine = "";
    std::memset(commandLineCopy, 0, sizeof commandLineCopy);
    std::memset(commandTokens, 0, sizeof commandTokens);
    // The cleared buffer and the size less one keep a final zero: a line of 300 characters leaves
    // 255.
    std::strncpy(commandLineCopy, commandLine, sizeof commandLineCopy - 1);

    CStrTok tokens(commandLine, "&= ,\t\n");
    for (int i = 0; i < COMMAND_TOKEN_COUNT; ++i) {
        const char* token = tokens.NextToken();
        if (!token) break;
        std::strncpy(commandTokens[i], token, COMMAND_TOKEN_SIZE - 1);
    }

    // The copy is made before the replacement below and keeps the given text: with the default
    // setting, "QVLaunch7" leaves "qvlaunch7" here while token 0 becomes "guest".
    std::memset(commandToken0Lower, 0, sizeof commandToken0Lower);
    for (int i = 0; i < COMMAND_TOKEN_SIZE - 1 && commandTokens[0][i]; ++i)
        commandToken0Lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(commandTokens[0][i])));

    const char* launcher = g_launcherToken.token;
    size_t launcherLength = std::strlen(launcher);
    // A launcher token must be lower case to match, as it is compared with the lowered copy. An
    // empty one would match every line, so the length test makes it switch the replacement off.
    if (launcherLength > 0 && std::strncmp(commandToken0Lower, launcher, launcherLength) == 0) {
        std::memset(commandTokens[0], 0, COMMAND_TOKEN_SIZE);
        std::strncpy(commandTokens[0], g_launcherToken.replacement, COMMAND_TOKEN_SIZE - 1);
    }
}
