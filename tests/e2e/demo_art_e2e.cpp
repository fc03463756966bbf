// The drawn demo data in the world: entering the town on the picture set draws art, not the
// solid test colours, where the ground, the player's equipped figure, an open dialog and an
// effect lie on the screen; a demo tree over the player turns see-through.
#include "world_fixture.h"
#include <set>
#include "core/dialog_box.h"
#include "render/character_draw.h"
#include "demo_world_sprites.h"
#include "sprite_pack_writer.h"
#include "world/map_data.h"

namespace {

class DemoArtWorldTest : public e2e::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        demoSprites = tools::DemoSpriteStyle::Pictures;
    }
    uint16_t Px(int x, int y) const { return game->display.backBufferPixels[y * game->display.pitchPixels + x]; }
    // Distinct colours of a screen rectangle: solid test frames give one a frame.
    int Colours(int x0, int y0, int w, int h) const {
        std::set<uint16_t> seen;
        for (int y = std::max(0, y0); y < std::min(600, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(800, x0 + w); ++x) seen.insert(Px(x, y));
        return static_cast<int>(seen.size());
    }
};

TEST_F(DemoArtWorldTest, TheTownAFigureADialogAndAnEffectAreDrawnArt) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    // The view eases onto the new place.
    RunFrames(60);

    // The ground of cells around the player: textured, and never the tile's solid test colour.
    int sampled = 0;
    for (int dy = -4; dy <= 4; dy += 2) {
        for (int dx = -6; dx <= 6; dx += 3) {
            const int cx = game->playerX + dx, cy = game->playerY + dy;
            const CTileSpr* cell = game->mapData->StaticCell(cx, cy);
            if (!cell || cell->objSprite != 0) continue;
            const int x = ScreenX(cx) - 1, y = ScreenY(cy) - 1;
            if (x < 16 || y < 16 || x > 784 || y > 520) continue;
            SCOPED_TRACE(testing::Message() << "cell " << cx << "," << cy);
            EXPECT_NE(Px(x - 10, y - 10), tools::TestFrameColour565(SPR_TILE + cell->tileSprite, cell->tileFrame));
            EXPECT_GE(Colours(x - 16, y - 16, 32, 32), 3) << std::hex << Px(x, y);
            ++sampled;
        }
    }
    EXPECT_GT(sampled, 10);

    // The player in armour with a sword: a figure of many colours where its body was drawn.
    EXPECT_NE(static_cast<uint16_t>(game->playerAppr[2]) & APPR3_ARMOR, 0);
    EXPECT_NE(static_cast<uint16_t>(game->playerAppr[1]) & APPR2_WEAPON, 0);
    const RECT body = game->ownBodyRect;
    ASSERT_GT(body.right - body.left, 8);
    EXPECT_GE(Colours(body.left, body.top, body.right - body.left, body.bottom - body.top), 12);

    // The bag: its panel is drawn where the dialog lies, not the solid frame.
    game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
    RunFrames(2);
    const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
    EXPECT_NE(Px(bag.x + 100, bag.y + 100), tools::TestFrameColour565(67, 0));
    EXPECT_GE(Colours(bag.x, bag.y, bag.width, bag.height), 12);
    game->CloseDialog(DLG_INVENTORY);
    RunFrames(2);

    // An explosion beside the player: the picture changes in many colours of fire.
    const int ex = ScreenX(game->playerX + 3) - 1, ey = ScreenY(game->playerY) - 1;
    std::vector<uint16_t> before;
    for (int y = ey - 40; y < ey + 40; ++y)
        for (int x = ex - 40; x < ex + 40; ++x) before.push_back(Px(x, y));
    game->SpawnEffect(6, game->viewX + ex, game->viewY + ey, 0, 0, 0, 0);
    RunFrames(3);
    std::set<uint16_t> fire;
    size_t k = 0;
    for (int y = ey - 40; y < ey + 40; ++y)
        for (int x = ex - 40; x < ex + 40; ++x, ++k)
            if (Px(x, y) != before[k]) fire.insert(Px(x, y));
    EXPECT_GE(fire.size(), 10u);
}

