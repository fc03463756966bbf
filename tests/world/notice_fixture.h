// Shared by the chat and notification tests: a game object in game on the headless host with a
// recording sound device, notices built field by field and fed through the game-message
// dispatcher, and readers of the event lines and of the sounds that played.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/game.h"
#include "core/message_ids.h"
#include "host/audio_device.h"
#include "host/audio_mixer.h"
#include "host/backend_headless.h"
#include "kit/game_fixture.h"
#include "kit/payload.h"
#include "platform/msg.h"
#include "platform/sound_buffer.h"
#include "wav_writer.h"
#include "world/map_data.h"
#include "world/notify_ids.h"

namespace qvtest {

class NoticeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        game->SetGameMode(MODE_IN_GAME);
        game->windowActive = 1;
        game->logoutCountdown = -1;
        game->playerType = 1;
        game->playerObjectId = 77;
        std::strcpy(game->playerName, "Hero");
    }

    // A notice of a sub-type, six bytes long until fields are written behind the head.
    static kit::Payload Notice(uint16_t subType, size_t length = 6) {
        kit::Payload p(length);
        p.Head(MSG_NOTIFY, subType);
        return p;
    }
    void Dispatch(const kit::Payload& p) { game->DispatchGameMessage(p.Data(), p.Length()); }
    void Dispatch(uint16_t subType) { Dispatch(Notice(subType)); }
    // Entry k of the game message list.
    void SetMessage(int k, const char* text) {
        delete game->gameMessages[k];
        game->gameMessages[k] = new CMsg(0, text, 0);
    }

    // The non-empty lines of the lower (kind 10) or the upper event list, oldest first.
    std::vector<std::string> Lines() const { return ListText(game->bottomEventLines); }
    std::vector<std::string> UpperLines() const { return ListText(game->topEventLines); }
    void ClearLines() {
        std::memset(game->bottomEventLines, 0, sizeof game->bottomEventLines);
        std::memset(game->topEventLines, 0, sizeof game->topEventLines);
    }

    // A map model entered at (80, 100) holding one living object of the id at a cell; returns
    // that cell of the view window.
    CTile& PlaceObject(uint16_t id, int x, int y) {
        if (!game->mapData) {
            game->mapData = new CMapData(game);
            game->mapData->Reset();
            game->mapData->pivotX = 80;
            game->mapData->pivotY = 100;
        }
        char name[12] = "Someone";
        EXPECT_EQ(game->mapData->ApplyObjectEvent(id, x, y, 1, 5, 0, 0, 0, 0, 0, 0, name, 0, 0, 0, 0, 0, 0), 1);
        return *game->mapData->WindowCell(x, y);
    }

    // Sound: a device that records, and one short sound in every entry of the three tables.
    void EnableSound() {
        ASSERT_TRUE(game->soundDevice.CreateDevice(nullptr));
        ASSERT_TRUE(tools::WriteWav("tone.wav", tools::WavSpec{}, tools::ConstantSamples16(100, 64, 1)));
        game->soundAvailable = 1;
        game->soundEnabled = 1;
        game->soundVolume = 100;
        for (int n = 1; n < SOUND_TABLE_SIZE; ++n) {
            game->characterSounds[n] = new CSoundBuffer(game->soundDevice.device, "tone.wav", 0);
            game->effectSounds[n] = new CSoundBuffer(game->soundDevice.device, "tone.wav", 0);
            game->monsterSounds[n] = new CSoundBuffer(game->soundDevice.device, "tone.wav", 0);
        }
        host::Headless()->audio.mixer->ClearPlays();
    }
    // The sounds played since the last call, as "E23" or "C21" with the volume's distance part
    // left out.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const host::PlayRecord& play : host::Headless()->audio.mixer->Plays()) out.push_back(NameOf(play.bufferId));
        host::Headless()->audio.mixer->ClearPlays();
        return out;
    }

private:
    template <size_t N>
    static std::vector<std::string> ListText(const CEventLine (&list)[N]) {
        std::vector<std::string> out;
        for (const CEventLine& line : list) {
            if (line.text[0]) out.emplace_back(line.text);
        }
        return out;
    }
    std::string NameOf(int bufferId) const {
        const struct {
            char letter;
            CSoundBuffer* const* table;
        } tables[] = {{'C', game->characterSounds}, {'E', game->effectSounds}, {'M', game->monsterSounds}};
        for (const auto& t : tables) {
            for (int n = 0; n < SOUND_TABLE_SIZE; ++n) {
                const CSoundBuffer* b = t.table[n];
                if (!b) continue;
                for (const host::SoundBuffer* slot : b->buffers) {
                    if (slot && slot->Id() == bufferId) return t.letter + std::to_string(n);
                }
            }
        }
        return "?";
    }
};

}  // namespace qvtest
