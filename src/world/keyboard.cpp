// The key handlers.
#include "core/game.h"

void CGame::HandleKeyDown(WPARAM) {}
void CGame::HandleKeyUp(WPARAM) {}
void CGame::HandleSysKeyDown(WPARAM) {}
void CGame::HandleSysKeyUp(WPARAM) {}
