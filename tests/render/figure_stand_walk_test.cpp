// The standing, walking and running figures: slots by appearance, the layer order by direction,
// tints, glare, translucency, the walking offset, frame rules, the boss extras, the floating text
// and the mouse test.
#include "figure_fixture.h"

namespace {

// Puts small sprites of known size into the slots a figure should use, draws it through the stand,
// walk or run drawer and reads back-buffer pixels to learn which layer came last. Plain layers are
// matched by slot and frame, blended ones against reference blits made beforehand. The drawers
// read the shared draw record and write the corrected frame and direction back into it, so a
// second standing draw starts from the changed values unless the test sets them again.
class FigureTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        Obj().dir = 5;
        Obj().frame = 6;
    }
    int Stand(int mouseX = 0, int mouseY = 0, int caption = 0) {
        return game->DrawMotion_Stand(3, 4, 400, 300, caption, 1000, mouseX, mouseY);
    }
    int Walk(int toggle, int mouseX = 0, int mouseY = 0) {
        return game->DrawMotion_Walk(3, 4, 400, 300, 0, 1000, mouseX, mouseY, toggle);
    }
    int Run(int toggle) { return game->DrawMotion_Run(3, 4, 400, 300, 0, 1000, 0, 0, toggle); }
    // These layers keep the 8 frames of each direction in one slot: direction 5, frame 3 is 4 x 8
    // + 3 = 35, written as 3 + 32 in the tests.
    CSprite* Layer(int slot, int w = 4) { return PutSprite(slot, 64, w, w); }
};

TEST_F(FigureTest, StandingMaleInPeaceHalvesTheFrame) {
    Obj().appr[0] = 2;  // underwear 2
    PutSprite(504, 8, 10, 10);
    Layer(1430, 3);
    EXPECT_EQ(Body(1, BMOTION_STAND, 5), 504);
    Stand();
    EXPECT_EQ(Obj().frame, 3);
    EXPECT_TRUE(Shows(504, 3, 409, 309));
    EXPECT_TRUE(Shows(1430, 3 + 32, 400, 300));
    EXPECT_EQ(game->bodyRect.left, 400);
    EXPECT_EQ(game->bodyRect.top, 300);
}

// Body and weapon cover the same 10 x 10 pixels, so (405, 305) belongs to whichever was drawn
// last. The weapon has a slot per direction, 3328 for 1 and 3330 for 3, so its frame is the plain
// 3.
TEST_F(FigureTest, WeaponBehindFacingNorthInFrontFacingEast) {
    Obj().appr[1] = static_cast<int16_t>(0x1000 | (5 << 4));  // armed, weapon 5
    Obj().dir = 1;
    PutSprite(Body(1, BMOTION_STAND_ARMED, 1), 8, 10, 10);
    PutSprite(3328, 8, 10, 10);
    Stand();
    EXPECT_TRUE(Shows(Body(1, BMOTION_STAND_ARMED, 1), 3, 405, 305));  // body over the weapon
    Obj().dir = 3;
    // The first draw left 3 here; without the reset it would be halved again to 1.
    Obj().frame = 6;
    PutSprite(Body(1, BMOTION_STAND_ARMED, 3), 8, 10, 10);
    PutSprite(3330, 8, 10, 10);
    Stand();
    EXPECT_TRUE(Shows(3330, 3, 405, 305));
}

TEST_F(FigureTest, SkirtPutsTheBootsUnderTheLegs) {
    CDrawObject& o = Obj();
    o.ownerType = 4;
    o.appr[2] = 1 << 8;                 // legs 1: a skirt
    o.appr[3] = static_cast<int16_t>(2 << 12);  // boots 2
    PutSprite(Body(4, BMOTION_STAND, 5), 8, 10, 10);
    const int skirt = SPR_FEMALE_OFFSET + SPR_LEGS + 15;
    const int boots = SPR_FEMALE_OFFSET + SPR_BOOTS + 30;
    Layer(skirt);
    Layer(boots);
    // Legs 2 must have pixels too, or the boots would show whatever the order.
    Layer(SPR_FEMALE_OFFSET + SPR_LEGS + 30);
    Stand();
    EXPECT_TRUE(Shows(skirt, 3 + 32, 400, 300));
    o.appr[2] = 2 << 8;
    o.frame = 6;
    Stand();
    EXPECT_TRUE(Shows(boots, 3 + 32, 400, 300));
}

