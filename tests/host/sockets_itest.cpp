// The host's Winsock-style sockets against a loopback peer: event order and re-enabling.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "host/backend.h"
#include "host/messages.h"
#include "host/sockets.h"
#include "kit/message_pump.h"
#include "peer/peer_server.h"

namespace {

constexpr UINT kMessage = WM_USER_GAMESOCKETEVENT;

// One socket message unpacked: the socket comes from wParam, the event and its error from the two
// halves of lParam.
struct Event {
    host::SOCKET socket;
    int event;
    int error;
};

class HostSocketsTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the socket is closed while the peer and the test
    // host still exist. A test that closes the socket itself must set s back to INVALID_SOCKET.
    void TearDown() override {
        if (s != host::INVALID_SOCKET) host::closesocket(s);
    }

    // Opens a selected socket and begins a connect to the peer.
    void Open(uint16_t port, long events = host::FD_READ | host::FD_WRITE | host::FD_CONNECT | host::FD_CLOSE) {
        s = host::socket(host::AF_INET, host::SOCK_STREAM, host::IPPROTO_TCP);
        ASSERT_NE(s, host::INVALID_SOCKET);
        ASSERT_EQ(host::WSAAsyncSelect(s, nullptr, kMessage, events), 0);
        host::SOCKADDR_IN target{};
        target.sin_family = host::AF_INET;
        target.sin_port = host::htons(port);
        target.sin_addr.s_addr = host::inet_addr("127.0.0.1");
        // A selected socket does not block, so WSAEWOULDBLOCK here means that the attempt is under
        // way. Its outcome arrives later as FD_CONNECT.
        ASSERT_EQ(host::connect(s, &target, sizeof(target)), host::SOCKET_ERROR);
        ASSERT_EQ(host::WSAGetLastError(), host::WSAEWOULDBLOCK);
    }

    // Pumps until the given event was seen; onEvent may act on each event.
    bool PumpUntilEvent(int event, const std::function<void(const Event&)>& onEvent = nullptr) {
        // Set only by events of this call, while the events list keeps growing over several calls.
        // Tests that count events therefore clear the list first. Each event is recorded before
        // onEvent sees it.
        bool seen = false;
        return kit::PumpMessagesUntil([&] { return seen; },
                                      [&](const MSG& m) {
                                          if (m.message != kMessage) return;
                                          Event e{static_cast<host::SOCKET>(m.wParam),
                                                  host::WSAGETSELECTEVENT(m.lParam),
                                                  host::WSAGETSELECTERROR(m.lParam)};
                                          events.push_back(e);
                                          if (onEvent) onEvent(e);
                                          if (e.event == event) seen = true;
                                      });
    }

    std::vector<int> EventKinds() const {
        std::vector<int> kinds;
        for (const Event& e : events) kinds.push_back(e.event);
        return kinds;
    }

    // Declared first, so it is constructed before the peer and destroyed after it.
    kit::SocketTestHost testHost;
    peer::PeerServer server;
    host::SOCKET s = host::INVALID_SOCKET;
    std::vector<Event> events;
};

TEST_F(HostSocketsTest, ConnectEventComesFirstThenWrite) {
    ASSERT_TRUE(server.Start());
    Open(server.Port());
    ASSERT_TRUE(PumpUntilEvent(host::FD_WRITE));
    EXPECT_EQ(EventKinds(), (std::vector<int>{host::FD_CONNECT, host::FD_WRITE}));
    EXPECT_EQ(events[0].error, 0);
    EXPECT_EQ(events[0].socket, s);
}

TEST_F(HostSocketsTest, RefusedConnectIsReportedThroughTheConnectEvent) {
    server.SetMisbehaviour(peer::Misbehaviour::Refuse);
    ASSERT_TRUE(server.Start());
    Open(server.Port());
    ASSERT_TRUE(PumpUntilEvent(host::FD_CONNECT));
    EXPECT_EQ(events[0].error, host::WSAECONNREFUSED);
    // Nothing else follows for a failed attempt.
    char byte;
    // The socket is still open after the refusal, so the error is WSAENOTCONN and not WSAENOTSOCK.
    EXPECT_EQ(host::recv(s, &byte, 1, 0), host::SOCKET_ERROR);
    EXPECT_EQ(host::WSAGetLastError(), host::WSAENOTCONN);
}

