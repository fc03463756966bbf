// The unsigned 32-bit millisecond clock (timeGetTime), which tests can set by hand.
#pragma once
#include <cstdint>

namespace host {

uint32_t timeGetTime();
// Seconds since 1970 (the seed of the program's random generator).
int64_t TimeSeconds();

// Test control: while manual, the clock stands at the value set and moves only when advanced.
void SetManualClock(bool manual);
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);

}  // namespace host
