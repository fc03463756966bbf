// Operations of later subjects that the key handlers call; empty until their subjects land.
#include "core/game.h"

void CGame::UseHotkeySlot(int) {}
void CGame::BeginSpellCast(int) {}
int32_t CGame::RelationTo(uint32_t) { return 0; }
