// The town's services with the whole client: a keeper's menu opened by a click, buying, selling and
// repairing, the warehouse, and the teleport cell to the hunting ground.
#include "world_fixture.h"
#include <algorithm>
#include <set>
#include "core/dialog_box.h"
#include "world/notify_ids.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class TownTest : public WorldTest {
protected:
    // Where a keeper stands in the town.
    static const tools::DemoSpot& Stand(const char* spot) { return *tools::FindDemoWorldMap("torvale")->Spot(spot); }
};

TEST_F(TownTest, BuyingSellingAndRepairingAtTheKeepers) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& shop = Stand("shop");
    ASSERT_TRUE(PutPlayer("torvale", shop.x + 1, shop.y + 1));
    ASSERT_TRUE(Play([&] { return ViewCell(shop.x, shop.y).ownerType == OWNER_SHOP_KEEPER; }));
    // Pressing on the keeper opens its menu around the cursor.
    ASSERT_TRUE(Play([&] { return game->commandReady == 1; }));
    MouseTo(ScreenX(shop.x), ScreenY(shop.y));
    ASSERT_TRUE(Play([&] { return game->focusCellX == shop.x && game->focusCellY == shop.y; }));
    Host().mouse.SetButton(0, true);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0; }, 5));
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].v[2], OWNER_SHOP_KEEPER);
    Host().mouse.SetButton(0, false);
    RunFrames(2);

    // Buying a red potion, as the shop list asks for it.
    const int gold = BagCount("Gold");
    const int potions = BagCount("RedPotion");
    game->SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, 1, 0, 0, "RedPotion", 0);
    ASSERT_TRUE(Play([&] { return BagCount("RedPotion") == potions + 1 && BagCount("Gold") == gold - 10; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold - 10);
    EXPECT_EQ(ServerBagCount("RedPotion"), potions + 1);
    // Something no keeper here sells is not sold (checked once the server has dealt with it).
    const size_t buys = HandledOf(MSG_COMMAND, CMD_BUY_ITEM).size();
    game->SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, 1, 0, 0, "LongSword", 0);
    ASSERT_EQ(HandledOf(MSG_COMMAND, CMD_BUY_ITEM).size(), buys + 1);
    RunFrames(20);
    EXPECT_EQ(ServerBagCount("LongSword"), 0);
    EXPECT_EQ(BagCount("LongSword"), 0);

    // Selling the spare dagger: the quote opens the sale dialog, the confirmation sells it.
    const int dagger = Slot("Dagger");
    ASSERT_GE(dagger, 0);
    game->SendRequest(MSG_COMMAND, CMD_SELL_QUERY, 0, dagger, OWNER_SHOP_KEEPER, 1, "Dagger", 0);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_SELL_REPAIR] != 0; }));
    // The quote shows the dagger's endurance, its price and the amount.
    const CDialogBox& quote = game->dialogs[DLG_SELL_REPAIR];
    EXPECT_EQ(quote.mode, 1);
    EXPECT_EQ(quote.v[0], dagger);
    EXPECT_EQ(quote.v[1], game->bagItems[dagger]->endurance);
    const int price = quote.v[2];
    EXPECT_GT(price, 0);
    EXPECT_EQ(quote.v[3], 1);
    // "Sell" on the dialog confirms; the dialog closes when the sale is done.
    ClickIn(DLG_SELL_REPAIR, 60, 300);
    ASSERT_TRUE(Play([&] { return game->bagItems[dagger] == nullptr && BagCount("Gold") == gold - 10 + price; }))
        << "gold " << BagCount("Gold") << " server " << ServerBagCount("Gold") << " price " << price << " was " << gold;
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_SELL_REPAIR] == 0; }));
    EXPECT_EQ(ServerBagCount("Dagger"), 0);
    EXPECT_EQ(ServerBagCount("Gold"), gold - 10 + price);

    // Repairing the worn sword at the blacksmith.
    const tools::DemoSpot& smith = Stand("blacksmith");
    ASSERT_TRUE(PutPlayer("torvale", smith.x + 1, smith.y + 1));
    const int sword = Slot("ShortSword");
    ASSERT_GE(sword, 0);
    gameServer.WithWorld([&](world::World& w) {
        for (auto& item : w.FindSessionMutable(kCharacter)->character.bag)
            if (item && item->name == "ShortSword") item->endurance = 100;
    });
    const int goldBefore = BagCount("Gold");
    game->SendRequest(MSG_COMMAND, CMD_REPAIR_QUERY, 0, sword, OWNER_BLACKSMITH_KEEPER, 0, "ShortSword", 0);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_SELL_REPAIR] != 0 && game->dialogs[DLG_SELL_REPAIR].mode == 2; }));
    EXPECT_EQ(game->dialogs[DLG_SELL_REPAIR].v[1], 100);
    const int cost = game->dialogs[DLG_SELL_REPAIR].v[2];
    EXPECT_GT(cost, 0);
    ClickIn(DLG_SELL_REPAIR, 60, 300);
    ASSERT_TRUE(Play([&] { return game->bagItems[sword]->endurance == 600; }));
    // The gold's new count comes before the repair's notice, which closes the dialog.
    ASSERT_TRUE(Play([&] { return BagCount("Gold") == goldBefore - cost && game->dialogEnabled[DLG_SELL_REPAIR] == 0; }));
    EXPECT_EQ(ServerBagCount("Gold"), goldBefore - cost);
}

