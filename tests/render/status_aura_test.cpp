// The status auras behind and in front of a figure, and the companion angel beside it: which
// effect sprite each status bit draws, in which frame, where and how it is blended.
#include "figure_fixture.h"

namespace {

constexpr int TYPE_ORC = 14;      // stands 35 pixels high
constexpr int ORC_HEIGHT = 35;

// The fixed owner type and effect frame are what every expected position and frame in these tests
// is worked out from. Frame 100 is larger than every aura's frame count and a multiple of none of
// them, so an aura that failed to wrap, or wrapped by the wrong count, would show a different
// frame.
class StatusAuraTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        Obj().ownerType = TYPE_ORC;
        Obj().effectFrame = 100;
    }
};

// Only the sprite under test is loaded, and each drawer runs with just its bit and then with the
// other aura bits. A match in the second state would mean that some other bit draws this sprite.
TEST_F(StatusAuraTest, EachStatusBitDrawsItsAura) {
    struct Case {
        uint32_t bit;
        int sprite;
        int frame;  // effect frame 100 modulo the aura's frame count
        // Offset from the figure's point (300, 200). The three rows that subtract ORC_HEIGHT
        // follow the figure's height: STATUS_AURA24 lands at y 200 + 130 - 35 = 295, and a taller
        // owner would raise it.
        int dx, dy;
        bool half;
        // Chooses which of the two drawers must show the aura; the other must leave the pixel
        // alone.
        bool front;
    };
    const Case cases[] = {
        {STATUS_AURA25, 80, 100 % 17, 75, 107, true, false},
        {STATUS_AURA26, 79, 100 % 15, 101, 135, false, false},
        {STATUS_AURA27, 72, 100 % 30, 0, 35, false, false},
        {STATUS_AURA24, 73, 100 % 24, 125, 130 - ORC_HEIGHT, false, false},
        {STATUS_CONFUSED, 151, 100 % 24, 90, 90 - ORC_HEIGHT, false, false},
        {STATUS_AURA22, 149, 100 % 15, 90, 120, false, false},
        {STATUS_AURA23, 150, 100 % 15, 1, 26, false, false},
        {STATUS_AURA16, 148, 100 % 23, 0, 32, false, false},
        {STATUS_AURA17, 87, 100 % 29, 53, 54, false, false},
        {STATUS_AURA7, 81, 100 % 21, 115, 120 - ORC_HEIGHT, false, true},
    };
    for (const Case& c : cases) {
        CSprite* s = PutSprite(SPR_EFFECT + c.sprite, 30, 3, 3);
        const int x = 300 + c.dx, y = 200 + c.dy;
        // The reference pixel comes from the sprite's own blit over the same 0x1082 ground that is
        // filled in before each drawer runs, because an additive result depends on what lies
        // beneath it.
        const uint16_t expected = Expected(
            [&] {
                if (c.half) s->Blit_Additive50(x, y, c.frame, 1000);
                else s->Blit_Additive70(x, y, c.frame, 1000);
            },
            x, y, 0x1082);
        for (const bool set : {false, true}) {
            Obj().status = set ? c.bit : ~c.bit & (STATUS_AURA7 | 0x0FE30000u);  // every other aura bit
            Fill(0x1082);
            game->DrawStatusAuras(300, 200, 1000);
            // A front aura has to be missing here even with its bit set, and a back aura has to be
            // missing in the second check.
            EXPECT_EQ(Pixel(x, y) == expected, set && !c.front) << c.sprite;
            Fill(0x1082);
            game->DrawFrontAura(300, 200, 1000);
            EXPECT_EQ(Pixel(x, y) == expected, set && c.front) << c.sprite;
        }
        Obj().status = 0;
        // The slot holds a raw owning pointer. It is nulled after the delete because later cases
        // set such bits again among the others, and the drawer would then reach a freed sprite.
        delete game->effectSprites[c.sprite];
        game->effectSprites[c.sprite] = nullptr;
    }
}

