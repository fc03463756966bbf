// Character composition from body and equipment layers.
#include "core/game.h"

int CGame::GetArmorSetKind(int, int, int) { return 0; }
