// The test kit's turn under a steady flood of messages: it is the program's own turn, so frames
// run between the messages as they do for a user.
#include <gtest/gtest.h>
#include <algorithm>
#include "core/entry.h"
#include "core/xsocket.h"
#include "kit/client_harness.h"
#include "peer/flood_peer.h"

namespace {

class FloodTurnsTest : public kit::ClientTest {};

TEST_F(FloodTurnsTest, FramesRunWhileNoticesKeepComing) {
    ASSERT_TRUE(Launch());
    peer::FloodPeer flood;
    game->gameSocket = new XSocket(g_mainWindow);
    ASSERT_EQ(game->gameSocket->Connect("127.0.0.1", flood.Port(), WM_USER_GAMESOCKETEVENT), 1);
    game->gameSocket->AllocateBuffers();
    ASSERT_TRUE(AwaitServer([&] { return game->gameSocket && game->gameSocket->connected; }));
    // Kept in the world while the notices come in.
    game->logoutCountdown = -1;
    game->restartCountdown = -1;
    game->SetGameMode(MODE_IN_GAME);
    ASSERT_TRUE(AwaitServer([&] { return game->mp > 0; }));

    // Each notice carries its running number where the client keeps its mana points.
    const int32_t first = game->mp;
    int32_t last = first;
    const int presented = Host().presentCount;
    // Turns until five frames were presented and a thousand notices read: on a loaded machine
    // either can come first, but both must come.
    for (int turn = 0; turn < 2000000 && (Host().presentCount < presented + 5 || last <= first + 1000);
         ++turn) {
        Turn();
        last = std::max(last, game->mp);
    }
    EXPECT_GE(Host().presentCount, presented + 5);
    EXPECT_GT(last, first + 1000);
    ASSERT_NE(game->gameSocket, nullptr);
    EXPECT_TRUE(game->gameSocket->connected);
    // Closed before the peer goes, so that its last write does not wait for a reader.
    delete game->gameSocket;
    game->gameSocket = nullptr;
}

}  // namespace
