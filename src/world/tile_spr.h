// One cell of the static map: the ground and object pictures and the movable and teleport flags.
#pragma once
#include <cstdint>

class CTileSpr {
public:
    // A new cell: pictures and frames 0, movable, no teleport.
    CTileSpr();
    virtual ~CTileSpr() = default;

    int16_t tileSprite;  // ground picture: tile sprite slot 25,000 + value
    int16_t tileFrame;
    int16_t objSprite;   // picture drawn over the ground, 0 = none
    int16_t objFrame;
    uint8_t walkable;    // 1 = movable
    uint8_t teleport;    // 1 = stepping here asks the server for a teleport
};
