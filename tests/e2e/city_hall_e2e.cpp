// The city hall with the whole client: citizenship refused below the level it asks and granted
// above it (the home town then in the profile and the save), Kessra's citizenship at its own
// officer, a journey for a citizen chosen from the travel list and paid in gold, a quest from its
// offer to its prize, and one cancelled, the prize gold a citizen earns, hero items paid in kills
// and contribution, and the change of play mode with its refusals.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "world/notify_ids.h"
#include "world/owner_types.h"

namespace {

using namespace e2e;

class CityHallTest : public WorldTest {
protected:
    // Stands before the officer of the map's hall and opens the officer's action menu.
    bool OpenOfficerMenu(const char* map = "torvale") {
        const tools::DemoSpot& hall = *tools::FindDemoWorldMap(map)->Spot("cityhall");
        if (!PutPlayer(map, hall.x, hall.y + 2)) return false;
        if (!Play([&] { return ViewCell(hall.x, hall.y).ownerType == OWNER_CITYHALL_OFFICER; })) return false;
        ClickCell(hall.x, hall.y);
        if (!Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0; })) return false;
        RunFrames(2);
        return true;
    }
    bool OpenCityHall(const char* map = "torvale") {
        if (!OpenOfficerMenu(map)) return false;
        ClickIn(DLG_NPC_ACTION, 50, 62);  // "Offer"
        return Play([&] { return game->dialogEnabled[DLG_CITY_HALL] != 0; });
    }
    // "Talk" in the officer's menu: the quest on offer (or the prize) comes back.
    void TalkToOfficer() {
        ASSERT_TRUE(OpenOfficerMenu());
        ClickIn(DLG_NPC_ACTION, 150, 62);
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
    // A citizen of the town whose hall is on the map, the city hall open at its menu.
    void BecomeCitizen(const char* map = "torvale") {
        SetLevel(world::Rules().citizenMinLevel);
        ASSERT_TRUE(OpenCityHall(map));
        ASSERT_EQ(AskCitizenship(), 3);
        ClickIn(DLG_CITY_HALL, 190, 300);  // close: back to the menu
    }
    void SetContribution(int points) {
        gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.contribution = points; });
    }
    // A request straight from the client, once the server has dealt with it.
    void Command(uint16_t command, int value2 = 0) {
        const size_t before = HandledOf(MSG_COMMAND, command).size();
        game->SendRequest(MSG_COMMAND, command, 0, value2, 0, 0, nullptr, 0);
        ASSERT_EQ(HandledOf(MSG_COMMAND, command).size(), before + 1);
        RunFrames(5);
    }
    // A monster slain by the player where it stands.
    void Slay(int ownerType) {
        const auto [x, y] = ServerCell();
        const std::string map = game->mapName;
        const uint16_t own = Body().id;
        const uint16_t m = gameServer.WithWorld([&](world::World& w) { return w.SpawnAt(map, ownerType, x + 2, y); });
        ASSERT_NE(m, 0);
        gameServer.WithWorld([&](world::World& w) { w.Strike(m, 10000, own, false); });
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

TEST_F(CityHallTest, AQuestFromItsOfferToItsPrize) {
    ASSERT_TRUE(EnterWorld());
    const world::QuestKind& quest = world::CityHallQuests()[0];
    TalkToOfficer();
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_NPC_TALK] != 0; }));
    EXPECT_EQ(game->dialogs[DLG_NPC_TALK].mode, quest.type);
    ClickIn(DLG_NPC_TALK, 60, 300);  // accept
    ASSERT_TRUE(Play([&] { return game->questType == quest.type && game->questRemaining == quest.count; }));
    EXPECT_EQ(game->questTargetType, quest.targetType);
    EXPECT_STREQ(game->questMapName, quest.map);
    EXPECT_EQ(ServerCharacter().quest, 0);

    // The quest's monsters slain where it says; another kind does not count.
    ASSERT_TRUE(PutPlayer(quest.map, 30, 60));
    const uint16_t own = Body().id;
    auto slay = [&](int type, int x) {
        const uint16_t m = gameServer.WithWorld([&](world::World& w) { return w.SpawnAt(quest.map, type, x, 62); });
        ASSERT_NE(m, 0);
        gameServer.WithWorld([&](world::World& w) { w.Strike(m, 10000, own, false); });
    };
    slay(14, 26);
    for (int k = 0; k < quest.count; ++k) slay(quest.targetType, 28 + 2 * k);
    ASSERT_TRUE(Play([&] { return game->questCompleted == 1 && game->dialogEnabled[DLG_QUEST] != 0; }));
    EXPECT_EQ(game->questRemaining, 0);
    // The count at the start, after each kill, and with the completed quest's record.
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_QUEST_COUNT), quest.count + 2);

    // Back at the city hall, the prize.
    const int gold = ServerBagCount("Gold");
    TalkToOfficer();
    ASSERT_TRUE(Play([&] { return game->questType == 0 && game->contribution == quest.contribution; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold + quest.prizeGold);
    EXPECT_EQ(ServerCharacter().quest, -1);

}

TEST_F(CityHallTest, AQuestTakenAndCancelledAtTheCityHall) {
    ASSERT_TRUE(EnterWorld());
    const world::QuestKind& quest = world::CityHallQuests()[0];
    TalkToOfficer();
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_NPC_TALK] != 0 && game->dialogs[DLG_NPC_TALK].mode == quest.type; }));
    ClickIn(DLG_NPC_TALK, 60, 300);
    ASSERT_TRUE(Play([&] { return game->questType == quest.type; }));
    // The city hall as the officer's "Offer" opens it (a second press on the officer from the
    // same cell does not always open the menu; see the note).
    game->OpenDialog(DLG_CITY_HALL, 0, 0, 0, nullptr);
    RunFrames(2);
    ClickIn(DLG_CITY_HALL, 120, 157);  // "Cancel the Quest."
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].mode, 8);
    ClickIn(DLG_CITY_HALL, 60, 300);
    ASSERT_TRUE(Play([&] { return game->questType == 0 && game->dialogs[DLG_QUEST].mode == 2; }));
    EXPECT_EQ(ServerCharacter().quest, -1);
    // Nothing left to cancel or accept.
    game->SendRequest(MSG_COMMAND, CMD_QUEST_ACCEPT, 0, 0, 0, 0, nullptr, 0);
    game->SendRequest(MSG_COMMAND, CMD_CANCEL_QUEST, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_COMMAND, CMD_CANCEL_QUEST).size() == 2; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_QUEST_CANCELLED), 1);
    EXPECT_EQ(ServerCharacter().quest, -1);
}

