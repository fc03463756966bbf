// The attacking, dashing, casting and picking-up figures: body motions by stance and weapon, the
// swing afterimage, the dash slide and its afterimage, monster motions, the shield flash and who
// may see an invisible figure.
#include "figure_fixture.h"

namespace {

// Runs the attack, dash, cast and pick-up drawers on one figure facing east. They share a
// signature, so Call can take any of them as a member pointer.
class AttackFigureTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        Obj().dir = 3;
    }
    // Draws the figure of cell (3, 4) at pixel (400, 300) on a cleared buffer, so no pixel of an
    // earlier call can satisfy a check. The result tells whether the mouse is on the drawn figure;
    // the default mouse position is far from it.
    int Call(int (CGame::*drawer)(int, int, int, int, int, int, int, int), int frame, int mouseX = 0,
             int mouseY = 0) {
        Obj().frame = static_cast<int8_t>(frame);
        game->display.ClearBackBuffer();
        return (game->*drawer)(3, 4, 400, 300, 0, 1000, mouseX, mouseY);
    }
    static constexpr auto kAttack = &CGame::DrawMotion_Attack;
    static constexpr auto kDash = &CGame::DrawMotion_DashAttack;
    static constexpr auto kCast = &CGame::DrawMotion_Cast;
    static constexpr auto kPickUp = &CGame::DrawMotion_PickUp;
};

// Word 1 packs the look: 0x1000 marks the armed stance, the weapon kind sits above the low four
// bits and the shield within them. The sprites differ in size and offset, so each layer has a
// pixel where it can be probed alone.
TEST_F(AttackFigureTest, BodyMotionByStanceAndWeapon) {
    CDrawObject& o = Obj();
    o.appr[1] = static_cast<int16_t>((5 << 4) | 2);  // weapon 5, shield 2, not armed
    PutSprite(Body(1, BMOTION_ATTACK, 3), 8, 10, 10);
    PutSprite(Body(1, BMOTION_ATTACK_MELEE, 3), 8, 10, 10);
    PutSprite(Body(1, BMOTION_ATTACK_BOW, 3), 8, 10, 10);
    // A weapon has 64 slots, eight to a motion and one to a facing: kind 5, motion 4, facing 3
    // gives 320 + 32 + 2.
    PutSprite(SPR_WEAPON + 64 * 5 + 8 * 4 + 2, 8, 3, 3);
    PutSprite(SPR_WEAPON + 64 * 45 + 8 * 4 + 2, 8, 3, 3);
    // A shield has 8 slots, one to a motion, with the facings inside the sheet. Shield 2 in motion
    // 4 is slot 16 + 4, and facing east its frame 1 is 2 * 8 + 1 = 17.
    PutSprite(SPR_SHIELD + 16 + 4, 64, 2, 2, 5, 5);
    // Word 1 names a weapon and a shield, but without the armed bit neither is drawn and the body
    // shows at both probes.
    Call(kAttack, 1);
    EXPECT_TRUE(Shows(Body(1, BMOTION_ATTACK, 3), 1, 400, 300));  // no weapon
    EXPECT_TRUE(Shows(Body(1, BMOTION_ATTACK, 3), 1, 405, 305));  // no shield
    o.appr[1] = 0x1000;  // armed, empty-handed
    Call(kAttack, 1);
    EXPECT_TRUE(Shows(Body(1, BMOTION_ATTACK_MELEE, 3), 1, 400, 300));
    o.appr[1] = static_cast<int16_t>(0x1000 | (5 << 4) | 2);
    Call(kAttack, 1);
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 5 + 32 + 2, 1, 400, 300));
    EXPECT_TRUE(Shows(SPR_SHIELD + 20, 1 + 16, 405, 305));
    o.appr[1] = static_cast<int16_t>(0x1000 | (45 << 4));  // a bow
    o.appr[0] = 1;
    PutSprite(SPR_UNDERWEAR + 15 + BMOTION_ATTACK_BOW, 64, 2, 2, 7, 7);
    Call(kAttack, 1);
    // The far corner of the 10 by 10 body is probed, because the weapon and the underwear cover
    // other parts of it.
    EXPECT_TRUE(Shows(Body(1, BMOTION_ATTACK_BOW, 3), 1, 409, 309));
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 45 + 32 + 2, 1, 400, 300));
    EXPECT_TRUE(Shows(SPR_UNDERWEAR + 15 + BMOTION_ATTACK_BOW, 1 + 16, 407, 307));
}

