// The loading screen's table: which pack sprites go into which sprite, tile and effect slots,
// step by step. Every drawer addresses its sprites by these slots.
#pragma once
#include <cstdint>

enum class SlotTable : uint8_t { Sprite, Tile, Effect };

enum class LoadMode : uint8_t {
    Range,              // sprites firstSprite.. of the pack into slots firstSlot..
    RepeatFirst,        // sprite firstSprite into each of count slots
    IfPreviousMissing,  // only when the previous row's pack could not be opened
};

struct LoadingRow {
    uint8_t step;
    SlotTable table;
    const char* pack;
    int16_t firstSprite;
    int16_t count;
    int32_t firstSlot;  // within its table: sprite slot, tile number or effect number
    bool dayNight;
    LoadMode mode;
    // Repeated groups: group g (0 .. groups-1, except skipGroup) loads count sprites from
    // firstSprite + g * spriteStride into firstSlot + g * slotStride.
    int8_t groups;
    int16_t spriteStride;
    int16_t slotStride;
    int8_t skipGroup;
};

// The first slot of a table in the one numbering of 26,300 sprite slots.
constexpr int LoadingSlotBase(SlotTable table) {
    return table == SlotTable::Sprite ? 0 : table == SlotTable::Tile ? 25000 : 26000;
}

extern const LoadingRow LOADING_ROWS[];
extern const int LOADING_ROW_COUNT;

// The sound files loaded at step 100: "sounds\C1.wav" .. "C24", "M1" .. "M156", "E1" .. "E53".
constexpr int LOADING_CHARACTER_SOUNDS = 24;
constexpr int LOADING_MONSTER_SOUNDS = 156;
constexpr int LOADING_EFFECT_SOUNDS = 53;
constexpr int LOADING_LAST_STEP = 100;
constexpr int LOADING_STEP_SIZE = 4;
