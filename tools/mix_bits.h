// A fixed bit mixer: the same scattered value for the same input on every run, for the demo's
// grain, noise and variations.
#pragma once
#include <cstdint>

namespace tools {

constexpr uint32_t MixBits(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

}  // namespace tools
