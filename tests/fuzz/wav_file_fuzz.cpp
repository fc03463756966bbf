// Any bytes as a sound file: played on the headless output and mixed, never a crash or an overrun.
// The sound buffer opens files by name: the input goes to the in-memory scratch folder.
#include <cstdint>
#include <string>
#include "fuzz_scratch.h"
#include "host/audio_device.h"
#include "host/backend_headless.h"
#include "host/files.h"
#include "platform/sound_buffer.h"
#include "platform/ywsound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static YWSound* sound = [] {
        fuzzscratch::Enter();
        host::SelectBackend(host::BackendKind::Headless);
        auto* s = new YWSound;
        s->CreateDevice(nullptr);
        return s;
    }();
    host::WriteWholeFile("fuzz.wav", std::string(reinterpret_cast<const char*>(data), size), false);
    CSoundBuffer buffer(sound->device, "fuzz.wav", 0);
    buffer.Play(size & 1, static_cast<int32_t>(size * 977) - 10000, -static_cast<int32_t>(size % 10001));
    host::Headless()->audio.Render(256);
    buffer.Play(0, 0, 0);
    host::Headless()->audio.Render(64);
    return 0;
}
