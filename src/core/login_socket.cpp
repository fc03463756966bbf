// Login-server socket events and replies.
#include "core/game.h"

void CGame::HandleLoginSocketMessage(WPARAM, LPARAM) {}
