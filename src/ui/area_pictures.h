// The area map's ten pictures: where the map's cells lie on each, as an offset and a scaled
// size in pixels. Picture p is interface slot 35 + p / 2, frame p % 2.
#pragma once

struct AreaPicture {
    int ox, sx, oy, sy;
};

inline constexpr AreaPicture AREA_PICTURES[] = {
    {19, 260, 20, 260}, {20, 260, 18, 260}, {11, 280, 31, 253}, {52, 200, 42, 200}, {40, 220, 40, 220},
    {40, 220, 40, 220}, {40, 220, 40, 220}, {40, 220, 40, 220}, {40, 220, 32, 220}, {40, 220, 38, 220},
};
inline constexpr int AREA_PICTURE_COUNT = static_cast<int>(sizeof AREA_PICTURES / sizeof AREA_PICTURES[0]);
inline constexpr int AREA_PICTURE_FIRST_SLOT = 35;