TEST_F(TownTest, TheSellListSellsWhatWasPutInIt) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& shop = Stand("shop");
    ASSERT_TRUE(PutPlayer("torvale", shop.x + 1, shop.y + 1));
    const int gold = BagCount("Gold");
    const int dagger = Slot("Dagger"), bread = Slot("Bread");
    ASSERT_GE(dagger, 0);
    ASSERT_GE(bread, 0);
    // Two entries, one a bag index twice (the second finds nothing left), the rest free.
    for (CSellEntry& e : game->sellList) e = {-1, 0};
    game->sellList[0] = {dagger, 1};
    game->sellList[1] = {bread, 1};
    game->sellList[2] = {dagger, 1};
    game->SendRequest(MSG_SELL_LIST, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->bagItems[dagger] == nullptr && BagCount("Bread") == 1; }));
    ASSERT_TRUE(Play([&] { return BagCount("Gold") > gold; }));
    EXPECT_EQ(ServerBagCount("Dagger"), 0);
    EXPECT_EQ(ServerBagCount("Bread"), 1);
    EXPECT_EQ(ServerBagCount("Gold"), BagCount("Gold"));
}

TEST_F(TownTest, TheBagKeepsWhereItsItemsWereLaid) {
    ASSERT_TRUE(EnterWorld());
    // The kit is laid out across the bag, not piled at one place.
    std::set<std::pair<int, int>> places;
    int loose = 0;
    ASSERT_TRUE(Play([&] {
        places.clear();
        loose = 0;
        for (int k = 0; k < MAX_BAG_ITEMS; ++k) {
            if (!game->bagItems[k] || game->itemEquipped[k]) continue;
            ++loose;
            places.emplace(game->bagItems[k]->bagX, game->bagItems[k]->bagY);
        }
        return loose > 1 && static_cast<int>(places.size()) == loose;
    })) << loose << " items at " << places.size() << " places";

    // A move in the bag is kept by the server, held to the bag's area.
    const int dagger = Slot("Dagger");
    ASSERT_GE(dagger, 0);
    auto serverPlace = [&] {
        std::pair<int, int> at{-2, -2};
        gameServer.WithWorld([&](world::World& w) {
            for (auto& item : w.FindSessionMutable(kCharacter)->character.bag)
                if (item && item->name == "Dagger") at = {item->bagX, item->bagY};
        });
        return at;
    };
    game->SendRequest(MSG_ITEM_POSITION, 0, dagger, 120, 60, 0, nullptr, 0);
    ASSERT_TRUE(AwaitServer([&] { return serverPlace() == std::make_pair(120, 60); }));
    game->SendRequest(MSG_ITEM_POSITION, 0, dagger, 500, -40, 0, nullptr, 0);
    ASSERT_TRUE(AwaitServer([&] { return serverPlace() == std::make_pair(170, -10); }));
    // An empty slot has no place to keep.
    game->SendRequest(MSG_ITEM_POSITION, 0, MAX_BAG_ITEMS - 1, 10, 10, 0, nullptr, 0);
    RunFrames(10);
    EXPECT_EQ(serverPlace(), std::make_pair(170, -10));
}

