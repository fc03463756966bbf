/*
 * Holds one audio device, opened by the first successful CreateDevice call, kept by later calls
 * and deleted with the object.
 */
#include "platform/ywsound.h"
#include <cstdio>
#include "host/audio_device.h"
#include "host/debug_output.h"

YWSound::YWSound() : device(nullptr) {}

YWSound::~YWSound() {
    delete device;
    device = nullptr;
}

bool YWSound::CreateDevice(HWND) {
    if (device) return true;
    device = host::OpenAudioDevice();
    if (!device) {
        host::OutputDebugString("DirectSoundCreate error...\n");
        return false;
    }
    return true;
}