// The tint is the weapon's colour minus item colour 0; the top four bits of the colour word choose
// entry 5. Glare kind 2 adds the pulse, 25, to green. The slot is 5 x 64 for the weapon plus 2 for
// direction 3.
TEST_F(FigureTest, WeaponTintAndGlare) {
    CDrawObject& o = Obj();
    o.dir = 3;
    o.appr[1] = static_cast<int16_t>(5 << 4);
    o.appr[3] = 2 << 2;  // glare kind 2
    o.colour = static_cast<int32_t>(5u << 28);
    game->detailLevel = 2;
    game->glarePulse = 25;
    CSprite* w = PutSprite(SPR_WEAPON + 320 + 2, 8, 4, 4);
    const int dR = game->weaponColourR[5] - game->itemColourR[0];
    const int dG = game->weaponColourG[5] - game->itemColourG[0];
    const int dB = game->weaponColourB[5] - game->itemColourB[0];
    // The glare blends with what lies beneath it, so the reference keeps the drawer's order:
    // weapon first, then glare.
    const uint16_t tintedGlare = Expected([&] {
        w->Blit_Tinted(400, 300, 3, dR, dG, dB, 1000);
        w->Blit_AdditiveTinted(400, 300, 3, 0, 25, 0, 1000);
    });
    Stand();
    EXPECT_EQ(Pixel(400, 300), tintedGlare);
    // Low detail: untinted, the glare still drawn.
    game->detailLevel = 0;
    o.frame = 6;
    const uint16_t plainGlare = Expected([&] {
        w->Blit_Keyed(400, 300, 3, 1000);
        w->Blit_AdditiveTinted(400, 300, 3, 0, 25, 0, 1000);
    });
    Fill(0);
    Stand();
    EXPECT_EQ(Pixel(400, 300), plainGlare);
    EXPECT_NE(plainGlare, tintedGlare);
}

TEST_F(FigureTest, ShadowOnlyAtDetailAndNotForTranslucentFigures) {
    PutSprite(504, 8, 10, 10);
    game->detailLevel = 1;
    // A grey ground, because a shadow would not show on black. The body covers 10 x 10 pixels, so
    // a count above 100 means something else was drawn.
    Fill(0x7BEF);
    Stand();
    // The shadow falls somewhere outside the body's own rectangle.
    EXPECT_GT(CountOther(300, 200, 500, 400, 0x7BEF), 100);
    const int withShadow = CountOther(300, 200, 500, 400, 0x7BEF);
    Fill(0x7BEF);
    Obj().frame = 6;
    Obj().status = STATUS_INVISIBLE;
    std::strcpy(Obj().name, "Hero");
    Stand();
    EXPECT_EQ(CountOther(300, 200, 500, 400, 0x7BEF), 100);  // the body alone
    EXPECT_LT(100, withShadow);
}

