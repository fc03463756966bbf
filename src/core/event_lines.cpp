// The event lines.
#include "core/game.h"

void CGame::PushEventLine(const char*, int8_t, int) {}
