// The glare code of a weapon layer, the pulsing glare it leads to on a drawn figure, and the
// armour sets behind the set glow.
#include "figure_fixture.h"

namespace {

class EquipmentGlareTest : public FigureFixture {};

// The first slot of weapon kind k for the male (0) or female (1) bodies.
int WeaponSlot(int kind, int female = 0) { return SPR_WEAPON + SPR_FEMALE_OFFSET * female + 64 * kind; }

TEST_F(EquipmentGlareTest, GlareCodeByWeaponKindAndColour) {
    struct Case {
        int colour, slot, glare, expected;
    };
    const Case cases[] = {
        // Glares 1..3 of the pulsing kinds 7, 12, 13, 14, 35, 36 and 37 become 11..13.
        {0, WeaponSlot(7), 1, 11},
        {0, WeaponSlot(12) + 55, 2, 12},
        {0, WeaponSlot(13, 1) + 3, 3, 13},
        {9, WeaponSlot(37), 1, 11},
        {9, WeaponSlot(14, 1), 2, 12},
        {0, WeaponSlot(35), 3, 13},
        {0, WeaponSlot(36, 1) + 63, 1, 11},
        // Other kinds and codes keep theirs.
        {0, WeaponSlot(8), 1, 1},
        {0, WeaponSlot(7), 0, 0},
        {0, WeaponSlot(7), 4, 4},
        {0, WeaponSlot(6) + 63, 2, 2},
        {0, SPR_WEAPON - 1, 2, 2},
        // Colour 9 lights kinds 14 and 37 without a glare of their own.
        {9, WeaponSlot(37), 0, 2},
        {9, WeaponSlot(37, 1) + 55, 0, 2},
        {9, WeaponSlot(14), 0, 3},
        {9, WeaponSlot(14, 1) + 55, 0, 3},
        {9, WeaponSlot(14) + 56, 0, 0},
        {9, WeaponSlot(37), 7, 2},
        {8, WeaponSlot(37), 0, 0},
        {9, WeaponSlot(13), 0, 0},
    };
    for (const Case& c : cases) {
        int g = c.glare;
        game->AdjustWeaponGlare(c.colour, c.slot, g);
        EXPECT_EQ(g, c.expected) << c.colour << " " << c.slot << " " << c.glare;
    }
}

TEST_F(EquipmentGlareTest, PulsingGlareOnADrawnWeapon) {
    // A standing male facing east with weapon kind 7 and glare 1 or 3.
    CDrawObject& o = Obj();
    o.dir = 3;
    o.frame = 6;
    o.appr[1] = static_cast<int16_t>(7 << 4);
    game->glarePulse = 12;
    CSprite* w = PutSprite(WeaponSlot(7) + 2, 8, 4, 4);
    struct Case {
        int glare;
        int passes;
        int a;
    };
    for (const Case& c : {Case{1, 1, 12}, Case{2, 1, 24}, Case{3, 2, 36}}) {
        o.appr[3] = static_cast<int16_t>(c.glare << 2);
        o.frame = 6;
        const uint16_t pulsing = Expected([&] {
            w->Blit_Keyed(400, 300, 3, 1000);
            for (int i = 0; i < c.passes; ++i) w->Blit_AdditiveTinted(400, 300, 3, 2 * c.a / 3, c.a / 4, 4 * c.a / 3, 1000);
        });
        game->DrawMotion_Stand(3, 4, 400, 300, 0, 1000, 0, 0);
        EXPECT_EQ(Pixel(400, 300), pulsing) << c.glare;
        EXPECT_NE(pulsing, Colour(WeaponSlot(7) + 2, 3)) << c.glare;
        Fill(0);
    }
}

TEST_F(EquipmentGlareTest, ArmourSetKinds) {
    // Appearance word 3: armour, legs, helmet and upper body nibbles from the top.
    auto word = [](int armor, int legs, int helm, int upper) {
        return static_cast<int16_t>(armor << 12 | legs << 8 | helm << 4 | upper);
    };
    struct Case {
        int armor, legs, helm, upper, type, expected;
    };
    const Case cases[] = {
        {8, 5, 9, 3, 1, 1},   {9, 6, 10, 4, 2, 1},   {10, 5, 11, 3, 3, 2},  {11, 6, 12, 4, 1, 2},
        {9, 6, 9, 4, 4, 1},   {10, 7, 10, 5, 5, 1},  {11, 6, 11, 4, 6, 2},  {12, 7, 12, 5, 4, 2},
        {10, 5, 11, 3, 4, 0},  // the male set on a female body
        {9, 6, 9, 4, 1, 0},    // and the other way round
        {8, 5, 9, 4, 1, 0},    {8, 5, 9, 3, 7, 0},   {8, 5, 9, 3, 0, 0},    {0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Appearance word 4 makes no difference.
        EXPECT_EQ(game->GetArmorSetKind(word(c.armor, c.legs, c.helm, c.upper), -1, c.type), c.expected);
        EXPECT_EQ(game->GetArmorSetKind(word(c.armor, c.legs, c.helm, c.upper), 0, c.type), c.expected)
            << c.armor << " " << c.legs << " " << c.helm << " " << c.upper << " type " << c.type;
    }
}

}  // namespace
