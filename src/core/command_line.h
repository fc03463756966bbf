// The command-line fields kept by start-up: the whole line, its first five tokens and a
// lower-cased copy of token 0 (the requests carry token 0 and the copy).
#pragma once

constexpr int COMMAND_TOKEN_COUNT = 5;
constexpr int COMMAND_TOKEN_SIZE = 120;

extern char commandLineCopy[256];
extern char commandTokens[COMMAND_TOKEN_COUNT][COMMAND_TOKEN_SIZE];
extern char commandToken0Lower[COMMAND_TOKEN_SIZE];
