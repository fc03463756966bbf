// The marks under a figure: the war-time highlight of enemies, the target ellipse by owner type,
// when the ellipse is drawn, and how it follows the hostile monster of the previous pass.
#include <cstring>
#include "core/options.h"
#include "figure_fixture.h"
#include "world/notify_tables.h"

namespace {

// Checks the ellipse and the highlight under a figure by reading the pixels where they should be.
// Some tests draw the ellipse directly, others go through DrawFocusMarker, which decides whether a
// mark is due, and one runs whole world passes to show how a monster found under the mouse is
// handed to the next pass. The option and the hit-point report are globals that outlive a test, so
// the set-up gives them known values and the option is switched off afterwards.
class FocusMarkerTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        optTargetCircle = 1;
        lastHpReportId = 0;
        game->prevHostileFocusId = 0;
        game->captionPassActive = 0;
        game->crusadeMode = 0;
        Obj().objectId = 12000;
        Obj().ownerType = 14;
    }
    void TearDown() override {
        optTargetCircle = 0;
        FigureFixture::TearDown();
    }
    // Drops the low bits to fit 5-6-5: (255, 40, 30) becomes 31, 10, 3, or 0xF943.
    static uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); }
};

TEST_F(FocusMarkerTest, EllipseRadiiByOwnerType) {
    struct Case {
        int type, rx, ry;
    };
    // The size goes by single types, not by ranges: 31 and 32 are neighbours with radii 36 and 22.
    const Case cases[] = {{31, 36, 18}, {44, 36, 18}, {59, 36, 18}, {81, 36, 18}, {28, 28, 14}, {54, 28, 14},
                          {77, 28, 14}, {14, 22, 11}, {32, 22, 11}, {82, 22, 11}, {200, 22, 11}};
    const uint16_t outer = Rgb565(255, 40, 30), inner = Rgb565(150, 0, 0);
    for (const Case& c : cases) {
        Obj().ownerType = static_cast<int16_t>(c.type);
        Fill(0);
        game->DrawTargetEllipse(400, 300);
        // Two rings, one pixel apart: for type 14 the outer one ends at x 422 and the inner one at
        // 421, while 423 and the centre stay black.
        EXPECT_EQ(Pixel(400 + c.rx, 300), outer) << c.type;
        EXPECT_EQ(Pixel(400 - c.rx, 300), outer) << c.type;
        EXPECT_EQ(Pixel(400, 300 + c.ry), outer) << c.type;
        EXPECT_EQ(Pixel(400, 300 - c.ry), outer) << c.type;
        EXPECT_EQ(Pixel(400 + c.rx - 1, 300), inner) << c.type;
        EXPECT_EQ(Pixel(400, 300 + c.ry - 1), inner) << c.type;
        EXPECT_EQ(Pixel(400 + c.rx + 1, 300), 0) << c.type;
        EXPECT_EQ(Pixel(400, 300), 0) << c.type;
        // Nothing outside the outer ring's box.
        EXPECT_EQ(CountOther(400 - c.rx - 1, 300 - c.ry - 1, 400 + c.rx + 1, 300 + c.ry + 1, 0),
                  CountOther(0, 0, 799, 599, 0)) << c.type;
    }
}

TEST_F(FocusMarkerTest, EllipseAtTheScreenEdgeIsClipped) {
    // Wholly off the screen: nothing.
    for (const auto& [x, y] : {std::pair{-30, 300}, std::pair{400, 620}, std::pair{830, -20}}) {
        Fill(0);
        // Type 14 reaches 22 pixels sideways and 11 up and down, so the nearest edges of the three
        // ellipses are at x -8, y 609 and x 808.
        game->DrawTargetEllipse(x, y);
        EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0) << x << "," << y;
    }
    // Half off: the half on the screen, nothing wrapped onto the neighbouring rows.
    Fill(0);
    game->DrawTargetEllipse(0, 300);
    EXPECT_EQ(Pixel(22, 300), Rgb565(255, 40, 30));
    EXPECT_EQ(Pixel(0, 311), Rgb565(255, 40, 30));
    EXPECT_EQ(CountOther(23, 0, 799, 599, 0), 0);
    Fill(0);
    // From the last pixel the ellipse reaches left to 777 and up to 588, so rows 0 to 587 must
    // stay black.
    game->DrawTargetEllipse(799, 599);
    EXPECT_EQ(Pixel(777, 599), Rgb565(255, 40, 30));
    EXPECT_EQ(CountOther(0, 0, 799, 587, 0), 0);
}

TEST_F(FocusMarkerTest, EllipseOnlyUnderTheFollowedMonster) {
    const uint16_t outer = Rgb565(255, 40, 30);
    struct Case {
        const char* what;
        int option;
        uint16_t id;
        int type;
        uint16_t followed;
        int captionPass;
        bool drawn;
    };
    // The first row meets the conditions; the others break one at a time. The player row changes
    // both ids together, so that they still match and the id itself is what rules the ellipse out.
    const Case cases[] = {
        {"followed monster", 1, 12000, 14, 12000, 0, true},
        {"another monster", 1, 12000, 14, 12001, 0, false},
        {"none followed", 1, 12000, 14, 0, 0, false},
        {"option off", 0, 12000, 14, 12000, 0, false},
        {"caption pass", 1, 12000, 14, 12000, 1, false},
        {"character type", 1, 12000, 6, 12000, 0, false},
        {"player id", 1, 9999, 14, 9999, 0, false},
    };
    for (const Case& c : cases) {
        optTargetCircle = c.option;
        Obj().objectId = c.id;
        Obj().ownerType = static_cast<int16_t>(c.type);
        game->prevHostileFocusId = c.followed;
        game->captionPassActive = c.captionPass;
        Fill(0);
        game->DrawFocusMarker(400, 300, 0);
        EXPECT_EQ(Pixel(422, 300) == outer, c.drawn) << c.what;
    }
}

