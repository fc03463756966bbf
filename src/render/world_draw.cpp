// The world draw pass, the ground layer and the view.
#include "core/game.h"

void CGame::DrawGround(int, int, int, int) {}
void CGame::DrawWorldObjects(int, int, int, int, int, int, int, int) {}
void CGame::EaseViewOrigin() {}
uint16_t CGame::GetFocusedObjectId() { return 0; }
