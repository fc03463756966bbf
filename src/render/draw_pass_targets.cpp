// The per-action drawers the world pass calls, with empty bodies until the figure drawers land.
#include "core/game.h"

int CGame::DrawMotion_Damaged(int, int, int, int, int, int, int, int) { return 0; }
int CGame::DrawMotion_DamagedPushed(int, int, int, int, int, int, int, int, int) { return 0; }
int CGame::DrawMotion_Dying(int, int, int, int, int, int, int, int) { return 0; }
int CGame::DrawMotion_Corpse(int, int, int, int, int, int, int, int) { return 0; }
