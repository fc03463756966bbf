// Item upgrades and fusion at the blacksmith with the whole client: the upgrade dialog opened from
// the bag, an item dragged into it and upgraded with a stone (and one destroyed by a failure), a
// pendant upgraded with majestic points, each refusal on its page; the fusion dialog from the
// upgrade menu, two items dragged into it and fused, and its refusals in the dialog.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "core/item.h"
#include "ui/fusion.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

constexpr uint32_t kLevel(int level) { return static_cast<uint32_t>(level) << 28; }
constexpr uint32_t kPrimary(int kind, int tier) { return static_cast<uint32_t>(kind) << 20 | static_cast<uint32_t>(tier) << 16; }
constexpr uint32_t kSecondary(int kind, int tier) { return static_cast<uint32_t>(kind) << 12 | static_cast<uint32_t>(tier) << 8; }

class BlacksmithUpgradeTest : public WorldTest {
protected:
    bool AtTheBlacksmith() {
        const tools::DemoSpot& smith = *tools::FindDemoWorldMap("torvale")->Spot("blacksmith");
        return PutPlayer("torvale", smith.x, smith.y + 2);
    }
    // An item into the bag as it stands; its slot once the client has it.
    int Give(const world::Item& item) {
        const int slot = gameServer.WithWorld([&](world::World& w) { return w.PutInBag(kCharacter, item); });
        if (slot < 0 || !Play([&] { return game->bagItems[slot] != nullptr; })) return -1;
        return slot;
    }
    uint32_t ServerAttribute(int slot) {
        const world::Character c = ServerCharacter();
        const auto& item = c.bag[static_cast<size_t>(slot)];
        return item ? item->attribute : 0xFFFFFFFFu;
    }
    // The bag's upgrade button opens the menu; one of its three entries.
    void OpenUpgradeMenu() {
        if (!game->dialogEnabled[DLG_INVENTORY]) game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
        RunFrames(1);
        ClickIn(DLG_INVENTORY, 45, 178);
        ASSERT_EQ(game->dialogEnabled[DLG_ITEM_UPGRADE], 1);
        ASSERT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 5);
    }
    void PickMenuEntry(int top) { ClickIn(DLG_ITEM_UPGRADE, 130, top + 7); }
    // The item dragged into the dialog and "Upgrade" pressed: the page the server's answer sets.
    int Upgrade(int slot) {
        const CDialogBox& box = game->dialogs[DLG_ITEM_UPGRADE];
        // A drag that the dialog did not take (a busy machine) is made again.
        for (int tries = 0; tries < 3 && box.v[0] != slot; ++tries) DragBagItem(slot, box.x + 130, box.y + 180);
        EXPECT_EQ(box.v[0], slot);
        const size_t sent = RequestsOf(MSG_COMMAND, CMD_UPGRADE_ITEM).size();
        ClickIn(DLG_ITEM_UPGRADE, 60, 300);
        EXPECT_EQ(box.mode, 2);
        // Five seconds of the hammer, then the request and the answer (with the item's removal
        // when it was destroyed).
        Play([&] { return RequestsOf(MSG_COMMAND, CMD_UPGRADE_ITEM).size() > sent && box.mode != 2; }, 2000);
        Play([&] { return (game->bagItems[slot] == nullptr) == !ServerCharacter().bag[static_cast<size_t>(slot)].has_value(); });
        // The failure page turns to the lost-item page when it is next drawn.
        Play([&] { return box.mode != 4 || game->bagItems[slot] != nullptr; });
        return box.mode;
    }
    void CloseWithOk() {
        ClickIn(DLG_ITEM_UPGRADE, 190, 300);
        EXPECT_EQ(game->dialogEnabled[DLG_ITEM_UPGRADE], 0);
    }
};

TEST_F(BlacksmithUpgradeTest, AStoneRaisesAWeaponAndAFailureHighUpDestroysIt) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(AtTheBlacksmith());
    const int dagger = Give({"Dagger", 1, 300});
    ASSERT_GE(dagger, 0);
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.PutInBag(kCharacter, "StoneOfTessik", 9); }));
    ASSERT_TRUE(Play([&] { return BagCount("StoneOfTessik") == 9; }));

    OpenUpgradeMenu();
    PickMenuEntry(100);  // "Normal item upgrade"
    ASSERT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 6);
    EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].v[1], 1);  // one stack of weapon stones
    EXPECT_EQ(game->dialogs[DLG_ITEM_UPGRADE].v[2], 0);
    // From level 0 a stone upgrade never fails.
    EXPECT_EQ(Upgrade(dagger), 3);
    EXPECT_EQ(ItemAttrUpgradeLevel(game->bagItems[dagger]->attribute), 1);
    EXPECT_EQ(ServerAttribute(dagger), kLevel(1));
    EXPECT_EQ(ServerBagCount("StoneOfTessik"), 8);
    ASSERT_TRUE(Play([&] { return BagCount("StoneOfTessik") == 8; }));
    CloseWithOk();

    // High up a failure takes the item: the dialog's page for a lost item.
    const int old = Give({"ShortSword", 1, 600, false, kLevel(world::Rules().upgradeBreakLevel + 3)});
    ASSERT_GE(old, 0);
    int page = 3;
    for (int tries = 0; tries < 8 && page == 3; ++tries) {
        OpenUpgradeMenu();
        PickMenuEntry(100);
        page = Upgrade(old);
        if (page == 3) CloseWithOk();
    }
    EXPECT_EQ(page, 7);
    EXPECT_EQ(game->bagItems[old], nullptr);
    EXPECT_FALSE(ServerCharacter().bag[static_cast<size_t>(old)].has_value());
    CloseWithOk();
}

