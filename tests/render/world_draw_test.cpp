// The world pass and the ground layer on the headless display: ground tiles from the cache and its
// reuse, the order in which a cell's layers are drawn, the focus and cursor under the mouse, the
// see-through tree, the monster table, the view easing, the screen shake and the focused monster.
#include <cstring>
#include <vector>
#include <utility>
#include <algorithm>
#include "core/in_game_targets.h"
#include "core/message_ids.h"
#include "core/options.h"
#include "render/effect.h"
#include "host/clock.h"
#include "kit/payload.h"
#include "render/character_draw.h"
#include "render_fixture.h"
#include "world/map_data.h"
#include "world/notify_ids.h"

namespace {

constexpr int kTile = 7;          // ground picture: tile sprite 7
constexpr int kItem = 100 + 4;    // ground item sprite 4
constexpr int kCellObject = 401;  // cell objects of kinds 4 and 5

class WorldDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        game->mapData = new CMapData(game);
        map().pivotX = map().pivotY = 0;
        game->viewX = game->viewY = 0;
        game->gameFrameTime = 5000;
        game->frameTime = 5000;
        std::strcpy(game->playerName, "Hero");
        optGrid = 0;
        std::memset(monsterHpTime, 0, sizeof monsterHpTime);
        std::memset(monsterHpPercent, 0, sizeof monsterHpPercent);
        std::memset(objectOwnerType, 0, sizeof objectOwnerType);
        lastHpReportId = 0;
    }
    void TearDown() override {
        delete game->mapData;
        game->mapData = nullptr;
        RenderTest::TearDown();
    }
    CMapData& map() { return *game->mapData; }
    CTile& Cell(int x, int y) { return *map().WindowCell(x, y); }
    CTileSpr& Static(int x, int y) { return *map().StaticCell(x, y); }
    // The pass with the view at cell (0, 0) and no pixel offset: cell (cx, cy) is at (32 cx, 32 cy).
    void Pass(int mouseX = 0, int mouseY = 0) { game->DrawWorldObjects(0, 0, 0, 0, 0, 0, mouseX, mouseY); }
    void FillBack(uint16_t colour) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = colour;
        }
    }
    // The player standing at cell (5, 5) facing south: the body covers (150, 140)..(170, 170)
    // around the cell point (160, 160).
    void StandPlayerAt55() {
        std::strcpy(Cell(5, 5).ownerName, "Hero");
        Cell(5, 5).ownerType = 1;
        Cell(5, 5).ownerId = 7;
        Cell(5, 5).ownerDir = 5;
        PutSprite(SPR_BODY + 8 * 15 + 4, 8, 20, 30, -10, -20);
    }
};

TEST_F(WorldDrawTest, GroundIsComposedFromTheTilesOfTheViewAndCopiedAtTheOffset) {
    PutSprite(SPR_TILE + kTile, 4, 32, 32);
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 25; ++y) {
            Static(x, y).tileSprite = kTile;
            Static(x, y).tileFrame = static_cast<int16_t>((x + y) % 4);
        }
    }
    game->groundCacheDirty = 1;
    game->DrawGround(0, 0, 0, 0);
    // Each tile covers the 32 x 32 square centred on its cell point.
    EXPECT_TRUE(Shows(SPR_TILE + kTile, 2, 32 + 15, 32 + 15));   // cell (1, 1)
    EXPECT_TRUE(Shows(SPR_TILE + kTile, 3, 32 + 16, 32 + 15));   // cell (2, 1)
    EXPECT_TRUE(Shows(SPR_TILE + kTile, 0, 799, 599));           // cell (25, 19), the last one seen
    EXPECT_EQ(game->groundCacheDirty, 0);
    EXPECT_EQ(game->display.clipRect.right, 800);
    EXPECT_EQ(game->display.clipRect.bottom, 600);

    // A pixel offset alone reuses the cache and shifts the picture.
    game->display.ClearBackBuffer();
    Static(1, 1).tileFrame = 0;  // not seen until a rebuild
    game->DrawGround(0, 5, 0, 3);
    EXPECT_TRUE(Shows(SPR_TILE + kTile, 2, 32 + 15 - 5, 32 + 15 - 3));
    // The dirty flag rebuilds it.
    game->groundCacheDirty = 1;
    game->DrawGround(0, 5, 0, 3);
    EXPECT_TRUE(Shows(SPR_TILE + kTile, 0, 32 + 15 - 5, 32 + 15 - 3));
    // So does a new view cell: cell (2, 1) is now where cell (1, 0) was.
    game->DrawGround(1, 0, 1, 0);
    EXPECT_EQ(game->groundCacheX, 1);
    EXPECT_EQ(game->groundCacheY, 1);
    EXPECT_TRUE(Shows(SPR_TILE + kTile, 3, 32 + 5, 5));
}

