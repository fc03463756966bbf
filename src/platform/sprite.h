// One sprite of a pack: its frames and its surface, loaded on first draw.
#pragma once
#include <cstdint>

class CSprite {
public:
    virtual ~CSprite() = default;
    // Frees the surface; the next draw loads it again.
    void ReleaseSurface() { notLoaded = 1; }

    uint8_t notLoaded = 1;
    uint8_t busy = 0;
    uint32_t lastUse = 0;
};