TEST_F(StatusAuraTest, StandingFigureHasItsAurasBehindAndInFront) {
    // The body covers both auras' places: the first aura goes under it, the second over it.
    const int body = Monster(TYPE_ORC, 0, 5);
    // At (400, 300) a body of 120 by 100 reaches x 519 and y 399, which takes in both aura
    // corners, (400, 335) and (515, 385).
    CSprite* figure = PutSprite(body, 8, 120, 100);
    PutSprite(SPR_EFFECT + 72, 30, 3, 3);
    CSprite* front = PutSprite(SPR_EFFECT + 81, 30, 3, 3);
    Obj().dir = 5;
    Obj().frame = 2;
    Obj().status = STATUS_AURA27 | STATUS_AURA7;
    // The blits are repeated in drawing order, body and then aura, since the additive colour is
    // made from the body pixel. The front corner is 400 + 115 and 300 + 120 - 35.
    const uint16_t over = Expected([&] {
        figure->Blit_Keyed(400, 300, 2, 1000);
        front->Blit_Additive70(515, 385, 100 % 21, 1000);
    }, 516, 386);
    game->DrawMotion_Stand(3, 4, 400, 300, 0, 1000, 0, 0);
    // One pixel inside the rear aura's patch the plain body colour must show, so the body was
    // drawn after it.
    EXPECT_TRUE(Shows(body, 2, 401, 336));  // the aura at (400, 335)
    EXPECT_EQ(Pixel(516, 386), over);
    // The caption pass draws neither.
    Fill(0);
    game->DrawMotion_Stand(3, 4, 400, 300, 1, 1000, 0, 0);
    EXPECT_EQ(Pixel(516, 386), 0);
}

class AngelTest : public FigureFixture {};

// Rows with two angel bits prove that the lowest one wins. Each angel owns 50 slots, so angel 2 in
// pose 43 is read from SPR_ANGEL + 143.
TEST_F(AngelTest, AngelOfTheLowestBitInItsPoseBesideTheFigure) {
    struct Case {
        uint32_t status;
        int angel;  // 0..3, -1 none
        int dir;
        // Directions 1, 2, 7 and 8 move the angel 30 pixels left, and angels 2 and 3 stand 15
        // higher; the two add up, as in the row for angel 3 facing 7.
        int dx, dy;
    };
    const Case cases[] = {
        {0, -1, 5, 0, 0},
        {STATUS_ANGEL1, 0, 5, 0, 0},
        {STATUS_ANGEL1 << 1, 1, 3, 0, 0},
        {STATUS_ANGEL1 << 2, 2, 4, 0, -15},
        {STATUS_ANGEL1 << 3, 3, 6, 0, -15},
        {STATUS_ANGEL1 | STATUS_ANGEL1 << 2, 0, 5, 0, 0},  // the first angel's slots, 10800 on
        {STATUS_ANGEL1 << 1 | STATUS_ANGEL1 << 3, 1, 5, 0, 0},
        {STATUS_ANGEL1, 0, 1, -30, 0},
        {STATUS_ANGEL1, 0, 2, -30, 0},
        {STATUS_ANGEL1 << 3, 3, 7, -30, -15},
        {STATUS_ANGEL1, 0, 8, -30, 0},
    };
    constexpr int pose = 43;
    // All four angels are loaded so that a wrong choice draws something the checks can see.
    for (int k = 0; k < 4; ++k) PutSprite(SPR_ANGEL + 50 * k + pose, 4, 3, 3);
    for (const Case& c : cases) {
        Obj().status = c.status;
        Obj().dir = static_cast<int8_t>(c.dir);
        Fill(0);
        game->DrawCompanionAngel(pose, 400, 300, 2, 1000);
        if (c.angel < 0) {
            EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0);
            continue;
        }
        EXPECT_TRUE(Shows(SPR_ANGEL + 50 * c.angel + pose, 2, 400 + c.dx, 300 + c.dy)) << c.status << " " << c.dir;
        // Nine lit pixels are one 3 by 3 sprite. A second angel in the two-bit rows would stand 15
        // pixels away and make it 18.
        EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 9);
    }
}

