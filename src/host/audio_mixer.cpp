/*
 * Turns PCM buffers into one stream of 16-bit stereo samples. CreateBuffer checks the format and
 * registers a SoundBuffer; control calls then change its position, gains and rate, and Mix adds
 * the registered buffers into a float accumulator before clamping to 16 bits. One mutex in the
 * mixer covers the control calls and the whole of Mix, so a change takes effect between two Mix
 * calls, not within one. A buffer holds a shared reference to its mixer and leaves the list
 * through Release.
 */
#include "host/audio_mixer.h"
#include <algorithm>
#include <cmath>

namespace host {

// A volume of -600 gives 10^-0.3, about 0.501. The lower bound is cut to true silence, as the
// formula alone would still give 0.00001 there.
float VolumeGain(int32_t v) {
    if (v <= DSBVOLUME_MIN) return 0.0f;
    if (v >= DSBVOLUME_MAX) return 1.0f;
    return static_cast<float>(std::pow(10.0, v / 2000.0));
}

// Silence is 0x80 in unsigned 8-bit PCM and 0 in 16-bit, so a buffer that was not written yet is
// inaudible.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, const WaveFormat& format, uint32_t bytes, int id)
    : mixer_(std::move(mixer)), format_(format), data_(bytes, format.bitsPerSample == 8 ? 0x80 : 0), id_(id) {
    // Whole frames only: 10 bytes of 4-byte frames give 2 frames, and the last 2 bytes are not
    // played.
    frames_ = bytes / format.blockAlign;
    frequency_ = format.samplesPerSec;
}

void SoundBuffer::Release() {
    {
        std::lock_guard<std::mutex> lock(mixer_->mutex_);
        auto& list = mixer_->buffers_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // The lock is released by now: this buffer may own the last reference to the mixer, and the
    // mutex would be destroyed with it.
    delete this;
}

bool SoundBuffer::Lock(void** data, uint32_t* bytes) {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    if (lost_ || !data || !bytes) return false;
    *data = data_.data();
    *bytes = Size();
    return true;
}

bool SoundBuffer::Unlock() { return true; }

// Does not rewind: a stopped buffer goes on from where Stop left it, and a playing one only takes
// the new loop flag.
bool SoundBuffer::Play(bool loop) {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    if (lost_) return false;
    playing_ = true;
    looping_ = loop;
    if (mixer_->recordPlays_) {
        mixer_->plays_.push_back({id_, volume_, pan_, frequency_, loop,
                                  static_cast<uint32_t>(position_ >> 32) * format_.blockAlign});
    }
    return true;
}

bool SoundBuffer::Stop() {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    playing_ = false;
    return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t bytes) {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    if (bytes > Size()) return false;
    // Rounds down to a whole frame: byte 10 of 4-byte frames is frame 2. An offset equal to Size()
    // counts as the end, where MixInto stops or wraps.
    position_ = static_cast<uint64_t>(bytes / format_.blockAlign) << 32;
    return true;
}

uint32_t SoundBuffer::GetCurrentPosition() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return static_cast<uint32_t>(position_ >> 32) * format_.blockAlign;
}

bool SoundBuffer::SetVolume(int32_t volume) {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    volume_ = volume;
    UpdateGains();
    return true;
}

int32_t SoundBuffer::GetVolume() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return volume_;
}

bool SoundBuffer::SetPan(int32_t pan) {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    pan_ = pan;
    UpdateGains();
    return true;
}

int32_t SoundBuffer::GetPan() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return pan_;
}

bool SoundBuffer::SetFrequency(uint32_t frequency) {
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    frequency_ = frequency == DSBFREQUENCY_ORIGINAL ? format_.samplesPerSec : frequency;
    return true;
}

uint32_t SoundBuffer::GetFrequency() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return frequency_;
}

uint32_t SoundBuffer::GetStatus() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    uint32_t status = 0;
    if (playing_) status |= DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0);
    if (lost_) status |= DSBSTATUS_BUFFERLOST;
    return status;
}

// Pan attenuates the other side: a pan to the right lowers the left channel by pan hundredths of
// a decibel, and the other way round.
void SoundBuffer::UpdateGains() {
    float g = VolumeGain(volume_);
    // At volume -600 and pan 600 the left gain is 0.501 * 0.501, about 0.251, and the right stays
    // at 0.501.
    gainLeft_ = g * (pan_ > 0 ? VolumeGain(-pan_) : 1.0f);
    gainRight_ = g * (pan_ < 0 ? VolumeGain(pan_) : 1.0f);
}

