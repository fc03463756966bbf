// Visual effects: spawning into the 300 slots.
#include "core/game.h"

void CGame::SpawnEffect(int, int, int, int, int, int8_t, int) {}
