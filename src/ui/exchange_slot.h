// One offered item of the exchange window.
#pragma once
#include <cstdint>

// Slots 0 to 3 of CGame::exchangeSlots are the player's own offers, 4 to 7 the partner's.
constexpr int MAX_EXCHANGE_SLOTS = 8;

// A slot is free while its sprite is -1.
struct CExchangeSlot {
    int32_t sprite;        // item picture number, -1 free
    int32_t frame;
    int32_t count;
    int32_t colour;        // dye colour 0..15
    int32_t endurance;     // -1 none given
    int32_t maxEndurance;
    int32_t specialValue;  // purity or completion value
    int32_t bagIndex;      // own slots only: the offered bag item (0..49)
    uint32_t attribute;
    char itemName[32];     // internal item name (20 significant characters)
    char ownerName[32];    // who offered it (10 significant characters)
};