TEST_F(FocusMarkerTest, CrusadeHighlightsEnemiesInTheFirstFrames) {
    CSprite* s = PutSprite(SPR_EFFECT + 38, 8, 3, 3);
    game->isCitizen = 1;
    game->townSide = 1;
    optTargetCircle = 0;  // the highlight does not depend on the ellipse's option
    struct Case {
        int crusade;
        uint32_t status;
        int frame;
        bool drawn;
    };
    // The player is a citizen of side 1. A citizen without that side and a criminal count as
    // enemies; a figure with neither flag does not. Frame 5 exists in the sprite but comes after
    // the frames that are shown.
    const Case cases[] = {
        {1, STATUS_CITIZEN, 0, true},                   {1, STATUS_CITIZEN, 4, true},
        {1, STATUS_CITIZEN, 5, false},                  {1, STATUS_CRIMINAL, 2, true},
        {1, STATUS_CITIZEN | STATUS_SIDE1, 2, false},   {1, 0, 2, false},
        {0, STATUS_CITIZEN, 2, false},
    };
    for (const Case& c : cases) {
        game->crusadeMode = c.crusade;
        Obj().status = c.status;
        const uint16_t expected = Expected([&] { s->Blit_Additive100(400, 300, c.frame, game->gameFrameTime); },
                                           400, 300, 0x0841);
        Fill(0x0841);
        game->DrawFocusMarker(400, 300, c.frame);
        // The second condition rules out a sprite pixel that leaves the ground unchanged, which
        // would look drawn when nothing was.
        EXPECT_EQ(Pixel(400, 300) == expected && expected != 0x0841, c.drawn) << c.status << " " << c.frame;
    }
    // Also in the caption pass.
    game->crusadeMode = 1;
    Obj().status = STATUS_CITIZEN;
    game->captionPassActive = 1;
    Fill(0);
    game->DrawFocusMarker(400, 300, 1);
    EXPECT_TRUE(Shows(SPR_EFFECT + 38, 1, 400, 300));
}

TEST_F(FocusMarkerTest, EllipseFollowsTheHostileMonsterOfThePreviousPass) {
    CMapData& map = *game->mapData;
    game->viewX = game->viewY = 0;
    const int body = Monster(14, 0, 5);
    PutSprite(body, 8, 6, 6);
    // With the view at 0 this cell lies at (320, 256), 32 pixels a cell, and the 6 x 6 body there
    // contains the mouse point (322, 258).
    CTile& cell = *map.WindowCell(10, 8);
    cell.ownerId = 12000;
    cell.ownerType = 14;
    cell.ownerDir = 5;
    cell.ownerStatus = STATUS_CRIMINAL;
    std::strcpy(cell.ownerName, "m1");
    const uint16_t outer = Rgb565(255, 40, 30);
    auto pass = [&](int mx, int my) {
        Fill(0);
        game->DrawWorldObjects(0, 0, 0, 0, 0, 0, static_cast<int16_t>(mx), static_cast<int16_t>(my));
        return Pixel(320 + 22, 256) == outer;
    };
    EXPECT_FALSE(pass(322, 258));  // found this pass, followed from the next
    EXPECT_EQ(game->hostileFocusId, 12000);
    // The mouse has left, but the id found in the pass before still draws the ellipse; this pass
    // finds none, so the next draws nothing.
    EXPECT_TRUE(pass(600, 500));
    EXPECT_FALSE(pass(600, 500));
    // A friendly monster under the cursor is not followed.
    cell.ownerStatus = 0;
    pass(322, 258);
    // The effect shows one pass late, so the pass with the mouse on the monster proves nothing by
    // itself.
    EXPECT_FALSE(pass(600, 500));
}

TEST_F(FocusMarkerTest, EllipseFollowsTheLastHitPointReportForFourSeconds) {
    lastHpReportId = 12000;
    lastHpReportTime = 10000;
    monsterHpPercent[12000] = 30;
    // The report is 3999 ms old here and 4000 ms below, where the ellipse ends. The mouse focus is
    // 0 from the set-up, so the report alone causes the ellipse.
    game->frameTime = 13999;
    Fill(0);
    game->DrawFocusMarker(400, 300, 0);
    EXPECT_EQ(Pixel(422, 300), Rgb565(255, 40, 30));
    game->frameTime = 14000;
    Fill(0);
    game->DrawFocusMarker(400, 300, 0);
    EXPECT_EQ(Pixel(422, 300), 0);
    // The set-up does not reset this table, so the test clears its entry itself.
    monsterHpPercent[12000] = 0;
    lastHpReportId = 0;
}

}  // namespace
