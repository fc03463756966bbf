// The picture of a bag item as the bag and the character window draw it: keyed, tinted by its
// dye colour, translucent while it is locked, additive-tinted when both.
#pragma once
#include <cstdint>

class CGame;
class CSprite;
class CItem;

namespace ui {

// The channel offsets of a dye colour: entry c minus entry 0 of the item (or weapon) tables;
// false for colour 0 and for colours outside the 16 of the tables.
bool DyeOffsets(const CGame& game, int colour, bool weaponTables, int* dR, int* dG, int* dB);

void DrawItemPicture(CGame& game, CSprite* sprite, int x, int y, int frame, bool locked, int colour,
                     bool weaponTables);

// The one-line display name of an item (the first line of CGame::DescribeItem).
void ItemDisplayName(CGame& game, const CItem* item, char* out);

// The event line of the bag and character dialogs: kind 10, repeats allowed; "%s" becomes the
// item's display name when an item is given.
void DialogLine(CGame& game, const char* text, const CItem* item = nullptr);

}  // namespace ui