TEST_F(CityHallTest, PrizeGoldEarnedByACitizenAndTakenAtTheHall) {
    ASSERT_TRUE(EnterWorld());
    // A traveller is owed nothing for a kill.
    Slay(10);
    RunFrames(10);
    EXPECT_EQ(ServerCharacter().rewardGold, 0);
    BecomeCitizen();
    Slay(10);
    Slay(10);
    const int owed = 2 * world::Rules().prizeGoldPerKill;
    ASSERT_TRUE(Play([&] { return game->rewardGold == owed; }));
    EXPECT_EQ(ServerCharacter().rewardGold, owed);

    // The row, the offer with its sum, the confirmation.
    const int gold = ServerBagCount("Gold");
    ClickIn(DLG_CITY_HALL, 120, 107);  // "Take the Prize Gold."
    ASSERT_EQ(game->dialogs[DLG_CITY_HALL].mode, 5);
    ClickIn(DLG_CITY_HALL, 60, 300);
    ASSERT_TRUE(Play([&] { return game->rewardGold == 0 && BagCount("Gold") == gold + owed; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold + owed);
    EXPECT_EQ(ServerCharacter().rewardGold, 0);
    // Nothing is owed any more, and the row is not taken.
    Command(CMD_TAKE_PRIZE_GOLD);
    EXPECT_EQ(ServerBagCount("Gold"), gold + owed);
    ClickIn(DLG_CITY_HALL, 120, 107);
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].mode, 0);
}