TEST_F(BlacksmithUpgradeTest, APendantTakesMajesticPointsAndEachRefusalHasItsPage) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(AtTheBlacksmith());
    const int pendant = Give({"AngelicPandent(STR)", 1, 1});
    ASSERT_GE(pendant, 0);
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.majesticPoints = 12; });
    game->upgradePoints = 12;  // as the server's point notice at the map entry would have set it
    OpenUpgradeMenu();
    PickMenuEntry(120);  // "Majestic item upgrade"
    ASSERT_EQ(game->dialogs[DLG_ITEM_UPGRADE].mode, 1);
    // A pendant at level 0 needs 10 points.
    EXPECT_EQ(Upgrade(pendant), 3);
    EXPECT_EQ(ServerAttribute(pendant), kLevel(1));
    EXPECT_EQ(ServerCharacter().majesticPoints, 2);
    ASSERT_TRUE(Play([&] { return game->upgradePoints == 2; }));
    CloseWithOk();

    // Points the client believed in but the server does not have: page 10.
    game->upgradePoints = 11;
    OpenUpgradeMenu();
    PickMenuEntry(120);
    EXPECT_EQ(Upgrade(pendant), 10);
    CloseWithOk();
    // An item at the highest level: page 8.
    const int top = Give({"Dagger", 1, 300, false, kLevel(world::Rules().maxUpgradeLevel)});
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.PutInBag(kCharacter, "StoneOfTessik", 1); }));
    // The menu finds no stone until the client has it.
    ASSERT_TRUE(Play([&] { return BagCount("StoneOfTessik") >= 1; }));
    OpenUpgradeMenu();
    PickMenuEntry(100);
    EXPECT_EQ(Upgrade(top), 8);
    CloseWithOk();
    // No stone for armour, or away from the blacksmith: page 9.
    const int helm = Give({"LeatherHelm", 1, 400});
    OpenUpgradeMenu();
    PickMenuEntry(100);
    EXPECT_EQ(Upgrade(helm), 9);
    CloseWithOk();
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    OpenUpgradeMenu();
    PickMenuEntry(100);
    EXPECT_EQ(Upgrade(top), 9);
    CloseWithOk();
    EXPECT_EQ(ServerBagCount("StoneOfTessik"), 1);
}

class BlacksmithFusionTest : public BlacksmithUpgradeTest {
protected:
    // The fusion entry of the upgrade menu opens the fusion dialog.
    void OpenFusion() {
        OpenUpgradeMenu();
        PickMenuEntry(138);
        ASSERT_EQ(game->dialogEnabled[DLG_ITEM_UPGRADE], 0);
        ASSERT_EQ(game->dialogEnabled[DLG_ITEM_FUSION], 1);
    }
    void Place(int main, int sacrifice) {
        // The bag is moved aside first, as a user drags it by its frame: the fusion dialog covers it.
        game->dialogs[DLG_INVENTORY].x = 0;
        game->dialogs[DLG_INVENTORY].y = 290;
        const CDialogBox& box = game->dialogs[DLG_ITEM_FUSION];
        // Filled boxes are emptied by a click on them (their items locked meanwhile).
        if (box.v[0] != -1) ClickIn(DLG_ITEM_FUSION, 90, 95);
        if (box.v[1] != -1) ClickIn(DLG_ITEM_FUSION, 250, 95);
        for (int tries = 0; tries < 3 && box.v[0] != main; ++tries) DragBagItem(main, box.x + 90, box.y + 95);
        for (int tries = 0; tries < 3 && box.v[1] != sacrifice; ++tries) DragBagItem(sacrifice, box.x + 250, box.y + 95);
        EXPECT_EQ(box.v[0], main);
        EXPECT_EQ(box.v[1], sacrifice);
    }
    // "Fuse": the result the dialog shows once the server answered.
    int Fuse() {
        const size_t sent = RequestsOf(MSG_COMMAND, CMD_FUSE_ITEMS).size();
        ClickIn(DLG_ITEM_FUSION, 95, 300 - 20);
        Play([&] { return RequestsOf(MSG_COMMAND, CMD_FUSE_ITEMS).size() > sent && game->dialogs[DLG_ITEM_FUSION].mode == 0; });
        return fusionLastResult;
    }
};

