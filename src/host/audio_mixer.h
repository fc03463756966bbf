// The sound mixer: static sound buffers with DirectSound's controls (volume in hundredths of a
// decibel, pan, frequency, play once or looped, stop, position, status), mixed into 44,100 Hz
// 16-bit stereo. Control calls come from the program thread, mixing from the output's thread;
// one mutex guards the buffers' play state.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

constexpr int kMixRate = 44100;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

// PCM sample layout of a buffer.
struct WaveFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// What a play call started (recorded by the headless output).
struct PlayRecord {
    int bufferId;
    int32_t volume;
    int32_t pan;
    uint32_t frequency;
    bool loop;
    uint32_t position;  // bytes
};

class Mixer;

// One static buffer. Its samples are written through Lock/Unlock before it plays.
class SoundBuffer {
public:
    // Removes the buffer from the mixer and deletes it.
    void Release();

    // The whole buffer for writing; false when the buffer is lost.
    bool Lock(void** data, uint32_t* bytes);
    bool Unlock();

    bool Play(bool loop);
    bool Stop();
    bool SetCurrentPosition(uint32_t bytes);
    uint32_t GetCurrentPosition() const;
    bool SetVolume(int32_t volume);
    int32_t GetVolume() const;
    bool SetPan(int32_t pan);
    int32_t GetPan() const;
    // DSBFREQUENCY_ORIGINAL restores the format's own rate.
    bool SetFrequency(uint32_t frequency);
    uint32_t GetFrequency() const;
    uint32_t GetStatus() const;

    const WaveFormat& Format() const { return format_; }
    uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }
    int Id() const { return id_; }

private:
    friend class Mixer;
    SoundBuffer(std::shared_ptr<Mixer> mixer, const WaveFormat& format, uint32_t bytes, int id);
    void UpdateGains();
    // Adds this buffer into count frames of the stereo accumulator; holds the mixer lock.
    void MixInto(float* accumulator, int count);

    std::shared_ptr<Mixer> mixer_;
    WaveFormat format_;
    std::vector<uint8_t> data_;
    uint32_t frames_ = 0;
    int id_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    uint64_t position_ = 0;  // frames in 32.32 fixed point
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    uint32_t frequency_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;
};

class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    // A buffer of bytes for the format: PCM with 1 or 2 channels of 8 or 16 bits, block align
    // matching, a rate within DirectSound's range and a size within its bounds; else null.
    SoundBuffer* CreateBuffer(const WaveFormat& format, uint32_t bytes);

    // Mixes count stereo frames of all playing buffers (output thread).
    void Mix(int16_t* out, int count);

    // Every buffer reports itself lost, as after the device was taken away (tests).
    void LoseBuffers();
    int BufferCount();
    int PlayingCount();

    void RecordPlays(bool on);
    std::vector<PlayRecord> Plays();
    void ClearPlays();

private:
    friend class SoundBuffer;
    std::mutex mutex_;
    std::vector<SoundBuffer*> buffers_;
    std::vector<float> accumulator_;
    int nextId_ = 1;
    bool recordPlays_ = false;
    std::vector<PlayRecord> plays_;
};

// The gain of a DirectSound volume: 10^(volume / 2000), exactly 0 at DSBVOLUME_MIN.
float VolumeGain(int32_t hundredthsOfDecibel);

}  // namespace host