TEST_F(CityHallTest, AHeroItemPaidInKillsAndContribution) {
    ASSERT_TRUE(EnterWorld());
    SetContribution(25);
    BecomeCitizen();
    // The map entry of the way to the hall brought the contribution.
    ASSERT_EQ(game->contribution, 25);
    const int kills = ServerCharacter().enemyKills;
    ASSERT_GE(kills, 150);

    ClickIn(DLG_CITY_HALL, 120, 132);  // "Take the HERO's items."
    ASSERT_EQ(game->dialogs[DLG_CITY_HALL].mode, 7);
    ClickIn(DLG_CITY_HALL, 120, 125 + 7);  // the helm: EK 150, contribution 20
    ASSERT_EQ(game->dialogs[DLG_CITY_HALL].mode, 11);
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].v[0], 403);  // Torvale, male
    ClickIn(DLG_CITY_HALL, 60, 300);
    ASSERT_TRUE(Play([&] { return BagCount("tHeroOfHelm(M)") == 1 && game->enemyKills == kills - 150; }));
    EXPECT_EQ(ServerBagCount("tHeroOfHelm(M)"), 1);
    EXPECT_EQ(ServerCharacter().enemyKills, kills - 150);
    EXPECT_EQ(ServerCharacter().contribution, 5);

    // Refused: what the points left do not pay, the other town's and the other gender's pieces,
    // an id that names no item. Nothing is taken for them.
    for (int id : {403, 423, 405, 404, 402, 999}) {
        SCOPED_TRACE(id);
        Command(CMD_TAKE_HERO_ITEM, id);
        EXPECT_EQ(ServerCharacter().enemyKills, kills - 150);
        EXPECT_EQ(ServerCharacter().contribution, 5);
    }
    EXPECT_EQ(ServerBagCount("tHeroOfHelm(M)"), 1);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_ITEM_ACQUIRED), 1);
}

TEST_F(CityHallTest, PlayModeChangedAndItsRefusals) {
    ASSERT_TRUE(EnterWorld());
    // A traveller has no play mode to change (checked once the server has dealt with the request).
    Command(CMD_CHANGE_PLAY_MODE);
    ASSERT_EQ(HandledOf(MSG_COMMAND, CMD_CHANGE_PLAY_MODE).size(), 1u);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_PLAY_MODE_CHANGED), 0);

    BecomeCitizen();
    ASSERT_EQ(game->isHunter, 0);
    ClickIn(DLG_CITY_HALL, 120, 182);  // "Change the play mode."
    ASSERT_EQ(game->dialogs[DLG_CITY_HALL].mode, 9);
    ClickIn(DLG_CITY_HALL, 60, 300);
    ASSERT_TRUE(Play([&] { return game->isHunter == 1; }));
    EXPECT_STREQ(game->townName, "torhunter");
    EXPECT_EQ(game->isCitizen, 1);
    EXPECT_EQ(ServerCharacter().town, "torhunter");
    EXPECT_NE(Body().status & 0x10000000u, 0u);
    // The war officer takes no civilian to the battle field.
    const std::pair<int, int> officer = gameServer.WithWorld([](world::World& w) {
        std::pair<int, int> at{-1, -1};
        for (const world::Creature* c : w.Creatures("torvale"))
            if (c->npc && c->npc->service == world::NpcService::WarOfficer) at = {c->x, c->y};
        return at;
    });
    ASSERT_NE(officer.first, -1);
    ASSERT_TRUE(PutPlayer("torvale", officer.first, officer.second + 2));
    game->SendRequest(MSG_BATTLEFIELD_TRAVEL_REQUEST, 0, 0, world::BattleFields()[0].id, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_TRAVEL_REFUSED) == 1; }));
    RunFrames(5);
    EXPECT_STREQ(game->mapName, "torvale");
    const tools::DemoSpot& hall = *tools::FindDemoWorldMap("torvale")->Spot("cityhall");
    ASSERT_TRUE(PutPlayer("torvale", hall.x, hall.y + 2));

    // A civilian above the level may still take up arms; a combatant there cannot go back.
    SetLevel(world::Rules().civilianMaxLevel + 1);
    Command(CMD_CHANGE_PLAY_MODE);
    ASSERT_TRUE(Play([&] { return game->isHunter == 0; }));
    EXPECT_EQ(ServerCharacter().town, "torvale");
    EXPECT_EQ(Body().status & 0x10000000u, 0u);
    Command(CMD_CHANGE_PLAY_MODE);
    EXPECT_EQ(ServerCharacter().town, "torvale");
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_PLAY_MODE_CHANGED), 2);

    // Nor while a war runs, nor away from the hall.
    SetLevel(world::Rules().citizenMinLevel);
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.StartWar(); }));
    Command(CMD_CHANGE_PLAY_MODE);
    EXPECT_EQ(ServerCharacter().town, "torvale");
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.EndWar(); }));
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    Command(CMD_CHANGE_PLAY_MODE);
    EXPECT_EQ(ServerCharacter().town, "torvale");
}

