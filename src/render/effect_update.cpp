// Visual effects: simulation.
#include "core/game.h"

int CGame::UpdateEffects() { return 0; }