TEST_F(HostSocketsTest, ReadEventIsRepostedWhileBytesRemainAndCloseComesLast) {
    ASSERT_TRUE(server.Start());
    Open(server.Port());
    ASSERT_TRUE(PumpUntilEvent(host::FD_WRITE));
    // The client's connect can complete before the peer has accepted it, so LastConnection is used
    // only after this wait.
    ASSERT_TRUE(server.WaitForConnections(1, 5000));
    server.SendRaw(server.LastConnection(), "abcde", 5);
    // Closing right after the send lets the end of the stream arrive while bytes are still unread,
    // which is the case where the close event has to wait.
    server.Close(server.LastConnection());
    std::string got;
    events.clear();
    // One byte per read event: every byte gets its own event, and the close comes after them.
    ASSERT_TRUE(PumpUntilEvent(host::FD_CLOSE, [&](const Event& e) {
        if (e.event != host::FD_READ) return;
        char c;
        if (host::recv(s, &c, 1, 0) == 1) got += c;
    }));
    EXPECT_EQ(got, "abcde");
    // Five read events, one for each byte, and the close.
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events.back().event, host::FD_CLOSE);
    EXPECT_EQ(events.back().error, 0);
    int reads = 0;
    for (const Event& e : events) reads += e.event == host::FD_READ;
    EXPECT_EQ(reads, 5);
}

