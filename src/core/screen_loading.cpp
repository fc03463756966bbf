// The loading screen: fills the sprite table and the sound tables one group of packs per call,
// with a growing bar, then opens the main menu.
#include <cstdio>
#include <new>
#include "core/game.h"
#include "core/loading_table.h"
#include "platform/sound_buffer.h"
#include "platform/sprite.h"

namespace {

// Makes the sound objects of one table: "sounds\<letter><n>.wav" for n = 1..count; entry 0 stays
// empty. The files are read at their first play.
void MakeSounds(CGame& game, CSoundBuffer** table, char letter, int count) {
    for (int n = 1; n <= count && n < SOUND_TABLE_SIZE; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "sounds\\%c%d.wav", letter, n);
        delete table[n];
        table[n] = new (std::nothrow) CSoundBuffer(game.soundDevice.device, path, 0);
    }
}
}  // namespace

void CGame::RunLoadingStep(int step) {
    bool previousOpened = true;
    for (int i = 0; i < LOADING_ROW_COUNT; ++i) {
        const LoadingRow& row = LOADING_ROWS[i];
        if (row.step != step) continue;
        if (row.mode == LoadMode::IfPreviousMissing && previousOpened) continue;
        previousOpened = OpenPackFile(row.pack);
        if (!previousOpened) continue;
        // Effects never follow day and night.
        uint8_t dayNight = row.table == SlotTable::Effect ? 0 : row.dayNight;
        for (int g = 0; g < row.groups; ++g) {
            if (g == row.skipGroup) continue;
            MakeSpritesFromPack(row.pack, row.firstSprite + g * row.spriteStride, row.count,
                                LoadingSlotBase(row.table) + row.firstSlot + g * row.slotStride, dayNight,
                                row.mode == LoadMode::RepeatFirst);
        }
        ClosePackFile();
    }
    if (step == LOADING_LAST_STEP && soundAvailable) {
        MakeSounds(*this, characterSounds, 'C', LOADING_CHARACTER_SOUNDS);
        MakeSounds(*this, monsterSounds, 'M', LOADING_MONSTER_SOUNDS);
        MakeSounds(*this, effectSounds, 'E', LOADING_EFFECT_SOUNDS);
    }
}

void CGame::Screen_Loading(int draw) {
    if (draw) {
        display.ClearBackBuffer();
        if (sprites[51]) {
            sprites[51]->Blit_Opaque(80, 60, 0, frameTime);
            DrawVersionNumber();
            sprites[51]->Blit_KeyedPartial(552, 502, 1, loadingProgress, frameTime, 0);
        }
        display.PresentFrame();
    }
    if (loadingProgress < 0 || loadingProgress > LOADING_LAST_STEP || loadingProgress % LOADING_STEP_SIZE != 0) return;
    RunLoadingStep(loadingProgress);
    if (loadingProgress == LOADING_LAST_STEP) {
        SetGameMode(MODE_MAIN_MENU);
    } else {
        loadingProgress = static_cast<int8_t>(loadingProgress + LOADING_STEP_SIZE);
    }
}
