// One sound effect or music file with its playing buffers.
#pragma once
#include <cstdint>

class CSoundBuffer {
public:
    virtual ~CSoundBuffer() = default;
    // Frees the playing buffers; the next play loads them again.
    void ReleaseBuffers() { loaded = 0; }
    void Stop() {}

    uint8_t loaded = 0;
    uint8_t looping = 0;
    uint32_t lastUse = 0;
};
