// The city hall with the whole client: citizenship refused below the level it asks and granted
// above it (the home town then in the profile and the save), and a journey for a citizen chosen
// from the travel list and paid in gold.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class CityHallTest : public WorldTest {
protected:
    // Stands before the officer and opens the city hall from the officer's action menu.
    bool OpenCityHall() {
        const tools::DemoSpot& hall = *tools::FindDemoWorldMap("torvale")->Spot("cityhall");
        if (!PutPlayer("torvale", hall.x, hall.y + 2)) return false;
        if (!Play([&] { return ViewCell(hall.x, hall.y).ownerType == OWNER_CITYHALL_OFFICER; })) return false;
        ClickCell(hall.x, hall.y);
        if (!Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0; })) return false;
        RunFrames(2);
        ClickIn(DLG_NPC_ACTION, 50, 62);  // "Offer"
        return Play([&] { return game->dialogEnabled[DLG_CITY_HALL] != 0; });
    }
    // The citizenship row, then the confirmation; the page the answer sets.
    int AskCitizenship() {
        ClickIn(DLG_CITY_HALL, 120, 82);
        EXPECT_EQ(game->dialogs[DLG_CITY_HALL].mode, 1);
        ClickIn(DLG_CITY_HALL, 60, 300);
        Play([&] { return game->dialogs[DLG_CITY_HALL].mode == 3 || game->dialogs[DLG_CITY_HALL].mode == 4; });
        return game->dialogs[DLG_CITY_HALL].mode;
    }
    void SetLevel(int level) {
        gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.level = level; });
    }
};

TEST_F(CityHallTest, CitizenshipAndAJourneyFromTheCityHall) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(OpenCityHall());
    // A traveller gets no destinations.
    game->SendRequest(MSG_TRAVEL_LIST_REQUEST, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->teleportListCount == 0; }));

    SetLevel(world::Rules().citizenMinLevel - 1);
    EXPECT_EQ(AskCitizenship(), 4);
    EXPECT_EQ(game->isCitizen, 0);
    EXPECT_TRUE(ServerCharacter().town.empty());
    ClickIn(DLG_CITY_HALL, 190, 300);  // close
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].mode, 0);

    SetLevel(world::Rules().citizenMinLevel);
    EXPECT_EQ(AskCitizenship(), 3);
    EXPECT_EQ(game->isCitizen, 1);
    EXPECT_STREQ(game->townName, "torvale");
    EXPECT_EQ(ServerCharacter().town, "torvale");
    // A second request is refused: one is a citizen already.
    game->SendRequest(MSG_CITIZENSHIP_REQUEST, 0x0F14, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->dialogs[DLG_CITY_HALL].mode == 4; }));
    ClickIn(DLG_CITY_HALL, 190, 300);

    // The travel row, the list, a destination.
    const int gold = BagCount("Gold");
    ClickIn(DLG_CITY_HALL, 120, 207);
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].mode, 10);
    ASSERT_TRUE(Play([&] { return game->teleportListCount == static_cast<int>(world::TownTravels().size()); }));
    const world::TravelDestination& to = world::TownTravels()[1];
    EXPECT_STREQ(game->teleportList[1].mapName, to.map);
    ClickIn(DLG_CITY_HALL, 100, 100 + 16 + 7);  // the second row
    EXPECT_EQ(game->dialogEnabled[DLG_CITY_HALL], 0);
    ASSERT_TRUE(Play([&] { return std::string(game->mapName) == to.map; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold - to.cost);
    EXPECT_EQ(BagCount("Gold"), gold - to.cost);
    // Away from the hall an unknown or any destination is refused.
    game->SendRequest(MSG_TRAVEL_REQUEST, 0, 0, 99, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_TRAVEL_REQUEST).size() == 2; }));
    RunFrames(10);
    EXPECT_STREQ(game->mapName, to.map);
}

}  // namespace
