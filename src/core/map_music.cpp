// The background music chosen by the location of the current map.
#include <cstring>
#include "core/game.h"
#include "platform/sound_buffer.h"
#include "platform/sound_effects.h"

namespace {

constexpr int SNOW_WEATHER_FIRST = 4;

// The first entry whose prefix begins the location name; the last entry matches any name.
struct MapMusic {
    const char* prefix;
    const char* file;
};
// The empty prefix has length 0, so its comparison always succeeds. Keeping it last guarantees
// that PlayMapMusic finds a file, and any entry placed after it would never be reached.
constexpr MapMusic kMapMusic[] = {
    {"torvale", "music\\torvale.wav"},   {"kessra", "music\\kessra.wav"},
    {"dglv", "music\\dungeon.wav"},      {"centred1", "music\\dungeon.wav"},
    {"centrevale", "music\\centrevale.wav"}, {"brumcity", "music\\brumcity.wav"},
    {"ashvornA", "music\\centrevale.wav"}, {"ashvornB", "music\\centrevale.wav"},
    {"maze", "music\\dungeon.wav"},      {"vorhall", "music\\vorhall.wav"},
    {"", "music\\MainTm.wav"},
};
constexpr const char* SNOW_MUSIC = "music\\Carol.wav";

// Takes the pointer by reference so that the caller's own copy becomes null after the delete.
void StopMusic(CSoundBuffer*& music) {
    if (!music) return;
    music->Stop();
    delete music;
    music = nullptr;
}

}  // namespace

void CGame::PlayMapMusic() {
    if (!soundAvailable) {
        StopMusic(musicBuffer);
        return;
    }
    const char* file = nullptr;
    // Snow music takes precedence over the location's entry.
    if (snowSettling == 1 && weatherType >= SNOW_WEATHER_FIRST) {
        file = SNOW_MUSIC;
    } else {
        for (const MapMusic& m : kMapMusic) {
            if (std::strncmp(locationName, m.prefix, std::strlen(m.prefix)) == 0) {
                file = m.file;
                break;
            }
        }
    }
    // Moving between maps that share a file lets the music run on instead of restarting; the
    // volume is not applied again in that case.
    if (musicBuffer && std::strcmp(musicBuffer->fileName, file) == 0) return;
    StopMusic(musicBuffer);
    musicBuffer = new CSoundBuffer(soundDevice.device, file, 1);
    int32_t volume = PercentToAttenuation(musicVolume);
    // DirectSound volumes run from -10000 (silence) to 0 (full level), in hundredths of a decibel.
    if (volume < -10000) volume = -10000;
    if (volume > 0) volume = 0;
    musicBuffer->Play(1, 0, volume);
}
