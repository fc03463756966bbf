// Fixture of the map-model tests: a game object on the headless host with its map model entered
// at a pivot, helpers that place objects, and a record of the sound effects played (every sound
// of the three tables plays a short file; plays are read back by table and number).
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/game.h"
#include "host/audio_device.h"
#include "host/backend_headless.h"
#include "host/clock.h"
#include "kit/game_fixture.h"
#include "platform/msg.h"
#include "platform/sound_buffer.h"
#include "wav_writer.h"
#include "world/map_data.h"

namespace qvtest {

// One sound effect played: its table letter, number, volume and pan.
struct PlayedSound {
    char table;
    int number;
    int volume;
    int pan;
    bool operator==(const PlayedSound& o) const {
        return table == o.table && number == o.number && volume == o.volume && pan == o.pan;
    }
};

inline std::ostream& operator<<(std::ostream& os, const PlayedSound& s) {
    return os << s.table << s.number << " (volume " << s.volume << ", pan " << s.pan << ")";
}

class MapModelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        game->mapData = new CMapData(game);
        map = game->mapData;
        map->Reset();
        EnterAt(100, 200);
        CMapData::activityClockSet = 0;
    }

    // The pivot and the view as a map entry leaves them.
    void EnterAt(int px, int py) {
        map->pivotX = static_cast<int16_t>(px);
        map->pivotY = static_cast<int16_t>(py);
        game->viewX = static_cast<int16_t>(px * 32 + 208);
        game->viewY = static_cast<int16_t>(py * 32 + 240);
        game->visibleOriginX = static_cast<int16_t>(px + 7);
        game->visibleOriginY = static_cast<int16_t>(py + 8);
    }
    // Window cell of a map cell; fails the test outside the window.
    CTile& Cell(int x, int y) {
        CTile* t = map->WindowCell(x, y);
        EXPECT_NE(t, nullptr) << "(" << x << ", " << y << ") outside the window";
        static CTile none;
        return t ? *t : none;
    }
    // A full event placing (or moving) an object.
    int Place(uint16_t id, int x, int y, int type, const char* name, int16_t action = 0, int dir = 5,
              int appr4 = 0, int corpseFlag = 0, uint32_t status = 0) {
        char buffer[12] = {};
        std::strncpy(buffer, name, 11);
        return map->ApplyObjectEvent(id, x, y, type, dir, 0, 0, 0, appr4, 0, static_cast<int>(status), buffer, action,
                                     0, 0, 0, corpseFlag, 0);
    }
    // A floating text in a table slot, owned by an object.
    void PutText(int slot, int objectId) {
        game->floatingTexts[slot] = new CMsg(MSGKIND_CHAT, "hello", 0);
        game->floatingTexts[slot]->objectId = objectId;
    }

    // Every sound of the three tables plays the same short file.
    void EnableSounds() {
        ASSERT_TRUE(game->soundDevice.CreateDevice(nullptr));
        tools::WavSpec format;
        format.sampleRate = host::kMixRate;
        ASSERT_TRUE(tools::WriteWav("snd.wav", format, tools::ConstantSamples16(100, 64, 1)));
        game->soundAvailable = 1;
        game->soundEnabled = 1;
        game->soundVolume = 100;
        for (int i = 1; i < SOUND_TABLE_SIZE; ++i) {
            game->characterSounds[i] = new CSoundBuffer(game->soundDevice.device, "snd.wav", 0);
            game->monsterSounds[i] = new CSoundBuffer(game->soundDevice.device, "snd.wav", 0);
            game->effectSounds[i] = new CSoundBuffer(game->soundDevice.device, "snd.wav", 0);
        }
        ClearSounds();
    }
    void ClearSounds() {
        if (host::Headless()->audio.mixer) host::Headless()->audio.mixer->ClearPlays();
    }
    std::vector<PlayedSound> Sounds() {
        std::vector<PlayedSound> out;
        for (const host::PlayRecord& p : host::Headless()->audio.Plays()) {
            PlayedSound s{'?', 0, p.volume, p.pan};
            struct Table {
                char letter;
                CSoundBuffer** sounds;
            } tables[] = {{'C', game->characterSounds}, {'M', game->monsterSounds}, {'E', game->effectSounds}};
            for (const Table& t : tables) {
                for (int i = 1; i < SOUND_TABLE_SIZE; ++i) {
                    CSoundBuffer* b = t.sounds[i];
                    if (!b) continue;
                    for (host::SoundBuffer* slot : b->buffers) {
                        if (slot && slot->Id() == p.bufferId) s.table = t.letter, s.number = i;
                    }
                }
            }
            out.push_back(s);
        }
        return out;
    }
    // Table letter and number of every sound played, as "C8 M1 ...".
    std::string SoundNames() {
        std::string out;
        for (const PlayedSound& s : Sounds()) {
            if (!out.empty()) out += ' ';
            out += s.table + std::to_string(s.number);
        }
        return out;
    }

    CMapData* map = nullptr;
};

}  // namespace qvtest
