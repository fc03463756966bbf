// The blend and tint tables against the values written down for them.
#include <gtest/gtest.h>
#include <cstring>
#include "gfx_fixture.h"
#include "platform/blend_tables.h"

// Checks single entries of the blend and tint tables against fixed numbers, chosen at the ends of
// the ranges and where a result is rounded down. Blend tables are indexed by the destination's
// value, then the source's, and follow the display's pixel format, so a changed format counts only
// after BuildBlendTables. The tint tables are filled separately by FillTintTables.
TEST_F(GfxTest, BlendTablesHoldTheWrittenValues) {
    auto display = MakeDisplay();
    ASSERT_EQ(display->pixelFormat, 1);
    EXPECT_EQ(blendAdd70RB[0][10], 6);
    EXPECT_EQ(blendAdd70RB[0][31], 21);
    EXPECT_EQ(blendAdd25G[63][63], 63);
    EXPECT_EQ(blendAvgRB[31][30], 30);
    EXPECT_EQ(display->blendSubG[5][9], 0);
    EXPECT_EQ(display->blendSubRB[20][5], 15);
    EXPECT_EQ(blendAdd100RB[20][20], 31);
    EXPECT_EQ(blendAdd100G[20][20], 40);
    EXPECT_EQ(blendAdd100G[40][40], 63);
    EXPECT_EQ(blendAdd50RB[3][9], 7);
    EXPECT_EQ(blendAdd25RB[3][9], 5);
    // The single-precision 0.7 gives one less at every multiple of 10.
    const int multiples[][2] = {{10, 6}, {20, 13}, {30, 20}, {40, 27}, {50, 34}, {60, 41}, {11, 7}, {63, 44}};
    // Row 0 shows the source's share alone: 0.7 of 63 is 44.1 and gives 44.
    for (const auto& m : multiples) EXPECT_EQ(blendAdd70G[0][m[0]], m[1]) << m[0];
    // The device's copies equal the process-wide tables.
    EXPECT_EQ(std::memcmp(display->blendAdd70G, blendAdd70G, sizeof blendAdd70G), 0);
    EXPECT_EQ(std::memcmp(display->blendAvgRB, blendAvgRB, sizeof blendAvgRB), 0);
}

TEST_F(GfxTest, GreenClampsAt31InRgb555) {
    auto display = MakeDisplay();
    display->pixelFormat = 2;
    // Green now has five bits, so 20 + 20 stops at 31 instead of 40.
    display->BuildBlendTables();
    EXPECT_EQ(blendAdd100G[20][20], 31);
    EXPECT_EQ(blendAdd25G[31][31], 31);
    EXPECT_EQ(display->blendSubG[31][1], 30);
    display->pixelFormat = 3;
    display->BuildBlendTables();
    EXPECT_EQ(blendAdd100G[40][40], 80);  // no clamp for an unknown layout
    EXPECT_EQ(blendAdd100RB[40][40], 31);
}

TEST(TintTables, HoldTheWrittenValues) {
    FillTintTables();
    EXPECT_EQ(tintTable5[0][255], 1);
    // The column is the offset plus 255: 20 with offset 10 gives 30.
    EXPECT_EQ(tintTable5[20][265], 30);
    EXPECT_EQ(tintTable6[60][260], 63);
    EXPECT_EQ(tintTable5[20][0], 1);
    EXPECT_EQ(tintTable5[31][509], 31);
    EXPECT_EQ(tintTable6[40][255 + 10], 50);
    EXPECT_EQ(tintFloorTable5[255 + 10][20], 20);
    EXPECT_EQ(tintFloorTable5[255 + 40][5], 31);
    EXPECT_EQ(tintFloorTable6[255 + 40][5], 40);
    EXPECT_EQ(tintFloorTable6[0][7], 7);
}
