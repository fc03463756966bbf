// The loading table against rows written down for the loader, and its inner consistency.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include "core/game.h"
#include "core/loading_table.h"

namespace {

// Expands the table into (slot in the one numbering of 26,300) -> (pack, sprite, day/night).
struct SlotSource {
    std::string pack;
    int sprite;
    bool dayNight;
    int step;
};

// Plays the rows in table order, so a later row replaces an earlier one for the same slot unless
// its mode is IfPreviousMissing. Reordering rows can therefore change the result.
std::map<int, SlotSource> ExpandSlots() {
    std::map<int, SlotSource> slots;
    for (int i = 0; i < LOADING_ROW_COUNT; ++i) {
        const LoadingRow& r = LOADING_ROWS[i];
        int base = LoadingSlotBase(r.table);
        for (int g = 0; g < r.groups; ++g) {
            if (g == r.skipGroup) continue;
            for (int k = 0; k < r.count; ++k) {
                // Slots and sprites advance by separate strides. Msw groups are 64 slots but 56
                // sprites apart, so group 4 starts at slot 3000 + 256 = 3256 with sprite 56 * 3 =
                // 168.
                int sprite = r.mode == LoadMode::RepeatFirst ? r.firstSprite : r.firstSprite + g * r.spriteStride + k;
                int slot = base + r.firstSlot + g * r.slotStride + k;
                // An earlier row counts as loaded here as soon as it names the slot.
                if (r.mode == LoadMode::IfPreviousMissing && slots.count(slot)) continue;  // the fallback
                slots[slot] = {r.pack, sprite, r.dayNight, r.step};
            }
        }
    }
    return slots;
}

TEST(LoadingTable, RowsAsWrittenDown) {
    auto slots = ExpandSlots();
    struct Case {
        int slot;
        const char* pack;
        int sprite;
        bool dn;
        int step;
    } cases[] = {
        {0, "interface", 0, false, 0},          {22, "interface", 1, false, 0},
        {54, "CreateNewAcc", 0, false, 0},      {72, "GameDialog", 4, false, 0},
        {59, "GameDialog", 10, false, 0},       {451, "Telescope", 31, false, 0},
        {25051, "structures1", 1, true, 4},     {25070, "Sinside1", 0, false, 4},
        {25545, "Tile541-545", 4, true, 12},    {320, "item-pack", 17, false, 12},
        {322, "item-pack", 19, false, 12},      {122, "item-ground", 19, false, 12},
        {216, "item-pack", 15, true, 16},       {221, "item-equipM", 14, false, 16},
        {261, "item-equipW", 14, false, 16},    {595, "Bm", 95, true, 16},
        {18400, "Effect5", 0, true, 28},        {18439, "Effect5", 0, true, 28},
        {1400, "Mpt", 0, true, 48},             {1411 + 15 * 7, "Mpt", 95, true, 48},
        {3064, "Msw", 0, true, 56},             {3000 + 64 * 4 + 55, "Msw", 56 * 3 + 55, true, 56},
        {3000 + 64 * 12, "Msw", 56 * 11, true, 56}, {3320, "Mswx", 0, true, 60},
        {5624, "Mbo", 56, true, 68},            {6508 + 8 * 8 + 6, "Msh", 62, true, 68},
        {13064, "Wsw", 0, true, 84},            {16514, "Wsh", 6, true, 96},
        {26024, "effect5", 1, false, 100},      {26030, "effect5", 7, false, 100},
        {26133, "yseffect4", 0, false, 100},
    };
    for (const Case& c : cases) {
        // Ends the test if the slot is missing, because slots[c.slot] would otherwise insert an
        // empty entry.
        ASSERT_TRUE(slots.count(c.slot)) << c.slot;
        const SlotSource& s = slots[c.slot];
        EXPECT_EQ(s.pack, c.pack) << c.slot;
        EXPECT_EQ(s.sprite, c.sprite) << c.slot;
        EXPECT_EQ(s.dayNight, c.dn) << c.slot;
        EXPECT_EQ(s.step, c.step) << c.slot;
    }
    // Msw group 5 is never loaded: slots 3320.. come from "Mswx"; female helms 2 and 3 have no packs.
    for (const auto& [slot, source] : slots) {
        if (source.pack == "Msw") {
            // Sprites 56 * 4 = 224 to 279 are those that group 5 would have used.
            EXPECT_FALSE(source.sprite >= 224 && source.sprite <= 279) << slot;
        }
    }
    for (int k = 0; k < 56; ++k) {
        ASSERT_TRUE(slots.count(3320 + k)) << k;
        EXPECT_EQ(slots[3320 + k].pack, "Mswx") << k;
        EXPECT_EQ(slots[3320 + k].sprite, k);
    }
    // Slot 3319 lies in the gap after group 4, whose 56 pictures end at 3311, while the next group
    // starts at 3320.
    EXPECT_EQ(slots.count(3000 + 64 * 5 - 1), 0u);
    EXPECT_EQ(slots.count(12830), 0u);
    EXPECT_EQ(slots.count(12845), 0u);
    EXPECT_EQ(slots.count(452), 0u);
}

// Works on the raw rows, where slots count from the start of their own table, so the limit is
// chosen by table and no base is added.
TEST(LoadingTable, EveryStepIsAMultipleOfFourAndSlotsStayInTheirTables) {
    std::set<int> steps;
    for (int i = 0; i < LOADING_ROW_COUNT; ++i) {
        const LoadingRow& r = LOADING_ROWS[i];
        EXPECT_EQ(r.step % LOADING_STEP_SIZE, 0);
        EXPECT_LE(r.step, LOADING_LAST_STEP);
        steps.insert(r.step);
        int limit = r.table == SlotTable::Sprite ? SPRITE_GENERAL_COUNT
                    : r.table == SlotTable::Tile ? SPRITE_TILE_COUNT
                                                 : SPRITE_EFFECT_COUNT;
        // The last group's first slot plus the count less one. Three groups of 56 from slot 64
        // with a stride of 64 would end at 64 + 128 + 55 = 247.
        int last = r.firstSlot + (r.groups - 1) * r.slotStride + r.count - 1;
        EXPECT_LT(last, limit) << r.pack;
        EXPECT_GE(r.firstSlot, 0) << r.pack;
    }
    // Counts distinct steps, so adding a row with a new step, or removing the last row of one, has
    // to be matched here.
    EXPECT_EQ(steps.size(), 26u);
}

}  // namespace
