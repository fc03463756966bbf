// Captions over the town's figures with the whole client: the cursor over the shop keeper shows
// its name and relation beside it, over the own figure the name and side line; moved away, no
// caption is left.
#include "world_fixture.h"
#include "platform/sprite.h"
#include "render/character_draw.h"

namespace {

using namespace e2e;

constexpr int TYPE_SHOP_KEEPER = 15;

// Text pixels by colour family: the text is drawn smoothed, so its edges blend into the ground.
struct Rgb {
    int r, g, b;
};
Rgb Split(uint16_t p) { return {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3}; }
bool Whitish(uint16_t p) {
    const Rgb c = Split(p);
    return c.r >= 200 && c.g >= 200 && c.b >= 200;
}
bool Bluish(uint16_t p) {
    const Rgb c = Split(p);
    return c.b >= 180 && c.r <= 100 && c.g <= 100;
}
bool Greenish(uint16_t p) {
    const Rgb c = Split(p);
    return c.g >= 150 && c.r <= 80 && c.b <= 80;
}

class CaptionWorldTest : public WorldTest {
protected:
    // Pixels of a colour family in the band of a caption line at (x, y) of the last presented frame.
    int LinePixels(int x, int y, bool (*family)(uint16_t)) const {
        int n = 0;
        for (int py = y; py < y + 13; ++py) {
            for (int px = x; px < x + 100 && px < 800; ++px) n += family(Pixel(px, py));
        }
        return n;
    }
    // The middle of a rectangle.
    static std::pair<int, int> Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // Frames until the figure of the cell is the focus.
    bool FocusOn(int cellX, int cellY) {
        return Play([&] { return game->focusCellX == cellX && game->focusCellY == cellY; }, 60);
    }
};

TEST_F(CaptionWorldTest, CaptionsOverTheShopKeeperAndTheOwnFigure) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("torvale", 53, 53));
    // The shop keeper stands in the window near the player.
    int kx = -1, ky = -1;
    ASSERT_TRUE(Play([&] {
        for (int y = 45; y <= 60 && kx < 0; ++y) {
            for (int x = 45; x <= 60; ++x) {
                const CTile* t = game->mapData->WindowCell(x, y);
                if (t && t->ownerType == TYPE_SHOP_KEEPER) kx = x, ky = y;
            }
        }
        return kx >= 0;
    }));
    const CTile& keeper = *game->mapData->WindowCell(kx, ky);
    CSprite* body = game->sprites[SPR_MONSTER + 56 * TYPE_SHOP_KEEPER + keeper.ownerDir - 1];
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(Play([&] { return body->lastRect.top != -1 && body->lastRect.right > body->lastRect.left; }));
    const auto [mx, my] = Middle(body->lastRect);
    const int sx = 32 * kx - game->viewX, sy = 32 * ky - game->viewY;

    // The cursor is put away so that the caption beside the figure under it can be read.
    CSprite* cursor = game->sprites[0];
    game->sprites[0] = nullptr;
    const int beforeName = LinePixels(sx, sy, Whitish), beforeRelation = LinePixels(sx, sy + 14, Bluish);
    MouseTo(mx, my);
    ASSERT_TRUE(FocusOn(kx, ky));
    EXPECT_STREQ(game->focusName, keeper.ownerName);
    // "Shop Keeper" in white, "Neutral" in blue below it.
    EXPECT_TRUE(Play([&] {
        return LinePixels(sx, sy, Whitish) > beforeName + 20 && LinePixels(sx, sy + 14, Bluish) > beforeRelation + 10;
    }, 30)) << LinePixels(sx, sy, Whitish) << " " << LinePixels(sx, sy + 14, Bluish);

    // Over the own figure: the name, and the side line of a traveller.
    const int ox = 32 * game->playerX - game->viewX, oy = 32 * game->playerY - game->viewY;
    const int beforeSide = LinePixels(ox, oy + 14, Greenish);
    const auto [fx, fy] = Middle(game->ownBodyRect);
    MouseTo(fx, fy);
    ASSERT_TRUE(FocusOn(game->playerX, game->playerY));
    EXPECT_TRUE(Play([&] {
        return LinePixels(ox, oy, Whitish) > 10 && LinePixels(ox, oy + 14, Greenish) > beforeSide + 10;  // "Traveller"
    }, 30)) << LinePixels(ox, oy, Whitish) << " " << LinePixels(ox, oy + 14, Greenish);
    EXPECT_LE(LinePixels(sx, sy + 14, Bluish), beforeRelation);  // the keeper's caption is gone

    // Away from every figure: no caption.
    MouseTo(20, 20);
    ASSERT_TRUE(Play([&] { return game->focusCellX == 0; }, 60));
    EXPECT_TRUE(Play([&] { return LinePixels(ox, oy + 14, Greenish) <= beforeSide; }, 30));
    game->sprites[0] = cursor;
}

}  // namespace
