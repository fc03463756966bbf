/*
 * Opens the active back end's sound output around a new mixer, hands out that mixer's buffers, and
 * closes the output when the device is destroyed.
 */
#include "host/audio_device.h"
#include "host/backend.h"

namespace host {

AudioDevice::~AudioDevice() { ActiveBackend().CloseAudio(); }

SoundBuffer* AudioDevice::CreateSoundBuffer(const WaveFormat& format, uint32_t bytes) {
    return mixer_->CreateBuffer(format, bytes);
}

AudioDevice* OpenAudioDevice() {
    auto mixer = std::make_shared<Mixer>();
    if (!ActiveBackend().OpenAudio(mixer)) return nullptr;
    auto* device = new AudioDevice;
    device->mixer_ = std::move(mixer);
    return device;
}

std::vector<int16_t> HeadlessAudio::Render(int count) {
    std::vector<int16_t> out;
    if (!mixer || count <= 0) return out;
    // Two samples per frame, left first: a count of 100 gives 200 values.
    out.resize(static_cast<size_t>(count) * 2);
    mixer->Mix(out.data(), count);
    return out;
}

std::vector<PlayRecord> HeadlessAudio::Plays() { return mixer ? mixer->Plays() : std::vector<PlayRecord>{}; }

}  // namespace host
