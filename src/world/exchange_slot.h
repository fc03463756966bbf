// One item slot of the exchange with another player.
#pragma once
#include <cstdint>

constexpr int EXCHANGE_SLOT_COUNT = 8;

struct CExchangeSlot {
    int32_t sprite;  // -1: free
    int32_t frame;
    int32_t count;
    int32_t colour;
    int32_t endurance;
    int32_t maxEndurance;
    int32_t specialValue;
    int32_t bagIndex;  // the player's own slots: the bag slot offered
    uint32_t attribute;
    char itemName[32];
};
