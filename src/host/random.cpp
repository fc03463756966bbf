/*
 * A linear congruential generator over one shared 32-bit state.
 */
#include "host/random.h"

namespace host {
namespace {
uint32_t g_state = 1;
}

void srand(uint32_t seed) { g_state = seed; }

int rand() {
    g_state = g_state * 214013u + 2531011u;
    // Seed 1 first yields 41 (2745024 >> 16).
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

}  // namespace host
