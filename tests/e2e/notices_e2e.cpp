// The server's smaller notices with the whole client: a fight trains the weapon's skill and shows
// the monster's health, the guide map learns the monster areas and exits of the map entered; the
// chat commands answer with the player count, a player's place, the glory panel, the safe attack
// mode, evaluations and the refusal of staff commands, and too many shouts ban the shouter; a worn
// out weapon comes off and is repaired with everything else, gifts go to a computer player and a
// stack thrown before a monster lies on the ground; the portal opens and closes; the console's
// announcement, debug values and forced recall; a majestic point given up for stats.
#include <cstring>
#include "world_fixture.h"
#include "peer/world/world_console.h"
#include "platform/msg.h"
#include "world/notify_ids.h"
#include "world/notify_tables.h"

namespace {

using namespace e2e;

constexpr int kSlime = 10;
constexpr int kShortSwordSkill = 7;

class NoticesTest : public WorldTest {
protected:
    bool UpperLineShows(const std::string& text) const {
        for (const CEventLine& line : game->topEventLines)
            if (text == line.text) return true;
        return false;
    }
    int SlotOf(const char* name) const {
        for (int k = 0; k < 50; ++k)
            if (game->bagItems[k] && std::strcmp(game->bagItems[k]->name, name) == 0) return k;
        return -1;
    }
    uint16_t SlimeNextToPlayer() {
        const uint16_t slime = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", kSlime, 31, 60); });
        EXPECT_TRUE(Play([&] { return ViewCell(31, 60).ownerType == kSlime; }));
        return slime;
    }
    // To a free cell near (x, y) of a map, the client there too.
    bool GoNear(const std::string& map, int x, int y) {
        if (!gameServer.WithWorld([&](world::World& w) { return w.MovePlayer(kCharacter, map, x, y); })) return false;
        return AwaitServer([&] { return map == game->mapName && std::make_pair(game->playerX, game->playerY) == ServerCell(); });
    }
    world::Creature Maren() {
        return gameServer.WithWorld([](world::World& w) { return *w.FindCreature(w.FindComputerPlayer("Maren")->body); });
    }
    bool Dead(uint16_t id) {
        return gameServer.WithWorld([&](world::World& w) { return !w.FindCreature(id)->alive; });
    }
};

TEST_F(NoticesTest, AFightTrainsTheSkillShowsTheMonstersHealthAndTheGuideMapKnowsTheMap) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    // The hunting ground's monster areas and its one exit, on the guide map.
    int areas = 0;
    for (const world::MonsterSpawn& spawn : world::MonsterSpawns()) areas += std::string(spawn.map) == "huntzone1";
    ASSERT_TRUE(Play([&] { return spawnIconCount == areas && mapLabelCount == 1; }));
    EXPECT_STREQ(mapLabelText[0], "torvale");
    EXPECT_EQ(spawnIconType[0], world::MonsterSpawns()[0].ownerType);