// The sizes leave one point for each stack: (409, 309) has the body alone, (400, 300) the body and
// the 3 x 3 underwear, (403, 303) the body and the shifted armour. On a black ground an additive
// body could look like an opaque one, hence the grey.
TEST_F(FigureTest, InvisibleFriendIsTranslucentEnemyIsNotDrawn) {
    CDrawObject& o = Obj();
    o.status = STATUS_INVISIBLE;
    o.appr[2] = static_cast<int16_t>(1 << 12);  // armour 1
    std::strcpy(o.name, "Hero");
    CSprite* body = PutSprite(504, 8, 10, 10);
    CSprite* under = Layer(SPR_UNDERWEAR, 3);
    CSprite* armour = PutSprite(SPR_ARMOR + 15, 64, 6, 6, 2, 2);
    const uint16_t bg = 0x4208;
    const uint16_t bodyPx = Expected([&] { body->Blit_Additive100(400, 300, 3, 1000); }, 409, 309, bg);
    const uint16_t underPx = Expected([&] {
        body->Blit_Additive100(400, 300, 3, 1000);
        under->Blit_Alpha50(400, 300, 35, 1000);
    }, 400, 300, bg);
    // The armour over them at 25 % additive, in the frame of the same pose.
    const uint16_t armourPx = Expected([&] {
        body->Blit_Additive100(400, 300, 3, 1000);
        under->Blit_Alpha50(400, 300, 35, 1000);
        armour->Blit_Additive25(400, 300, 35, 1000);
    }, 403, 303, bg);
    const uint16_t keyedArmourPx = Expected([&] {
        body->Blit_Additive100(400, 300, 3, 1000);
        under->Blit_Alpha50(400, 300, 35, 1000);
        armour->Blit_Keyed(400, 300, 35, 1000);
    }, 403, 303, bg);
    ASSERT_NE(armourPx, keyedArmourPx);
    Fill(bg);
    Stand(405, 305);
    EXPECT_EQ(Pixel(409, 309), bodyPx);
    EXPECT_EQ(Pixel(400, 300), underPx);
    EXPECT_EQ(Pixel(403, 303), armourPx);
    // An enemy: nothing, and the mouse finds nothing.
    std::strcpy(o.name, "Other");
    o.frame = 6;
    Fill(bg);
    EXPECT_EQ(Stand(405, 305), 0);
    EXPECT_EQ(CountOther(0, 0, 799, 599, bg), 0);
}

TEST_F(FigureTest, FrozenBodyTint) {
    Obj().status = STATUS_FROZEN;
    CSprite* body = PutSprite(504, 8, 10, 10);
    // Half of item colour 0 is subtracted here, where the weapon tint subtracts the whole. The
    // frozen tint also applies at detail level 0.
    const int dR = game->itemColourR[10] - game->itemColourR[0] / 2;
    const int dG = game->itemColourG[10] - game->itemColourG[0] / 2;
    const int dB = game->itemColourB[10] - game->itemColourB[0] / 2;
    const uint16_t frozen = Expected([&] { body->Blit_Tinted(400, 300, 3, dR, dG, dB, 1000); });
    Stand();
    EXPECT_EQ(Pixel(405, 305), frozen);
}

TEST_F(FigureTest, MouseStrictlyInsideTheBody) {
    PutSprite(504, 8, 10, 10);
    EXPECT_EQ(Stand(405, 305), 1);
    Obj().frame = 6;
    EXPECT_EQ(Stand(400, 305), 0);  // on the left edge
    // The caption pass keeps the rectangle of the sprite pass.
    EXPECT_EQ(Stand(405, 305, 1), 1);
    Obj().ownerType = 2;  // no sprite: nothing drawn, no hit, empty body rectangle
    EXPECT_EQ(Stand(405, 305), 0);
    EXPECT_EQ(game->bodyRect.top, -1);
}

// The distance back fits 30 - 4 x frame - 2 x toggle: frame 3 with toggle 1 gives 16, frame 0 with
// toggle 0 gives 30, and frame 5 with toggle 0 gives 10.
TEST_F(FigureTest, WalkingFigureIsDrawnBackAlongItsWay) {
    CDrawObject& o = Obj();
    o.dir = 3;  // east
    o.frame = 3;
    PutSprite(Body(1, BMOTION_WALK, 3), 8, 4, 4);
    Walk(1);
    EXPECT_TRUE(Shows(Body(1, BMOTION_WALK, 3), 3, 384, 300));  // 16 pixels left
    EXPECT_EQ(o.frame, 3);                                      // humans keep their frame
    Fill(0);
    o.frame = 0;
    Walk(0);
    EXPECT_TRUE(Shows(Body(1, BMOTION_WALK, 3), 0, 370, 300));
    // A listed monster halves its frame after the position is taken.
    Fill(0);
    o.ownerType = 10;
    o.frame = 5;
    PutSprite(Monster(10, 1, 3), 8, 4, 4);
    Walk(0);
    // 5 / 2 = 2 selects the sprite frame, while the position still comes from 5; halving first
    // would put the figure at 378.
    EXPECT_EQ(o.frame, 2);
    EXPECT_TRUE(Shows(Monster(10, 1, 3), 2, 390, 300));
}