TEST_F(HostSocketsTest, AStreamOfReadEventsComesWithoutThePollerAndStillLetsTheLoopIdle) {
    ASSERT_TRUE(server.Start());
    Open(server.Port());
    ASSERT_TRUE(PumpUntilEvent(host::FD_WRITE));
    ASSERT_TRUE(server.WaitForConnections(1, 5000));
    std::vector<char> bytes(200000);
    // The added i / 251 keeps the pattern from repeating every 256 bytes: the byte 256 places on
    // differs by one or two, so a lost or doubled block shows in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    server.SendRaw(server.LastConnection(), bytes.data(), static_cast<int>(bytes.size()));
    server.Close(server.LastConnection());
    // One byte per read event, as the loop takes them: the longest run of events between two
    // idle turns (peeks that find the queue empty) shows both the direct re-posting and its limit.
    std::vector<char> got;
    int run = 0, longestRun = 0, closes = 0;
    // The turn limit ends the test with a failure if the close never comes.
    for (int turn = 0; turn < 10000000 && closes == 0; ++turn) {
        MSG m;
        if (!host::PeekMessage(&m, true)) {
            run = 0;
            // Waits only if the queue is still empty after the peek, so a message already there is
            // not held up.
            if (host::PendingMessageCount() == 0) host::ActiveBackend().WaitEvents(1);
            continue;
        }
        // Other messages are passed over without ending the run, since only an empty peek counts
        // as an idle turn.
        if (m.message != kMessage) continue;
        const int event = host::WSAGETSELECTEVENT(m.lParam);
        if (event == host::FD_CLOSE) ++closes;
        if (event != host::FD_READ) continue;
        longestRun = std::max(longestRun, ++run);
        char c;
        if (host::recv(s, &c, 1, 0) == 1) got.push_back(c);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(got == bytes) << got.size() << " bytes";
    // A run this long shows that read events follow each other with no idle turn between them. The
    // upper bound shows that the loop still gets an idle turn while bytes remain.
    EXPECT_GT(longestRun, 1000);
    EXPECT_LE(longestRun, 4097);
}

TEST_F(HostSocketsTest, WriteEventFollowsASendThatWouldBlock) {
    server.SetMessageHandler([](peer::PeerServer&, int, const uint8_t*, int, uint8_t) {});
    // Set before the start, so the peer takes nothing and the sends below can fill the buffers
    // between the two sides.
    server.PauseReading(true);
    ASSERT_TRUE(server.Start());
    Open(server.Port());
    ASSERT_TRUE(PumpUntilEvent(host::FD_WRITE));
    // Empty frames, so that the peer keeps reading them.
    std::vector<char> block(3 * 20000);
    for (size_t i = 0; i < block.size(); i += 3) block[i + 1] = 3;
    int64_t sent = 0;
    // Sends until no more fits. A send may accept only part of the block, so the accepted counts
    // are added up. If the limit ran out first, the check for WSAEWOULDBLOCK would fail.
    for (int i = 0; i < 10000; ++i) {
        const int n = host::send(s, block.data(), static_cast<int>(block.size()), 0);
        if (n == host::SOCKET_ERROR) break;
        sent += n;
    }
    ASSERT_EQ(host::WSAGetLastError(), host::WSAEWOULDBLOCK);
    events.clear();
    server.PauseReading(false);
    ASSERT_TRUE(PumpUntilEvent(host::FD_WRITE));
    // Every byte that send accepted must reach the peer, including those taken just before it
    // blocked.
    EXPECT_TRUE(server.WaitForBytesReceived(sent, 5000));
}

TEST_F(HostSocketsTest, ClosedSocketPostsNothingAndItsQueuedEventsAreDropped) {
    ASSERT_TRUE(server.Start());
    Open(server.Port());
    // Let the connect and write events reach the queue without taking them.
    for (int i = 0; i < 500 && host::PendingMessageCount() < 2; ++i) host::ActiveBackend().WaitEvents(10);
    // These are the connect and write events, still untaken, so closing the socket has something
    // to drop.
    ASSERT_EQ(host::PendingMessageCount(), 2);
    ASSERT_EQ(host::closesocket(s), 0);
    const host::SOCKET closed = s;
    // Keeps TearDown from closing the old id again if Open fails.
    s = host::INVALID_SOCKET;
    EXPECT_EQ(host::PendingMessageCount(), 0);
    // A second socket gets a new id, and only its own events arrive.
    Open(server.Port());
    EXPECT_GT(s, closed);
    ASSERT_TRUE(PumpUntilEvent(host::FD_WRITE));
    for (const Event& e : events) EXPECT_EQ(e.socket, s);
    char byte;
    // A closed id stays invalid even while a newer socket is open.
    EXPECT_EQ(host::recv(closed, &byte, 1, 0), host::SOCKET_ERROR);
    EXPECT_EQ(host::WSAGetLastError(), host::WSAENOTSOCK);
}

TEST_F(HostSocketsTest, SocketIdsAreNeverReused) {
    host::SOCKET previous = host::INVALID_SOCKET;
    for (int i = 0; i < 50; ++i) {
        const host::SOCKET id = host::socket(host::AF_INET, host::SOCK_STREAM, 0);
        ASSERT_NE(id, host::INVALID_SOCKET);
        // The first comparison is against INVALID_SOCKET, so that constant has to lie below every
        // id handed out.
        EXPECT_GT(id, previous);
        previous = id;
        // Closed before the next one is made, which gives an id the chance to be reused.
        host::closesocket(id);
    }
}

TEST_F(HostSocketsTest, NameLookupFindsLoopback) {
    const host::HOSTENT* entry = host::gethostbyname("localhost");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->h_addrtype, host::AF_INET);
    EXPECT_EQ(entry->h_length, 4);
    ASSERT_NE(entry->h_addr_list[0], nullptr);
    uint32_t address;
    // The list holds raw address bytes in network order, the same order that inet_addr returns, so
    // the two compare without a swap.
    std::memcpy(&address, entry->h_addr_list[0], 4);
    EXPECT_EQ(address, host::inet_addr("127.0.0.1"));
}

}  // namespace
