// Hit, knocked-back, dying and corpse figures: the poses by frame, the knock-back slide and
// facing, who is seen, the large owners' pictures, the lying and decaying corpse and the texts.
#include "figure_fixture.h"

namespace {

// Runs the hit, dying and corpse drawers on one figure facing 5. The knocked-back drawer takes one
// more argument and so has a helper of its own.
class DamageFigureTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        Obj().dir = 5;
    }
    // The frame is stored as a signed byte, which lets the corpse tests pass -1 for a body that is
    // just lying. The buffer is wiped first so that only this call's pixels count.
    int Call(int (CGame::*drawer)(int, int, int, int, int, int, int, int), int frame, int mouseX = 0,
             int mouseY = 0, int caption = 0) {
        Obj().frame = static_cast<int8_t>(frame);
        Fill(0);
        return (game->*drawer)(3, 4, 400, 300, caption, 1000, mouseX, mouseY);
    }
    // The toggle is the extra half step of the slide; with it the figure stands 2 pixels further
    // along.
    int Pushed(int frame, int toggle, int mouseX = 0, int mouseY = 0) {
        Obj().frame = static_cast<int8_t>(frame);
        Fill(0);
        return game->DrawMotion_DamagedPushed(3, 4, 400, 300, 0, 1000, mouseX, mouseY, toggle);
    }
    static constexpr auto kDamaged = &CGame::DrawMotion_Damaged;
    static constexpr auto kDying = &CGame::DrawMotion_Dying;
    static constexpr auto kCorpse = &CGame::DrawMotion_Corpse;
};

// The hit is drawn in two parts. Frame 2 still shows the armed standing pose, and frame 5 shows
// the damaged motion at picture 5 - 4 = 1. Body, weapon and underwear must switch together.
TEST_F(DamageFigureTest, HitHumanPosesByFrame) {
    CDrawObject& o = Obj();
    o.appr[1] = static_cast<int16_t>(0x1000 | (5 << 4) | 2);  // armed, weapon 5, shield 2
    o.appr[0] = 1;
    PutSprite(Body(1, BMOTION_STAND_ARMED, 5), 8, 10, 10);
    PutSprite(Body(1, BMOTION_DAMAGED, 5), 4, 10, 10);
    PutSprite(SPR_WEAPON + 64 * 5 + 8 * 1 + 4, 8, 2, 2);
    // Motion 5 of weapon 5 at facing 5: eight slots to a motion, and the facing less one gives the
    // final 4.
    PutSprite(SPR_WEAPON + 64 * 5 + 8 * 5 + 4, 8, 2, 2);
    PutSprite(SPR_UNDERWEAR + 15 + BMOTION_DAMAGED, 32, 2, 2, 4, 4);
    Call(kDamaged, 2);
    EXPECT_TRUE(Shows(Body(1, BMOTION_STAND_ARMED, 5), 2, 409, 309));
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 5 + 8 + 4, 2, 400, 300));
    Call(kDamaged, 5);
    EXPECT_EQ(Obj().frame, 5);  // the body frame is not written back
    EXPECT_TRUE(Shows(Body(1, BMOTION_DAMAGED, 5), 1, 409, 309));
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 5 + 40 + 4, 1, 400, 300));
    // With four frames to a facing, facing 5 starts at 4 * 4, so picture 1 is frame 17.
    EXPECT_TRUE(Shows(SPR_UNDERWEAR + 15 + BMOTION_DAMAGED, 1 + 4 * 4, 404, 304));
}

// The figure is drawn facing opposite to its stored direction, 7 for 3, and slides towards its
// cell. The offset is 30 less 4 a frame and 2 for the toggle: frame 3 with toggle 1 gives 30 - 12
// - 2 = 16.
TEST_F(DamageFigureTest, KnockedBackFacesAwayAndSlides) {
    CDrawObject& o = Obj();
    o.dir = 3;  // stored east: faces west
    PutSprite(Body(1, BMOTION_DAMAGED, 7), 4, 4, 4);
    struct Case { int frame, toggle, dx; } cases[] = {{0, 0, 30}, {0, 1, 28}, {3, 1, 16}};
    for (const Case& c : cases) {
        Pushed(c.frame, c.toggle);
        EXPECT_TRUE(Shows(Body(1, BMOTION_DAMAGED, 7), c.frame, 400 + c.dx, 300)) << c.frame << c.toggle;
        EXPECT_EQ(o.dir, 3);  // the stored direction is back
    }
    // The floating text moves with it.
    o.chatIndex = 9;
    game->floatingTexts[9] = new CMsg(0, "hi", 0);
    game->floatingTexts[9]->objectId = 7;
    Pushed(3, 1);
    EXPECT_EQ(game->floatingTexts[9]->x, 416);
    // A monster knocked back shows motion 3 whatever its word 2 holds.
    o.ownerType = 20;
    o.appr[1] = 4;
    PutSprite(Monster(20, 3, 7), 8, 4, 4);
    Pushed(1, 0);
    // Frame 1 without the toggle is 30 - 4 = 26 pixels from the cell.
    EXPECT_TRUE(Shows(Monster(20, 3, 7), 1, 426, 300));
}

