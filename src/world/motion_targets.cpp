// Operations of map entry that the motion replies and the mouse commands call, kept here with
// empty bodies until their own subject gives them a file.
#include "core/game.h"

void CGame::ReadCellBlock(int, int, const uint8_t*, int) {}
void CGame::BeginTeleport() {}
