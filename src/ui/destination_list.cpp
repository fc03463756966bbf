// The travel destination lists of the city hall and the war NPC.
#include "ui/destination_list.h"
#include <cstdio>
#include <cstring>
#include "ui/trade_dialogs.h"

namespace ui {

// Lines are centred between the box's left and right edges. A positive count would also get the
// no-area line, so call this only when there is nothing to list.
void DrawDestinationWait(CGame& game, const CDialogBox& box, int count) {
    const COLORREF text = RGB(55, 25, 25);
    const int x = box.x, y = box.y, r = box.x + box.width;
    if (count == -1) {
        trade::Centred(game, x, r, y + 125, "Now it's searching for possible area", text);
        trade::Centred(game, x, r, y + 150, "to teleport.", text);
        trade::Centred(game, x, r, y + 175, "Please wait for a moment.", text);
    } else {
        trade::Centred(game, x, r, y + 175, "There is no area that you can teleport.", text);
    }
}

void DestinationMapName(CGame& game, const CGame::CTeleportDest& dest, char* out, std::size_t outSize) {
    // One byte longer than the field and zero-filled, so the copy ends in a null even when the
    // name fills mapName completely.
    char map[sizeof dest.mapName + 1] = {};
    std::memcpy(map, dest.mapName, sizeof dest.mapName);
    char name[CGame::MAP_DISPLAY_NAME_SIZE] = {};
    game.GetMapDisplayName(map, name, sizeof name);
    std::snprintf(out, outSize, "%s", name[0] ? name : map);
}

}  // namespace ui
