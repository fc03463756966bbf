// Operations of later subjects that the key handlers call; empty until their subjects land.
#include "core/game.h"

void CGame::PlayMapMusic() {}
