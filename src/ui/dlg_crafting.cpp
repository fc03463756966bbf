// The crafting dialog.
#include "core/game.h"

void CGame::RebuildCraftableList() {}
