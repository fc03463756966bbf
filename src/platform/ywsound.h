// The sound device.
#pragma once

class YWSound {
public:
    virtual ~YWSound() = default;
};