// These owners must return before anything is drawn and before the text is handled. A foreign text
// in the cell makes this visible, since the text step would delete it.
TEST_F(DamageFigureTest, KnockedBackBossAndTalkNpcAreNotDrawn) {
    CDrawObject& o = Obj();
    o.chatIndex = 9;
    game->floatingTexts[9] = new CMsg(0, "hi", 0);
    game->floatingTexts[9]->objectId = 99;  // another object's: would be deleted if touched
    game->mapData->WindowCell(3, 4)->ownerChat = 9;
    for (int type : {OWNER_VORHALL, OWNER_TALK_NPC1, OWNER_TALK_NPC3}) {
        o.ownerType = static_cast<int16_t>(type);
        // The sprite is loaded for facing 1, the reverse of the stored 5, so the figure would be
        // visible if it were drawn. The mouse also points at its pushed position.
        PutSprite(Monster(type, 3, 1), 8, 4, 4);
        EXPECT_EQ(Pushed(0, 0, 431, 301), 0);
        EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
        EXPECT_NE(game->floatingTexts[9], nullptr);
    }
}

// Death overrides invisibility: the same enemy that cannot be seen or pointed at when hit is drawn
// plainly when dying and answers to the mouse.
TEST_F(DamageFigureTest, InvisibleEnemyHitIsUnseenButDiesOpaque) {
    CDrawObject& o = Obj();
    o.status = STATUS_INVISIBLE | 0x40000000u;  // a citizen of the other town
    std::strcpy(o.name, "Enemy");
    game->isCitizen = 1;
    game->townSide = 1;
    game->pkCount = 0;
    PutSprite(Body(1, BMOTION_STAND, 5), 8, 4, 4);
    EXPECT_EQ(Call(kDamaged, 1, 401, 301), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
    EXPECT_EQ(Call(kDying, 1, 401, 301), 1);
    EXPECT_TRUE(Shows(Body(1, BMOTION_STAND, 5), 1, 400, 300));
}

// Dying also has two parts: frame 3 shows the unarmed standing pose in spite of the armed bit, and
// frame 8 shows the dying motion at picture 8 - 6 = 2.
TEST_F(DamageFigureTest, DyingHumanDropsWeaponAndWearsTheMantleLast) {
    CDrawObject& o = Obj();
    o.appr[1] = static_cast<int16_t>(0x1000 | (5 << 4) | 2);
    o.appr[2] = 1 << 4;                        // helmet 1
    o.appr[3] = static_cast<int16_t>(1 << 8);  // mantle 1
    PutSprite(Body(1, BMOTION_STAND, 5), 8, 10, 10);
    PutSprite(Body(1, BMOTION_DYING, 5), 8, 10, 10);
    // Being larger than the body and shifted by -1, this weapon would light pixel (399, 299),
    // which the body cannot reach.
    PutSprite(SPR_WEAPON + 64 * 5 + 4, 8, 12, 12, -1, -1);
    PutSprite(SPR_HELM + 15 + BMOTION_DYING, 64, 4, 4);
    PutSprite(SPR_MANTLE + 15 + BMOTION_DYING, 64, 4, 4);
    Call(kDying, 3);
    EXPECT_TRUE(Shows(Body(1, BMOTION_STAND, 5), 3, 409, 309));  // unarmed standing pose
    EXPECT_EQ(Pixel(399, 299), 0);                               // no weapon
    Call(kDying, 8);
    // Helmet and mantle cover the same pixels, so the one drawn last is the one seen. Facing 5
    // starts at frame 4 * 8 = 32.
    EXPECT_TRUE(Shows(SPR_MANTLE + 15 + BMOTION_DYING, 2 + 32, 400, 300));
    EXPECT_TRUE(Shows(Body(1, BMOTION_DYING, 5), 2, 409, 309));
}

// A pose in word 1 fixes the picture whatever the frame: the low byte of 0x0103 is 3, which gives
// motion 4 at picture 2.
TEST_F(DamageFigureTest, DyingMonsterPictures) {
    CDrawObject& o = Obj();
    o.ownerType = 20;
    o.appr[1] = 0x0103;
    PutSprite(Monster(20, 4, 5), 8, 4, 4);
    for (int frame : {0, 3, 7}) {
        Call(kDying, frame);
        EXPECT_TRUE(Shows(Monster(20, 4, 5), 2, 400, 300)) << frame;
    }
    o.ownerType = OWNER_CATAPULT;
    o.appr[1] = 0;
    PutSprite(Monster(OWNER_CATAPULT, 0, 5), 8, 4, 4);
    PutSprite(Monster(OWNER_CATAPULT, 4, 5), 8, 4, 4);
    // The catapult moves from motion 0 to motion 4 as it dies but keeps picture 0 in both.
    Call(kDying, 2);
    EXPECT_TRUE(Shows(Monster(OWNER_CATAPULT, 0, 5), 0, 400, 300));
    Call(kDying, 6);
    EXPECT_TRUE(Shows(Monster(OWNER_CATAPULT, 4, 5), 0, 400, 300));
}

// These two owners are drawn from effect sheets with additive blending instead of from their
// monster slots, so only the effect sprites are loaded here.
TEST_F(DamageFigureTest, DyingLargeOwnersUseEffectPictures) {
    CDrawObject& o = Obj();
    o.ownerType = OWNER_FIRE_WYVERN;
    o.dir = 8;
    CSprite* e141 = PutSprite(SPR_EFFECT + 141, 16, 2, 2);
    const uint16_t fw = Expected([&] { e141->Blit_Additive70(400, 300, 1 + 8, 1000); });
    Call(kDying, 1);
    EXPECT_EQ(Pixel(400, 300), fw);
    o.ownerType = OWNER_VORHALL;
    CSprite* e147 = PutSprite(SPR_EFFECT + 147, 8, 2, 2);
    const uint16_t vh = Expected([&] { e147->Blit_Additive70(400, 300, 2, 1000); });
    Call(kDying, 2);  // motion 3, body frame 2
    EXPECT_EQ(Pixel(400, 300), vh);
}

// Frame -1 is a body at rest, shown at the last dying picture with its clothes on. A counted step
// is a body fading away, drawn bare and tinted.
TEST_F(DamageFigureTest, LyingAndDecayingCorpses) {
    CDrawObject& o = Obj();
    o.appr[0] = 1;
    CSprite* body = PutSprite(Body(1, BMOTION_DYING, 5), 8, 10, 10);
    PutSprite(SPR_UNDERWEAR + 15 + BMOTION_DYING, 64, 2, 2);
    EXPECT_EQ(Call(kCorpse, -1, 405, 305), 1);
    // The picture number replaces the -1 on the object, so a caller that reads the frame
    // afterwards finds 7.
    EXPECT_EQ(o.frame, 7);
    EXPECT_TRUE(Shows(Body(1, BMOTION_DYING, 5), 7, 409, 309));
    EXPECT_TRUE(Shows(SPR_UNDERWEAR + 15 + BMOTION_DYING, 7 + 32, 400, 300));
    // Step 10: the bare body, -20 on each channel; with berserk (-15, -25, -25).
    const uint16_t faded = Expected([&] { body->Blit_AdditiveTinted(400, 300, 7, -20, -20, -20, 1000); });
    Call(kCorpse, 10);
    // The underwear would cover this very pixel, so an exact match also shows that the layer was
    // left out.
    EXPECT_EQ(Pixel(400, 300), faded);
    o.status = STATUS_BERSERK;
    const uint16_t angry = Expected([&] { body->Blit_AdditiveTinted(400, 300, 7, -15, -25, -25, 1000); });
    Call(kCorpse, 10);
    EXPECT_EQ(Pixel(400, 300), angry);
    // Stored facing 0: drawn facing north, written back as 1.
    o.status = 0;
    o.dir = 0;
    PutSprite(Body(1, BMOTION_DYING, 1), 8, 10, 10);
    Call(kCorpse, -1);
    EXPECT_EQ(o.dir, 1);
    EXPECT_TRUE(Shows(Body(1, BMOTION_DYING, 1), 7, 409, 309));
}

// The motion and picture at rest depend on the monster type: 52 lies at picture 11 of motion 4,
// while 87 uses motion 3 and 91 motion 2.
TEST_F(DamageFigureTest, CorpseOfMonstersByTable) {
    CDrawObject& o = Obj();
    struct Case { int type, motion, frame; } cases[] = {{28, 4, 5}, {45, 4, 7}, {52, 4, 11}, {87, 3, 7},
                                                        {91, 2, 5}, {10, 4, 3}, {OWNER_CATAPULT, 4, 0}};
    for (const Case& c : cases) {
        o.ownerType = static_cast<int16_t>(c.type);
        // Twelve frames are needed because type 52 goes up to picture 11.
        PutSprite(Monster(c.type, c.motion, 5), 12, 4, 4);
        Call(kCorpse, -1);
        EXPECT_TRUE(Shows(Monster(c.type, c.motion, 5), c.frame, 400, 300)) << c.type;
    }
}

// When no corpse is drawn, the drawer must return before the text step, so the cell keeps its
// corpseChat even though the text belongs to another object.
TEST_F(DamageFigureTest, WyvernCorpseAndEmptySlotsDrawNothing) {
    CDrawObject& o = Obj();
    o.chatIndex = 9;
    game->floatingTexts[9] = new CMsg(0, "hi", 0);
    game->floatingTexts[9]->objectId = 99;
    game->mapData->WindowCell(3, 4)->corpseChat = 9;
    // The wyvern's sprite is loaded, so it is the owner type and not a missing picture that stops
    // the drawing.
    o.ownerType = OWNER_WYVERN;
    PutSprite(Monster(OWNER_WYVERN, 4, 5), 8, 4, 4);
    EXPECT_EQ(Call(kCorpse, -1, 401, 301), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
    EXPECT_EQ(game->mapData->WindowCell(3, 4)->corpseChat, 9);
    o.ownerType = 1;  // no body sprite
    EXPECT_EQ(Call(kCorpse, -1, 401, 301), 0);
    EXPECT_EQ(game->mapData->WindowCell(3, 4)->corpseChat, 9);
    o.ownerType = 400;  // slot past the sprite table
    EXPECT_EQ(Call(kCorpse, -1, 401, 301), 0);
}

// Corpse and living figure treat a foreign text differently. For a corpse only the cell's link is
// set to 0 and the text lives on; for a living figure the text is deleted as well.
TEST_F(DamageFigureTest, CorpseTextOfAnotherIsDetachedNotDeleted) {
    CDrawObject& o = Obj();
    PutSprite(Body(1, BMOTION_DYING, 5), 8, 10, 10);
    o.chatIndex = 9;
    game->floatingTexts[9] = new CMsg(0, "hi", 0);
    // An id other than the figure's own makes this text foreign.
    game->floatingTexts[9]->objectId = 99;
    game->mapData->WindowCell(3, 4)->corpseChat = 9;
    Call(kCorpse, -1);
    EXPECT_NE(game->floatingTexts[9], nullptr);
    EXPECT_EQ(game->mapData->WindowCell(3, 4)->corpseChat, 0);
    // A living object in the same case deletes the text.
    game->mapData->WindowCell(3, 4)->ownerChat = 9;
    // The hit figure at frame 1 uses the standing pose, so that sprite has to exist before the
    // second half can draw.
    PutSprite(Body(1, BMOTION_STAND, 5), 8, 10, 10);
    Call(kDamaged, 1);
    EXPECT_EQ(game->floatingTexts[9], nullptr);
    EXPECT_EQ(game->mapData->WindowCell(3, 4)->ownerChat, 0);
}

// The mouse test reads the rectangle that the sprite keeps from its last drawing. The same call
// therefore returns 0 before any rectangle is set and 1 once it contains (405, 305), with no body
// drawn by the call.
TEST_F(DamageFigureTest, FireWyvernCorpseHasNoBodyButTestsItsSlot) {
    CDrawObject& o = Obj();
    o.ownerType = OWNER_FIRE_WYVERN;
    CSprite* slot = PutSprite(Monster(OWNER_FIRE_WYVERN, 2, 5), 8, 10, 10);
    EXPECT_EQ(Call(kCorpse, -1, 405, 305), 0);
    EXPECT_EQ(CountLit(400, 300, 409, 309), 0);  // no body
    slot->lastRect = RECT{400, 300, 410, 310};   // drawn by an earlier picture
    EXPECT_EQ(Call(kCorpse, -1, 405, 305), 1);
}

}  // namespace
