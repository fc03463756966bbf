// Game socket events, the first request of each connection, the enter-world reply, and a
// connection that fails while its own message is being handled.
#include <cstring>
#include <vector>
#include "conn_fixture.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/payload.h"

namespace {

using kit::Payload;

// Runs the game connection's event handler against fake sockets and checks what it leaves behind:
// the game mode, the socket pointers and the frames sent. SetUp opens a ready connection and keeps
// its handle; Receive queues one framed message and raises read events for it, while tests that
// need other events, or a look between two reads, call HandleGameSocketMessage themselves. Sent
// frames pile up in the fake until cleared, so a test that counts them has to know what went out
// before.
class GameSocketTest : public ConnGameTest {
protected:
    void SetUp() override {
        ConnGameTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Kept apart from gameSocket, because that pointer becomes null when the connection is
        // lost and the tests still ask the fake about the handle.
        gameHandle = game->gameSocket->socketHandle;
        std::strcpy(game->playerName, "Hero");
    }
    // Feeds one frame and delivers read events until it has been taken off the socket.
    void Receive(const Payload& p, uint8_t key = 0) {
        sockets.Feed(gameHandle, kit::Frame(p.bytes, key));
        // The loop stops early if the first event costs the game its connection.
        for (int i = 0; i < 2 && game->gameSocket; ++i) {
            game->HandleGameSocketMessage(static_cast<WPARAM>(gameHandle), host::WSAMAKESELECTREPLY(host::FD_READ, 0));
        }
    }
    // Constructed before SetUp runs, so the fake is in place when the connection is opened.
    kit::FakeSockets sockets;
    host::SOCKET gameHandle = -1;
};

TEST_F(GameSocketTest, GameConnectSendsTheEnterWorldRequest) {
    game->HandleGameSocketMessage(static_cast<WPARAM>(gameHandle), host::WSAMAKESELECTREPLY(host::FD_CONNECT, 0));
    EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
    const auto frames = sockets.SentFrames(gameHandle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload.size(), 58u);
    // Only the low byte of the id is compared; it comes first in the payload.
    EXPECT_EQ(frames[0].payload[0], MSG_ENTER_WORLD & 0xFF);
}

TEST_F(GameSocketTest, LoginConnectSendsExactlyTheParkedRequest) {
    game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    const host::SOCKET login = game->loginSocket->socketHandle;
    const uint32_t parked[] = {MSG_LOGIN, MSG_CREATE_ACCOUNT, MSG_CREATE_CHARACTER, MSG_ENTER_GAME, MSG_CHANGE_PASSWORD,
                               MSG_KEEPALIVE, MSG_MOTION, 0};
    for (uint32_t id : parked) {
        SCOPED_TRACE(id);
        sockets.ClearSent(login);
        sockets.ClearSent(gameHandle);
        // Set back for each id, so that the change to MODE_CONNECTED_WAITING is seen anew.
        game->SetGameMode(MODE_CONNECTING);
        game->pendingLoginRequest = id;
        game->OnServerConnected(2);
        EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
        // The game connection is open too, so this shows that the parked request does not go out
        // on the wrong one.
        EXPECT_TRUE(sockets.Sent(gameHandle).empty());
        const auto frames = sockets.SentFrames(login);
        // The expectation follows IsLoginRequest itself: an id it rejects still moves the mode on,
        // but sends nothing.
        if (IsLoginRequest(id)) {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(Payload(4).U32(0, id).bytes, std::vector<uint8_t>(frames[0].payload.begin(),
                                                                          frames[0].payload.begin() + 4));
        } else {
            EXPECT_TRUE(frames.empty());
        }
    }
}

TEST_F(GameSocketTest, EnterWorldReply) {
    game->SetGameMode(MODE_CONNECTED_WAITING);
    // A type that is neither confirm nor reject changes no mode and triggers no request.
    Receive(Payload(6).Head(MSG_ENTER_WORLD_REPLY, 0x0F16));
    EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
    EXPECT_TRUE(sockets.Sent(gameHandle).empty());

    // Framed with a nonzero key, unlike the other replies here, so the message must also be read
    // correctly under a key.
    Receive(Payload(6).Head(MSG_ENTER_WORLD_REPLY, MSGTYPE_CONFIRM), 0x33);
    EXPECT_EQ(game->gameMode, MODE_WAITING_RESPONSE);
    auto frames = sockets.SentFrames(gameHandle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Payload(4).U32(0, MSG_MAP_ENTRY_REQUEST).bytes,
              std::vector<uint8_t>(frames[0].payload.begin(), frames[0].payload.begin() + 4));

    std::strcpy(game->logResponseCode, "33xyz");
    Receive(Payload(6).Head(MSG_ENTER_WORLD_REPLY, MSGTYPE_REJECT));
    EXPECT_EQ(game->gameMode, MODE_LOGIN_REPLY);
    EXPECT_STREQ(game->logResponseCode, "3J");
    // Copying "3J" alone would overwrite indexes 0 to 2 and leave the 'z' of "33xyz" at index 4,
    // so a zero here shows that the old text was cleared further along.
    EXPECT_EQ(game->logResponseCode[4], 0);
}

TEST_F(GameSocketTest, MessagesStampTheActivityTimeAndOddOnesAreDropped) {
    game->frameTime = 4242;
    Receive(Payload(3).U16(0, 0x1234));  // shorter than a head
    EXPECT_EQ(game->lastActivityTime, 4242u);
    // A new time, so that the second stamp cannot be the one left by the first message.
    game->frameTime = 4343;
    Receive(Payload(0));  // an empty frame
    EXPECT_EQ(game->lastActivityTime, 4343u);
    Receive(Payload(40).Head(0x7777AAAA, MSGTYPE_CONFIRM));
    EXPECT_NE(game->gameSocket, nullptr);
    EXPECT_TRUE(sockets.Sent(gameHandle).empty());
}

TEST_F(GameSocketTest, LostConnections) {
    // The first two losses are reported by the event itself. The third is an ordinary read whose
    // announced size is the trouble: the low byte comes first, so 0x34 + 0x75 * 256 = 52 + 29,952
    // = 30,004.
    const std::vector<std::pair<LPARAM, std::vector<uint8_t>>> losses = {
        {host::WSAMAKESELECTREPLY(host::FD_CLOSE, 0), {}},
        {host::WSAMAKESELECTREPLY(host::FD_READ, host::WSAECONNRESET), {}},
        {host::WSAMAKESELECTREPLY(host::FD_READ, 0), {0, 0x34, 0x75}},  // a head of 30,004 bytes
    };
    for (const auto& [event, bytes] : losses) {
        // Each loss takes the connection away, so the next case needs a new one, and with it a new
        // handle.
        if (!game->gameSocket) game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        const host::SOCKET h = game->gameSocket->socketHandle;
        sockets.Feed(h, bytes);
        game->SetGameMode(MODE_IN_GAME);
        game->HandleGameSocketMessage(static_cast<WPARAM>(h), event);
        EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
        EXPECT_EQ(game->gameSocket, nullptr);
        EXPECT_FALSE(sockets.IsOpen(h));
    }
    // Events after the connection is gone do nothing: no second loss, no new connection.
    game->SetGameMode(MODE_IN_GAME);
    for (LPARAM event : {host::WSAMAKESELECTREPLY(host::FD_READ, 0), host::WSAMAKESELECTREPLY(host::FD_CLOSE, 0)}) {
        game->HandleGameSocketMessage(0, event);
        EXPECT_EQ(game->gameMode, MODE_IN_GAME);
        EXPECT_EQ(game->gameSocket, nullptr);
    }
}

TEST_F(GameSocketTest, AConnectionThatFailsDuringItsOwnMessageGoesAfterTheDispatch) {
    // The confirm's map-entry request fails while the confirm is still in the receive buffer.
    game->SetGameMode(MODE_CONNECTED_WAITING);
    // Fed directly instead of through Receive, because the state between the two read events
    // matters here.
    sockets.Feed(gameHandle, kit::Frame(Payload(6).Head(MSG_ENTER_WORLD_REPLY, MSGTYPE_CONFIRM).bytes, 0));
    sockets.FailSends(host::WSAECONNRESET);
    game->HandleGameSocketMessage(static_cast<WPARAM>(gameHandle), host::WSAMAKESELECTREPLY(host::FD_READ, 0));
    // The first event leaves the connection in place; the second one handles the confirm and runs
    // into the failing send.
    ASSERT_NE(game->gameSocket, nullptr);
    game->HandleGameSocketMessage(static_cast<WPARAM>(gameHandle), host::WSAMAKESELECTREPLY(host::FD_READ, 0));
    EXPECT_EQ(game->gameSocket, nullptr);
    // Putting off the removal must not leave this pointer behind: both pointers are null and the
    // handle is closed once the handler returns.
    EXPECT_EQ(game->dispatchSocket, nullptr);
    EXPECT_FALSE(sockets.IsOpen(gameHandle));
    // The connection-lost screen stands; the waiting screen does not replace it.
    EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
}

}  // namespace
