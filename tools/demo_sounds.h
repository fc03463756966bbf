// The demo's sounds and music, synthesised: every sound file of the character, monster and effect
// tables ("sounds\C%d.wav", "M%d", "E%d") and one looping piece for each music file the demo maps
// and the snow choose. Mono 16-bit PCM at 22,050 Hz.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "content_writer.h"

namespace tools {

constexpr int kDemoSoundRate = 22050;

// The samples of sound number n of table 'C', 'M' or 'E' (empty for a table or number the client
// does not load).
std::vector<int16_t> DemoSound(char table, int number);

// The music files the demo writes (program paths such as "music\\torvale.wav") and their samples.
const std::vector<std::string>& DemoMusicFiles();
std::vector<int16_t> DemoMusic(const std::string& file);

// Writes every sound and music file below root.
bool WriteDemoSounds(const std::string& root, const LoginConfigRecord& login, std::string* error);

}  // namespace tools
