// The request builder.
#include "core/game.h"

int CGame::SendRequest(uint32_t, uint16_t, int, int, int, int, const char*, int) { return 0; }