    // Blows at a slime: its health falls on the client's side, the skill of the sword in hand moves.
    EXPECT_EQ(game->skillMastery[kShortSwordSkill], 0);
    const uint16_t slime = SlimeNextToPlayer();
    bool hurt = false;
    ASSERT_TRUE(StrikeUntil(31, 60, [&] {
        hurt = hurt || (monsterHpTime[slime] != 0 && monsterHpPercent[slime] < 100);
        return Dead(slime);
    }));
    EXPECT_TRUE(hurt);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_MONSTER_HP) > 0 && lastHpReportId == 0; }));
    EXPECT_EQ(monsterHpTime[slime], 0u);  // gone
    EXPECT_TRUE(skillProgress[kShortSwordSkill] > 0 || game->skillMastery[kShortSwordSkill] > 0);

    // Enough blows and the skill is learned, shown in the skill list.
    for (int i = 0; i < 4 && game->skillMastery[kShortSwordSkill] == 0; ++i) {
        const uint16_t next = SlimeNextToPlayer();
        ASSERT_TRUE(StrikeUntil(31, 60, [&] { return Dead(next); }));
    }
    ASSERT_TRUE(Play([&] { return game->skillMastery[kShortSwordSkill] == 1; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_SKILL_LEARNED), 1);
    EXPECT_EQ(ServerCharacter().skills[kShortSwordSkill], 1);

    // The skill list's marker picks the skill shown as in use (fishing, the second row).
    game->OpenDialog(DLG_SKILL_LIST, 0, 0, 0, nullptr);
    RunFrames(2);
    ClickIn(DLG_SKILL_LIST, 225, 45 + 15 * 1 + 6);
    ASSERT_TRUE(Play([&] { return game->activeSkill == 1; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_SKILL_IN_USE), 1);
}

TEST_F(NoticesTest, ChatCommandsAnswerAndShoutingTooOftenBans) {
    ASSERT_TRUE(EnterWorld());
    Say("/who");
    ASSERT_TRUE(Play([&] { return LowerLineShows("Total players connected: 4."); }));  // and three computer players

    ASSERT_TRUE(GoNear("torvale", Maren().x + 2, Maren().y + 2));
    const world::Creature maren = Maren();
    Say("/find Maren");
    const std::string where = "Player Maren is connected to the torvale(" + std::to_string(maren.x) + " " + std::to_string(maren.y) + ").";
    ASSERT_TRUE(Play([&] { return LowerLineShows(where) && game->mapMarkerTime != 0; }));
    EXPECT_EQ(game->mapMarkerX, maren.x);
    EXPECT_EQ(game->mapMarkerY, maren.y);
    Say("/find Nobody");
    ASSERT_TRUE(Play([&] { return LowerLineShows("Player Nobody is not connected to the game server"); }));

    Say("/glory");
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_SERVER_PANEL] != 0; }));
    EXPECT_STREQ(infoPanelTitle, "Glory");
    EXPECT_STREQ(infoPanelLabel[0], "");  // no command behind the line
    EXPECT_STREQ(infoPanelValue[0], "Glory points: 0");
    EXPECT_EQ(game->dialogs[DLG_SERVER_PANEL].height, infoPanelLineCount * 17 + 70);

    Say("/safeattack");
    ASSERT_TRUE(Play([&] { return game->safeAttackMode == 1; }));
    EXPECT_TRUE(LowerLineShows("Safe attack mode activated."));

    Say("/kick Maren");
    ASSERT_TRUE(Play([&] { return LowerLineShows("You can't use the administrative command."); }));

    // A traveller may not evaluate; a citizen may, once in a while.
    Say("/good Maren");
    ASSERT_TRUE(Play([&] { return LowerLineShows("You must be a friendly citizen to evaluate other players."); }));
    gameServer.WithWorld([](world::World& w) { w.FindSessionMutable(kCharacter)->character.town = "torvale"; });
    Say("/good Maren");
    ASSERT_TRUE(Play([&] { return LowerLineShows("You gave a good evaluation to Maren!"); }));
    Say("/bad Tobin");
    ASSERT_TRUE(Play([&] { return LowerLineShows("You can evaluate other players after 60 seconds."); }));

    // Four shouts at once: no more chat for a while.
    for (int i = 0; i < 4; ++i) Say("!buying bread");
    ASSERT_TRUE(Play([&] { return LowerLineShows("You got a penalty that you can't chat for 30seconds"); }));
    // Chat lines, none more while banned: checked once the server has dealt with the line.
    const int lines = SentCount(MSG_CHAT);
    const size_t said = HandledOf(MSG_CHAT).size();
    Say("hello?");
    ASSERT_EQ(HandledOf(MSG_CHAT).size(), said + 1);
    RunFrames(20);
    EXPECT_EQ(SentCount(MSG_CHAT), lines);
    EXPECT_FALSE(LowerLineShows("hello?"));
}

TEST_F(NoticesTest, AWornOutWeaponComesOffIsRepairedAndItemsGoToOthers) {
    ASSERT_TRUE(EnterWorld());
    const int sword = SlotOf("ShortSword");
    ASSERT_GE(sword, 0);
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.bag[static_cast<size_t>(sword)]->endurance = 1; });
    SlimeNextToPlayer();
    ASSERT_TRUE(StrikeUntil(31, 60, [&] { return SentCount(MSG_NOTIFY, NOTE_ITEM_WORN_OUT) == 1; }));
    ASSERT_TRUE(Play([&] { return game->itemEquipped[sword] == 0; }));
    EXPECT_EQ(game->bagItems[sword]->endurance, 0);
    EXPECT_FALSE(ServerCharacter().bag[static_cast<size_t>(sword)]->worn);

    // Gold given to a slime is thrown on the ground before it.
    const uint16_t slime = gameServer.WithWorld([](world::World& w) {
        const world::Creature* old = w.FindCreatureAt("huntzone1", 31, 60);
        return old && old->alive ? old->id : w.SpawnAt("huntzone1", kSlime, 31, 60);
    });
    const int gold = BagCount("Gold");
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, SlotOf("Gold"), 5, 31, 60, "Gold", slime);
    ASSERT_TRUE(Play([&] { return BagCount("Gold") == gold - 5 && LowerLineShows("You threw 5 Gold away on the ground."); }));
    EXPECT_TRUE(gameServer.WithWorld([](world::World& w) {
        const world::MapState& hunt = *w.FindMap("huntzone1");
        const auto cell = hunt.ground.find(hunt.Cell(31, 60));
        if (cell == hunt.ground.end()) return false;
        for (const world::GroundItem& g : cell->second)
            if (g.name == "Gold" && g.count == 5) return true;
        return false;
    }));

    // At the blacksmith everything worn is repaired at once.
    const tools::DemoSpot& smith = *tools::FindDemoWorldMap("torvale")->Spot("blacksmith");
    ASSERT_TRUE(GoNear("torvale", smith.x + 2, smith.y));
    const int before = BagCount("Gold");
    game->SendRequest(MSG_COMMAND, CMD_REPAIR_ALL, 0, 24, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_REPAIR_ALL_RESULT) == 1; }));
    const int paid = before - ServerBagCount("Gold");
    EXPECT_GT(paid, 0);
    ASSERT_TRUE(Play([&] { return LowerLineShows("Repaired 1 items for " + std::to_string(paid) + " gold."); }));
    EXPECT_GT(game->bagItems[sword]->endurance, 0);
    game->SendRequest(MSG_COMMAND, CMD_REPAIR_ALL, 0, 24, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return LowerLineShows("Nothing to repair here."); }));

    // Gold and a loaf of bread to Maren go into her bag.
    ASSERT_TRUE(GoNear("torvale", Maren().x + 1, Maren().y + 1));
    const world::Creature maren = Maren();
    auto marenHas = [&](const char* name) {
        return gameServer.WithWorld([&](world::World& w) {
            int n = 0;
            for (const auto& item : w.FindComputerPlayer("Maren")->bag) n += item && item->name == name ? item->count : 0;
            return n;
        });
    };
    const int marenGold = marenHas("Gold"), left = BagCount("Gold");
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, SlotOf("Gold"), 10, maren.x, maren.y, "Gold", maren.id);
    ASSERT_TRUE(Play([&] { return LowerLineShows("You gave 10 Gold to Maren."); }));
    EXPECT_EQ(BagCount("Gold"), left - 10);
    EXPECT_EQ(marenHas("Gold"), marenGold + 10);
    const int bread = BagCount("Bread"), marenBread = marenHas("Bread");
    game->SendRequest(MSG_COMMAND, CMD_GIVE_ITEM, SlotOf("Bread"), 1, maren.x, maren.y, "Bread", maren.id);
    ASSERT_TRUE(Play([&] { return BagCount("Bread") == bread - 1; }));
    EXPECT_EQ(marenHas("Bread"), marenBread + 1);
}