TEST_F(CityHallTest, CitizenshipOfKessraAtItsOwnHall) {
    ASSERT_TRUE(EnterWorld());
    SetContribution(20);
    BecomeCitizen(tools::kDemoMapName);
    EXPECT_STREQ(game->townName, "kessra");
    EXPECT_EQ(game->townSide, 0);
    EXPECT_EQ(ServerCharacter().town, "kessra");
    // Kessra's pieces are the ones listed for its citizens.
    ClickIn(DLG_CITY_HALL, 120, 132);
    ClickIn(DLG_CITY_HALL, 120, 125 + 7);
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].v[0], 405);
    ClickIn(DLG_CITY_HALL, 60, 300);
    ASSERT_TRUE(Play([&] { return BagCount("kHeroOfHelm(M)") == 1; }));
    // No journey to the place one stands in.
    const int gold = ServerBagCount("Gold");
    for (const world::TravelDestination& to : world::TownTravels())
        if (to.map == std::string(tools::kDemoMapName)) game->SendRequest(MSG_TRAVEL_REQUEST, 0, 0, to.id, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_TRAVEL_REFUSED) == 1; }));
    EXPECT_EQ(ServerBagCount("Gold"), gold);

    // Torvale's hall pays no prize to Kessra's citizens.
    Slay(10);
    ASSERT_TRUE(Play([&] { return game->rewardGold == world::Rules().prizeGoldPerKill; }));
    const tools::DemoSpot& hall = *tools::FindDemoWorldMap("torvale")->Spot("cityhall");
    ASSERT_TRUE(PutPlayer("torvale", hall.x, hall.y + 2));
    Command(CMD_TAKE_PRIZE_GOLD);
    EXPECT_EQ(ServerCharacter().rewardGold, world::Rules().prizeGoldPerKill);
}

TEST_F(CityHallTest, ATravellerStopsBelowTheLevelCapUntilACitizen) {
    ASSERT_TRUE(EnterWorld());
    const int cap = world::Rules().travellerMaxLevel;
    gameServer.WithWorld([&](world::World& w) {
        world::Character& c = w.FindSessionMutable(kCharacter)->character;
        c.level = cap;
        c.experience = world::ExperienceForLevel(cap) - 1;
    });
    Slay(10);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_TRAVELER_LEVEL_CAP) == 1; }));
    EXPECT_EQ(ServerCharacter().level, cap);
    EXPECT_GE(ServerCharacter().experience, world::ExperienceForLevel(cap));
    // A citizen goes on: the next kill brings the level held back.
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.town = "torvale"; });
    Slay(10);
    ASSERT_TRUE(Play([&] { return game->level == cap + 1; }));
    EXPECT_EQ(ServerCharacter().level, cap + 1);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_TRAVELER_LEVEL_CAP), 1);
}

}  // namespace