TEST_F(WorldDrawTest, NegativePixelOffsetCopiesWhatExistsAndClearsTheRest) {
    PutSprite(SPR_TILE + kTile, 4, 32, 32);
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 25; ++y) Static(x, y).tileSprite = kTile;
    }
    FillBack(0x1234);  // the previous frame
    game->groundCacheDirty = 1;
    game->DrawGround(0, -5, 0, -3);
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0x1234), 800 * 600) << "nothing of the previous frame stays";
    EXPECT_EQ(Pixel(4, 100), 0);
    EXPECT_EQ(Pixel(100, 2), 0);
    // The ground surface's pixel (0, 0) lands at (5, 3).
    EXPECT_EQ(Pixel(5, 3), game->display.groundSurface->Pixels()[0]);
    EXPECT_EQ(Pixel(799, 599), game->display.groundSurface->Pixels()[596 * game->display.groundSurface->PitchPixels() + 794]);
}

TEST_F(WorldDrawTest, NegativeViewCellDrawsNothing) {
    PutSprite(SPR_TILE + kTile, 1, 32, 32);
    Static(0, 0).tileSprite = kTile;
    FillBack(0x1234);
    game->groundCacheDirty = 1;
    game->DrawGround(-1, 0, 0, 0);
    game->DrawWorldObjects(0, 0, 0, -1, 0, 0, 0, 0);
    EXPECT_EQ(CountOther(0, 0, 799, 599, 0x1234), 0);
    EXPECT_EQ(game->groundCacheDirty, 1);
}

TEST_F(WorldDrawTest, TileNumbersOutsideTheTileTableDrawNothing) {
    PutSprite(SPR_EFFECT + 3, 1, 32, 32);
    Static(1, 1).tileSprite = 1003;  // would reach effect sprite 3
    Static(2, 1).tileSprite = -5;
    game->groundCacheDirty = 1;
    game->DrawGround(0, 0, 0, 0);
    EXPECT_EQ(CountLit(0, 0, 120, 60), 0);
}

TEST_F(WorldDrawTest, GridLinesAreDrawnOverTheGround) {
    optGrid = 1;
    game->groundCacheDirty = 1;
    game->DrawGround(0, 0, 0, 0);
    optGrid = 0;
    EXPECT_NE(Pixel(40, 16), 0);  // the top edge of row 1
    EXPECT_NE(Pixel(16, 40), 0);  // the left edge of column 1
    EXPECT_EQ(Pixel(40, 40), 0);
}

TEST_F(WorldDrawTest, LayersOfACellAndOfLaterRowsAreDrawnInOrder) {
    // Cell (3, 3): a ground item, a static object and a cell object over each other.
    PutSprite(kItem, 2, 20, 20, -10, -10);
    PutSprite(SPR_TILE + 300, 1, 16, 16, 8, 8);      // static object at (x - 16, y - 16) + (8, 8)
    PutSprite(kCellObject + 1, 1, 8, 8, -4, -4);     // kind 6 mark (slot 402)
    Cell(3, 3).itemSprite = 4;
    Cell(3, 3).itemFrame = 1;
    Static(3, 3).objSprite = 300;
    Cell(3, 3).cellObjectKind = 6;
    // Cell (3, 4): a static object reaching up over cell (3, 3)'s picture.
    PutSprite(SPR_TILE + 301, 1, 6, 40, 0, -30);
    Static(3, 4).objSprite = 301;
    Pass();
    EXPECT_TRUE(Shows(kItem, 1, 96 - 9, 96 - 9));            // only the item there
    EXPECT_TRUE(Shows(SPR_TILE + 300, 0, 96 - 7, 96 + 6));   // the object over the item
    EXPECT_TRUE(Shows(kCellObject + 1, 0, 96 + 1, 96 + 1));  // the cell object over both
    EXPECT_TRUE(Shows(SPR_TILE + 301, 0, 96 - 14, 128 - 40)); // the lower row's object on top
}

