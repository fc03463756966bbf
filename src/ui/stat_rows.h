// The six rows of the stat table that the stat-point and majestic-point dialogs share.
#pragma once

struct StatRow {
    const char* label;
    int labelY;         // label and figures, relative to the dialog origin
    int majesticCode;   // the stat's code in CGame::majesticStatChoices
};

// In the order of CGame::pendingStats: STR, VIT, DEX, INT, MAG, CHR.
inline constexpr StatRow kStatRows[6] = {
    {"Strength", 125, 1},  {"Vitality", 144, 4}, {"Dexterity", 163, 2},
    {"Intelligence", 182, 3}, {"Magic", 201, 5}, {"Charisma", 220, 6},
};
inline constexpr int STAT_ROW_COUNT = 6;

// The stat-point dialog takes clicks from the label row's top - 1 to its top + 11; the arrows
// of both dialogs lie from the top + 2 to the top + 8.
inline bool InStatClickRows(int row, int dialogY, int mouseY) {
    const int top = dialogY + kStatRows[row].labelY;
    return mouseY >= top - 1 && mouseY <= top + 11;
}
inline bool InStatArrowRows(int row, int dialogY, int mouseY) {
    const int top = dialogY + kStatRows[row].labelY;
    return mouseY >= top + 2 && mouseY <= top + 8;
}
