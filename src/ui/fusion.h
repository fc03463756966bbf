// The item fusion's program-wide values: the base cost the server announces, the last result
// shown in the dialog and the gold the last refusal asked for.
#pragma once
#include <cstdint>

extern int32_t fusionBaseCost;
extern int32_t fusionLastResult;
extern uint32_t fusionNeededGold;

// The percent toward the next tier that a sacrifice of one tier adds to a main stat of another.
int FusionTierGain(int mainTier, int sacrificeTier);
