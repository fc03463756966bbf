/*
 * Holds the lookup tables the software blitters share, and fills the four tint tables, which clamp
 * a shifted channel once so that drawing a pixel needs only a lookup.
 */
#include "platform/blend_tables.h"
#include <cmath>

int32_t blendAdd100RB[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd100G[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd70RB[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd70G[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd50RB[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd50G[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd25RB[BLEND_SIZE][BLEND_SIZE];
int32_t blendAdd25G[BLEND_SIZE][BLEND_SIZE];
int32_t blendAvgRB[BLEND_SIZE][BLEND_SIZE];
int32_t blendAvgG[BLEND_SIZE][BLEND_SIZE];

int32_t tintTable5[BLEND_SIZE][TINT_SPAN];
int32_t tintTable6[BLEND_SIZE][TINT_SPAN];
int32_t tintFloorTable5[TINT_SPAN][BLEND_SIZE];
int32_t tintFloorTable6[TINT_SPAN][BLEND_SIZE];

int32_t Scale70(int32_t s) {
    const double factor = static_cast<double>(0.7f);
    // AddOp::Share computes the same as (7s - 1) / 10, so change both together: 20 gives 13 either
    // way.
    return static_cast<int32_t>(std::trunc(s * factor));
}

void FillTintTables() {
    for (int c = 0; c < BLEND_SIZE; ++c) {
        for (int k = 0; k < TINT_SPAN; ++k) {
            int v = c + k - 255;
            // The floor is 1, not 0: channel 10 with offset -10 gives 1.
            tintTable5[c][k] = v <= 0 ? 1 : (v > 31 ? 31 : v);
            tintTable6[c][k] = v <= 0 ? 1 : (v > 63 ? 63 : v);
        }
    }
    for (int k = 0; k < TINT_SPAN; ++k) {
        int v = k - 255;
        for (int d = 0; d < BLEND_SIZE; ++d) {
            // The result never falls below the destination d: with d = 20, v = 12 gives 20 and v =
            // 40 gives 31.
            tintFloorTable5[k][d] = v < d ? d : (v < 31 ? v : 31);
            tintFloorTable6[k][d] = v < d ? d : (v < 63 ? v : 63);
        }
    }
}
