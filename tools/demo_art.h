// The demo's drawn sprites: the pictures, panels, buttons and cursor of the pre-game screens, the
// bitmap fonts, and simple walking figures for the lobby. Each maker answers for the slots it
// draws (one numbering of the sprite table) and leaves every other slot to the solid test frames.
#pragma once
#include "art_sheet.h"
#include "sprite_pack_writer.h"

namespace tools {

// The pre-game screens: cursor (0), loading, menu, log-in, new-account, closing, select and
// create pictures (51..58), message boxes (63), the password panel (70) and the lobby's button
// sheet (71); the in-game dialogs' panels, tabs and widgets (22, 32, 60..62, 65, 67, 70, 71).
bool MakeInterfaceArt(int slot, tools::PackSprite* out);
// The crafting dialog's alchemy bowl and crafting bench (195 x 215, drawn from their top-left
// corner) and its ingredient box (centred on its draw point, as the item pictures are).
enum class CraftingPicture { Bowl, Bench, IngredientBox };
ArtFrame CraftingPanel(CraftingPicture which);
// The bitmap fonts: digits and the version mark (27, whose frames 1 and 2, which no character
// uses, hold the crafting bowl and ingredient box, and 20 and 21 the skill list's marker), glyph sets (28), the main font (30) and the
// second font (31).
bool MakeFontArt(int slot, tools::PackSprite* out);
// The skill list's marker (slot 27 frames 20 and 21): a ring, filled for the skill in use.
ArtFrame SkillListMarker(bool inUse);
// The human bodies, their underwear and hair layers, the paper dolls (200, 218, 219, 240, 258,
// 259) and the glow under a lobby figure (effect 0).
bool MakeFigureArt(int slot, tools::PackSprite* out);
// The world: ground tiles, trees and their shadows, and the objects on the map cells (tile slots
// 25,000 + n of demo_world_sprites.h).
bool MakeWorldArt(int slot, tools::PackSprite* out);
// Monsters not of human shape and the war's structures (monster slots of every loaded owner type
// that no whole figure of human shape covers).
bool MakeCreatureArt(int slot, tools::PackSprite* out);
// Item pictures of the bag (301..329) and the ground (101..129).
bool MakeItemArt(int slot, tools::PackSprite* out);
// Frames of the item picture of a bag or ground slot (0 for other slots); the test-colour packs
// carry as many, so that every item of the demo's content can be drawn and picked in tests too.
int ItemArtFrameCount(int slot);
// Effect sprites 1..299 (effect 0, the lights, is drawn with the figures).
bool MakeEffectArt(int slot, tools::PackSprite* out);

}  // namespace tools
