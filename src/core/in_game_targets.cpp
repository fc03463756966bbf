// Operations and tables of later subjects that the in-game frame uses; placeholders until their
// subjects land.
#include "core/in_game_targets.h"
#include "core/game.h"

uint16_t objectOwnerType[OBJECT_TABLE_SIZE];

