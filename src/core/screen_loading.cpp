// The loading screen.
#include "core/game.h"

void CGame::Screen_Loading(int) {}