TEST_F(WorldDrawTest, StaticObjectsAboveTheScreenStillReachIntoIt) {
    // Row -3 lies above the screen: its object is drawn, its cell items are not (outside the window).
    map().pivotX = map().pivotY = 0;
    PutSprite(SPR_TILE + 302, 1, 4, 200, 0, 0);
    Static(5, 2).objSprite = 302;
    game->DrawWorldObjects(0, 0, 0, 5, 0, 0, 0, 0);  // view cell row 5: row 2 is 3 rows above
    EXPECT_TRUE(Shows(SPR_TILE + 302, 0, 160 - 15, 10));
}

TEST_F(WorldDrawTest, GroundItemCursorBlinksWhileTheMouseIsOverIt) {
    PutSprite(kItem, 1, 10, 10);
    Cell(4, 4).itemSprite = 4;
    Pass(128 + 12, 128 - 12);
    EXPECT_EQ(game->cursorFrame, 1);
    game->gameFrameTime += 201;
    Pass(128 + 12, 128 - 12);
    EXPECT_EQ(game->cursorFrame, 2);
    game->gameFrameTime += 100;
    Pass(128, 128);
    EXPECT_EQ(game->cursorFrame, 2);
    Pass(128 + 13, 128);  // 13 pixels away: not over it
    EXPECT_EQ(game->cursorFrame, 0);
}

TEST_F(WorldDrawTest, TintedGroundItemUsesTheDyeOrWeaponTables) {
    PutSprite(kItem, 1, 10, 10);
    PutSprite(100 + 2, 1, 10, 10);  // a weapon picture
    game->itemColourR[3] = static_cast<uint16_t>(game->itemColourR[0] + 4);
    game->weaponColourR[3] = static_cast<uint16_t>(game->itemColourR[0] + 8);
    Cell(2, 2).itemSprite = 4;
    Cell(2, 2).itemColour = 3;
    Cell(5, 2).itemSprite = 2;
    Cell(5, 2).itemColour = 3;
    Cell(8, 2).itemSprite = 4;
    Cell(8, 2).itemColour = 40;  // outside the 16 colours: drawn untinted
    Pass();
    const uint16_t plain = Colour(kItem, 0);
    EXPECT_EQ(Pixel(66, 66) >> 11, std::min((plain >> 11) + 4, 31));
    EXPECT_EQ(Pixel(162, 66) >> 11, std::min((Colour(102, 0) >> 11) + 8, 31));
    EXPECT_EQ(Pixel(258, 66), plain);
}

TEST_F(WorldDrawTest, CellObjectUnderTheMouseIsFocusedEvenLowOnTheScreen) {
    PutSprite(kCellObject, 2, 20, 20, -10, -10);
    Cell(6, 18).cellObjectKind = 5;
    Pass(192, 576);
    EXPECT_EQ(game->focusCellX, 6);
    EXPECT_EQ(game->focusCellY, 18);
    EXPECT_EQ(game->focusName[0], 0);
    EXPECT_EQ(game->cursorFrame, 6);
    EXPECT_TRUE(Shows(kCellObject, 1, 192, 576));
    Pass(192 + 10, 576);  // on the right edge: not strictly inside
    EXPECT_EQ(game->focusCellX, 0);
    EXPECT_EQ(game->cursorFrame, 0);
}

TEST_F(WorldDrawTest, ALaterObjectUnderTheMouseTakesTheFocus) {
    PutSprite(kCellObject, 2, 40, 40, -20, -20);
    Cell(6, 10).cellObjectKind = 5;
    Cell(6, 11).cellObjectKind = 4;  // drawn after row 10, over the same point
    Pass(192, 336);
    EXPECT_EQ(game->focusCellX, 6);
    EXPECT_EQ(game->focusCellY, 11);
    Cell(6, 11).cellObjectKind = 0;
    Pass(192, 336);
    EXPECT_EQ(game->focusCellY, 10);
}

