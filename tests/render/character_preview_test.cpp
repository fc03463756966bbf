// The lobby figure: the layers composed by the slot arithmetic, their order by direction, the
// dye colours, the shadow and the mouse test.
#include "core/lobby_fixture.h"
#include "platform/msg.h"
#include "render/character_draw.h"
#include "world/map_data.h"

namespace {

class PreviewTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        CDrawObject& o = game->drawObject;
        o = CDrawObject{};
        o.ownerType = 1;
        o.action = 1;
        o.dir = 5;
        o.frame = 3;
    }
    int Draw(int mouseX = 0, int mouseY = 0) {
        game->display.ClearBackBuffer();
        return game->DrawCharacterPreview(0, 0, 400, 300, 0, game->frameTime, mouseX, mouseY);
    }
    static int Body(int type, int motion, int dir) { return SPR_BODY + 8 * (15 * type + motion) + dir - 1; }
    // A layer sprite: 8 frames per direction.
    CSprite* Layer(int slot) { return PutSprite(slot, 64, 4, 4); }
};

TEST_F(PreviewTest, BodyUnderwearAndTintedHair) {
    game->drawObject.appr[0] = static_cast<int16_t>((2 << 8) | (0 << 4) | 3);
    PutSprite(Body(1, BMOTION_WALK, 5), 8, 10, 10);
    Layer(SPR_UNDERWEAR + 15 * 3 + BMOTION_WALK);
    PutSprite(SPR_HAIR + 15 * 2 + BMOTION_WALK, 64, 2, 2);
    game->detailLevel = 0;  // no shadow
    Draw();
    EXPECT_TRUE(Shows(Body(1, BMOTION_WALK, 5), 3, 409, 309));
    EXPECT_TRUE(Shows(SPR_UNDERWEAR + 45 + 2, 3 + 8 * 4, 403, 303));
    // The hair of colour 0 is shifted by (14, -5, -5) channel units.
    const uint16_t hair = Colour(SPR_HAIR + 32, 35);
    const int r = std::min(std::max((hair >> 11) + 14, 1), 31);
    const int g = std::min(std::max(((hair >> 5) & 63) - 5, 1), 63);
    const int b = std::min(std::max((hair & 31) - 5, 1), 31);
    EXPECT_EQ(Pixel(400, 300), static_cast<uint16_t>((r << 11) | (g << 5) | b));
}

TEST_F(PreviewTest, HelmetHidesTheHair) {
    game->drawObject.appr[2] = 2 << 4;  // helmet 2
    PutSprite(SPR_HAIR + BMOTION_WALK, 64, 4, 4);
    Layer(SPR_HELM + 30 + BMOTION_WALK);
    Draw();
    EXPECT_TRUE(Shows(SPR_HELM + 32, 3 + 32, 400, 300));
    game->drawObject.appr[2] = 0;
    game->drawObject.appr[0] = 0;
    Draw();
    EXPECT_NE(Pixel(400, 300), 0);  // the hair is back
    EXPECT_NE(Pixel(400, 300), Colour(SPR_HELM + 32, 35));
}

TEST_F(PreviewTest, ArmedFiguresWalkInTheArmedPose) {
    CDrawObject& o = game->drawObject;
    o.appr[1] = static_cast<int16_t>((5 << 4) | 2);  // weapon 5, shield 2, peace
    o.dir = 3;
    PutSprite(Body(1, BMOTION_WALK, 3), 8, 10, 10);
    PutSprite(Body(1, BMOTION_WALK_ARMED, 3), 8, 10, 10);
    PutSprite(SPR_WEAPON + 64 * 5 + 8 * 2 + 2, 8, 3, 3);
    PutSprite(SPR_WEAPON + 64 * 5 + 8 * 3 + 2, 8, 3, 3);
    PutSprite(SPR_SHIELD + 8 * 2 + 2, 64, 2, 2, 5, 5);
    PutSprite(SPR_SHIELD + 8 * 2 + 3, 64, 2, 2, 5, 5);
    game->detailLevel = 0;
    Draw();
    EXPECT_TRUE(Shows(Body(1, BMOTION_WALK, 3), 3, 409, 309));
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 5 + 16 + 2, 3, 400, 300));  // east: the weapon in front
    EXPECT_TRUE(Shows(SPR_SHIELD + 18, 3 + 16, 405, 305));
    o.appr[1] = static_cast<int16_t>(0x1000 | (5 << 4) | 2);
    Draw();
    EXPECT_TRUE(Shows(Body(1, BMOTION_WALK_ARMED, 3), 3, 409, 309));
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 5 + 24 + 2, 3, 400, 300));
    EXPECT_TRUE(Shows(SPR_SHIELD + 19, 3 + 16, 405, 305));
}

TEST_F(PreviewTest, FacingNorthWestOrWestTheWeaponIsBehind) {
    CDrawObject& o = game->drawObject;
    o.appr[1] = 5 << 4;
    game->detailLevel = 0;
    for (int dir = 1; dir <= 8; ++dir) {
        o.dir = static_cast<int8_t>(dir);
        PutSprite(Body(1, BMOTION_WALK, dir), 8, 10, 10);
        PutSprite(SPR_WEAPON + 64 * 5 + 16 + dir - 1, 8, 3, 3);
        Draw();
        const bool behind = dir == 1 || dir == 7 || dir == 8;
        EXPECT_EQ(Shows(Body(1, BMOTION_WALK, dir), 3, 400, 300), behind) << dir;
    }
}

