// Effect drawing on the headless back buffer, read back by the colours of test sprites.
#include "core/lobby_fixture.h"
#include "render/effect.h"

namespace {

class EffectDrawTest : public LobbyTest {
protected:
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
    CEffect* e = Put(4, 8, 600, 540);
    Draw();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);  // frames 0..8 show nothing
    e->frame = 10;
    Draw();
    EXPECT_TRUE(Shows(26001, 1, 102, 102));  // 40 pixels above the cell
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

TEST_F(EffectDrawTest, LightsAlsoDuringTheStartDelay) {
    PutSprite(26000, 2, 6, 6);
    Put(16, -3, 100, 100);
    game->display.ClearBackBuffer();
    game->DrawEffectSprites();
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
    game->DrawEffectLights();
    EXPECT_NE(Pixel(102, 132), 0);
    EXPECT_EQ(Pixel(102, 102), 0);
}

}  // namespace