// Each drawer draws the angel in its own pose and frame (the dash moves the figure, and the angel
// with it, so the frame's colour is looked for anywhere on the screen).
TEST_F(AngelTest, EachDrawerHasItsAngelPose) {
    enum Drawer { Stand, Attack, Dash, Cast, PickUp, Damaged, Dying };
    struct Case {
        const char* what;
        Drawer drawer;
        // The pose is a base plus direction - 1, so cast gives 32 + 2 = 34. Stand writes it as
        // direction + 39, which is 42, the same slot as pick up.
        int pose, frame;  // for direction 3 and object frame 5 (1 for the damaged drawer)
        int objectFrame;
    } cases[] = {
        {"stand", Stand, 3 + 39, 5 % 4, 5},
        {"attack", Attack, 2, 5 % 8, 5},
        {"dash", Dash, 8 + 2, 4, 5},  // the dash shows frame 5 as 4
        {"cast", Cast, 32 + 2, 5 % 16, 5},
        {"pick up", PickUp, 40 + 2, 5 % 4, 5},
        {"damaged", Damaged, 16 + 2, 1 % 4, 1},
        {"dying", Dying, 24 + 2, 5, 5},
    };
    for (int motion = 0; motion < 8; ++motion) PutSprite(Monster(TYPE_ORC, motion, 3), 16, 2, 2);
    // Every pose is loaded, so a drawer using the wrong one shows another sprite's colour instead
    // of nothing.
    for (int pose = 0; pose < 50; ++pose) PutSprite(SPR_ANGEL + pose, 16, 3, 3);
    for (const Case& c : cases) {
        Obj().ownerType = TYPE_ORC;
        Obj().status = STATUS_ANGEL1;
        Obj().dir = 3;
        Obj().frame = static_cast<int8_t>(c.objectFrame);
        Fill(0);
        CGame& g = *game;
        switch (c.drawer) {
            case Stand: g.DrawMotion_Stand(3, 4, 400, 300, 0, 1000, 0, 0); break;
            case Attack: g.DrawMotion_Attack(3, 4, 400, 300, 0, 1000, 0, 0); break;
            case Dash: g.DrawMotion_DashAttack(3, 4, 400, 300, 0, 1000, 0, 0); break;
            case Cast: g.DrawMotion_Cast(3, 4, 400, 300, 0, 1000, 0, 0); break;
            case PickUp: g.DrawMotion_PickUp(3, 4, 400, 300, 0, 1000, 0, 0); break;
            case Damaged: g.DrawMotion_Damaged(3, 4, 400, 300, 0, 1000, 0, 0); break;
            case Dying: g.DrawMotion_Dying(3, 4, 400, 300, 0, 1000, 0, 0); break;
        }
        const uint16_t angel = Colour(SPR_ANGEL + c.pose, c.frame);
        // All but nine pixels must differ from the angel's colour, which finds the 3 by 3 sprite
        // wherever it was drawn.
        EXPECT_EQ(CountOther(0, 0, 799, 599, angel), 800 * 600 - 9) << c.what;
        if (c.drawer != Dash) {
            EXPECT_TRUE(Shows(SPR_ANGEL + c.pose, c.frame, 421, 281)) << c.what;
        }
    }
}

TEST_F(AngelTest, TranslucentOwnerGetsAnAdditiveAngel) {
    CSprite* s = PutSprite(SPR_ANGEL + 50 + 40, 4, 3, 3);
    Obj().status = STATUS_ANGEL1 << 1 | STATUS_INVISIBLE;
    Obj().dir = 3;
    // The ground is not black because adding to black would leave the sprite's plain colour, and
    // an opaque blit could not be told apart.
    const uint16_t additive = Expected([&] { s->Blit_Additive100(400, 300, 1, 1000); }, 400, 300, 0x2104);
    Fill(0x2104);
    game->DrawCompanionAngel(40, 400, 300, 1, 1000);
    EXPECT_EQ(Pixel(400, 300), additive);
    EXPECT_NE(additive, Colour(SPR_ANGEL + 90, 1));
}

TEST_F(AngelTest, PoseOutsideTheAngelsSlotsDrawsNothing) {
    // A direction far outside 1..8 would otherwise reach the next angel's slots.
    PutSprite(SPR_ANGEL + 50 + 30, 4, 3, 3);
    PutSprite(SPR_ANGEL + 49, 4, 3, 3);
    Obj().status = STATUS_ANGEL1;
    Obj().dir = 5;
    // -1 and 50 lie just outside the valid poses 0..49, while 80 would land on the loaded pose 30
    // of the next angel.
    for (int pose : {-1, 50, 80, 1000}) {
        Fill(0);
        game->DrawCompanionAngel(pose, 400, 300, 1, 1000);
        EXPECT_EQ(CountOther(0, 0, 799, 599, 0), 0) << pose;
    }
    // The last valid pose still draws, so the bound is not one too tight.
    game->DrawCompanionAngel(49, 400, 300, 1, 1000);
    EXPECT_TRUE(Shows(SPR_ANGEL + 49, 1, 400, 300));
}

}  // namespace