TEST_F(NoticesTest, ThePortalOpensAndCloses) {
    ASSERT_TRUE(EnterWorld());
    gameServer.WithWorld([](world::World& w) { w.SetPortalOpen(true); });
    ASSERT_TRUE(Play([&] { return game->gateX == world::DemoPortalGate().x; }));
    EXPECT_EQ(game->gateY, world::DemoPortalGate().y);
    EXPECT_STREQ(game->gateMapName, "torvale");
    EXPECT_STREQ(game->topMessage, "The portal to the Glimmerton is opened.");
    EXPECT_TRUE(UpperLineShows("A portal has opened beside the square of Torvale."));
    gameServer.WithWorld([](world::World& w) { w.SetPortalOpen(false); });
    ASSERT_TRUE(Play([&] { return game->gateX == -1; }));
    EXPECT_STREQ(game->topMessage, "The portal to the Glimmerton is closed.");
}

TEST_F(NoticesTest, TheConsoleAnnouncesRecallsAndShowsDebugValuesAndAMajesticPointLowersStats) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(GoNear("huntzone1", 30, 60));
    auto console = [&](const std::string& line) {
        gameServer.WithWorld([&](world::World& w) { return world::RunConsoleLine({&w}, line); });
    };
    console("broadcast The gates close at dusk");
    ASSERT_TRUE(Play([&] { return std::strcmp(serverBannerText, "The gates close at dusk") == 0; }));
    EXPECT_TRUE(LowerLineShows("The gates close at dusk"));

    console("debug Hero");
    const std::pair<int, int> cell = ServerCell();
    ASSERT_TRUE(Play([&] {
        return UpperLineShows(std::to_string(cell.first) + " " + std::to_string(cell.second) + " " + std::to_string(game->hp) + " " +
                              std::to_string(game->mp) + " 0");
    }));

    console("recall Hero");
    ASSERT_TRUE(Play([&] { return LowerLineShows("You have 1 minutes to get forced recall. Recall is not available in the opposite town."); }));
    Ticks(world::Rules().forcedRecallTicks);
    ASSERT_TRUE(Play([&] { return std::string(game->mapName) == "torvale"; }));
    EXPECT_TRUE(LowerLineShows("Time has run out, you are forced to recall"));

    // A majestic point given up for two points of strength and one of intelligence.
    gameServer.WithWorld([](world::World& w) {
        world::Character& c = w.FindSessionMutable(kCharacter)->character;
        c.majesticPoints = 1;
        c.str = 14;
        c.intel = 12;
    });
    const int points = game->statPoints;
    game->majesticStatChoices[0] = 1;
    game->majesticStatChoices[1] = 1;
    game->majesticStatChoices[2] = 3;
    game->SendRequest(MSG_MAJESTIC_STATS, 0, 0, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return game->strength == 12 && game->intelligence == 11; }));
    EXPECT_TRUE(LowerLineShows("Your stat has been changed."));
    EXPECT_NE(game->statPoints, points);
    EXPECT_EQ(game->upgradePoints, 0);
}

}  // namespace
