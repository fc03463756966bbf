// One running visual effect: its type, frame clock, spawn arguments and current motion.
#pragma once
#include <cstdint>

class CEffect {
public:
    CEffect();
    virtual ~CEffect();

    int16_t type;
    int8_t frame;           // negative: a start delay, not drawn, counting up to 0
    int8_t lastFrame;       // frame count; each type's end rule reads it its own way
    int8_t dir;             // 1..8, the sprite row of a projectile
    uint32_t lastFrameTime;  // effect-clock time of the last frame step
    int32_t frameInterval;   // milliseconds between frame steps
    int32_t srcX, srcY;      // first and second spawn argument (cell or pixel, by type)
    int32_t dstX, dstY;      // third and fourth spawn argument (target cell, pixel or drift)
    int32_t x, y;            // world pixel position (screen position for the fireworks)
    int32_t prevX, prevY;    // position before the last frame step
    int32_t originX, originY;  // the point an orbiting spark circles
    int32_t lineError;       // error term of the line stepper between steps
    int32_t velX, velY;      // pixels per step, or a lightning bolt's jitter
    int32_t value;           // owner type, count, fall speed or distance, by type
};
