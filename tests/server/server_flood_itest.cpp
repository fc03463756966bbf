// The test servers under a flood, on real loopback sockets: a client that never logs in and sends
// 200,000 requests leaves each server with a bounded record of them and still serving a log-in;
// a client that stops reading is dropped once 4 MB wait for it, and the rest go on.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "peer/game_server.h"
#include "peer/login_server.h"
#include "peer/peer_server.h"
#include "peer/raw_client.h"
#include "peer/world/world_protocol.h"

namespace {

constexpr int kFlood = 200000;
constexpr int kWaitMs = 60000;

uint16_t SubType(const std::vector<uint8_t>& m) { return CMessageReader(m.data(), static_cast<int>(m.size())).Command(); }

TEST(ServerFlood, TheGameServerKeepsABoundedRecordAndStillLetsAPlayerIn) {
    peer::GameServer game;
    game.EnableWorld(1, false);
    ASSERT_TRUE(game.Start());
    peer::RawClient flood;
    ASSERT_TRUE(flood.Connect(game.Port()));
    world::MessageBuilder keepalive(MSG_KEEPALIVE, 0);
    ASSERT_TRUE(flood.Send(keepalive.U32(1).Take(), 0, kFlood));
    ASSERT_TRUE(game.WaitForHandled(kFlood, kWaitMs));
    EXPECT_EQ(game.RequestsReceived(), static_cast<uint64_t>(kFlood));
    EXPECT_LE(game.Requests().size(), peer::RequestRecord<peer::GameRequest>::kKept);
    EXPECT_LE(game.HandledRequests().size(), peer::RequestRecord<peer::GameRequest>::kKept);

    peer::RawClient player;
    ASSERT_TRUE(player.Connect(game.Port()));
    world::MessageBuilder enter(MSG_ENTER_WORLD, 0);
    enter.Text("Hero", 10).Text("demo", 10).Text("pw", 10).U8(0);
    for (int i = 0; i < 16; ++i) enter.U8(0);
    ASSERT_TRUE(player.Send(enter.U32(0).U8(0).Take(), 0x11));
    const std::vector<uint8_t> reply = player.ReadUntil(MSG_ENTER_WORLD_REPLY, kWaitMs);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(SubType(reply), MSGTYPE_CONFIRM);
}

TEST(ServerFlood, TheLoginServerKeepsABoundedRecordAndStillAnswersALogIn) {
    peer::LoginServer login;
    login.AddAccount("demo", "secret");
    ASSERT_TRUE(login.Start());
    peer::RawClient flood;
    ASSERT_TRUE(flood.Connect(login.Port()));
    world::MessageBuilder junk(0x12345678u, 0);
    ASSERT_TRUE(flood.Send(junk.U32(7).Take(), 0x21, kFlood));
    ASSERT_TRUE(login.WaitForHandled(kFlood, kWaitMs));
    EXPECT_LE(login.Requests().size(), peer::RequestRecord<peer::LoginRequest>::kKept);

    peer::RawClient player;
    ASSERT_TRUE(player.Connect(login.Port()));
    world::MessageBuilder request(MSG_LOGIN, 0);
    ASSERT_TRUE(player.Send(request.Text("demo", 10).Text("secret", 10).Text("WS1", 30).Take(), 0x33));
    const std::vector<uint8_t> reply = player.Read(kWaitMs);
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(SubType(reply), LOGRES_CHARACTER_LIST);
}

TEST(ServerFlood, AClientThatStopsReadingIsDroppedAndTheOthersAreServed) {
    peer::PeerServer server;
    std::atomic<int> ended{0};
    // Every request is answered with a frame of the largest size.
    server.SetMessageHandler([](peer::PeerServer& s, int connection, const uint8_t*, int, uint8_t) {
        std::vector<uint8_t> big(30000, 0x5A);
        s.Send(connection, big.data(), static_cast<int>(big.size()), 0);
    });
    server.SetDisconnectHandler([&](peer::PeerServer&, int) { ++ended; });
    ASSERT_TRUE(server.Start());
    peer::RawClient deaf, reader;
    ASSERT_TRUE(deaf.Connect(server.Port()));
    ASSERT_TRUE(reader.Connect(server.Port()));
    ASSERT_TRUE(server.WaitForConnections(2, kWaitMs));
    // 30 MB of answers asked for and never read.
    deaf.Send({1, 2, 3, 4, 5, 6}, 0, 1000);
    ASSERT_TRUE(server.WaitForOpenConnections(1, kWaitMs));
    EXPECT_EQ(server.DroppedForQueue(), 1);
    ASSERT_TRUE(reader.Send({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(reader.Read(kWaitMs).size(), 30000u);
    // Its end was told (by the time a later request was answered).
    EXPECT_EQ(ended.load(), 1);
}

}  // namespace
