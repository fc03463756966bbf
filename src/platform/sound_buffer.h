// One sound effect or music file with its two play slots: the file is loaded into a static
// buffer at the first play and released again by the idle purge.
#pragma once
#include <cstdint>
#include <cstdio>

namespace host {
class AudioDevice;
class SoundBuffer;
}

// The fields of a canonical 44-byte WAV header that a sound file is played with.
struct WavHeader {
    uint16_t channels;
    uint32_t sampleRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint32_t dataSize;
};

// Reads the header at its fixed offsets; false unless it describes PCM with 1 or 2 channels of
// 8 or 16 bits, a matching block align, and data that lies within a file of fileSize bytes.
bool ReadWavHeader(const uint8_t* header44, uint64_t fileSize, WavHeader* out);

class CSoundBuffer {
public:
    // Restart mode 1: a play while the current slot plays restarts it; otherwise the other slot
    // plays, so a sound overlaps itself once.
    CSoundBuffer(host::AudioDevice* device, const char* fileName, int32_t restartMode);
    virtual ~CSoundBuffer();

    // Plays once or looped at a volume (hundredths of a decibel) and pan; 1 when it started.
    int Play(int32_t loop, int32_t pan, int32_t volume);
    // Stops both slots, rewinding them unless keepPosition is non-zero.
    void Stop(int32_t keepPosition = 0);
    void SetVolume(int32_t volume);
    // Frees both slots; the next play loads the file again.
    void ReleaseBuffers();

    host::SoundBuffer* PickSlot();
    void ReadySlot(int slot);
    int LoadSlot(int slot);
    int CreateBuffer(int slot, uint32_t dataBytes, uint32_t sampleRate, uint16_t bitsPerSample, uint16_t blockAlign,
                     int stereo);
    int FillBuffer(int slot, FILE* file, uint32_t dataBytes);

    host::AudioDevice* device;  // not owned; null = no sound device
    char fileName[32];
    host::SoundBuffer* buffers[2];
    int8_t currentSlot;
    int32_t restartMode;
    int32_t looping;
    uint32_t lastUse;
};