TEST_F(BlacksmithFusionTest, ASacrificeRaisesTheMainItemsTierForGold) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(AtTheBlacksmith());
    const int main = Give({"Dagger", 1, 300, false, kPrimary(ATTR_CRITICAL, 2)});
    const int sacrifice = Give({"Dagger", 1, 300, false, kPrimary(ATTR_CRITICAL, 2) | kLevel(2)});
    const int helm = Give({"LeatherHelm", 1, 400, false, kSecondary(ATTR2_HIT_RATE, 1)});
    ASSERT_TRUE(main >= 0 && sacrifice >= 0 && helm >= 0);
    const int cost = 9 * world::Rules().fusionBaseCost;  // (highest tier 2 + 1)^2 x the base
    EXPECT_EQ(fusionBaseCost, world::Rules().fusionBaseCost);
    OpenFusion();
    // Too little gold: the dialog says how much is needed.
    Place(main, sacrifice);
    EXPECT_EQ(Fuse(), -4);
    EXPECT_EQ(fusionNeededGold, static_cast<uint32_t>(cost));
    // Another body part: refused.
    DragBagItem(helm, game->dialogs[DLG_ITEM_FUSION].x + 250, game->dialogs[DLG_ITEM_FUSION].y + 95);
    EXPECT_EQ(game->dialogs[DLG_ITEM_FUSION].v[1], helm);
    EXPECT_EQ(Fuse(), -2);
    // With the gold: the main item goes up a tier and takes the sacrifice's level; the sacrifice
    // and the gold are gone.
    DragBagItem(sacrifice, game->dialogs[DLG_ITEM_FUSION].x + 250, game->dialogs[DLG_ITEM_FUSION].y + 95);
    ASSERT_TRUE(gameServer.WithWorld([&](world::World& w) { return w.PutInBag(kCharacter, "Gold", cost); }));
    const int gold = BagCount("Gold") + cost;
    ASSERT_TRUE(Play([&] { return BagCount("Gold") == gold; }));
    EXPECT_EQ(Fuse(), 2);
    const uint32_t fused = kPrimary(ATTR_CRITICAL, 3) | kLevel(2);
    EXPECT_EQ(ServerAttribute(main), fused);
    ASSERT_TRUE(Play([&] { return game->bagItems[main]->attribute == fused && game->bagItems[sacrifice] == nullptr; }));
    EXPECT_FALSE(ServerCharacter().bag[static_cast<size_t>(sacrifice)].has_value());
    EXPECT_EQ(game->dialogs[DLG_ITEM_FUSION].v[1], -1);
    ASSERT_TRUE(Play([&] { return BagCount("Gold") == gold - cost; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold - cost);
    ClickIn(DLG_ITEM_FUSION, 265, 300 - 20);  // close
    EXPECT_EQ(game->dialogEnabled[DLG_ITEM_FUSION], 0);
}

TEST_F(BlacksmithFusionTest, NothingToGainAndStatsThatDifferAreRefused) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(AtTheBlacksmith());
    const int top = Give({"Dagger", 1, 300, false, kPrimary(ATTR_CRITICAL, 13)});
    const int low = Give({"Dagger", 1, 300, false, kPrimary(ATTR_CRITICAL, 1)});
    const int other = Give({"Dagger", 1, 300, false, kPrimary(ATTR_POISONING, 1)});
    ASSERT_TRUE(top >= 0 && low >= 0 && other >= 0);
    OpenFusion();
    // The main stat at its highest tier: nothing to fuse.
    Place(top, low);
    EXPECT_EQ(Fuse(), -3);
    EXPECT_EQ(ServerAttribute(top), kPrimary(ATTR_CRITICAL, 13));
    // Another stat kind without "Replace & Fuse" (a request the dialog does not make): refused.
    game->SendRequest(MSG_COMMAND, CMD_FUSE_ITEMS, 0, low, other, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return fusionLastResult == -6; }));
    EXPECT_EQ(ServerAttribute(low), kPrimary(ATTR_CRITICAL, 1));
    // Away from the blacksmith: invalid.
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    Place(low, other);
    EXPECT_EQ(Fuse(), -1);
    EXPECT_TRUE(ServerCharacter().bag[static_cast<size_t>(other)].has_value());
}

}  // namespace
