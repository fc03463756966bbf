// The travel destinations that the city hall and the war NPC list alike: the wait for the list
// and the display name of a destination's map.
#pragma once
#include <cstddef>
#include "core/game.h"

namespace ui {

// The lines shown while the list has not arrived (count -1) or holds nothing (below 1).
void DrawDestinationWait(CGame& game, const CDialogBox& box, int count);

// The display name of the destination's map, its internal name when it has none.
void DestinationMapName(CGame& game, const CGame::CTeleportDest& dest, char* out, std::size_t outSize);

}  // namespace ui