// Only frame 3 gets the afterimage: the weapon's frame 2 is added in tint over the plain frame 3.
// The expected colour is blended in the same order.
TEST_F(AttackFigureTest, SwingAfterimageAtFrameThree) {
    Obj().appr[1] = static_cast<int16_t>(0x1000 | (5 << 4));
    CSprite* w = PutSprite(SPR_WEAPON + 64 * 5 + 32 + 2, 8, 3, 3);
    int dR, dG, dB;
    SwingOffsets(*game, &dR, &dG, &dB);
    EXPECT_EQ(dR, game->itemColourR[10] - game->itemColourR[0] / 3);
    const uint16_t swing = Expected([&] {
        w->Blit_Keyed(400, 300, 3, 1000);
        w->Blit_AdditiveTinted(400, 300, 2, dR, dG, dB, 1000);
    });
    Call(kAttack, 3);
    EXPECT_EQ(Pixel(400, 300), swing);
    // Shows that the tint changes the pixel; otherwise the check above would also pass with no
    // afterimage drawn.
    EXPECT_NE(swing, Colour(SPR_WEAPON + 64 * 5 + 32 + 2, 3));
    Call(kAttack, 4);
    EXPECT_TRUE(Shows(SPR_WEAPON + 64 * 5 + 32 + 2, 4, 400, 300));
}

// At frame 2 the body stands at x 384 and its ghost at 374. Both are 4 pixels wide, so they do not
// overlap and each can be read alone.
TEST_F(AttackFigureTest, DashSlidesInAndLeavesAnAfterimage) {
    CSprite* body = PutSprite(Body(1, BMOTION_ATTACK, 3), 8, 4, 4);
    int dR, dG, dB;
    SwingOffsets(*game, &dR, &dG, &dB);
    const uint16_t ghost = Expected([&] { body->Blit_AdditiveTinted(400, 300, 2, dR, dG, dB, 1000); });
    Call(kDash, 2);
    EXPECT_TRUE(Shows(Body(1, BMOTION_ATTACK, 3), 2, 384, 302));  // 16 west, 2 lower
    EXPECT_EQ(Pixel(374, 300), ghost);                            // 26 west at the cell's height
    // The rectangle follows the slide, not the cell.
    EXPECT_EQ(game->bodyRect.left, 384);
    // The dash is longer than the picture sequence and writes the shown frame back to the object.
    // Frames 7 and 9 both hold pose 4; after that the pose is the frame less 5, so 10 shows 5 and
    // 12 shows 7.
    struct Case { int frame, shown; } cases[] = {{7, 4}, {9, 4}, {10, 5}, {12, 7}, {0, 0}};
    for (const Case& c : cases) {
        Call(kDash, c.frame);
        EXPECT_EQ(Obj().frame, c.shown) << c.frame;
    }
    Call(kDash, 7);
    EXPECT_TRUE(Shows(Body(1, BMOTION_ATTACK, 3), 4, 400, 300));
    // The strip spans both places used at frame 2, so it would reveal a body or ghost left behind.
    EXPECT_EQ(CountLit(360, 290, 398, 310), 0);  // no afterimage past frame 3
}

// A monster's word 1 chooses between its normal attack and a fixed pose. Zero means the normal
// attack in motion 2, except for the wyvern, which uses motion 0.
TEST_F(AttackFigureTest, MonsterMotions) {
    CDrawObject& o = Obj();
    o.ownerType = 20;
    PutSprite(Monster(20, 2, 3), 8, 4, 4);
    PutSprite(Monster(20, 4, 3), 8, 4, 4);
    PutSprite(Monster(OWNER_WYVERN, 0, 3), 8, 4, 4);
    Call(kAttack, 1);
    EXPECT_TRUE(Shows(Monster(20, 2, 3), 1, 400, 300));
    o.appr[1] = 3;  // the dying pose at frame 2 in the attack, motion 2 in the dash
    Call(kAttack, 6);
    // The pose frame is the low byte less one, 3 - 1 = 2, and it replaces the frame passed in.
    EXPECT_EQ(o.frame, 2);
    EXPECT_TRUE(Shows(Monster(20, 4, 3), 2, 400, 300));
    Call(kDash, 5);
    EXPECT_TRUE(Shows(Monster(20, 2, 3), 4, 400, 300));
    o.appr[1] = 256;  // low byte 0: frame -1, nothing drawn
    // The whole word is not zero, so the pose is still chosen, but its low byte gives 0 - 1 = -1.
    // The mouse is on the spot and still hits nothing.
    EXPECT_EQ(Call(kAttack, 1, 401, 301), 0);
    EXPECT_EQ(o.frame, -1);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
    o.appr[1] = 0;
    o.ownerType = OWNER_WYVERN;
    EXPECT_EQ(Call(kAttack, 1, 401, 301), 1);
    EXPECT_TRUE(Shows(Monster(OWNER_WYVERN, 0, 3), 1, 400, 300));
}

