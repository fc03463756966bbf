// Writer of WAV sound files in the canonical 44-byte layout, with switches that break the header
// on purpose for tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct WavSpec {
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
    uint16_t formatTag = 1;       // 1 = PCM
    int64_t dataSizeField = -1;   // the header's data size; -1 = the real size
    int64_t blockAlignField = -1; // -1 = channels x bytes per sample
};

// The file's bytes: header then samples as given.
std::string BuildWav(const WavSpec& format, const std::string& samples);
// Writes the file (a program path); false when it cannot be written.
bool WriteWav(const std::string& programPath, const WavSpec& format, const std::string& samples);

// Sample bytes of 16-bit frames, all channels of a frame holding the same value.
std::string Samples16(const std::vector<int16_t>& frames, int channels);
// frames of one constant 16-bit value.
std::string ConstantSamples16(int16_t value, int frames, int channels);
// A sine tone of 16-bit samples at an amplitude.
std::string ToneSamples16(double hertz, int sampleRate, int frames, int16_t amplitude, int channels);

}  // namespace tools
