// Effect drawing on the headless back buffer, read back by the colours of test sprites.
#include <algorithm>
#include "core/lobby_fixture.h"
#include "render/effect.h"

namespace {

// Tests place an effect, draw, and read the back buffer. They then change the same effect's type,
// frame or position by hand and draw again, so each picture depends only on the fields set just
// before it.
class EffectDrawTest : public LobbyTest {
protected:
    // Stores the new effect in the first empty slot, which keeps the pointer, and returns it for
    // later changes. When no slot is free the effect is deleted and null comes back.
    CEffect* Put(int type, int frame, int x, int y) {
        CEffect* e = new CEffect;
        e->type = static_cast<int16_t>(type);
        e->frame = static_cast<int8_t>(frame);
        e->x = x;
        e->y = y;
        for (CEffect*& slot : game->effects) {
            if (!slot) {
                slot = e;
                return e;
            }
        }
        delete e;
        return nullptr;
    }
    void Draw() {
        game->display.ClearBackBuffer();
        game->DrawEffectSprites();
    }
    // Halves each channel of an RGB565 colour separately, so that no bit slips into the
    // neighbouring channel: 0xFFFF gives 15, 31 and 15, which is 0x7BEF.
    static int Half(uint16_t c) { return ((c >> 12) << 11) | ((((c >> 5) & 63) >> 1) << 5) | ((c & 31) >> 1); }
};

TEST_F(EffectDrawTest, ArrowFrameByDirectionAndStartDelay) {
    PutSprite(26007, 16, 6, 6);
    CEffect* e = Put(2, 0, 100, 100);
    e->dir = 3;
    Draw();
    EXPECT_TRUE(Shows(26007, 4, 102, 102));
    e->frame = -3;
    Draw();
    EXPECT_EQ(Pixel(102, 102), 0);
    // The frame returns to 0 so that direction 0 alone explains the empty picture that follows,
    // not the start delay.
    e->frame = 0;
    e->dir = 0;
    Draw();
    EXPECT_EQ(Pixel(102, 102), 0);
}

TEST_F(EffectDrawTest, ViewOriginAndScreenPositions) {
    PutSprite(26001, 4, 6, 6);
    PutSprite(26028, 16, 6, 6);
    PutSprite(26101, 40, 6, 6);
    game->viewX = 500;
    game->viewY = 400;
    // Less the view origin this is (100, 140), and the sprite is drawn 40 pixels higher, at (100,
    // 100).
    CEffect* e = Put(4, 8, 600, 540);
    Draw();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);  // frames 0..8 show nothing
    e->frame = 10;
    Draw();
    EXPECT_TRUE(Shows(26001, 1, 102, 102));  // 40 pixels above the cell
    // Type 55 takes its position as screen pixels: the view origin is still (500, 400), yet (100,
    // 100) is drawn unshifted. Type 82 below ignores the position altogether.
    e->type = 55;
    e->x = 100;
    e->y = 100;
    e->frame = 2;
    Draw();
    EXPECT_TRUE(Shows(26028, 2, 102, 102));
    e->type = 82;
    Draw();
    EXPECT_TRUE(Shows(26101, 2, 322, 482));
}

TEST_F(EffectDrawTest, BlendsOfTheLaterFrames) {
    PutSprite(26040, 12, 6, 6);
    PutSprite(26041, 12, 6, 6);
    CEffect* e = Put(68, 16, 100, 100);
    Draw();
    EXPECT_EQ(Pixel(102, 102), Half(Colour(26040, 11)));
    e->frame = 18;
    Draw();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
    // A falling stone of type 43 at frame 3: frame 19, every channel 24 darker.
    PutSprite(26021, 64, 6, 6);
    e->type = 43;
    e->frame = 3;
    e->srcX = 400;
    e->srcY = 400;
    Draw();
    const uint16_t c = Colour(26021, 19);
    const int r = std::max((c >> 11) - 24, 0), g = std::max(((c >> 5) & 63) - 24, 0), b = std::max((c & 31) - 24, 0);
    EXPECT_EQ(Pixel(102, 102), static_cast<uint16_t>((r << 11) | (g << 5) | b));
}

