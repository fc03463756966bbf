// The in-game frame.
#include "core/game.h"

void CGame::Screen_InGame() {}
