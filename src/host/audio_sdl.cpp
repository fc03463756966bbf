// The SDL sound output: 44,100 Hz, 16-bit stereo; SDL's audio thread pulls mixed frames.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include "host/audio_mixer.h"
#include "host/backend_sdl.h"

namespace host {
namespace {
void PullFrames(void* user, Uint8* stream, int length) {
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

// The sound libraries write their probing of every output straight to stderr; the user is told
// once, in one line, when no output opened.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    int saved_ = -1;
};

void ReportNoSound() { std::fprintf(stderr, "No sound: no audio output could be opened (%s)\n", SDL_GetError()); }

// Opens the default output with the probing kept off the terminal; 0 when none opens.
SDL_AudioDeviceID OpenQuietly(Mixer* mixer) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = PullFrames;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}
}  // namespace

bool SdlBackend::OpenAudio(std::shared_ptr<Mixer> mixer) {
    if (audioDevice_) return false;
    SDL_AudioDeviceID device = OpenQuietly(mixer.get());
    if (device == 0) {
        ReportNoSound();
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
