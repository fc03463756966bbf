// The create-character screen.
#include "core/game.h"

void CGame::Screen_CreateCharacter() {}