TEST_F(EffectDrawTest, CometTailOfFivePartsBehindItsHead) {
    PutSprite(26010, 40, 6, 6);
    CEffect* e = Put(137, 0, 300, 200);
    e->dir = 3;
    e->prevX = 500;  // it came from the east: the tail lies east of the head
    e->prevY = 200;
    Draw();
    const auto headFrame = [&](int x, int y) {
        // Four frames belong to a direction, so direction 3 owns 8 to 11. Any of them is accepted
        // for the head.
        for (int c = 8; c < 12; ++c) {
            if (Shows(26010, c, x, y)) return c;
        }
        return -1;
    };
    EXPECT_NE(headFrame(302, 202), -1) << "the head at 100 %, a frame of direction 3";
    // The tail parts are 15 pixels apart. The fifth starts at 375 and is 6 wide, so it ends at
    // 380, just before the area checked for emptiness.
    for (int back : {15, 30, 45, 60, 75}) EXPECT_NE(Pixel(300 + back + 2, 202), 0) << back;
    EXPECT_EQ(CountOther(382, 190, 420, 215, 0), 0) << "nothing beyond the fifth part";
    EXPECT_EQ(CountOther(0, 0, 295, 599, 0), 0) << "nothing ahead of the head";
    // Direction 0 gives every part a negative frame: nothing is drawn.
    e->dir = 0;
    Draw();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
}

TEST_F(EffectDrawTest, FallingStoneFramesAndItsShadow) {
    PutSprite(26047, 16, 6, 6);
    CEffect* e = Put(48, 7, 100, 100);
    e->srcX = 300;
    e->srcY = 300;
    // Up to frame 7 the sprite frame is one higher than the effect's; from 8 on it is seven lower,
    // so 8 shows 1 and 13 shows 6.
    const struct {
        int frame, shown;
    } cases[] = {{6, 7}, {7, 8}, {8, 1}, {13, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        e->frame = static_cast<int8_t>(c.frame);
        Draw();
        EXPECT_TRUE(Shows(26047, c.shown, 102, 102));
    }
    // Earlier frames are darker, 8 channel units a frame.
    e->frame = 5;
    Draw();
    const uint16_t bright = Colour(26047, 6);
    const int r = std::max((bright >> 11) - 8, 0), g = std::max(((bright >> 5) & 63) - 8, 0),
              b = std::max((bright & 31) - 8, 0);
    EXPECT_EQ(Pixel(102, 102), static_cast<uint16_t>((r << 11) | (g << 5) | b));
    // The shadow darkens the ground where the stone will land.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0x7BEF;
    // Called directly because Draw would clear the grey ground that the shadow has to darken.
    game->DrawEffectSprites();
    EXPECT_NE(Pixel(302, 302), 0x7BEF);
    EXPECT_EQ(Pixel(320, 320), 0x7BEF);
}

TEST_F(EffectDrawTest, LightningBoltsFromTheSkyOrTheCasterToTheTarget) {
    // 151: from the effect's point to its target cell; 143: from 800 pixels above the target.
    CEffect* e = Put(151, 0, 100, 300);
    // The target is given in cells of 32 pixels, unlike the effect's own point, which is in
    // pixels.
    e->dstX = 20;  // pixel (640, 320)
    e->dstY = 10;
    Draw();
    EXPECT_GT(CountOther(90, 240, 360, 360, 0), 0) << "the first half of the bolt";
    EXPECT_GT(CountOther(360, 240, 650, 380, 0), 0) << "the second half";
    EXPECT_EQ(CountOther(0, 0, 799, 200, 0), 0);
    e->type = 143;
    // Only the type changes. Starting 800 pixels above a target at y 320 puts the origin off the
    // screen, so the bolt must already be visible at the top edge.
    Draw();
    EXPECT_GT(CountOther(600, 0, 680, 150, 0), 0) << "high above the target";
    EXPECT_GT(CountOther(600, 200, 680, 330, 0), 0) << "down to it";
    EXPECT_EQ(CountOther(0, 0, 500, 599, 0), 0);
}

TEST_F(EffectDrawTest, LightsAlsoDuringTheStartDelay) {
    PutSprite(26000, 2, 6, 6);
    Put(16, -3, 100, 100);
    game->display.ClearBackBuffer();
    game->DrawEffectSprites();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
    game->DrawEffectLights();
    // The light ignores the negative frame that suppresses the sprite, and it lies lower than the
    // effect's own point, which stays black.
    EXPECT_NE(Pixel(102, 132), 0);
    EXPECT_EQ(Pixel(102, 102), 0);
}

}  // namespace