// A new item lands at the client's place for new things; no item of the kit lies there, so the
// player sees it and a double click there picks it.
TEST_F(TownTest, ANewItemLandsClearOfTheKit) {
    ASSERT_TRUE(EnterWorld());
    game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.PutInBag(kCharacter, "Ruby", 1); }));
    ASSERT_TRUE(Play([&] { return Slot("Ruby") >= 0; }));
    const int ruby = Slot("Ruby");
    int px = 0, py = 0;
    ASSERT_TRUE(SeenAt(ruby, &px, &py));
    const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
    const int cx = bag.x + kBagAreaX + game->bagItems[ruby]->bagX, cy = bag.y + kBagAreaY + game->bagItems[ruby]->bagY;
    int shown = 0;
    for (int y = cy - 48; y <= cy + 48; ++y) {
        for (int x = cx - 48; x <= cx + 48; ++x) {
            if (!OnPicture(ruby, x, y)) continue;
            ++shown;
            for (int k = 0; k < MAX_BAG_ITEMS; ++k) {
                if (k == ruby || !game->bagItems[k] || game->itemEquipped[k]) continue;
                EXPECT_FALSE(OnPicture(k, x, y)) << game->bagItems[k]->name << " covers the new item at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(shown, 0);
}

TEST_F(TownTest, TheKeepersTalkAndTheSorcererTeaches) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& shop = Stand("shop");
    ASSERT_TRUE(PutPlayer("torvale", shop.x + 1, shop.y + 1));
    // "Talk" to the shop keeper opens the talk window on his greeting.
    game->SendRequest(MSG_COMMAND, CMD_NPC_TALK, 0, 2, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_NPC_TALK] != 0; }));
    EXPECT_EQ(game->dialogs[DLG_NPC_TALK].mode, 0);
    ASSERT_NE(game->npcTalkLines[0], nullptr);
    EXPECT_STREQ(game->npcTalkLines[0]->text, "Greetings, traveller.");
    game->CloseDialog(DLG_NPC_TALK);
    // Away from the blacksmith his talk is not answered.
    game->SendRequest(MSG_COMMAND, CMD_NPC_TALK, 0, 3, 0, 0, nullptr, 0);
    RunFrames(20);
    EXPECT_EQ(game->dialogEnabled[DLG_NPC_TALK], 0);
    // The character knows some magic, so the sorcerer's menu opens his shop, not his excuse.
    EXPECT_GT(game->skillMastery[4], 0);
    game->OpenDialog(DLG_MAGIC_SHOP, 0, 0, 0, nullptr);
    EXPECT_NE(game->dialogEnabled[DLG_MAGIC_SHOP], 0);
    EXPECT_EQ(game->dialogEnabled[DLG_NPC_TALK], 0);
}

TEST_F(TownTest, ASpellLearnedAtTheSorcererShowsLearnedInTheOpenShop) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& sorcerer = Stand("magicshop");
    ASSERT_TRUE(PutPlayer("torvale", sorcerer.x + 1, sorcerer.y + 1));
    // Mend, the second row of the first circle: not known yet, and within the character's means.
    const world::Character hero = ServerCharacter();
    ASSERT_FALSE(hero.spells[1]);
    ASSERT_FALSE(game->spellLearned[1]);
    ASSERT_GE(hero.intel, 10);
    game->OpenDialog(DLG_MAGIC_SHOP, 0, 0, 0, nullptr);
    const CDialogBox& shop = game->dialogs[DLG_MAGIC_SHOP];
    MouseTo(5, 5);
    RunFrames(2);
    // The Mend row's band as drawn, and the same band once the server has taught the spell.
    auto band = [&] {
        std::vector<uint16_t> out;
        for (int y = shop.y + 88; y <= shop.y + 102; ++y)
            for (int x = shop.x + 24; x <= shop.x + 159; ++x) out.push_back(game->display.backBufferPixels[y * game->display.pitchPixels + x]);
        return out;
    };
    const std::vector<uint16_t> before = band();
    Click(shop.x + 40, shop.y + 95);
    MouseTo(5, 5);
    ASSERT_TRUE(Play([&] { return game->spellLearned[1] != 0; }));
    RunFrames(2);
    EXPECT_NE(game->dialogEnabled[DLG_MAGIC_SHOP], 0);
    EXPECT_NE(band(), before);
    EXPECT_TRUE(ServerCharacter().spells[1]);
    // A second click on the learned row sends nothing.
    const size_t sent = RequestsOf(MSG_COMMAND, CMD_LEARN_SPELL).size();
    Click(shop.x + 40, shop.y + 95);
    RunFrames(5);
    EXPECT_EQ(RequestsOf(MSG_COMMAND, CMD_LEARN_SPELL).size(), sent);
}

