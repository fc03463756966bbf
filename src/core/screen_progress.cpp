// The connection-progress, notice and login-reply screens.
#include "core/game.h"

void CGame::Screen_Connecting() {}
void CGame::Screen_WaitingResponse() {}
void CGame::Screen_ConnectionLost() {}
void CGame::Screen_Notice() {}
void CGame::Screen_ConnectedWaiting() {}
void CGame::Screen_LoginReply() {}
