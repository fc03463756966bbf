// Lines added into the back buffer and the lightning bolts built from them, read by pixels.
#include "host/random.h"
#include "render/render_fixture.h"

namespace {

constexpr int SPARK_SLOT = 26006;

class LinesTest : public RenderTest {
protected:
    void Fill(uint16_t colour) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) Put(x, y, colour);
        }
    }
    void Put(int x, int y, uint16_t c) {
        game->display.backBufferPixels[static_cast<ptrdiff_t>(y) * game->display.pitchPixels + x] = c;
    }
};

TEST_F(LinesTest, LineSkipsItsStartAndEndsOneStepPastItsEnd) {
    ASSERT_EQ(game->display.pixelFormat, 1);
    game->DrawAdditiveLine(10, 10, 13, 10, 1, 2, 3);
    const uint16_t added = (1 << 11) | (2 << 5) | 3;
    EXPECT_EQ(Pixel(10, 10), 0);
    for (int x = 11; x <= 14; ++x) EXPECT_EQ(Pixel(x, 10), added) << x;
    EXPECT_EQ(Pixel(15, 10), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 4);

    game->display.ClearBackBuffer();
    game->DrawAdditiveLine(5, 8, 5, 5, 1, 2, 3);  // upward, vertical
    for (int y = 4; y <= 7; ++y) EXPECT_EQ(Pixel(5, y), added) << y;
    EXPECT_EQ(CountLit(0, 0, 799, 599), 4);

    game->display.ClearBackBuffer();
    game->DrawAdditiveLine(20, 20, 24, 22, 1, 2, 3);  // shallow: the minor axis steps past half
    EXPECT_EQ(CountLit(0, 0, 799, 599), 5);
    EXPECT_EQ(Pixel(25, 22), added);

    game->display.ClearBackBuffer();
    game->DrawAdditiveLine(30, 30, 30, 30, 31, 63, 31);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
}

TEST_F(LinesTest, TheLastColumnAndRowAreNeverTouched) {
    game->DrawAdditiveLine(799, 10, 799, 50, 31, 63, 31);
    game->DrawAdditiveLine(10, 599, 50, 599, 31, 63, 31);
    game->DrawAdditiveLine(-20, 300, 5, 300, 31, 63, 31);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 7);  // only x 0..6 of the last line (one step past its end)
    EXPECT_NE(Pixel(0, 300), 0);
}

TEST_F(LinesTest, ChannelsAddThroughTheFullAndHalfTables) {
    struct Case { uint16_t under; int r, g, b; bool half; uint16_t want; };
    const Case cases[] = {
        {0x1234, 31, 63, 31, false, 0xFFFF},
        {0x8410, 31, 63, 31, false, 0xFFFF},
        {0x1234, 0, 0, 0, false, 0x1234},
        {0x0000, 20, 40, 20, true, (10 << 11) | (20 << 5) | 10},
        {(30 << 11) | (60 << 5) | 30, 20, 40, 20, true, 0xFFFF},
    };
    for (const Case& c : cases) {
        Fill(c.under);
        if (c.half) {
            game->DrawHalfAdditiveLine(100, 100, 101, 100, c.r, c.g, c.b);
        } else {
            game->DrawAdditiveLine(100, 100, 101, 100, c.r, c.g, c.b);
        }
        EXPECT_EQ(Pixel(101, 100), c.want) << std::hex << c.under;
        EXPECT_EQ(Pixel(100, 100), c.under);
    }
}

TEST_F(LinesTest, ShortBoltDrawsOnlyItsSpark) {
    PutSprite(SPARK_SLOT, 2, 3, 3);
    game->DrawLightningBolt(100, 100, 102, 102, 0, 0, 1);
    // The one segment has equal ends; the first point along the line lies south, so the velocity
    // is pulled 5 south before the loop ends.
    EXPECT_EQ(CountLit(0, 0, 799, 599), 9);
    EXPECT_TRUE(Shows(SPARK_SLOT, 0, 100, 105) || Shows(SPARK_SLOT, 1, 100, 105));
    game->display.ClearBackBuffer();
    game->DrawLightningBolt(100, 100, 102, 102, 0, 0, 2);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
}

TEST_F(LinesTest, BoltPathIsDeterministicAndReachesItsEnd) {
    PutSprite(SPARK_SLOT, 2, 1, 1);
    game->DrawLightningBolt(400, 0, 400, 300, 7, -3, 2);
    const auto first = Capture(0, 0, 799, 599);
    EXPECT_GT(CountLit(0, 0, 799, 599), 250);
    EXPECT_GT(CountLit(0, 260, 799, 340), 0);
    EXPECT_EQ(CountLit(0, 360, 799, 599), 0);
    game->display.ClearBackBuffer();
    game->DrawLightningBolt(400, 0, 400, 300, 7, -3, 2);
    EXPECT_EQ(Capture(0, 0, 799, 599), first);
    // Mode 1 is the thick bolt: more pixels along the same path.
    game->display.ClearBackBuffer();
    game->DrawLightningBolt(400, 0, 400, 300, 7, -3, 1);
    EXPECT_GT(CountLit(0, 0, 799, 599), 3 * static_cast<int>(first.size() - std::count(first.begin(), first.end(), 0)));
}

TEST_F(LinesTest, BurstFinishesForEverySeed) {
    // Its field steps by R(35) and R(45); a drawn 0 must not stall the loop.
    PutSprite(SPARK_SLOT, 2, 1, 1);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        host::srand(seed);
        game->display.ClearBackBuffer();
        game->DrawLightningBurst(400, 300);
        EXPECT_GT(CountLit(300, 0, 550, 400), 0) << seed;
    }
}

}  // namespace
