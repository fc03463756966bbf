// The SDL sound output: 44,100 Hz, 16-bit stereo; SDL's audio thread pulls mixed frames.
#include <SDL.h>
#include <cstdio>
#include "host/audio_mixer.h"
#include "host/backend_sdl.h"

namespace host {
namespace {
void PullFrames(void* user, Uint8* stream, int length) {
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}
}  // namespace

bool SdlBackend::OpenAudio(std::shared_ptr<Mixer> mixer) {
    if (audioDevice_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "No sound output (%s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = PullFrames;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::fprintf(stderr, "No sound output (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioDevice_ = device;
    mixer_ = std::move(mixer);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlBackend::CloseAudio() {
    if (!audioDevice_) return;
    SDL_CloseAudioDevice(audioDevice_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioDevice_ = 0;
    mixer_.reset();
}

}  // namespace host