TEST_F(WorldDrawTest, EmittersOfStaticObjectsSparkAtNightEvery400Ms) {
    game->windowActive = 1;
    game->detailLevel = 2;
    PutSprite(SPR_TILE + 370, 12, 4, 4);
    PutSprite(SPR_TILE + 429, 4, 4, 4);
    Static(5, 12).objSprite = 370;
    Static(5, 12).objFrame = 9;
    Static(9, 12).objSprite = 429;
    Static(9, 12).objFrame = 2;
    auto sparks = [&] {
        std::vector<std::pair<int, int>> out;
        for (CEffect*& e : game->effects) {
            if (!e) continue;
            if (e->type == 65) out.emplace_back(e->srcX, e->srcY);
            delete e;
            e = nullptr;
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    game->viewX = 0;
    game->viewY = 0;
    game->objectEffectTime = 0;
    game->gameFrameTime = 401;
    dayNightMode = 2;
    Pass();
    EXPECT_EQ(sparks(), (std::vector<std::pair<int, int>>{{5 * 32 + 14, 12 * 32 - 350}, {9 * 32 - 15, 12 * 32 - 224}}));
    // By day only sprite 429 sparks; within 400 ms of the last sparks nothing does.
    dayNightMode = 1;
    game->objectEffectTime = 0;
    Pass();
    EXPECT_EQ(sparks(), (std::vector<std::pair<int, int>>{{9 * 32 - 15, 12 * 32 - 224}}));
    game->objectEffectTime = 1;
    Pass();
    EXPECT_TRUE(sparks().empty());
    dayNightMode = 0;
}

TEST_F(WorldDrawTest, TreeOverThePlayerTurnsSeeThroughOnlyAtHighDetail) {
    // The player at (5, 5); the tree of cell (5, 6) covers the figure's rectangle.
    StandPlayerAt55();
    PutSprite(SPR_TILE + 120, 1, 60, 100, 0, -90);
    Static(5, 6).objSprite = 120;
    const uint16_t back = 0x8410;
    for (int detail : {2, 1}) {
        FillBack(back);
        game->detailLevel = static_cast<uint8_t>(detail);
        Pass();
        EXPECT_EQ(game->ownBodyRect.left, 150);
        const uint16_t tree = Colour(SPR_TILE + 120, 0);
        const uint16_t shown = Pixel(160, 150);
        if (detail == 2) {
            EXPECT_NE(shown, tree) << "translucent";
            EXPECT_NE(shown, back);
        } else {
            EXPECT_EQ(shown, tree) << "opaque at medium detail";
        }
    }
    // The view target follows the player's cell.
    EXPECT_EQ(game->viewTargetX, 32 * 5 - 400);
    EXPECT_EQ(game->viewTargetY, 32 * 5 - 304);
}

// A tree whose frame its sprite lacks covers nothing, whatever rectangle the sprite measured
// before: its shadow is drawn as it is, not as the dark silhouette of a tree over the player.
TEST_F(WorldDrawTest, ATreeFrameTheSpriteLacksCoversNothing) {
    StandPlayerAt55();
    CSprite* tree = PutSprite(SPR_TILE + 120, 1, 60, 100, 0, -90);
    PutSprite(SPR_TILE + 170, 2, 10, 10);
    Static(5, 6).objSprite = 120;
    Static(5, 6).objFrame = 1;
    game->detailLevel = 2;
    tree->lastRect = RECT{0, 0, 800, 600};  // an earlier measurement of the whole screen
    FillBack(0x8410);
    Pass();
    ASSERT_EQ(game->ownBodyRect.left, 150);
    EXPECT_TRUE(Shows(SPR_TILE + 170, 1, 161, 193));
}

TEST_F(WorldDrawTest, LowDetailDrawsTheReplacementTree) {
    PutSprite(SPR_TILE + 115, 1, 10, 10);
    PutSprite(SPR_TILE + 109, 1, 10, 10);
    Static(3, 3).objSprite = 115;
    game->detailLevel = 0;
    Pass();
    EXPECT_TRUE(Shows(SPR_TILE + 109, 0, 96 - 12, 96 - 12));
}

TEST_F(WorldDrawTest, MonsterTableRecordsTheTypeAndDropsAStaleReport) {
    CTile& t = Cell(4, 4);
    t.ownerId = 12000;
    t.ownerType = 30;
    std::strcpy(t.ownerName, "slime");
    monsterHpTime[12000] = 4000;
    objectOwnerType[12000] = 30;
    Pass();
    EXPECT_EQ(monsterHpTime[12000], 4000u);
    t.ownerType = 31;  // another creature under that id
    Pass();
    EXPECT_EQ(monsterHpTime[12000], 0u);
    EXPECT_EQ(objectOwnerType[12000], 31);
    monsterHpTime[12000] = 4000;
    t.ownerAction = ACT_DYING;
    Pass();
    EXPECT_EQ(monsterHpTime[12000], 0u);
}

TEST_F(WorldDrawTest, IllusionGivesOthersTheCapturedLook) {
    game->illusionActive = 1;
    game->illusionType = 4;
    game->illusionStatus = 0x10;
    game->illusionApprColour = 99;
    // Cell (25, 20) is the last visible cell, so drawObject keeps its record after the pass.
    std::strcpy(Cell(25, 20).ownerName, "Other");
    Cell(25, 20).ownerType = 2;
    Pass();
    EXPECT_EQ(game->drawObject.ownerType, 4);
    EXPECT_EQ(game->drawObject.status, 0x10u);
    EXPECT_EQ(game->drawObject.colour, 99);
    std::strcpy(Cell(25, 20).ownerName, "Hero");  // the player keeps the own look
    Pass();
    EXPECT_EQ(game->drawObject.ownerType, 2);
    game->illusionActive = 0;
}

// After the loop: the focus record decides the cursor, the hostile monster and the caption pass.
class FocusTest : public WorldDrawTest {
protected:
    void Focus(int id, int type, int action, int frame, uint32_t status = 0) {
        game->focusCellX = 10;
        game->focusCellY = 11;
        game->focusIsCellObject = 0;
        CDrawObject& o = game->focusDrawObject;
        o = CDrawObject{};
        o.objectId = static_cast<uint16_t>(id);
        o.ownerType = static_cast<int16_t>(type);
        o.action = static_cast<int8_t>(action);
        o.frame = static_cast<int8_t>(frame);
        o.status = status;
        std::strcpy(o.name, "x");
        game->hostileFocusId = 0;
        game->drawObject = CDrawObject{};
    }
};

TEST_F(FocusTest, CursorAndHostileMonster) {
    game->pkCount = 1;  // every relation is negative
    Focus(15000, 40, ACT_STAND, 0);
    game->FinishWorldPass(0, 0);
    EXPECT_EQ(game->cursorFrame, 3);
    EXPECT_EQ(game->hostileFocusId, 15000);
    Focus(15000, 40, ACT_DYING, 0);
    game->FinishWorldPass(0, 0);
    EXPECT_EQ(game->hostileFocusId, 0);
    Focus(500, 40, ACT_STAND, 0);  // a player id
    game->FinishWorldPass(0, 0);
    EXPECT_EQ(game->hostileFocusId, 0);
    game->pkCount = 0;
    Focus(15000, 40, ACT_STAND, 0);
    game->FinishWorldPass(0, 0);
    EXPECT_EQ(game->cursorFrame, 6);
    EXPECT_EQ(game->hostileFocusId, 0);
}

TEST_F(FocusTest, CaptionPassGetsTheFrameTheWalkDrawerHalves) {
    struct Case {
        int type, action, frame, expected;
    } cases[] = {
        {10, ACT_WALK, 3, 3},    // halved type: doubled before the walk drawer, which halves it back
        {95, ACT_WALK, 2, 2},    // above 90
        {2, ACT_WALK, 3, 3},     // human bodies keep it
        {30, ACT_WALK, 3, 3},
        {10, ACT_STAND, 3, 3},   // other drawers keep it
        {10, ACT_PICKUP, 3, 3},  // no caption pass
    };
    for (const Case& c : cases) {
        Focus(15000, c.type, c.action, c.frame);
        game->FinishWorldPass(0, 0);
        EXPECT_EQ(game->drawObject.frame, c.expected) << c.type << " " << c.action;
        EXPECT_EQ(game->captionPassActive, 0);
    }
}

TEST_F(FocusTest, NegativeFrameStopsBeforeTheTargetCursor) {
    game->targetMode = 1;
    game->targetAction = 5;
    Focus(15000, 40, ACT_STAND, -1);
    game->FinishWorldPass(0, 0);
    EXPECT_EQ(game->cursorFrame, 6);
    Focus(15000, 40, ACT_DEAD, -1);  // a still corpse goes on
    game->FinishWorldPass(0, 0);
    EXPECT_EQ(game->cursorFrame, 10);
}

TEST_F(FocusTest, TargetCursorFrames) {
    game->targetMode = 1;
    struct Case {
        int action, ready, focused, criminal, expected;
    } cases[] = {
        {0, 1, 0, 0, 10}, {49, 0, 1, 0, 10}, {100, 0, 0, 0, 8}, {150, 1, 1, 1, 5},
        {150, 1, 1, 0, 4}, {150, 1, 0, 1, 4}, {200, 1, 0, 0, 0}, {50, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        game->targetAction = c.action;
        game->commandReady = c.ready;
        game->pkCount = c.criminal;
        if (c.focused) {
            Focus(15000, 40, ACT_STAND, 0);
        } else {
            game->focusCellX = 0;
            game->cursorFrame = 0;
        }
        game->FinishWorldPass(0, 0);
        if (c.expected != 0) EXPECT_EQ(game->cursorFrame, c.expected) << c.action;
        else EXPECT_EQ(game->cursorFrame, c.focused ? (c.criminal ? 3 : 6) : 0) << c.action;
    }
}

TEST(ViewEasing, AcceleratesSlowsNearTheTargetAndSnaps) {
    CGame* game = new CGame;
    game->viewX = 100;
    game->viewTargetX = 0;
    game->viewY = game->viewTargetY = 50;
    const int expected[] = {99, 97, 94, 90, 85, 79, 72, 64, 55, 45, 34, 32, 30};
    for (int v : expected) {
        game->EaseViewOrigin();
        EXPECT_EQ(game->viewX, v);
        EXPECT_EQ(game->viewY, 50);
    }
    EXPECT_EQ(game->viewVelX, -2);
    for (int i = 0; i < 15; ++i) game->EaseViewOrigin();
    EXPECT_EQ(game->viewX, 0);
    game->EaseViewOrigin();
    EXPECT_EQ(game->viewVelX, 0);
    // Closer than the speed: it jumps.
    game->viewY = 55;
    game->viewVelY = 9;
    game->EaseViewOrigin();
    EXPECT_EQ(game->viewY, 50);
    EXPECT_EQ(game->viewVelY, 0);
    // A very long way never wraps the speed round.
    game->viewX = 30000;
    for (int i = 0; i < 200; ++i) game->EaseViewOrigin();
    EXPECT_EQ(game->viewVelX, -127);
    EXPECT_LT(game->viewX, 30000);
    delete game;
}

TEST(ScreenShake, AmountByDistanceAndFactor) {
    CGame* game = new CGame;
    struct Case {
        int distance, factor, before, after;
    } cases[] = {
        {4, 0, 0, 0}, {3, 0, 0, 4}, {0, 2, 0, 20}, {5, 0, 7, 7}, {9, 3, 7, 7}, {3, 0, 20, 4}, {-2, 1, 0, 14},
        {0, 1000000000, 0, 2147483647},
    };
    for (const Case& c : cases) {
        game->screenShake = c.before;
        game->RequestScreenShake(static_cast<int16_t>(c.distance), c.factor);
        EXPECT_EQ(game->screenShake, c.after) << c.distance << " " << c.factor;
    }
    delete game;
}

TEST_F(WorldDrawTest, FocusedMonsterFollowsTheHostileFocusOrTheLastReport) {
    game->prevHostileFocusId = 0;
    host::SetClock(2000);
    game->DispatchNotify(kit::Payload(9).Head(MSG_NOTIFY, NOTE_MONSTER_HP).U16(6, 12345).U8(8, 40).Data(), 9);
    game->frameTime = 5999;
    EXPECT_EQ(game->GetFocusedObjectId(), 12345);
    game->frameTime = 6000;  // four seconds: forgotten
    EXPECT_EQ(game->GetFocusedObjectId(), 0);
    game->frameTime = 3000;
    monsterHpPercent[12345] = 0;
    EXPECT_EQ(game->GetFocusedObjectId(), 0);
    game->prevHostileFocusId = 17000;
    EXPECT_EQ(game->GetFocusedObjectId(), 17000);
    // The pass moves this frame's hostile focus into the previous one.
    game->hostileFocusId = 18000;
    Pass();
    EXPECT_EQ(game->prevHostileFocusId, 18000);
    EXPECT_EQ(game->hostileFocusId, 0);
}

}  // namespace
