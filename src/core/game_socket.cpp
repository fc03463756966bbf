// Game-server socket events and message dispatch.
#include "core/game.h"

void CGame::HandleGameSocketMessage(WPARAM, LPARAM) {}
