// The command-line fields kept by start-up: the whole line, its first five tokens and a
// lower-cased copy of token 0 (the requests carry token 0 and the copy).
#pragma once

constexpr int COMMAND_TOKEN_COUNT = 5;
constexpr int COMMAND_TOKEN_SIZE = 120;
constexpr int COMMAND_LINE_SIZE = 256;

extern char commandLineCopy[COMMAND_LINE_SIZE];
extern char commandTokens[COMMAND_TOKEN_COUNT][COMMAND_TOKEN_SIZE];
extern char commandToken0Lower[COMMAND_TOKEN_SIZE];

// The launcher's token: when token 0 begins with it (in any letter case), token 0 is replaced
// by the fixed value. A setting with fixed defaults, not a constant of the code.
struct LauncherToken {
    static constexpr const char* kDefaultToken = "qvlaunch";
    static constexpr const char* kDefaultReplacement = "guest";
    char token[9] = "qvlaunch";
    char replacement[6] = "guest";
};
extern LauncherToken g_launcherToken;

// Keeps the command line: the copy, the first five tokens split at "&= ,\t\n", the lower-cased
// copy of token 0, and the launcher replacement. Longer lines and tokens are cut.
void KeepCommandLine(const char* commandLine);
