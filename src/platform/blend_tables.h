// The process-wide blend and tint tables of the software blitters. Blend entries are indexed
// [destination channel][source channel]; tint entries [channel][offset + 255] and
// [value + 255][destination channel].
#pragma once
#include <cstdint>

constexpr int BLEND_SIZE = 64;
constexpr int TINT_SPAN = 510;

extern int32_t blendAdd100RB[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd100G[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd70RB[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd70G[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd50RB[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd50G[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd25RB[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAdd25G[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAvgRB[BLEND_SIZE][BLEND_SIZE];
extern int32_t blendAvgG[BLEND_SIZE][BLEND_SIZE];

extern int32_t tintTable5[BLEND_SIZE][TINT_SPAN];
extern int32_t tintTable6[BLEND_SIZE][TINT_SPAN];
extern int32_t tintFloorTable5[TINT_SPAN][BLEND_SIZE];
extern int32_t tintFloorTable6[TINT_SPAN][BLEND_SIZE];

// The source share of the 70 % tables: the single-precision 0.7 used in double precision, so
// that 10 gives 6 rather than 7.
int32_t Scale70(int32_t s);

// Fills the four tint tables of the tinted blitters.
void FillTintTables();
