/*
 * Loads a WAV file into up to two device buffers and plays it from them. Play asks PickSlot for a
 * buffer; PickSlot chooses the slot and ReadySlot loads, reloads or rewinds it as its state
 * demands. LoadSlot reads and checks the header, then creates and fills the buffer, and leaves the
 * slot empty on failure so that a later play can try again. The slot pointers are the shared
 * state: null means not loaded.
 */
#include "platform/sound_buffer.h"
#include <cstring>
#include "host/audio_device.h"
#include "host/clock.h"
#include "host/files.h"

namespace {
// WAV fields are little-endian; building them from bytes works at any alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
constexpr uint16_t WAVE_FORMAT_PCM = 1;
// Sample data is taken to begin right here, so a file with further chunks before its data is not
// understood.
constexpr long kHeaderBytes = 44;

void ReleaseSlot(host::SoundBuffer*& slot) {
    if (slot) slot->Release();
    slot = nullptr;
}
}  // namespace

bool ReadWavHeader(const uint8_t* h, uint64_t fileSize, WavHeader* out) {
    WavHeader w;
    uint16_t formatTag = U16(h + 20);
    w.channels = U16(h + 22);
    w.sampleRate = U32(h + 24);
    w.blockAlign = U16(h + 32);
    w.bitsPerSample = U16(h + 34);
    w.dataSize = U32(h + 40);
    if (formatTag != WAVE_FORMAT_PCM) return false;
    if (w.channels != 1 && w.channels != 2) return false;
    if (w.bitsPerSample != 8 && w.bitsPerSample != 16) return false;
    // Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes per sample frame.
    if (w.blockAlign != w.channels * w.bitsPerSample / 8) return false;
    // The size is compared with 44 first, since the unsigned subtraction would wrap for a shorter
    // file.
    if (fileSize < static_cast<uint64_t>(kHeaderBytes) || w.dataSize > fileSize - kHeaderBytes) return false;
    *out = w;
    return true;
}

CSoundBuffer::CSoundBuffer(host::AudioDevice* dev, const char* name, int32_t mode)
    : device(dev), fileName{}, buffers{nullptr, nullptr}, currentSlot(0), restartMode(mode), looping(0), lastUse(0) {
    // The field starts zeroed and its last byte is not written, so a name longer than 31
    // characters is cut but still terminated.
    if (name) std::strncpy(fileName, name, sizeof fileName - 1);
}

CSoundBuffer::~CSoundBuffer() { ReleaseBuffers(); }

int CSoundBuffer::Play(int32_t loop, int32_t pan, int32_t volume) {
    if (!device) return 0;
    host::SoundBuffer* b = PickSlot();
    if (!b) return 0;
    // This sets both slots, so an overlapping earlier play takes the new volume too, while the pan
    // changes on the picked slot alone.
    SetVolume(volume);
    b->SetPan(pan < host::DSBPAN_LEFT ? host::DSBPAN_LEFT : (pan > host::DSBPAN_RIGHT ? host::DSBPAN_RIGHT : pan));
    looping = loop;
    return b->Play(loop != 0) ? 1 : 0;
}

void CSoundBuffer::Stop(int32_t keepPosition) {
    for (host::SoundBuffer* b : buffers) {
        if (!b) continue;
        if (!b->Stop()) return;
        if (!keepPosition) b->SetCurrentPosition(0);
    }
}

void CSoundBuffer::SetVolume(int32_t volume) {
    for (host::SoundBuffer* b : buffers) {
        if (b) b->SetVolume(volume);
    }
}

void CSoundBuffer::ReleaseBuffers() {
    ReleaseSlot(buffers[0]);
    ReleaseSlot(buffers[1]);
}