TEST_F(DemoArtWorldTest, ADemoTreeWhollyCoveringThePlayerIsDrawnSeeThrough) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    RunFrames(60);
    // Every size of each kind of tree, on the cell below the player: its picture wholly covers
    // the figure, and at high detail the figure shows through where medium detail hides it.
    CTileSpr* below = game->mapData->StaticCell(game->playerX, game->playerY + 1);
    ASSERT_NE(below, nullptr);
    const CTileSpr kept = *below;
    // The figure's pixels where it stood when the tree was planted (a standing figure breathes).
    RECT body{};
    auto figure = [&] {
        std::vector<uint16_t> shown;
        for (int y = body.top; y < body.bottom; ++y)
            for (int x = body.left; x < body.right; ++x) shown.push_back(Px(x, y));
        return shown;
    };
    for (int tree : {tools::kTreeOak, tools::kTreePine, tools::kTreeSnowy, tools::kTreeBare}) {
        for (int frame = 0; frame < tools::kTreeFrames; ++frame) {
            SCOPED_TRACE(testing::Message() << "tree sprite " << tree << " frame " << frame);
            below->objSprite = static_cast<int16_t>(tree);
            below->objFrame = static_cast<int16_t>(frame);
            game->detailLevel = 1;
            RunFrames(2);
            body = game->ownBodyRect;
            const std::vector<uint16_t> opaque = figure();
            game->detailLevel = 2;
            RunFrames(2);
            ASSERT_NE(game->tileSprites[tree], nullptr);
            const RECT t = game->tileSprites[tree]->lastRect;
            const RECT& o = game->ownBodyRect;
            EXPECT_TRUE(t.left <= o.left && t.top <= o.top && t.right >= o.right && t.bottom >= o.bottom)
                << "tree " << t.left << "," << t.top << ".." << t.right << "," << t.bottom << " figure " << o.left << ","
                << o.top << ".." << o.right << "," << o.bottom;
            const std::vector<uint16_t> seeThrough = figure();
            ASSERT_EQ(seeThrough.size(), opaque.size());
            size_t changed = 0;
            for (size_t k = 0; k < seeThrough.size(); ++k) changed += seeThrough[k] != opaque[k];
            EXPECT_GT(changed, seeThrough.size() / 4);
        }
    }
    *below = kept;
}

TEST_F(DemoArtWorldTest, TheSlateIsDrawnInPieces) {
    ASSERT_TRUE(EnterWorld());
    // The slate dialog's art: the four pieces at their places make the joined slate (drawn at (22, 14)): where it is
    // painted, a piece is; and each piece is drawn in many colours, not a flat square.
    CSprite* slate = game->sprites[67];
    ASSERT_NE(slate, nullptr);
    ASSERT_GE(slate->frameCount, 9);
    game->display.ClearBackBuffer();
    game->DrawInterfaceSprite(67, 22, 14, 3, 0, 0);
    std::vector<uint16_t> joined;
    for (int y = 0; y < 183; ++y)
        for (int x = 0; x < 180; ++x) joined.push_back(Px(x, y));
    const int places[4][3] = {{20, 12, 5}, {20, 87, 6}, {85, 32, 7}, {70, 97, 8}};
    for (const auto& place : places) {
        game->display.ClearBackBuffer();
        game->DrawInterfaceSprite(67, place[0], place[1], place[2], 0, 0);
        EXPECT_GE(Colours(place[0], place[1], 60, 60), 8) << "piece frame " << place[2];
    }
    game->display.ClearBackBuffer();
    for (const auto& place : places) game->DrawInterfaceSprite(67, place[0], place[1], place[2], 0, 0);
    int covered = 0, painted = 0;
    for (int y = 0; y < 183; ++y)
        for (int x = 0; x < 180; ++x) {
            if (joined[static_cast<size_t>(y) * 180 + x] == 0) continue;
            ++painted;
            covered += Px(x, y) != 0;
        }
    EXPECT_GT(painted, 100 * 100);
    EXPECT_GE(covered, painted * 98 / 100);
}

}  // namespace
