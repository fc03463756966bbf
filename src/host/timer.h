// The multimedia timer: periodic events on a timer thread, and the timer period calls.
#pragma once
#include <cstdint>

namespace host {

using TimerCallback = void (*)(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t r1, uintptr_t r2);

struct TimeCaps {
    uint32_t periodMin;
    uint32_t periodMax;
};

constexpr uint32_t TIME_PERIODIC = 1;

int timeGetDevCaps(TimeCaps* caps);
int timeBeginPeriod(uint32_t period);
int timeEndPeriod(uint32_t period);
// Starts a periodic event every delayMs on a thread of its own; returns its id, 0 on failure.
uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolution, TimerCallback callback, uintptr_t user, uint32_t flags);
int timeKillEvent(uint32_t timerId);

}  // namespace host
