// One skill of the skill table, indexed by skill number.
#pragma once
#include <cstdint>

class CSkill {
public:
    CSkill();
    virtual ~CSkill() = default;

    char name[21];
    int32_t mastery;  // percent, as the game server sends it
    int32_t usable;   // 1 = can be used from the skill list
    uint8_t configByte;
};