TEST_F(PreviewTest, DyesAreShownEvenAtLowDetailButNoShadow) {
    CDrawObject& o = game->drawObject;
    o.appr[2] = 1;                  // upper-body garment 1
    o.colour = 3 << APPRCOL_UPPER;  // dye 3
    game->itemColourR[0] = 10, game->itemColourG[0] = 20, game->itemColourB[0] = 10;
    game->itemColourR[3] = 14, game->itemColourG[3] = 20, game->itemColourB[3] = 6;
    PutSprite(SPR_UPPER + 15 + BMOTION_WALK, 64, 4, 4);
    PutSprite(Body(1, BMOTION_WALK, 5), 8, 10, 30, 0, -30);
    auto drawOnWhite = [&]() {
        game->display.ClearBackBuffer();
        for (int y = 260; y < 320; ++y) {
            for (int x = 360; x < 440; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0xFFFF;
        }
        game->DrawCharacterPreview(0, 0, 400, 300, 0, game->frameTime, 0, 0);
    };
    auto clamp = [](int v, int high) { return std::min(std::max(v, 1), high); };
    game->detailLevel = 0;
    drawOnWhite();
    const uint16_t c = Colour(SPR_UPPER + 17, 35);
    const int r = clamp((c >> 11) + 4, 31), g = clamp((c >> 5) & 63, 63), b = clamp((c & 31) - 4, 31);
    EXPECT_EQ(Pixel(400, 300), static_cast<uint16_t>((r << 11) | (g << 5) | b));
    EXPECT_EQ(Pixel(398, 298), 0xFFFF);  // no shadow
    game->detailLevel = 1;
    drawOnWhite();
    EXPECT_NE(Pixel(398, 298), 0xFFFF);  // the leaning shadow darkened the ground
}

TEST_F(PreviewTest, ReportsTheMouseStrictlyInsideTheBody) {
    PutSprite(Body(1, BMOTION_WALK, 5), 8, 10, 10);
    EXPECT_EQ(Draw(405, 305), 1);
    EXPECT_EQ(Draw(400, 305), 0);  // on the left edge
    EXPECT_EQ(Draw(415, 305), 0);
    game->drawObject.dir = 0;  // no such direction: nothing drawn
    EXPECT_EQ(Draw(405, 305), 0);
    EXPECT_EQ(Pixel(405, 305), 0);
}

TEST_F(PreviewTest, OtherOwnerTypesWalkAsOneSprite) {
    CDrawObject& o = game->drawObject;
    o.ownerType = 10;
    o.dir = 2;
    PutSprite(SPR_MONSTER + 56 * 10 + 8 + 1, 8, 6, 6);
    Draw();
    EXPECT_TRUE(Shows(SPR_MONSTER + 56 * 10 + 9, 3, 400, 300));
    o.ownerType = 30000;  // far beyond the table: nothing, and no read past it
    EXPECT_EQ(Draw(402, 302), 0);
}

TEST_F(PreviewTest, FloatingTextIsDrawnOrItsCellIndexDropped) {
    game->mapData = new CMapData(game);
    game->mapData->pivotX = game->mapData->pivotY = 0;
    CTile& cell = *game->mapData->WindowCell(0, 0);
    PutSprite(Body(1, BMOTION_WALK, 5), 8, 10, 10);
    // A text in the slot is drawn over the figure, as the floating text routine draws it there,
    // and the cell keeps its index.
    game->floatingTexts[5] = new CMsg(0, "hello", 0);
    Draw();
    const std::vector<uint16_t> figure = Capture(0, 0, 799, 599);
    game->DrawFloatingText(400, 300, 5, 0);
    const std::vector<uint16_t> expected = Capture(0, 0, 799, 599);
    ASSERT_NE(expected, figure) << "the text paints nothing";
    cell.ownerChat = 5;
    game->drawObject.chatIndex = 5;
    Draw();
    EXPECT_EQ(Capture(0, 0, 799, 599), expected);
    EXPECT_NE(game->floatingTexts[5], nullptr);
    EXPECT_EQ(cell.ownerChat, 5);
    // An empty slot clears the cell's index and deletes the text the cell held.
    game->floatingTexts[9] = new CMsg(0, "old", 0);
    cell.ownerChat = 9;
    game->drawObject.chatIndex = 6;
    Draw();
    EXPECT_EQ(cell.ownerChat, 0);
    EXPECT_EQ(game->floatingTexts[9], nullptr);
    EXPECT_NE(game->floatingTexts[5], nullptr);
    // No index, nothing done; without a map model the preview still draws.
    cell.ownerChat = 5;
    game->drawObject.chatIndex = 0;
    Draw();
    EXPECT_EQ(cell.ownerChat, 5);
    delete game->mapData;
    game->mapData = nullptr;
    game->drawObject.chatIndex = 7;
    Draw();
    EXPECT_TRUE(Shows(Body(1, BMOTION_WALK, 5), 3, 405, 305));
}

}  // namespace
