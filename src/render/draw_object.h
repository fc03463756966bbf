// The object the world drawers draw next, filled from a cell slot before each drawer call.
#pragma once
#include <cstdint>

struct CDrawObject {
    uint16_t objectId;
    int16_t ownerType;
    int8_t action;
    int8_t frame;
    int8_t dir;
    int16_t appr[4];
    int32_t colour;
    uint32_t status;
    char name[12];
    int32_t chatIndex;
    int32_t effectKind;
    int32_t effectFrame;
};
