// The program's one seedable pseudo-random generator behind its rand-style calls.
#pragma once
#include <cstdint>

namespace host {

constexpr int RAND_MAX_VALUE = 0x7FFF;
void srand(uint32_t seed);
// 0 to RAND_MAX_VALUE, the same sequence for the same seed.
int rand();

}  // namespace host
