// One typed text with a time.
#pragma once
#include <cstdint>

class CMsg {
public:
    virtual ~CMsg() = default;
    int16_t objectId = 0;
};
