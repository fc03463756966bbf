// The sound device: a mixer whose output the back end plays (SDL audio at 44,100 Hz, 16-bit
// stereo) or records (headless).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "host/audio_mixer.h"

namespace host {

class AudioDevice {
public:
    ~AudioDevice();
    // Null for a format or size the mixer does not take.
    SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t bytes);
    Mixer& GetMixer() { return *mixer_; }

private:
    friend AudioDevice* OpenAudioDevice();
    std::shared_ptr<Mixer> mixer_;
};

// Opens the output of the active back end; null when there is none (the game stays silent).
AudioDevice* OpenAudioDevice();

// The headless output: nothing plays by itself; tests pull mixed frames and read the plays.
struct HeadlessAudio {
    bool openFails = false;
    std::shared_ptr<Mixer> mixer;
    // Mixes count stereo frames (left, right interleaved); empty while no device is open.
    std::vector<int16_t> Render(int count);
    std::vector<PlayRecord> Plays();
};

}  // namespace host
