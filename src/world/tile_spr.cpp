/*
 * Constructs a map cell as walkable, so blocked cells need marking.
 */
#include "world/tile_spr.h"

CTileSpr::CTileSpr() : tileSprite(0), tileFrame(0), objSprite(0), objFrame(0), walkable(1), teleport(0) {}
