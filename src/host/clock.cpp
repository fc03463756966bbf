/*
 * Gives the program its millisecond clock, taken from the steady clock or, while g_manual is set,
 * from a value moved by hand.
 */
#include "host/clock.h"
#include <atomic>
#include <chrono>
#include <ctime>

namespace host {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint32_t> g_manualNow{0};

uint32_t RealNow() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

uint32_t timeGetTime() { return g_manual ? g_manualNow.load() : RealNow(); }

int64_t TimeSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void SetManualClock(bool manual) {
    // Starts from the present time, so switching over makes no jump.
    if (manual && !g_manual) g_manualNow = RealNow();
    g_manual = manual;
}

void SetClock(uint32_t ms) { g_manualNow = ms; }

void AdvanceClock(uint32_t ms) { g_manualNow += ms; }

}  // namespace host
