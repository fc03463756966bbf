// One spell of the spell table, indexed by spell number (circle x 10 + row).
#pragma once
#include <cstdint>

class CMagic {
public:
    CMagic();
    virtual ~CMagic() = default;

    char name[31];
    int32_t manaCost;
    int32_t intRequired;
    int32_t goldCost;
    int32_t value4;
    uint8_t inShop;
};
