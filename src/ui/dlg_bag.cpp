// The bag dialog and item use.
#include "core/game.h"

int CGame::CanUseBagItem(int) { return 0; }
