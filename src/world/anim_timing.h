// The animation timing table: per owner type and action, the last frame of the action and the
// delay of one frame step.
#pragma once
#include <cstdint>

constexpr int TIMING_OWNER_TYPES = 120;
constexpr int TIMING_ACTIONS = 15;

struct CAnimTiming {
    int16_t lastFrame;   // the action runs frames 0..lastFrame
    int16_t frameDelay;  // milliseconds per frame step
};

// Writes the whole table: every entry last frame 0 and delay 0, except walk (action 1) with last
// frame 7 and delay 0, then the values of every listed owner type.
void WriteAnimTimingTable(CAnimTiming (*table)[TIMING_ACTIONS]);
