// One character of the account's list, built from an entry of a login-server list reply.
#pragma once
#include <cstdint>

class CCharInfo {
public:
    CCharInfo();
    virtual ~CCharInfo() = default;

    char name[12];
    char mapName[12];
    int16_t skin;
    int16_t gender;  // 1 male, 2 female; 0: the list entry holds no character
    int16_t appr[4];
    int16_t stats[6];
    int32_t level;
    int32_t experience;
    int32_t apprColour;
    int32_t logoutYear;
    int32_t logoutMonth;
    int32_t logoutDay;
    int32_t logoutHour;
    int32_t logoutMinute;
};
