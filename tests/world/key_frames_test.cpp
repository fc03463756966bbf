// Key-frame sounds of the animation, heard on the headless sound output: footsteps, weapon
// swings, hit sounds, cries and the monster table, with the distance and pan of the cell.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "map_fixture.h"
#include "render/effect.h"

namespace {

using qvtest::PlayedSound;

class KeyFrameTest : public qvtest::MapModelTest {
protected:
    void SetUp() override {
        MapModelTest::SetUp();
        std::strcpy(game->playerName, "Hero");
        EnableSounds();
    }
    // Starts an action at the current time (phase 0), then steps it to its end; the result lists
    // the sounds of every step that made any, as "frame:names" separated by " | ".
    std::string Run(int type, int16_t action, int appr2 = 0, int16_t ev1 = 0, int16_t ev2 = 0, int16_t ev3 = 0,
                    uint32_t status = 0, int x = 118, int y = 217, int phase = 0) {
        map->Reset();
        EnterAt(100, 200);
        char name[12] = "Mob";
        EXPECT_EQ(map->ApplyObjectEvent(7, x, y, type, 3, 0, appr2, 0, 0, 0, static_cast<int>(status), name, action,
                                        ev1, ev2, ev3, 0, 0),
                  1);
        Cell(x, y).frameToggle = phase;
        ClearSounds();
        return StepThrough(x, y, action, [&] {
            std::string names = SoundNames();
            ClearSounds();
            return names;
        });
    }
    // Steps the object at (x, y) through its action; after each step collect() names what the
    // step made, listed as "frame:names" separated by " | ".
    std::string StepThrough(int x, int y, int16_t action, const std::function<std::string()>& collect) {
        std::string out;
        uint32_t t = host::timeGetTime();
        for (int step = 0; step < 60 && Cell(x, y).ownerAction == action && Cell(x, y).ownerType != 0; ++step) {
            t += 400;
            host::SetClock(t);
            map->AdvanceAnimations(game->playerName, game->viewX, game->viewY);
            const std::string names = collect();
            if (names.empty()) continue;
            if (!out.empty()) out += " | ";
            out += std::to_string(Cell(x, y).ownerFrame) + ":" + names;
        }
        return out;
    }
};

// The effects an action starts: "frame:type/param ..." for each step that started any.
class KeyFrameEffectTest : public KeyFrameTest {
protected:
    void SetUp() override {
        KeyFrameTest::SetUp();
        game->windowActive = 1;
        game->detailLevel = 2;
        ClearEffects();
    }
    void TearDown() override {
        ClearEffects();
        KeyFrameTest::TearDown();
    }
    void ClearEffects() {
        for (CEffect*& e : game->effects) {
            delete e;
            e = nullptr;
        }
    }
    std::string Effects(int type, int16_t action, int16_t appr[4], int16_t ev1, int16_t ev2, int16_t ev3,
                        uint32_t status = 0, int x = 118, int y = 217) {
        map->Reset();
        EnterAt(100, 200);
        char name[12] = "Mob";
        EXPECT_EQ(map->ApplyObjectEvent(7, x, y, type, 3, appr[0], appr[1], appr[2], appr[3], 0,
                                        static_cast<int>(status), name, action, ev1, ev2, ev3, 0, 0),
                  1);
        ClearEffects();
        return StepThrough(x, y, action, [&] {
            std::string list;
            for (const CEffect* e : game->effects) {
                if (!e) continue;
                if (!list.empty()) list += ' ';
                list += std::to_string(e->type) + "/" + std::to_string(e->value);
            }
            ClearEffects();
            return list;
        });
    }
};

TEST_F(KeyFrameEffectTest, BloodArrowsAndExplosionsByActionAndType) {
    int16_t none[4] = {0, 0, 0, 0};
    int16_t armed[4] = {0, static_cast<int16_t>(1 << 12), 0, 0};  // attack mode, no weapon
    const std::string explosion = "66/0 12/0 12/0 12/0 12/0 12/0 65/0 65/0 65/0";
    const struct {
        const char* what;
        int type;
        int16_t action;
        int16_t* appr;
        int16_t ev1, ev2, ev3;
        std::string effects;
    } cases[] = {
        // A human's frames take two steps each; its frame-4 effects come on both.
        {"a hit human bleeds", 1, ACT_DAMAGE, none, 0, 10, 0, "4:1/4 | 4:1/4"},
        {"a heavy hit on a monster", 10, ACT_DAMAGE, none, 0, 45, 0, "4:14/10"},
        {"a heavy hit on a human still bleeds", 2, ACT_DAMAGE, none, 0, 45, 0, "4:1/4 | 4:1/4"},
        {"a monster's arrow", 10, ACT_ATTACK, none, 2, -1, 2, "2:2/10000"},
        {"a monster's blow shoots nothing", 10, ACT_ATTACK, none, 2, -1, 0, ""},
        {"a dying monster", 10, ACT_DYING, none, 0, 0, 0, "4:1/12"},
        {"a dying human", 4, ACT_DYING, none, 0, 0, 0, "6:1/12 | 6:1/12"},
        {"a structure explodes", 38, ACT_DYING, none, 0, 0, 0, "3:" + explosion + " | 4:1/12"},
        {"a human's attack without a weapon effect", 1, ACT_ATTACK, armed, 1, 0, 1, "5:250/1 | 5:250/1"},
        {"a human's attack with effect 9", 1, ACT_ATTACK, armed, 1, 0, 9, "5:9/1 250/1 | 5:9/1 250/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Effects(c.type, c.action, c.appr, c.ev1, c.ev2, c.ev3), c.effects);
    }
}

TEST_F(KeyFrameEffectTest, SparklesOfGlowingEquipmentAndCompanions) {
    int16_t glowing[4] = {0, 0, 0, 1};
    int16_t plain[4] = {0, 0, 0, 0};
    // Walking: two glare sparkles at frames 1 and 5 (on the step of the right parity).
    const std::string walk = Effects(1, ACT_WALK, glowing, 0, 0, 0);
    EXPECT_NE(walk.find("1:54/0 54/0"), std::string::npos) << walk;
    EXPECT_NE(walk.find("5:54/0 54/0"), std::string::npos) << walk;
    EXPECT_EQ(Effects(1, ACT_WALK, plain, 0, 0, 0), "");
    // Invisible: none, however it glows.
    EXPECT_EQ(Effects(1, ACT_WALK, glowing, 0, 0, 0, 0x10), "");
    // A companion (status bits 0xF000) with the highest chance sparkles without glowing gear.
    const std::string companion = Effects(1, ACT_WALK, plain, 0, 0, 0, 0xFF00);
    EXPECT_NE(companion.find("1:54/0"), std::string::npos) << companion;
}

TEST_F(KeyFrameTest, Footsteps) {
    EXPECT_EQ(Run(10, ACT_WALK), "1:M1");
    EXPECT_EQ(Run(7, ACT_WALK), "1:C8 | 3:C8");
    EXPECT_EQ(Run(1, ACT_WALK), "1:C8 | 5:C8");  // a human shows each frame twice, the sound once
    EXPECT_EQ(Run(61, ACT_WALK), "1:C11");
    EXPECT_EQ(Run(45, ACT_WALK), "1:M63");
    EXPECT_EQ(Run(2, ACT_RUN), "1:C10 | 1:C10 | 5:C10 | 5:C10");  // both steps of a frame
    EXPECT_EQ(Run(10, ACT_RUN), "");
}

TEST_F(KeyFrameTest, WeaponSwings) {
    const int attackMode = 0x1000;
    EXPECT_EQ(Run(1, ACT_ATTACK, attackMode | 45 << 4), "3:C3");
    EXPECT_EQ(Run(1, ACT_ATTACK, attackMode | 10 << 4), "5:C2");
    EXPECT_EQ(Run(4, ACT_ATTACK, attackMode | 25 << 4), "2:C18");
    EXPECT_EQ(Run(1, ACT_ATTACK, attackMode | 1 << 4), "5:C1");
    EXPECT_EQ(Run(1, ACT_ATTACK, 45 << 4), "");  // peace mode: no swing
    EXPECT_EQ(Run(1, ACT_ATTACK, attackMode), "");
    // A special attack (kind above 19): the armour set's cry at frame 2, then the effect's sound.
    EXPECT_EQ(Run(2, ACT_ATTACK, attackMode | 10 << 4, 1, 0, 25), "2:C23 | 5:E43 | 5:E43 C2");
    EXPECT_EQ(Run(5, ACT_ATTACK, attackMode | 10 << 4, 1, 0, 25), "2:C24 | 5:E43 | 5:E43 C2");
    // Monsters: the table's sound at frame 1, or C2 once at frame 2.
    EXPECT_EQ(Run(10, ACT_ATTACK), "1:M2");
    EXPECT_EQ(Run(53, ACT_ATTACK), "1:E46");
    EXPECT_EQ(Run(7, ACT_ATTACK), "");      // frame 2 falls on the other parity
    EXPECT_EQ(Run(15, ACT_ATTACK), "");
    EXPECT_EQ(Run(34, ACT_ATTACK), "");
}

TEST_F(KeyFrameTest, HitsAndCries) {
    // A monster hit with ev2 45: C7 on the frame-4 step of the right parity, then its own cry.
    EXPECT_EQ(Run(10, ACT_DAMAGE, 0, 0, 45), "5:M3");
    EXPECT_EQ(Run(10, ACT_DAMAGE, 0, 0, 45, 0, 0, 118, 217, 1), "4:C7 | 5:M3");
    EXPECT_EQ(Run(11, ACT_DAMAGE, 0, 0, 45), "5:M15");
    // A human with the same hit: C7, then its pain cry at frame 5.
    EXPECT_EQ(Run(1, ACT_DAMAGE, 0, 0, 45), "4:C7 | 5:C12");
    EXPECT_EQ(Run(6, ACT_DAMAGE, 0, 0, 10), "4:C6 | 5:C13");
    EXPECT_EQ(Run(6, ACT_DAMAGE, 0, 0, 70), "4:C5 | 5:C13");
    EXPECT_EQ(Run(84, ACT_DAMAGE), "1:C7");
    EXPECT_EQ(Run(55, ACT_DAMAGE), "1:M79");
    // Pushed back.
    EXPECT_EQ(Run(1, ACT_DAMAGE_MOVE), "1:C5 | 2:C12");
    EXPECT_EQ(Run(4, ACT_DAMAGE_MOVE, 0, 0, 50), "1:C7 | 2:C13");
}

TEST_F(KeyFrameTest, Deaths) {
    // A human of type 4: the hit sound at frame 6 and C15 at frame 7, never a monster sound.
    EXPECT_EQ(Run(4, ACT_DYING), "6:C5 | 7:C15");
    EXPECT_EQ(Run(2, ACT_DYING), "6:C5 | 7:C14");
    // Monsters: the hit sound at frame 4 (on its parity), then the table's death cry.
    EXPECT_EQ(Run(10, ACT_DYING), "5:M4");
    EXPECT_EQ(Run(57, ACT_DYING), "1:M85");
    // A structure explodes without a death sound; type 66 rumbles at frame 1.
    EXPECT_EQ(Run(38, ACT_DYING), "");
    EXPECT_EQ(Run(66, ACT_DYING), "1:E7");
    EXPECT_EQ(Run(87, ACT_DYING), "1:M154");
    EXPECT_EQ(Run(91, ACT_DYING), "");
    // Others cry C15 once at frame 5.
    EXPECT_EQ(Run(15, ACT_DYING), "5:C15");
    EXPECT_EQ(Run(19, ACT_DYING, 0, 0, 0, 0, 0, 118, 217, 1), "4:C5");
}

TEST_F(KeyFrameTest, CastCry) { EXPECT_EQ(Run(3, ACT_CAST), "1:C16"); }

TEST_F(KeyFrameTest, DistanceAndPanFromTheViewCentre) {
    // The view's centre cell is window column 18, row 17 after a map entry.
    char name[12] = "Mob";
    ASSERT_EQ(map->ApplyObjectEvent(7, 124, 221, 10, 3, 0, 0, 0, 0, 0, 0, name, ACT_WALK, 0, 0, 0, 0, 0), 1);
    ClearSounds();
    host::SetClock(host::timeGetTime() + 100);
    map->AdvanceAnimations(game->playerName, game->viewX, game->viewY);
    // Column 24, row 21: distance (6 + 4) / 2 = 5, pan 6 x 800.
    std::vector<PlayedSound> expected = {{'M', 1, -1000, 4800}};
    EXPECT_EQ(Sounds(), expected);
}

TEST_F(KeyFrameTest, CellObjectSoundsUsePanZero) {
    map->SetCellObject(124, 217, 0, 1, 0);
    Cell(124, 217).cellObjectFrame = 0;
    ClearSounds();
    host::SetClock(100101);
    map->AdvanceAnimations(game->playerName, game->viewX, game->viewY);
    std::vector<PlayedSound> expected = {{'E', 9, -600, 0}};
    EXPECT_EQ(Sounds(), expected);
}

}  // namespace
