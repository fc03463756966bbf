// The display device: the 800 x 600 16-bit back buffer and the frame presentation.
#pragma once
#include <cstdint>

class DXC_ddraw {
public:
    virtual ~DXC_ddraw() = default;
    // Re-creates the display surfaces for the current mode; nothing before the display exists.
    void RebuildDisplay() {}

    int displayMode = 0;
    int smoothing = 0;
    int fullScreen = 0;
    uint16_t* backBufferPixels = nullptr;
    int16_t pitchPixels = 0;
    uint8_t pixelFormat = 0;
};
