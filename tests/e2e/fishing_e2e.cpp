// Fishing with the whole client: the fishing skill used from the skill list at the hunting ground's
// lake with a rod in hand offers a fish in the fishing dialog; its chance rises while it bites, and
// "Try Now!" catches it into the bag or misses. No rod, no water near, walking off or waiting too
// long each end it.
#include <cstring>
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

class FishingTest : public WorldTest {
protected:
    const tools::DemoSpot& Spot() { return *tools::FindDemoWorldMap("huntzone1")->Spot("fishing"); }
    // At the lake's fishing place with a fishing rod from the bag in hand.
    bool StandAtTheLakeWithARod() {
        if (!PutPlayer("huntzone1", Spot().x - 1, Spot().y)) return false;
        const int slot = gameServer.WithWorld([](world::World& w) { return w.PutInBag(kCharacter, world::Item{"FishingRod", 1, 300}); });
        if (slot < 0 || !Play([&] { return game->bagItems[slot] != nullptr; })) return false;
        game->UseOrEquipItem(slot);
        return Play([&] { return ServerCharacter().bag[static_cast<size_t>(slot)]->worn; });
    }
    // The fishing row of the skill list, as a user picks it.
    void UseFishingSkill() {
        game->OpenDialog(DLG_SKILL_LIST, 0, 0, 0, nullptr);
        RunFrames(2);
        ClickIn(DLG_SKILL_LIST, 100, 45 + 15 * 1 + 6);
    }
    world::Session Session() {
        return gameServer.WithWorld([](world::World& w) { return *w.FindSession(kCharacter); });
    }
};

TEST_F(FishingTest, AFishBitesAndIsCaughtIntoTheBag) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandAtTheLakeWithARod());
    int caught = 0, missed = 0;
    for (int attempt = 0; attempt < 8 && caught == 0; ++attempt) {
        UseFishingSkill();
        ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_FISHING] != 0; })) << "attempt " << attempt;
        const CDialogBox& box = game->dialogs[DLG_FISHING];
        const world::Session offered = Session();
        ASSERT_GE(offered.fish, 0);
        const world::FishKind& fish = world::FishKinds()[static_cast<size_t>(offered.fish)];
        const world::WorldItem& def = *world::FindWorldItem(fish.item);
        EXPECT_STREQ(box.text, fish.item);
        EXPECT_EQ(box.v[1], def.record.price);
        EXPECT_EQ(box.v[2], def.record.sprite);
        EXPECT_EQ(box.v[3], def.record.frame);
        EXPECT_EQ(box.v[0], 0);
        // The chance climbs to the fish's best while it bites, and the dialog shows it.
        Ticks(world::Rules().fishingOddsTicks * 20);
        ASSERT_TRUE(Play([&] { return box.v[0] == Session().fishChance; }));
        EXPECT_EQ(box.v[0], fish.bestChance);
        const int before = BagCount(fish.item);
        ClickIn(DLG_FISHING, 200, 80);  // "Try Now!"
        EXPECT_EQ(game->dialogEnabled[DLG_FISHING], 0);
        ASSERT_TRUE(Play([&] {
            return SentCount(MSG_NOTIFY, NOTE_FISHING_SUCCESS) + SentCount(MSG_NOTIFY, NOTE_FISHING_FAILED) == attempt + 1;
        }));
        if (SentCount(MSG_NOTIFY, NOTE_FISHING_SUCCESS) > caught) {
            ASSERT_TRUE(Play([&] { return BagCount(fish.item) == before + 1; }));
            EXPECT_EQ(ServerBagCount(fish.item), before + 1);
            // A catch raises the fishing mastery by a point.
            ASSERT_TRUE(Play([&] { return game->skillMastery[1] == 21; }));
            EXPECT_EQ(ServerCharacter().skills[1], 21);
            ++caught;
        } else {
            ++missed;
            EXPECT_EQ(BagCount(fish.item), before);
        }
        EXPECT_EQ(Session().fish, -1);
        // The dialog closed with the try: the player may use a skill again.
        EXPECT_EQ(game->usingSkill, 0);
    }
    EXPECT_EQ(caught, 1) << "missed " << missed;
}

TEST_F(FishingTest, NoFishWithoutARodOrAwayFromTheWater) {
    ASSERT_TRUE(EnterWorld());
    // No rod: the skill fails and the client is free to use skills again.
    ASSERT_TRUE(PutPlayer("huntzone1", Spot().x - 1, Spot().y));
    UseFishingSkill();
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_COMMAND, CMD_USE_SKILL).size() == 1; }));
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_SKILL_USE_RESULT) == 1; }));
    ASSERT_TRUE(Play([&] { return game->usingSkill == 0; }));
    EXPECT_EQ(game->dialogEnabled[DLG_FISHING], 0);
    // A rod in hand but far from the lake: the same.
    ASSERT_TRUE(StandAtTheLakeWithARod());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    UseFishingSkill();
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_SKILL_USE_RESULT) == 2; }));
    EXPECT_EQ(game->dialogEnabled[DLG_FISHING], 0);
    EXPECT_EQ(Session().fish, -1);
    // A try with no fish offered is refused and changes nothing.
    game->SendRequest(MSG_COMMAND, CMD_FISH, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_COMMAND, CMD_FISH).size() == 1; }));
    Ticks(2);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_FISHING_SUCCESS) + SentCount(MSG_NOTIFY, NOTE_FISHING_FAILED), 0);
}

TEST_F(FishingTest, TheFishIsLostToAWalkAwayOrToWaiting) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandAtTheLakeWithARod());
    // Leaving the water's edge disturbs the fish: the dialog closes with the reason's line.
    UseFishingSkill();
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_FISHING] != 0; }));
    ASSERT_TRUE(PutPlayer("huntzone1", Spot().x - 10, Spot().y));
    Ticks(2);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_FISHING] == 0; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_FISHING_INTERRUPTED), 1);
    EXPECT_EQ(Session().fish, -1);
    // A fish not tried swims away after a while.
    ASSERT_TRUE(PutPlayer("huntzone1", Spot().x - 1, Spot().y));
    UseFishingSkill();
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_FISHING] != 0; }));
    Ticks(world::Rules().fishStayTicks + 1);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_FISHING] == 0; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_FISHING_INTERRUPTED), 2);
    EXPECT_EQ(Session().fish, -1);
}

}  // namespace
