// Any bytes as a sound file: played on the headless output and mixed, never a crash or an overrun.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include "host/audio_device.h"
#include "host/backend_headless.h"
#include "host/files.h"
#include "platform/sound_buffer.h"
#include "platform/ywsound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static YWSound* sound = [] {
        host::SelectBackend(host::BackendKind::Headless);
        auto* s = new YWSound;
        s->CreateDevice(nullptr);
        return s;
    }();
    static const std::string path = "/tmp/qv_wav_fuzz_" + std::to_string(::getpid()) + ".wav";
    host::WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size), false);
    CSoundBuffer buffer(sound->device, path.c_str(), 0);
    buffer.Play(size & 1, static_cast<int32_t>(size * 977) - 10000, -static_cast<int32_t>(size % 10001));
    host::Headless()->audio.Render(256);
    buffer.Play(0, 0, 0);
    host::Headless()->audio.Render(64);
    return 0;
}
