// The demo's synthesised sounds and music as the client plays them: every file the sound tables
// and the map music name exists, reads as PCM and plays; each is short, distinct and at a sane
// level, and the music loops are long enough to be music.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include "core/loading_table.h"
#include "demo_sounds.h"
#include "host/backend_headless.h"
#include "host/files.h"
#include "kit/temp_dir.h"
#include "platform/sound_buffer.h"
#include "platform/ywsound.h"

namespace {

using DemoSoundsTest = qvtest::TempDirTest;

// The samples of a written file, after its header has been read as the client reads it.
std::vector<int16_t> ReadPcm(const std::string& path, WavHeader* header) {
    std::string bytes;
    if (!host::ReadWholeFile(path, &bytes, false) || bytes.size() < 44) return {};
    if (!ReadWavHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header)) return {};
    std::vector<int16_t> out(header->dataSize / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) | static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
    return out;
}

TEST_F(DemoSoundsTest, EverySoundOfTheTablesIsShortDistinctPcmAtASaneLevel) {
    std::string error;
    ASSERT_TRUE(tools::WriteDemoSounds(".", tools::LoginConfigRecord{}, &error)) << error;
    YWSound sound;
    ASSERT_TRUE(sound.CreateDevice(nullptr));
    std::map<std::vector<int16_t>, std::string> seen;
    const std::pair<char, int> tables[] = {
        {'C', LOADING_CHARACTER_SOUNDS}, {'M', LOADING_MONSTER_SOUNDS}, {'E', LOADING_EFFECT_SOUNDS}};
    for (auto [table, count] : tables) {
        for (int n = 1; n <= count; ++n) {
            const std::string name = std::string("sounds\\") + table + std::to_string(n) + ".wav";
            WavHeader h{};
            const std::vector<int16_t> pcm = ReadPcm(name, &h);
            ASSERT_FALSE(pcm.empty()) << name;
            EXPECT_EQ(h.bitsPerSample, 16) << name;
            const double seconds = static_cast<double>(pcm.size()) / h.sampleRate;
            EXPECT_GE(seconds, 0.03) << name;
            EXPECT_LE(seconds, 3.5) << name;
            int peak = 0;
            for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
            EXPECT_GE(peak, 32767 / 8) << name << " is too quiet";
            EXPECT_LE(peak, 32767 * 7 / 10) << name << " is too loud";
            const auto [it, fresh] = seen.emplace(pcm, name);
            EXPECT_TRUE(fresh) << name << " sounds the same as " << it->second;
            CSoundBuffer buffer(sound.device, name.c_str(), 0);
            EXPECT_EQ(buffer.Play(0, 0, 0), 1) << name;
        }
    }
}

TEST_F(DemoSoundsTest, EachMusicFileTheMapsChooseIsALoopOfMusic) {
    std::string error;
    ASSERT_TRUE(tools::WriteDemoSounds(".", tools::LoginConfigRecord{}, &error)) << error;
    // The town's own piece, the piece of every other map, and the snow's.
    for (const char* file : {"music\\torvale.wav", "music\\MainTm.wav", "music\\Carol.wav"}) {
        WavHeader h{};
        const std::vector<int16_t> pcm = ReadPcm(file, &h);
        ASSERT_FALSE(pcm.empty()) << file;
        EXPECT_GE(pcm.size() / h.sampleRate, 15u) << file;
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LE(peak, 32767 / 2) << file << " is louder than the effects over it";
        // The loop's seam: the last samples fade to near silence so the restart does not click.
        EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 600) << file;
    }
}

}  // namespace
