// State of the player's own data that lives outside CGame.
#pragma once
#include <cstdint>

// The carrying-capacity percentage of the last profile: 100 until the first, always 50 to 1000.
extern int32_t weightCapacityPercent;
