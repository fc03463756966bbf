// The server transfer with the whole client: a second game server holds the hunting ground; the
// teleport gate of the town sends the player through the login server to it, where the character
// enters with a new ticket, its state along, and plays on; the gate back leads to the first server.
#include "world_fixture.h"
#include "demo_maps.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

class TransferTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        second.EnableWorld(7, false);
        PaceOnClientClock(second);
        second.SetRecordSent(true);
        second.SetLoginServer(&login);
        second.ShareCharacters(gameServer);
        ASSERT_TRUE(second.Start());
        SettleAlsoOn(second.Framing());
    }
    void TearDown() override {
        second.Stop();
        WorldTest::TearDown();
    }
    // Once the login server listens: the hunting ground is the second server's, the rest the first's.
    void SplitTheWorld() {
        const std::set<std::string> hunt{tools::kDemoHuntName}, rest{tools::kDemoMapName, tools::kDemoTownName};
        login.SetMapServer(tools::kDemoHuntName, "127.0.0.1", second.Port());
        gameServer.WithWorld([&](world::World& w) { w.SetMapsElsewhere(hunt, "127.0.0.1", login.Port()); });
        second.WithWorld([&](world::World& w) { w.SetMapsElsewhere(rest, "127.0.0.1", login.Port()); });
    }
    const tools::DemoTeleport& Gate(const char* from, const char* to) {
        for (const tools::DemoTeleport& t : tools::FindDemoWorldMap(from)->teleports)
            if (t.toMap == to) return t;
        ADD_FAILURE() << "no gate from " << from << " to " << to;
        static const tools::DemoTeleport none;
        return none;
    }
    // Waits through the reconnection for the map entry of the map.
    bool ArriveOn(const std::string& map) {
        return Play([&] { return Mode() == MODE_IN_GAME && map == game->mapName && game->commandReady == 1; }, 3000);
    }

    peer::GameServer second;
};

TEST_F(TransferTest, TheGateLeadsToTheSecondServerAndBack) {
    ASSERT_TRUE(EnterWorld());
    SplitTheWorld();
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.level = 7; });
    const int gold = ServerBagCount("Gold");

    const tools::DemoTeleport& out = Gate(tools::kDemoTownName, tools::kDemoHuntName);
    ASSERT_TRUE(PutPlayer(tools::kDemoTownName, out.x - 2, out.y));
    ClickCell(out.x, out.y);
    ASSERT_TRUE(ArriveOn(tools::kDemoHuntName)) << "mode " << int(Mode()) << ", map " << game->mapName;

    // The first server told the client where to go and let the character go.
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_SERVER_TRANSFER), 1);
    EXPECT_EQ(CellOn(gameServer).first, -1);
    // The login server was asked for the map with the transfer's sub-type.
    bool asked = false;
    for (const peer::LoginRequest& r : login.Requests()) {
        if (r.msgId != MSG_ENTER_GAME || r.command != LOGREQ_ENTER_GAME_TRANSFER) continue;
        ASSERT_GE(r.payload.size(), 26u);
        asked = std::string(reinterpret_cast<const char*>(&r.payload[16])) == tools::kDemoHuntName;
    }
    EXPECT_TRUE(asked);
    // The second server took its ticket; the character came with its state.
    std::vector<uint32_t> ids;
    for (const peer::GameRequest& r : second.Requests()) ids.push_back(r.msgId);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], MSG_ENTER_WORLD);
    EXPECT_EQ(ids[1], MSG_MAP_ENTRY_REQUEST);
    const int x = std::max(out.toX, 19), y = std::max(out.toY, 17);
    EXPECT_EQ(CellOn(second), std::make_pair(x, y));
    EXPECT_EQ(game->playerX, x);
    EXPECT_EQ(game->playerY, y);
    ASSERT_TRUE(Play([&] { return game->level == 7 && BagCount("Gold") == gold; }));

    // Play goes on on the second server: a walk of two cells.
    ClickCell(x + 2, y);
    ASSERT_TRUE(Play([&] { return CellOn(second) == std::make_pair(x + 2, y) && game->playerX == x + 2; }));
    size_t steps = 0;
    for (const peer::GameRequest& r : second.Requests()) steps += r.msgId == MSG_MOTION;
    EXPECT_GE(steps, 2u);

    // The gate home is the first server's again: back the two cells, then along the road to it.
    const tools::DemoTeleport& back = Gate(tools::kDemoHuntName, tools::kDemoTownName);
    ClickCell(x, y);
    ASSERT_TRUE(Play([&] { return CellOn(second) == std::make_pair(x, y) && game->playerX == x; }));
    ClickCell(back.x, back.y);
    ASSERT_TRUE(ArriveOn(tools::kDemoTownName)) << "mode " << int(Mode()) << ", map " << game->mapName;
    EXPECT_EQ(CellOn(second).first, -1);
    EXPECT_EQ(CellOn(gameServer), std::make_pair(back.toX, back.toY));
    EXPECT_EQ(game->level, 7);
}

}  // namespace
