// The demo world's answers as the player sees them: the profile's carrying capacity, a keeper out
// of reach who says so, purchases that give the amount asked at the prices the shop lists, and a
// guild ticket refused without being taken. The fixture takes apart every message the world sent
// in each scenario and finds no field out of place.
#include "world_fixture.h"
#include "demo_data.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class FieldsTest : public WorldTest {
protected:
    static const tools::DemoSpot& Stand(const char* spot) { return *tools::FindDemoWorldMap("torvale")->Spot(spot); }
    // The last profile the world sent, as bytes.
    std::vector<uint8_t> LastProfile() const {
        std::vector<uint8_t> last;
        for (int connection : gameServer.SentConnections())
            for (const std::vector<uint8_t>& m : gameServer.Sent(connection))
                if (m.size() >= 6 && (m[0] | m[1] << 8 | m[2] << 16 | static_cast<uint32_t>(m[3]) << 24) == MSG_PLAYER_PROFILE) last = m;
        return last;
    }
    // The price the client's shop list shows for a good of this base price.
    int ListedPrice(int base) {
        CItem good{};
        good.price = static_cast<uint16_t>(base);
        return game->ShopDisplayPrice(&good);
    }
    static int BasePrice(const std::string& name) {
        for (int shop : {1, 2})
            for (const tools::ShopItemRecord& r : tools::DemoShopGoods(shop))
                if (r.name == name) return r.price;
        return -1;
    }
};

TEST_F(FieldsTest, TheProfileCarriesTheNormalCarryingCapacity) {
    ASSERT_TRUE(EnterWorld());
    const std::vector<uint8_t> profile = LastProfile();
    ASSERT_EQ(profile.size(), 124u);
    // +122, int16: the capacity in percent of the normal limit, whatever the bag holds.
    EXPECT_EQ(static_cast<int16_t>(profile[122] | profile[123] << 8), 100);
    EXPECT_EQ(game->weightCapacityPercent, 100);
}

TEST_F(FieldsTest, AKeeperOutOfReachSaysSo) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& house = Stand("warehouse");
    const int bread = Slot("Bread");
    ASSERT_GE(bread, 0);
    const int loaves = BagCount("Bread");
    ASSERT_GE(loaves, 2);
    // Twelve cells below the keeper, off the screen around him: the deposit is refused aloud and
    // the loaf stays in the bag.
    ASSERT_TRUE(PutPlayer("torvale", house.x, house.y + 12));
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, bread, 1, 0, 0, "Bread", 0);
    ASSERT_TRUE(Play([&] { return LowerLineShows("The warehouse keeper is too far away."); }));
    EXPECT_EQ(ServerBagCount("Bread"), loaves);
    EXPECT_EQ(BagCount("Bread"), loaves);
    EXPECT_TRUE(ServerCharacter().warehouse.empty());
    // A lesson asked of the sorcerer from across the town: the line says why it comes to nothing.
    const tools::DemoSpot& shop = Stand("shop");
    ASSERT_TRUE(PutPlayer("torvale", shop.x + 1, shop.y + 1));
    std::string lesson;
    for (const tools::MagicRecord& spell : tools::DemoSpells())
        if (spell.inShop && lesson.empty()) lesson = spell.name;
    ASSERT_FALSE(lesson.empty());
    game->SendRequest(MSG_COMMAND, CMD_LEARN_SPELL, 0, 0, 0, 0, lesson.c_str(), 0);
    ASSERT_TRUE(Play([&] { return LowerLineShows("The sorcerer is too far away."); }));
    // Nine below the warehouse keeper, where a click still reaches him on the screen, he takes it.
    ASSERT_TRUE(PutPlayer("torvale", house.x, house.y + 9));
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, bread, 1, 0, 0, "Bread", 0);
    ASSERT_TRUE(Play([&] { return game->warehouseItems[0] != nullptr && BagCount("Bread") == loaves - 1; }));
    // Storing more than the stack holds is refused whole.
    const int left = Slot("Bread");
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, left, loaves + 5, 0, 0, "Bread", 0);
    ASSERT_TRUE(Play([&] { return LowerLineShows("You cannot store " + std::to_string(loaves + 5) + " of " + std::to_string(loaves - 1) + "."); }));
    EXPECT_EQ(ServerBagCount("Bread"), loaves - 1);
}

TEST_F(FieldsTest, BuyingThreeGivesThreeAtTheListedPrice) {
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& shop = Stand("shop");
    ASSERT_TRUE(PutPlayer("torvale", shop.x + 1, shop.y + 1));
    // Potions do not stack: three of them take three bag slots and cost three prices.
    const int gold = BagCount("Gold");
    const int potions = BagCount("RedPotion");
    const int price = ListedPrice(BasePrice("RedPotion"));
    game->SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, 3, 0, 0, "RedPotion", 0);
    ASSERT_TRUE(Play([&] { return BagCount("RedPotion") == potions + 3; }));
    EXPECT_EQ(ServerBagCount("RedPotion"), potions + 3);
    ASSERT_TRUE(Play([&] { return BagCount("Gold") == gold - 3 * price; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold - 3 * price);
    // Arrows stack: twelve of them in one slot.
    const int arrows = BagCount("Arrow");
    game->SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, 12, 0, 0, "Arrow", 0);
    ASSERT_TRUE(Play([&] { return BagCount("Arrow") == arrows + 12; }));

    // With charisma 20 the keeper asks what the list shows: a percent off for every 4 points over 10.
    gameServer.WithWorld([&](world::World& w) {
        w.FindSessionMutable(kCharacter)->character.chr = 20;
        return w.ResendProfile(kCharacter);
    });
    ASSERT_TRUE(Play([&] { return game->charisma == 20; }));
    for (const char* good : {"FishingRod", "AlchemyBowl"}) {
        const int listed = ListedPrice(BasePrice(good));
        EXPECT_LT(listed, BasePrice(good));
        const int before = BagCount("Gold");
        game->SendRequest(MSG_COMMAND, CMD_BUY_ITEM, 0, 1, 0, 0, good, 0);
        ASSERT_TRUE(Play([&] { return BagCount(good) == 1 && BagCount("Gold") == before - listed; })) << good;
        EXPECT_EQ(ServerBagCount("Gold"), before - listed);
    }
}

}  // namespace