TEST_F(FigureTest, StandingMonsterFrameRulesAndDirectionFixes) {
    CDrawObject& o = Obj();
    o.ownerType = 20;
    o.appr[1] = 4;
    PutSprite(Monster(20, 4, 5), 8, 4, 4);
    Stand();
    EXPECT_EQ(o.frame, 3);
    EXPECT_TRUE(Shows(Monster(20, 4, 5), 3, 400, 300));
    o.ownerType = 91;
    o.appr[1] = 0;
    o.dir = 6;
    // Type 91 has its direction corrected in the record, 6 to 5 and 2 to 3; type 110 then turns
    // the 3 left by the previous call into 1. This happens although no sprite was put for them.
    Stand();
    EXPECT_EQ(o.dir, 5);
    o.dir = 2;
    Stand();
    EXPECT_EQ(o.dir, 3);
    o.ownerType = 110;
    Stand();
    EXPECT_EQ(o.dir, 1);
}

// Shield and mantle are both 4 x 4 at the same point, so the visible one was drawn last. Running
// keeps frame 3, while standing halves 6 to reach it.
TEST_F(FigureTest, MantleOverTheShieldWhenRunning) {
    CDrawObject& o = Obj();
    o.appr[1] = 1;                         // shield 1
    o.appr[3] = static_cast<int16_t>(1 << 8);  // mantle 1
    o.frame = 3;
    const int runShield = SPR_SHIELD + 8 + 6;
    const int runMantle = SPR_MANTLE + 15 + BMOTION_RUN;
    Layer(runShield);
    Layer(runMantle);
    Run(0);
    EXPECT_TRUE(Shows(runMantle, 3 + 32, 400, 282));  // 18 pixels back from the south
    // Standing facing south, the mantle lies right over the body, under the shield.
    o.frame = 6;
    Layer(SPR_SHIELD + 8);
    Layer(SPR_MANTLE + 15);
    Stand();
    EXPECT_TRUE(Shows(SPR_SHIELD + 8, 3 + 32, 400, 300));
}

// A walk at frame 0 shifts a figure 30 pixels left. The part's own offset is also -30, so 370
// means that no shift was added: moving along, it would be at 340 and the foot at x 370. Both take
// their frame from effectFrame.
TEST_F(FigureTest, BossPartsStayOnTheCellWhileItWalks) {
    CDrawObject& o = Obj();
    o.ownerType = OWNER_VORHALL;
    o.dir = 3;
    o.frame = 0;
    o.effectFrame = 5;
    CSprite* part = PutSprite(SPR_EFFECT + 157, 12, 2, 2);
    CSprite* foot = PutSprite(SPR_EFFECT + 153, 28, 2, 2);
    const uint16_t partPx = Expected([&] { part->Blit_Additive70(400, 300, 5, 1000); });
    const uint16_t footPx = Expected([&] { foot->Blit_Additive70(400, 300, 5, 1000); });
    Walk(0);
    EXPECT_EQ(Pixel(370, 300), partPx);  // (x0 - 30, y0) at the cell point
    EXPECT_EQ(Pixel(400, 405), footPx);  // direction 3: (x0, y0 + 105)
}

TEST_F(FigureTest, FloatingTextFollowsOrIsDropped) {
    CDrawObject& o = Obj();
    o.dir = 3;
    o.frame = 3;
    o.chatIndex = 9;
    game->floatingTexts[9] = new CMsg(0, "hi", 0);
    game->floatingTexts[9]->objectId = 7;
    game->mapData->WindowCell(3, 4)->ownerChat = 9;
    Walk(1);
    EXPECT_EQ(game->floatingTexts[9]->x, 384);
    EXPECT_EQ(game->floatingTexts[9]->y, 300);
    // The drawer compares this id with the record's, 7; on a mismatch it empties the slot and the
    // cell's reference to it.
    game->floatingTexts[9]->objectId = 8;  // another object's text
    Walk(1);
    EXPECT_EQ(game->floatingTexts[9], nullptr);
    EXPECT_EQ(game->mapData->WindowCell(3, 4)->ownerChat, 0);
}

}  // namespace
