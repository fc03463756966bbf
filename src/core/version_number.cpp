// The version number of the loading and menu screens.
#include "core/game.h"

void CGame::DrawVersionNumber() {}
