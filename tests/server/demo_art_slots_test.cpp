// The demo art against the world server's content: every sprite slot that a monster, a keeper or
// an item of the world reaches is drawn, with the frames its drawer reads and pictures in them.
#include <gtest/gtest.h>
#include <string>
#include "demo_art.h"
#include "demo_figure_looks.h"
#include "demo_maps.h"
#include "peer/world/world_data.h"
#include "render/character_draw.h"

namespace {

bool Drawn(int slot, tools::PackSprite* out) {
    return tools::MakeFigureArt(slot, out) || tools::MakeCreatureArt(slot, out) || tools::MakeItemArt(slot, out);
}

// The sprite of a slot, with at least `frames` frames of which the first `frames` hold pixels.
void ExpectFrames(int slot, int frames, const std::string& what) {
    tools::PackSprite s;
    ASSERT_TRUE(Drawn(slot, &s)) << what << ": slot " << slot << " is not drawn";
    ASSERT_GE(static_cast<int>(s.frames.size()), frames) << what << ": slot " << slot;
    int painted = 0;
    for (int f = 0; f < frames; ++f) painted += s.frames[f].width * s.frames[f].height > 1;
    EXPECT_GT(painted, 0) << what << ": slot " << slot << " has only empty frames";
}

TEST(DemoArtSlotsTest, EveryMonsterKeeperAndWarCreatureOfTheWorldHasItsMotionsAndCorpse) {
    std::vector<std::pair<int, std::string>> types;
    for (const world::MonsterKind& m : world::MonsterKinds()) types.emplace_back(m.ownerType, m.name);
    for (const world::NpcKind& n : world::NpcKinds()) types.emplace_back(n.ownerType, n.name);
    for (const world::MonsterKind& m : world::WarKinds()) types.emplace_back(m.ownerType, m.name);
    for (const auto& [type, name] : types) {
        for (int motion = 0; motion < 5; ++motion) {
            // The dying motion ends on the corpse's frame, which the corpse drawer shows.
            const int frames = motion == 4 ? tools::CorpseFrameOf(type) + 1 : tools::MonsterMotionFrames(type, motion);
            for (int dir = 1; dir <= 8; ++dir)
                ExpectFrames(SPR_MONSTER + 56 * type + 8 * motion + dir - 1, frames, name);
        }
    }
}

TEST(DemoArtSlotsTest, EveryItemOfTheWorldHasItsBagGroundAndWornPictures) {
    for (const world::WorldItem& item : world::WorldItems()) {
        const tools::ShopItemRecord& r = item.record;
        ExpectFrames(300 + r.sprite, r.frame + 1, r.name + " in the bag");
        ExpectFrames(100 + r.sprite, r.frame + 1, r.name + " on the ground");
        const int a = item.appearance;
        if (a == 0 || r.kind != 1) continue;
        for (int female = 0; female < 2; ++female) {
            const int offset = female ? SPR_FEMALE_OFFSET : 0;
            if (r.equipPos == 8 || r.equipPos == 9) {
                // A weapon: one direction a sprite, seven motions, eight frames (four when hit).
                for (int m = 0; m < 7; ++m)
                    for (int dir = 1; dir <= 8; ++dir)
                        ExpectFrames(offset + SPR_WEAPON + 64 * a + 8 * m + dir - 1, m == 5 ? 4 : 8, r.name);
                continue;
            }
            if (r.equipPos == 7) {
                for (int m = 0; m < 7; ++m) ExpectFrames(offset + SPR_SHIELD + 8 * a + m, m == 5 ? 32 : 64, r.name);
                continue;
            }
            const int base = r.equipPos == 1 ? SPR_HELM : r.equipPos == 2 ? SPR_ARMOR : r.equipPos == 4 ? SPR_LEGS : SPR_BOOTS;
            // Every body motion, with the frames of all eight directions (casting 16 a direction,
            // picking up and being hit 4).
            for (int m = 0; m < 12; ++m) {
                const int per = m == BMOTION_CAST ? 16 : m == BMOTION_PICKUP || m == BMOTION_DAMAGED ? 4 : 8;
                ExpectFrames(offset + base + 15 * a + m, per * 8, r.name);
            }
        }
    }
}

// The character window shows a worn item from its paper-doll sprite, which must show the same
// look as the figure wears.
TEST(DemoArtSlotsTest, EveryWornItemOfTheWorldIsOnThePaperDoll) {
    for (const world::WorldItem& item : world::WorldItems()) {
        const tools::ShopItemRecord& r = item.record;
        if (item.appearance == 0 || r.kind != 1 || r.equipPos < 1 || r.equipPos > 9) continue;
        const tools::DollPicture* picture = nullptr;
        for (const tools::DollPicture& p : tools::DemoDollPictures())
            if (p.sprite == r.sprite && p.frame == r.frame) picture = &p;
        ASSERT_NE(picture, nullptr) << r.name << ": add {" << r.sprite << ", " << r.frame << ", " << r.equipPos << ", "
                                    << item.appearance << "} to tools::DemoDollPictures";
        EXPECT_EQ(picture->equipPos, r.equipPos) << r.name;
        EXPECT_EQ(picture->look, item.appearance) << r.name;
        for (int slot : {200 + r.sprite, 240 + r.sprite}) ExpectFrames(slot, r.frame + 1, r.name + " on the paper doll");
    }
}

// The area map of every demo map that has one is drawn in its picture's slot and frame.
TEST(DemoArtSlotsTest, EveryDemoMapWithAnAreaMapHasItsPicture) {
    for (const char* map : {tools::kDemoTownName, tools::kDemoHuntName, tools::kDemoMapName}) {
        const int p = tools::DemoAreaPicture(map);
        ASSERT_GE(p, 0) << map;
        tools::PackSprite s;
        ASSERT_TRUE(tools::MakeWorldArt(35 + p / 2, &s)) << map;
        ASSERT_GT(static_cast<int>(s.frames.size()), p % 2) << map;
        EXPECT_EQ(s.frames[static_cast<size_t>(p % 2)].width, 290) << map;
        EXPECT_EQ(s.frames[static_cast<size_t>(p % 2)].height, 290) << map;
    }
}

}  // namespace
