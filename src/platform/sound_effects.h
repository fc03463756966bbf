// The volume curve of the sound settings.
#pragma once
#include <cstdint>

// A volume setting in percent as a DirectSound volume in hundredths of a decibel: -10000 (silent)
// for 0 or less, 0 for 100 or more, else 2500 x log10(percent / 100) truncated.
int32_t PercentToAttenuation(int32_t percent);