namespace {
inline float SampleAt(const uint8_t* frame, int bits) {
    // Brings 8-bit samples to the 16-bit scale: 0 becomes -32768 and 255 becomes 32512.
    if (bits == 8) return (static_cast<int>(frame[0]) - 128) * 256.0f;
    return static_cast<float>(static_cast<int16_t>(frame[0] | frame[1] << 8));
}
}  // namespace

void SoundBuffer::MixInto(float* acc, int count) {
    if (!playing_ || frames_ == 0) return;
    // Source frames per output frame in 32.32 fixed point: 22,050 Hz gives 2^31, half a frame. The
    // cast comes before the shift because 32 bits could not hold the result.
    const uint64_t step = (static_cast<uint64_t>(frequency_) << 32) / kMixRate;
    const uint64_t end = static_cast<uint64_t>(frames_) << 32;
    const int bytesPerSample = format_.bitsPerSample / 8;
    const bool stereo = format_.channels == 2;
    const uint8_t* data = data_.data();
    for (int i = 0; i < count; ++i) {
        if (position_ >= end) {
            if (!looping_) {
                // A buffer played to its end stops and starts from the beginning next time.
                playing_ = false;
                position_ = 0;
                return;
            }
            // The remainder keeps the overshoot, so a loop holds its timing: with 100 frames,
            // position 100.5 goes on at 0.5.
            position_ %= end;
        }
        uint32_t index = static_cast<uint32_t>(position_ >> 32);
        // The last frame blends into frame 0 when looping and into itself otherwise, so nothing is
        // read past the end.
        uint32_t next = index + 1 < frames_ ? index + 1 : (looping_ ? 0 : index);
        // The low 32 bits are the fraction: at 2^31 t is 0.5, and neighbours 100 and 200 give 150.
        float t = static_cast<float>(static_cast<uint32_t>(position_)) * (1.0f / 4294967296.0f);
        const uint8_t* a = data + static_cast<size_t>(index) * format_.blockAlign;
        const uint8_t* b = data + static_cast<size_t>(next) * format_.blockAlign;
        float l0 = SampleAt(a, format_.bitsPerSample), l1 = SampleAt(b, format_.bitsPerSample);
        float left = l0 + (l1 - l0) * t, right = left;
        if (stereo) {
            float r0 = SampleAt(a + bytesPerSample, format_.bitsPerSample);
            float r1 = SampleAt(b + bytesPerSample, format_.bitsPerSample);
            right = r0 + (r1 - r0) * t;
        }
        acc[2 * i] += left * gainLeft_;
        acc[2 * i + 1] += right * gainRight_;
        position_ += step;
    }
}

SoundBuffer* Mixer::CreateBuffer(const WaveFormat& f, uint32_t bytes) {
    // SoundBuffer relies on these checks: blockAlign is a nonzero divisor and the data holds at
    // least one whole frame.
    bool valid = (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
                 f.blockAlign == f.channels * f.bitsPerSample / 8 && f.samplesPerSec >= DSBFREQUENCY_MIN &&
                 f.samplesPerSec <= DSBFREQUENCY_MAX && bytes >= DSBSIZE_MIN && bytes <= DSBSIZE_MAX &&
                 bytes >= f.blockAlign;
    if (!valid) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto* buffer = new SoundBuffer(shared_from_this(), f, bytes, nextId_++);
    buffers_.push_back(buffer);
    return buffer;
}

void Mixer::Mix(int16_t* out, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    accumulator_.assign(static_cast<size_t>(count) * 2, 0.0f);
    for (SoundBuffer* b : buffers_) b->MixInto(accumulator_.data(), count);
    for (size_t i = 0; i < accumulator_.size(); ++i) {
        // Loud buffers can add up past 16 bits: a sum of 40,000 is held at 32,767 instead of
        // wrapping to a negative sample.
        float v = std::clamp(accumulator_[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

void Mixer::LoseBuffers() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (SoundBuffer* b : buffers_) {
        b->lost_ = true;
        b->playing_ = false;
    }
}

int Mixer::BufferCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(buffers_.size());
}

int Mixer::PlayingCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(buffers_.begin(), buffers_.end(), [](SoundBuffer* b) { return b->playing_; }));
}

void Mixer::RecordPlays(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    recordPlays_ = on;
}

std::vector<PlayRecord> Mixer::Plays() {
    std::lock_guard<std::mutex> lock(mutex_);
    return plays_;
}

void Mixer::ClearPlays() {
    std::lock_guard<std::mutex> lock(mutex_);
    plays_.clear();
}

}  // namespace host
