// The sound device.
#pragma once
#include "host/win_types.h"

namespace host {
class AudioDevice;
}

class YWSound {
public:
    YWSound();
    virtual ~YWSound();
    // Opens the sound device at 44,100 Hz, 16-bit stereo; false when there is none.
    bool CreateDevice(HWND window);

    host::AudioDevice* device;  // owned; null until opened
};
