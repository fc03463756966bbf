// The set glow of the animation step: a character in a full armour set gives off effect 243 at
// the strike of a special attack (set kind 1) and effect 242 when casting (set kind 2).
#include <algorithm>
#include <cstring>
#include "render/effect.h"
#include "world/map_fixture.h"

namespace {

class ArmorSetGlowTest : public qvtest::MapModelTest {
protected:
    // The set-glow types running after the action has played to its end, each named once (a
    // human shows each frame twice).
    std::vector<int> Run(int type, int16_t action, int appr3, int appr2 = 0, int16_t ev3 = 0) {
        for (CEffect*& e : game->effects) {
            delete e;
            e = nullptr;
        }
        map->Reset();
        EnterAt(100, 200);
        game->windowActive = 1;  // effects start only in an active window
        game->detailLevel = 2;
        char name[12] = "Mob";
        EXPECT_EQ(map->ApplyObjectEvent(7, 110, 210, type, 3, 0, appr2, appr3, 0, 0, 0, name, action, 1, 0, ev3, 0, 0),
                  1);
        uint32_t t = host::timeGetTime();
        for (int step = 0; step < 60 && Cell(110, 210).ownerAction == action; ++step) {
            t += 400;
            host::SetClock(t);
            map->AdvanceAnimations(game->playerName, game->viewX, game->viewY);
        }
        std::vector<int> types;
        for (const CEffect* e : game->effects) {
            if (e && (e->type == 242 || e->type == 243) && std::find(types.begin(), types.end(), e->type) == types.end()) {
                types.push_back(e->type);
            }
        }
        return types;
    }
};

TEST_F(ArmorSetGlowTest, SetGlowOfTheSpecialAttackAndTheCast) {
    const int attackMode = 0x1000;
    const int maleSet1 = 8 << 12 | 5 << 8 | 9 << 4 | 3;
    const int maleSet2 = 10 << 12 | 5 << 8 | 11 << 4 | 3;
    EXPECT_EQ(Run(1, ACT_ATTACK, maleSet1, attackMode | 10 << 4, 25), std::vector<int>{243});
    EXPECT_EQ(Run(1, ACT_ATTACK, maleSet1, attackMode | 10 << 4, 5), std::vector<int>{});  // not a special attack
    EXPECT_EQ(Run(1, ACT_ATTACK, maleSet2, attackMode | 10 << 4, 25), std::vector<int>{});
    EXPECT_EQ(Run(2, ACT_CAST, maleSet2), std::vector<int>{242});
    EXPECT_EQ(Run(2, ACT_CAST, maleSet1), std::vector<int>{});
    EXPECT_EQ(Run(5, ACT_CAST, maleSet2), std::vector<int>{});  // the male set on a female body
}

}  // namespace
