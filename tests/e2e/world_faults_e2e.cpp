// Faults on purpose in the middle of the demo world with the whole client: right after the map
// entry, in the middle of a walk, and while the sale dialog waits for its quote's answer. Each ends
// in the connection-lost screen or in messages passed over, never in a crash, a hang or a player
// whose state the fault changed.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

struct FaultCase {
    const char* name;
    peer::Misbehaviour mode;
    bool flood;
    bool losesConnection;  // the defined end: the connection-lost screen; otherwise play goes on
};

const FaultCase kCases[] = {
    {"split at every byte", peer::Misbehaviour::SplitEveryByte, false, false},
    {"flood of notices", peer::Misbehaviour::None, true, false},
    {"head too long", peer::Misbehaviour::HeadTooLong, false, true},
    {"head too short", peer::Misbehaviour::HeadTooShort, false, true},
    {"early close", peer::Misbehaviour::EarlyClose, false, true},
    {"garbage", peer::Misbehaviour::Garbage, false, false},
    {"silence", peer::Misbehaviour::Silence, false, false},
};

class WorldFaultTest : public WorldTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The clock runs on long enough for the one-second checks, the servers settled between frames.
    void RunOut() {
        for (int i = 0; i < 30 && Mode() != MODE_CONNECTION_LOST; ++i) {
            RunUntil([] { return false; }, kit::RunLimits{20, 50, 2000});
            Settle(2000);
        }
    }
    void ExpectDefinedEnd(const FaultCase& c) {
        if (c.losesConnection) {
            EXPECT_EQ(Mode(), MODE_CONNECTION_LOST) << c.name;
        } else {
            EXPECT_TRUE(Mode() == MODE_IN_GAME || Mode() == MODE_CONNECTION_LOST) << c.name << ": mode " << int(Mode());
        }
    }
};

TEST_P(WorldFaultTest, RightAfterTheMapEntry) {
    const FaultCase& c = GetParam();
    gameServer.ArmFault(peer::FaultPoint::AfterMapEntry, c.mode, c.flood);
    ASSERT_TRUE(Launch() && Screen(MODE_MAIN_MENU, 200));
    LogIn();
    Click(at::kStart);
    ASSERT_TRUE(AwaitServer([&] { return gameServer.FaultStruck(); }));
    RunOut();
    ExpectDefinedEnd(c);
    if (Mode() == MODE_IN_GAME) {
        EXPECT_STREQ(game->mapName, "default");
    }
}

TEST_P(WorldFaultTest, InTheMiddleOfAWalk) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    gameServer.ArmFault(peer::FaultPoint::MidWalk, c.mode, c.flood);
    ClickCell(60, 65);
    ASSERT_TRUE(Play([&] { return gameServer.FaultStruck(); }));
    RunOut();
    ExpectDefinedEnd(c);
    // The walk went where the server let it: never off the road, never past the cell clicked.
    EXPECT_EQ(game->playerX, 60);
    EXPECT_GE(game->playerY, 60);
    EXPECT_LE(game->playerY, 65);
}

TEST_P(WorldFaultTest, WhileTheSaleDialogWaits) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(EnterWorld());
    const tools::DemoSpot& shop = *tools::FindDemoWorldMap("torvale")->Spot("shop");
    ASSERT_TRUE(PutPlayer("torvale", shop.x + 1, shop.y + 1));
    int dagger = -1;
    for (int k = 0; k < MAX_BAG_ITEMS; ++k)
        if (game->bagItems[k] && std::strcmp(game->bagItems[k]->name, "Dagger") == 0) dagger = k;
    ASSERT_GE(dagger, 0);
    const int gold = ServerBagCount("Gold");
    gameServer.ArmFault(peer::FaultPoint::DialogWaiting, c.mode, c.flood);
    game->SendRequest(MSG_COMMAND, CMD_SELL_QUERY, 0, dagger, 0, 1, "Dagger", 0);  // one dagger, as the bag offers it
    ASSERT_TRUE(AwaitServer([&] { return gameServer.FaultStruck(); }));
    RunOut();
    // The player answers the dialog, and the answer's reply meets the fault.
    const int price = game->dialogs[DLG_SELL_REPAIR].v[2];
    if (Mode() == MODE_IN_GAME) game->SendRequest(MSG_COMMAND, CMD_SELL_CONFIRM, 0, dagger, 1, price, "Dagger", 0);
    RunOut();
    ExpectDefinedEnd(c);
    // The server either kept the dagger or sold it for its price: no gold lost or made.
    if (gameServer.WithWorld([](world::World& w) { return w.FindSession(kCharacter) != nullptr; })) {
        if (ServerBagCount("Dagger") == 1) {
            EXPECT_EQ(ServerBagCount("Gold"), gold);
        } else {
            EXPECT_EQ(ServerBagCount("Gold"), gold + price);
        }
    }
    // A client still in the world shows what the server holds.
    if (Mode() == MODE_IN_GAME && !c.flood && c.mode == peer::Misbehaviour::SplitEveryByte) {
        EXPECT_TRUE(Play([&] { return BagCount("Gold") == ServerBagCount("Gold"); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, WorldFaultTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalpha(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

}  // namespace
