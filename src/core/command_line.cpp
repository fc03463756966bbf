// The command-line fields (program-wide, outside the game object).
#include "core/command_line.h"

char commandLineCopy[256];
char commandTokens[COMMAND_TOKEN_COUNT][COMMAND_TOKEN_SIZE];
char commandToken0Lower[COMMAND_TOKEN_SIZE];
