// One non-blocking TCP connection with framing.
#pragma once
#include <cstdint>

class XSocket {
public:
    virtual ~XSocket() = default;
    int connected = 0;
};