// Whether an invisible figure shows depends on the motion as well as on the relation: a friend is
// hidden while casting but drawn additively while attacking. The player is recognised by name, so
// changing o.name switches the viewer's case.
TEST_F(AttackFigureTest, InvisibleFriendCastsUnseenButIsSeenAttacking) {
    CDrawObject& o = Obj();
    // A citizen of the player's own town: relation 1.
    o.status = STATUS_INVISIBLE | 0x40000000u | 0x20000000u;
    std::strcpy(o.name, "Friend");
    game->pkCount = 0;
    game->isCitizen = 1;
    game->townSide = 1;
    // Guards the set-up: the later checks mean something only if these status bits really give a
    // friend.
    ASSERT_EQ(game->RelationTo(o.status), 1);
    CSprite* attack = PutSprite(Body(1, BMOTION_ATTACK, 3), 8, 4, 4);
    PutSprite(Body(1, BMOTION_CAST, 3), 16, 4, 4);
    o.chatIndex = 9;
    game->floatingTexts[9] = new CMsg(0, "hi", 0);
    // The id matches the figure's own, so the text counts as its own and is moved along with it.
    game->floatingTexts[9]->objectId = 7;
    EXPECT_EQ(Call(kCast, 1, 401, 301), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
    EXPECT_EQ(game->floatingTexts[9]->x, 400);  // the text still follows
    const uint16_t additive = Expected([&] { attack->Blit_Additive100(400, 300, 1, 1000); });
    EXPECT_EQ(Call(kAttack, 1, 401, 301), 1);
    EXPECT_EQ(Pixel(400, 300), additive);
    // The player's own invisible figure casts translucent.
    std::strcpy(o.name, "Hero");
    Call(kCast, 1);
    EXPECT_NE(CountLit(400, 300, 403, 303), 0);
    // An enemy is not drawn attacking.
    std::strcpy(o.name, "Enemy");
    // Without the 0x20000000 bit the citizen belongs to the other town, which hides the attack
    // that a friend would show.
    o.status = STATUS_INVISIBLE | 0x40000000u;  // the other town
    EXPECT_EQ(Call(kAttack, 1, 401, 301), 0);
    EXPECT_EQ(CountLit(0, 0, 799, 599), 0);
}

// Each layer is blended at half strength in drawing order, so (400, 300) mixes body and underwear
// while (405, 305) lies beyond the 2 by 2 underwear and holds the body alone.
TEST_F(AttackFigureTest, PickUpOfTheInvisiblePlayerIsHalfSeen) {
    CDrawObject& o = Obj();
    o.status = STATUS_INVISIBLE;
    std::strcpy(o.name, "Hero");
    o.appr[0] = 1;
    CSprite* body = PutSprite(Body(1, BMOTION_PICKUP, 3), 4, 8, 8);
    CSprite* under = PutSprite(SPR_UNDERWEAR + 15 + BMOTION_PICKUP, 32, 2, 2);
    const uint16_t half = Expected([&] {
        // The sheet has four frames to a facing, so frame 1 facing east is 2 * 4 + 1.
        body->Blit_Alpha50(400, 300, 1, 1000);
        under->Blit_Alpha50(400, 300, 1 + 8, 1000);
    });
    const uint16_t bodyHalf = Expected([&] { body->Blit_Alpha50(400, 300, 1, 1000); }, 405, 305);
    Call(kPickUp, 1);
    EXPECT_EQ(Pixel(400, 300), half);
    EXPECT_EQ(Pixel(405, 305), bodyHalf);
}

// Facing west the flash must appear although the shield itself does not; facing east the shield is
// drawn. No body sprite is loaded, so lit pixels at the cell can come only from the shield.
TEST_F(AttackFigureTest, ShieldEightFlashesBehindTheFigure) {
    CDrawObject& o = Obj();
    o.dir = 7;  // west: drawn first
    o.appr[1] = static_cast<int16_t>(0x1000 | 8);
    o.appr[3] = 1;  // shield glare 1
    PutSprite(SPR_SHIELD + 64 + 4, 64, 4, 4);
    CSprite* flash = PutSprite(SPR_EFFECT + 45, 1, 2, 2);
    const uint16_t flashPx = Expected([&] { flash->Blit_Additive100(400 - 13, 300 - 34, 0, 1000); }, 387, 266);
    Call(kAttack, 1);
    EXPECT_EQ(Pixel(387, 266), flashPx);
    EXPECT_EQ(CountLit(400, 300, 403, 303), 0);  // no shield
    o.dir = 3;
    Call(kAttack, 1);
    // All 4 * 4 pixels of the shield are lit; the flash lies up and to the left, outside this
    // area.
    EXPECT_EQ(CountLit(400, 300, 403, 303), 16);  // the shield and its glare
}

}  // namespace
