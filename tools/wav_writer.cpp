/*
 * Builds WAV data in memory and saves it through the host layer. ConstantSamples16 and
 * ToneSamples16 make one value per frame and pass them to Samples16, whose bytes BuildWav places
 * after the header. BuildWav does not compare samples with the spec, so callers must give both the
 * same channel count and rate.
 */
#include "wav_writer.h"
#include <cmath>
#include "host/files.h"

namespace tools {
namespace {
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
}  // namespace

std::string BuildWav(const WavSpec& format, const std::string& samples) {
    // Zero counts as an override; only a negative field selects the computed value, such as 2 *
    // (16 / 8) = 4 for 16-bit stereo. An override also changes the byte rate below.
    uint32_t blockAlign = format.blockAlignField >= 0 ? static_cast<uint32_t>(format.blockAlignField)
                                                    : format.channels * (format.bitsPerSample / 8u);
    uint32_t dataSize = format.dataSizeField >= 0 ? static_cast<uint32_t>(format.dataSizeField)
                                                : static_cast<uint32_t>(samples.size());
    std::string s;
    s.reserve(44 + samples.size());
    s += "RIFF";
    // Uses the real sample size even when dataSizeField overrides the data chunk's size.
    Put32(s, static_cast<uint32_t>(36 + samples.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, format.formatTag);
    Put16(s, format.channels);
    Put32(s, format.sampleRate);
    Put32(s, format.sampleRate * blockAlign);
    Put16(s, blockAlign);
    Put16(s, format.bitsPerSample);
    s += "data";
    Put32(s, dataSize);
    s += samples;
    return s;
}

bool WriteWav(const std::string& programPath, const WavSpec& format, const std::string& samples) {
    return host::WriteWholeFile(programPath, BuildWav(format, samples), false);
}

std::string Samples16(const std::vector<int16_t>& frames, int channels) {
    std::string s;
    s.reserve(frames.size() * 2 * channels);
    for (int16_t v : frames) {
        for (int c = 0; c < channels; ++c) Put16(s, static_cast<uint16_t>(v));
    }
    return s;
}

std::string ConstantSamples16(int16_t value, int frames, int channels) {
    return Samples16(std::vector<int16_t>(static_cast<size_t>(frames), value), channels);
}

std::string ToneSamples16(double hertz, int sampleRate, int frames, int16_t amplitude, int channels) {
    std::vector<int16_t> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // hertz * i / sampleRate is the number of cycles elapsed: 1000 Hz at rate 8000 reaches a
        // quarter cycle, the full amplitude, at i = 2.
        v[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hertz * i / sampleRate)));
    }
    return Samples16(v, channels);
}

}  // namespace tools