// Makes a slot ready to play: loaded when empty, loaded again when lost, stopped and rewound
// when playing; an idle slot stays at its position.
void CSoundBuffer::ReadySlot(int slot) {
    if (!buffers[slot]) {
        LoadSlot(slot);
        return;
    }
    uint32_t status = buffers[slot]->GetStatus();
    if (status & host::DSBSTATUS_BUFFERLOST) {
        // LoadSlot refuses an occupied slot, so the lost buffer has to go first.
        ReleaseSlot(buffers[slot]);
        LoadSlot(slot);
    } else if (status & host::DSBSTATUS_PLAYING) {
        buffers[slot]->Stop();
        buffers[slot]->SetCurrentPosition(0);
    }
}

host::SoundBuffer* CSoundBuffer::PickSlot() {
    int c = currentSlot;
    // In restart mode 1 the slot never changes, and ReadySlot stops and rewinds it if it plays.
    if (buffers[c] && restartMode != 1) {
        uint32_t status = buffers[c]->GetStatus();
        // The current slot still plays: the other one takes this play, so the two overlap.
        if ((status & host::DSBSTATUS_PLAYING) && !(status & host::DSBSTATUS_BUFFERLOST)) {
            c = c == 0 ? 1 : 0;
            currentSlot = static_cast<int8_t>(c);
        }
    }
    // If both slots are playing, the other one is cut off here and starts again from the
    // beginning.
    ReadySlot(c);
    lastUse = host::timeGetTime();
    // Null when the file could not be loaded; Play then returns 0.
    return buffers[currentSlot];
}

int CSoundBuffer::LoadSlot(int slot) {
    if (slot < 0 || slot > 1 || buffers[slot]) return 0;
    FILE* f = host::OpenFile(fileName, "rb");
    if (!f) return 0;
    uint8_t header[kHeaderBytes];
    WavHeader w{};
    bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
    if (ok) {
        // The real file length is needed to check the data size; FillBuffer seeks back to the
        // samples itself.
        ok = std::fseek(f, 0, SEEK_END) == 0;
        long size = ok ? std::ftell(f) : -1;
        ok = size >= 0 && ReadWavHeader(header, static_cast<uint64_t>(size), &w);
    }
    // A failed header check skips the creation, so the fields of w are used only once they have
    // been checked.
    ok = ok && CreateBuffer(slot, w.dataSize, w.sampleRate, w.bitsPerSample, w.blockAlign, w.channels > 1);
    if (ok && !FillBuffer(slot, f, w.dataSize)) {
        // A buffer that could not be filled is not kept: the next play tries the file again.
        ReleaseSlot(buffers[slot]);
        ok = false;
    }
    std::fclose(f);
    return ok ? 1 : 0;
}

int CSoundBuffer::CreateBuffer(int slot, uint32_t dataBytes, uint32_t sampleRate, uint16_t bitsPerSample,
                               uint16_t blockAlign, int stereo) {
    if (slot < 0 || slot > 1 || buffers[slot] || !device) return 0;
    host::WaveFormat format;
    format.channels = stereo ? 2 : 1;
    format.samplesPerSec = sampleRate;
    format.blockAlign = blockAlign;
    format.bitsPerSample = bitsPerSample;
    buffers[slot] = device->CreateSoundBuffer(format, dataBytes);
    return buffers[slot] ? 1 : 0;
}

int CSoundBuffer::FillBuffer(int slot, FILE* file, uint32_t dataBytes) {
    if (slot < 0 || slot > 1 || !buffers[slot]) return 0;
    if (std::fseek(file, kHeaderBytes, SEEK_SET) != 0) return 0;
    void* data = nullptr;
    uint32_t bytes = 0;
    if (!buffers[slot]->Lock(&data, &bytes)) return 0;
    // The smaller of the two sizes bounds the read, so it overruns neither the locked memory nor
    // the file's data.
    uint32_t want = dataBytes < bytes ? dataBytes : bytes;
    if (want > 0 && std::fread(data, 1, want, file) != want) return 0;
    if (!buffers[slot]->Unlock()) return 0;
    buffers[slot]->SetFrequency(host::DSBFREQUENCY_ORIGINAL);
    return 1;
}
