// Handlers that the game-message dispatcher and the request builder call, kept here with empty
// bodies until their own subjects give them a file each.
#include "core/game.h"

void CGame::OnChatLine(const uint8_t*, int) {}
void CGame::DispatchNotify(const uint8_t*, int) {}
