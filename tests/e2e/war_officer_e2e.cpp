// Resurrection and the war officer with the whole client: the offer that comes to the dead,
// accepted (revived where they fell) or declined (the restart stays); the officer's menu opened by
// a click, the battle-field list and the journey to one, and the tutelary angel for majestic points.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "world/notify_ids.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class WarOfficerTest : public WorldTest {
protected:
    // The player dies on the hunting ground at (30, 60) from an orc's blow.
    bool DieOnTheHuntingGround() {
        if (!PutPlayer("huntzone1", 30, 60)) return false;
        const uint16_t orc = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", 14, 31, 60); });
        const uint16_t own = Body().id;
        gameServer.WithWorld([&](world::World& w) { w.Strike(own, 1000, orc, false); });
        return Play([&] { return game->hp == 0; });
    }
    bool AwaitOffer() {
        Ticks(world::Rules().resurrectionOfferTicks + 1);
        return Play([&] { return game->dialogEnabled[DLG_RESURRECT] != 0; });
    }
    // Stands beside the war officer and opens its menu from the officer's action menu.
    bool OpenWarMenu() {
        const tools::DemoSpot& start = *tools::FindDemoWorldMap("torvale")->Spot("start");
        const int ox = start.x - 3, oy = start.y - 4;
        if (!PutPlayer("torvale", ox, oy + 2)) return false;
        if (!Play([&] { return ViewCell(ox, oy).ownerType == OWNER_STAFF_OFFICER; })) return ADD_FAILURE() << "no officer", false;
        ClickCell(ox, oy);
        if (!Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0; })) return ADD_FAILURE() << "no menu", false;
        RunFrames(2);
        ClickIn(DLG_NPC_ACTION, 50, 62);  // "Trade"
        return Play([&] { return game->dialogEnabled[DLG_WAR_NPC] != 0; });
    }
};

TEST_F(WarOfficerTest, AResurrectionAcceptedRevivesWhereThePlayerFell) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(DieOnTheHuntingGround());
    ASSERT_TRUE(AwaitOffer());
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_RESURRECTION_OFFER), 1);
    ClickIn(DLG_RESURRECT, 60, 65);  // the confirm button
    EXPECT_EQ(game->dialogEnabled[DLG_RESURRECT], 0);
    ASSERT_TRUE(Play([&] { return game->hp > 0; }));
    EXPECT_EQ(RequestsOf(MSG_RESURRECT_ACCEPT).size(), 1u);
    EXPECT_STREQ(game->mapName, "huntzone1");
    EXPECT_LE(std::abs(game->playerX - 30) + std::abs(game->playerY - 60), 2);
    EXPECT_EQ(ServerCharacter().hp, game->hp);
    EXPECT_TRUE(Body().alive);
    // One offer per death: no second one while alive.
    Ticks(world::Rules().resurrectionOfferTicks + 1);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_RESURRECTION_OFFER), 1);
}

TEST_F(WarOfficerTest, ADeclinedOfferCannotBeTakenUpLater) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(DieOnTheHuntingGround());
    ASSERT_TRUE(AwaitOffer());
    ClickIn(DLG_RESURRECT, 200, 65);  // the back button
    EXPECT_EQ(game->dialogEnabled[DLG_RESURRECT], 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_RESURRECT_DECLINE).size() == 1; }));
    // An answer to an offer no longer open revives no one, and no new offer comes for this death.
    game->SendRequest(MSG_RESURRECT_ACCEPT, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_RESURRECT_ACCEPT).size() == 1; }));
    Ticks(world::Rules().resurrectionOfferTicks + 1);
    EXPECT_EQ(ServerCharacter().hp, 0);
    EXPECT_EQ(game->hp, 0);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_RESURRECTION_OFFER), 1);
}

TEST_F(WarOfficerTest, TheWarOfficerSendsThePlayerToABattleField) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(OpenWarMenu());
    const int gold = BagCount("Gold");
    ClickIn(DLG_WAR_NPC, 120, 80);  // "Teleport to Battle Field"
    EXPECT_EQ(game->dialogs[DLG_WAR_NPC].mode, 1);
    ASSERT_TRUE(Play([&] { return game->teleportListCount == 1; }));
    ASSERT_EQ(RequestsOf(MSG_BATTLEFIELD_LIST_REQUEST).size(), 1u);
    EXPECT_STREQ(game->teleportList[0].mapName, "centrevale");
    EXPECT_EQ(game->teleportList[0].cost, world::BattleFields()[0].cost);
    ClickIn(DLG_WAR_NPC, 100, 136);  // the first destination's row
    EXPECT_EQ(game->dialogEnabled[DLG_WAR_NPC], 0);
    ASSERT_TRUE(Play([&] { return std::string(game->mapName) == "centrevale"; }));
    EXPECT_EQ(BagCount("Gold"), gold - world::BattleFields()[0].cost);
    EXPECT_EQ(ServerBagCount("Gold"), gold - world::BattleFields()[0].cost);
    // Far from the officer the list is empty and a journey is refused.
    game->SendRequest(MSG_BATTLEFIELD_LIST_REQUEST, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->teleportListCount == 0; }));
    game->SendRequest(MSG_BATTLEFIELD_TRAVEL_REQUEST, 0, 0, 1, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_BATTLEFIELD_TRAVEL_REQUEST).size() == 2; }));
    RunFrames(10);
    EXPECT_EQ(ServerBagCount("Gold"), gold - world::BattleFields()[0].cost);
}

TEST_F(WarOfficerTest, ATutelaryAngelCostsFiveMajesticPoints) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(OpenWarMenu());
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.majesticPoints = 4; });
    // Too few points: the server refuses, whatever the client believes.
    game->SendRequest(MSG_TUTELARY_ANGEL_REQUEST, 0, 0, 1, 0, 0, "Vesk", 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_ANGEL_REFUSED) == 1; }));
    // A kind outside the four is refused too.
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.majesticPoints = 5; });
    game->SendRequest(MSG_TUTELARY_ANGEL_REQUEST, 0, 0, 9, 0, 0, "Vesk", 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_ANGEL_REFUSED) == 2; }));
    EXPECT_EQ(ServerCharacter().majesticPoints, 5);

    game->upgradePoints = 5;  // as the server's point notice at the map entry would have set it
    ClickIn(DLG_WAR_NPC, 120, 157);  // "Receive a Tutelary Angel"
    EXPECT_EQ(game->dialogs[DLG_WAR_NPC].mode, 4);
    ClickIn(DLG_WAR_NPC, 120, 212);  // the DEX row
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_ANGEL_RECEIVED) == 1 && game->upgradePoints == 0; }));
    EXPECT_EQ(ServerCharacter().majesticPoints, 0);
    EXPECT_EQ(RequestsOf(MSG_TUTELARY_ANGEL_REQUEST).size(), 3u);
    // The angel's pendant of the stat chosen comes into the bag.
    ASSERT_TRUE(Play([&] { return BagCount("AngelicPandent(DEX)") == 1; }));
    EXPECT_EQ(ServerBagCount("AngelicPandent(DEX)"), 1);
}

}  // namespace
