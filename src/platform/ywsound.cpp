#include "platform/ywsound.h"
#include <cstdio>
#include "host/audio_device.h"

YWSound::YWSound() : device(nullptr) {}

YWSound::~YWSound() {
    delete device;
    device = nullptr;
}

bool YWSound::CreateDevice(HWND) {
    if (device) return true;
    device = host::OpenAudioDevice();
    if (!device) {
        std::fputs("DirectSoundCreate error...\n", stderr);
        return false;
    }
    return true;
}