TEST_F(TownTest, TheGuardShowsTheAreaMap) {
    ASSERT_TRUE(EnterWorld());
    // The guard walks about the town's start place.
    const tools::DemoSpot& start = Stand("start");
    ASSERT_TRUE(PutPlayer("torvale", start.x, start.y + 1));
    game->SendRequest(MSG_COMMAND, CMD_NPC_TALK, 0, 21, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_AREA_MAP] != 0; }));
    EXPECT_EQ(game->dialogs[DLG_AREA_MAP].v[0], 1);
    EXPECT_EQ(game->dialogs[DLG_AREA_MAP].v[1], tools::DemoAreaPicture("torvale"));
    game->CloseDialog(DLG_AREA_MAP);
    // No guard walks the hunting ground.
    ASSERT_TRUE(PutPlayer("huntzone1", 40, 60));
    game->SendRequest(MSG_COMMAND, CMD_NPC_TALK, 0, 21, 0, 0, nullptr, 0);
    RunFrames(20);
    EXPECT_EQ(game->dialogEnabled[DLG_AREA_MAP], 0);
}

TEST_F(TownTest, TheWarehouseKeepsAndGivesBack) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& house = Stand("warehouse");
    ASSERT_TRUE(PutPlayer("torvale", house.x + 1, house.y + 1));
    const int bread = Slot("Bread");
    ASSERT_GE(bread, 0);
    const int loaves = BagCount("Bread");
    // Deposit one loaf, as the warehouse dialog's drop sends it.
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, bread, 1, 0, 0, "Bread", 0);
    ASSERT_TRUE(Play([&] { return game->warehouseItems[0] != nullptr && BagCount("Bread") == loaves - 1; }));
    EXPECT_STREQ(game->warehouseItems[0]->name, "Bread");
    ASSERT_EQ(ServerCharacter().warehouse.size(), 1u);
    EXPECT_EQ(ServerCharacter().warehouse[0].name, "Bread");

    // And take it out again.
    game->SendRequest(MSG_WAREHOUSE_WITHDRAW, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->warehouseItems[0] == nullptr && BagCount("Bread") == loaves; }));
    EXPECT_TRUE(ServerCharacter().warehouse.empty());
    EXPECT_EQ(ServerBagCount("Bread"), loaves);
    // An empty warehouse slot is refused.
    game->SendRequest(MSG_WAREHOUSE_WITHDRAW, 0, 0, 5, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_WAREHOUSE_WITHDRAW_REPLY, MSGTYPE_REJECT) == 1; }));
}

TEST_F(TownTest, TheTeleportCellLeadsToTheHuntingGround) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoWorldMap& town = *tools::FindDemoWorldMap("torvale");
    const tools::DemoTeleport* gate = nullptr;
    for (const tools::DemoTeleport& t : town.teleports)
        if (t.toMap == "huntzone1") gate = &t;
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(PutPlayer("torvale", gate->x - 2, gate->y));
    ClickCell(gate->x, gate->y);
    ASSERT_TRUE(Play([&] { return std::string(game->mapName) == "huntzone1"; }, 1200));
    EXPECT_EQ(RequestsOf(MSG_TELEPORT_REQUEST).size(), 1u);
    // A map entry cannot place the player nearer the map's top-left edges than (19, 17).
    const int x = std::max(gate->toX, 19), y = std::max(gate->toY, 17);
    EXPECT_EQ(game->playerX, x);
    EXPECT_EQ(game->playerY, y);
    EXPECT_EQ(ServerCell(), std::make_pair(x, y));
    EXPECT_STREQ(game->mapDisplayName, "Rocky Highland");
}

}  // namespace
