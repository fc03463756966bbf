// The character figure of the lobby screens.
#include "core/game.h"

int CGame::DrawCharacterPreview(int, int, int, int, int, uint32_t, int, int) { return 0; }

namespace {
// Colour shifts (red, green, blue) of the hair tints.
constexpr int TINT_OFFSETS[16][3] = {
    {14, -5, -5}, {20, 0, 0},   {22, 13, -10}, {0, 10, 0},  {0, 0, 22},  {-5, -5, 15}, {15, -5, 16}, {-6, -6, -6},
    {10, 3, 10},  {10, 3, -10}, {-10, 3, 10},  {10, 3, 20}, {21, 3, 3},  {3, 3, 25},   {3, 11, 3},   {6, 8, 0},
};
}  // namespace

void GetTintOffsets(int index, int* red, int* green, int* blue) {
    if (index < 0 || index > 15) return;
    *red = TINT_OFFSETS[index][0];
    *green = TINT_OFFSETS[index][1];
    *blue = TINT_OFFSETS[index][2];
}
