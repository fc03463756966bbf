// The connection class against a real loopback peer: framing, the send ring, refusals, closes.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "core/frame_header.h"
#include "core/xsocket.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/messages.h"
#include "host/name_lookup.h"
#include "kit/forwarding_sockets.h"
#include "kit/hanging_lookups.h"
#include "kit/message_pump.h"
#include "peer/peer_server.h"

namespace {

constexpr int kMessage = WM_USER_GAMESOCKETEVENT;

// Makes test bytes that show a shift or a swap. The i >> 8 term breaks the repeat every 256 bytes:
// with seed 1, byte 0 is 31 and byte 256 is 31 + 1792 + 1 = 1824, which is 32 in eight bits.
// Without the term both would be 31.
std::vector<uint8_t> Pattern(int length, int seed) {
    std::vector<uint8_t> bytes(length);
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7 + (i >> 8));
    return bytes;
}

class XSocketLoopback : public ::testing::Test {
protected:
    // The connection goes before its peer stops, so the stop causes no further notifications for
    // it.
    void TearDown() override {
        sock.reset();
        server.Stop();
    }

    // A new connection to the port, as the openers make it, with fresh records.
    void OpenTo(uint16_t port, const char* hostText = "127.0.0.1") {
        sock = std::make_unique<XSocket>(nullptr);
        ASSERT_EQ(sock->Connect(hostText, port, kMessage), 1);
        ASSERT_EQ(sock->AllocateBuffers(), 1);
        // Results and payloads of an earlier connection are dropped, as the tests count from the
        // start of the new one.
        results.clear();
        received.clear();
    }
    void Open(const char* hostText = "127.0.0.1") { OpenTo(server.Port(), hostText); }

    // Hands every socket message to the connection, recording results and received payloads.
    bool Pump(const std::function<bool()>& done, int timeoutMs = 10000) {
        // The condition is passed on to the message loop, which gives up after timeoutMs. The
        // answer therefore tells whether the condition was met, and callers have to check it.
        return kit::PumpMessagesUntil(done,
                                      [&](const MSG& m) {
                                          // Other messages are skipped, and so are those that come
                                          // when a test has already deleted its connection.
                                          if (m.message != static_cast<UINT>(kMessage) || !sock) return;
                                          const int r = sock->HandleNotification(m.wParam, m.lParam);
                                          results.push_back(r);
                                          // The payload is copied out at once, within the same
                                          // notification, so that the tests can compare it after
                                          // later frames have come in.
                                          if (r == XSOCK_MESSAGE_READY) {
                                              int32_t length = -1;
                                              const char* p = sock->GetReceivedMessage(&length);
                                              received.emplace_back(p, p + length);
                                          }
                                      },
                                      timeoutMs);
    }
    bool PumpUntilResult(int code) {
        // The search begins at the results recorded from here on. An earlier result with the same
        // code does not count, so two calls in a row wait for two separate occurrences.
        const size_t from = results.size();
        return Pump([&] { return std::find(results.begin() + from, results.end(), code) != results.end(); });
    }
    // Opens, waits for the first write notification and for the peer's side of the connection.
    void OpenConnected() {
        Open();
        // The queue-empty result follows the first write notification, so from here on a Send can
        // go straight to the socket instead of into the ring.
        ASSERT_TRUE(PumpUntilResult(XSOCK_QUEUE_EMPTY));
        ASSERT_TRUE(server.WaitForConnections(1, 5000));
        connection = server.LastConnection();
    }

    kit::SocketTestHost testHost;
    peer::PeerServer server;
    std::unique_ptr<XSocket> sock;
    std::vector<int> results;
    std::vector<std::vector<uint8_t>> received;
    int connection = 0;
};

TEST_F(XSocketLoopback, ConnectsThenBecomesWritable) {
    ASSERT_TRUE(server.Start());
    Open();
    // State is 2 as soon as Connect returns. The connected and writable flags follow later, when
    // the notifications have been handled.
    EXPECT_EQ(sock->state, 2);
    EXPECT_EQ(std::string(sock->host), "127.0.0.1");
    ASSERT_TRUE(PumpUntilResult(XSOCK_QUEUE_EMPTY));
    // The whole list is compared, so an additional or repeated result would fail as well.
    EXPECT_EQ(results, (std::vector<int>{XSOCK_CONNECTED, XSOCK_QUEUE_EMPTY}));
    EXPECT_EQ(sock->connected, 1);
    EXPECT_EQ(sock->writable, 1);
}

TEST_F(XSocketLoopback, FramesSentBeforeTheFirstWriteLeaveInOrder) {
    ASSERT_TRUE(server.Start());
    Open();
    for (int i = 0; i < 5; ++i) {
        const std::vector<uint8_t> payload = Pattern(100 + i, i);
        // No message has been handled yet, so the connection is not writable and each frame goes
        // into the ring. XSOCK_WOULD_BLOCK therefore means kept for later, not lost. The keys run
        // 0, 40, 80, 120, 160, so one clear frame is among the scrambled ones.
        EXPECT_EQ(sock->Send(reinterpret_cast<const char*>(payload.data()), 100 + i, i * 40), XSOCK_WOULD_BLOCK);
    }
    ASSERT_TRUE(PumpUntilResult(XSOCK_QUEUE_EMPTY));
    ASSERT_TRUE(server.WaitForFrames(5, 5000));
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(frames[i].key, i * 40);
        EXPECT_EQ(frames[i].payload, Pattern(100 + i, i)) << i;
    }
    // A null block at the flush index is how the ring shows that nothing waits.
    EXPECT_EQ(sock->queueBlocks[sock->flushIndex], nullptr);
}

TEST_F(XSocketLoopback, ScrambledAndClearFramesBothWays) {
    ASSERT_TRUE(server.Start());
    OpenConnected();
    // Send answers with the payload length alone: 2 for "AB", though the three head bytes go out
    // too.
    EXPECT_EQ(sock->Send("AB", 2, 0x5A), 2);
    EXPECT_EQ(sock->Send("AB", 2, 0), 2);
    EXPECT_EQ(sock->Send("AB", 2, 0x15A), 2);  // only the low 8 bits are the key
    ASSERT_TRUE(server.WaitForFrames(3, 5000));
    const auto frames = server.Frames();
    // The wire bytes are given without the head. Two bytes in give two bytes out, so scrambling
    // does not change the length.
    EXPECT_EQ(frames[0].wire, (std::vector<uint8_t>{0xC3, 0xC6}));
    EXPECT_EQ(frames[0].payload, (std::vector<uint8_t>{'A', 'B'}));
    EXPECT_EQ(frames[1].key, 0);
    EXPECT_EQ(frames[1].wire, (std::vector<uint8_t>{'A', 'B'}));
    // 0x15A is 346, and its low eight bits are 346 - 256 = 90, which is 0x5A.
    EXPECT_EQ(frames[2].key, 0x5A);
    server.Send(connection, "hello", 5, 0x77);
    server.Send(connection, "world", 5, 0);
    ASSERT_TRUE(Pump([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(received[1], (std::vector<uint8_t>{'w', 'o', 'r', 'l', 'd'}));
}

TEST_F(XSocketLoopback, ThreeByteFrameCompletesWithAnEmptyPayload) {
    ASSERT_TRUE(server.Start());
    OpenConnected();
    // A head is the key byte and then the length, low byte first. The length counts the head
    // itself, so 3 announces no payload at all.
    const uint8_t frame[3] = {0x42, 3, 0};
    server.SendRaw(connection, frame, 3);
    // A normal frame follows, to show that the reader found the right boundary after the empty
    // one.
    server.Send(connection, "z", 1, 9);
    ASSERT_TRUE(Pump([&] { return received.size() == 2; }));
    EXPECT_TRUE(received[0].empty());
    EXPECT_EQ(received[1], (std::vector<uint8_t>{'z'}));
    EXPECT_EQ(sock->readState, 11);
}

TEST_F(XSocketLoopback, LargestPayloadCrossesBothWays) {
    ASSERT_TRUE(server.Start());
    OpenConnected();
    const std::vector<uint8_t> big = Pattern(30000, 5);
    const int sent = sock->Send(reinterpret_cast<const char*>(big.data()), 30000, 0x21);
    // Both answers are right: it depends on how much the system's send buffer takes at once. What
    // does not fit waits in the ring.
    EXPECT_TRUE(sent == 30000 || sent == XSOCK_WOULD_BLOCK) << sent;
    // Messages must be pumped here and not just waited for, because a queued rest leaves only when
    // a write notification is handled.
    ASSERT_TRUE(Pump([&] { return server.Frames().size() == 1; }));
    EXPECT_EQ(server.Frames()[0].payload, big);
    server.Send(connection, big.data(), 30000, 0x99);
    ASSERT_TRUE(Pump([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], big);
    // The body arrives over several read notifications.
    EXPECT_NE(std::find(results.begin(), results.end(), XSOCK_PARTIAL), results.end());
}

TEST_F(XSocketLoopback, OversizePayloadIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(server.Start());
    OpenConnected();
    // One byte more than the largest payload of 30000.
    const std::vector<char> big(30001, 'q');
    EXPECT_EQ(sock->Send(big.data(), 30001, 0), XSOCK_TOO_LONG);
    EXPECT_EQ(sock->Send("ok", 2, 0), 2);
    ASSERT_TRUE(server.WaitForFrames(1, 5000));
    // Three head bytes and the two of "ok". Had any part of the refused frame gone out, the count
    // would be higher and the peer would have lost the frame boundary.
    EXPECT_EQ(server.BytesReceived(), 5);
}

TEST_F(XSocketLoopback, BadHeadsEndTheConnection) {
    // Announced lengths that cannot be right: 0, 1 and 2 are shorter than the head of 3, 30004 is
    // one above the largest frame of 30000 + 3, and 65535 is the most the two bytes can hold.
    struct Case {
        uint16_t announced;
    } cases[] = {{0}, {1}, {2}, {30004}, {65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        // A new peer for each row, so that waiting for one connection means this row's connection.
        peer::PeerServer fresh;
        ASSERT_TRUE(fresh.Start());
        OpenTo(fresh.Port());
        ASSERT_TRUE(PumpUntilResult(XSOCK_QUEUE_EMPTY));
        ASSERT_TRUE(fresh.WaitForConnections(1, 5000));
        // The length is split low byte first: 30004 is 0x7534 and goes out as 0x34, 0x75. The 1,
        // 2, 3 after the head must not be delivered as payload.
        const uint8_t head[6] = {0, static_cast<uint8_t>(c.announced & 0xFF), static_cast<uint8_t>(c.announced >> 8),
                                 1, 2, 3};
        fresh.SendRaw(fresh.LastConnection(), head, 6);
        ASSERT_TRUE(PumpUntilResult(XSOCK_TOO_LONG));
        EXPECT_TRUE(received.empty());
        // Nothing after the bad head is framed any more.
        EXPECT_EQ(sock->state, 3);
        // The notification is made by hand with the connection's own handle, so it is the ended
        // state that turns it away and not a foreign socket.
        EXPECT_EQ(sock->HandleNotification(sock->socketHandle, host::WSAMAKESELECTREPLY(host::FD_READ, 0)),
                  XSOCK_NOT_READY);
        EXPECT_EQ(sock->Send("x", 1, 0), XSOCK_NOT_READY);
        // Deleted here because the row's peer goes out of scope at the end of the round.
        sock.reset();
    }
}

TEST_F(XSocketLoopback, MisbehavingPeerModesDeliverNothingBeyondTheFrame) {
    struct Case {
        peer::Misbehaviour mode;
        int expected;  // the result that ends the exchange
        // -1 stands for no payload delivered at all, as opposed to 0 for an empty one.
        int payloadLength;
    } cases[] = {
        {peer::Misbehaviour::EmptyFrame, XSOCK_MESSAGE_READY, 0},
        {peer::Misbehaviour::MaxFrame, XSOCK_MESSAGE_READY, 30000},
        {peer::Misbehaviour::SplitEveryByte, XSOCK_MESSAGE_READY, 12},
        {peer::Misbehaviour::HeadTooShort, XSOCK_TOO_LONG, -1},
        {peer::Misbehaviour::HeadTooLong, XSOCK_TOO_LONG, -1},
        {peer::Misbehaviour::EarlyClose, XSOCK_CLOSED, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        peer::PeerServer fresh;
        // The mode, the pause and the handler are set before Start, so they hold from the first
        // connection on.
        fresh.SetMisbehaviour(c.mode);
        // Bytes far enough apart that the client reads them one by one, even on a busy machine.
        fresh.SetSplitPauseMicroseconds(3000);
        fresh.SetMessageHandler([](peer::PeerServer& s, int id, const uint8_t* p, int n, uint8_t key) {
            s.Send(id, p, n, key);  // echo
        });
        ASSERT_TRUE(fresh.Start());
        OpenTo(fresh.Port());
        // Sent before any message is handled, so it waits in the ring and leaves with the first
        // write notification. Its arrival makes the peer echo, which sets off the misbehaviour to
        // be tested where the mode acts on frames.
        EXPECT_EQ(sock->Send("hello world!", 12, 0x31), XSOCK_WOULD_BLOCK);
        ASSERT_TRUE(PumpUntilResult(c.expected));
        if (c.payloadLength >= 0) {
            ASSERT_EQ(received.size(), 1u);
            ASSERT_EQ(static_cast<int>(received[0].size()), c.payloadLength);
            // The largest frame also begins with the echoed text, so the first 12 bytes are
            // compared for it as well. The empty frame has nothing to compare.
            if (c.payloadLength >= 12) {
                EXPECT_EQ(std::memcmp(received[0].data(), "hello world!", 12), 0);
            }
        } else {
            EXPECT_TRUE(received.empty());
        }
        if (c.mode == peer::Misbehaviour::SplitEveryByte) {
            // The frame must really have come in pieces: at least two notifications ended with it
            // incomplete.
            EXPECT_GE(std::count(results.begin(), results.end(), XSOCK_PARTIAL), 2);
        }
        sock.reset();
    }
}

TEST_F(XSocketLoopback, GarbageNeverCrashesAndEndsInADefinedCode) {
    peer::PeerServer garbage;
    garbage.SetMisbehaviour(peer::Misbehaviour::Garbage);
    garbage.SetMessageHandler([](peer::PeerServer& s, int id, const uint8_t* p, int n, uint8_t key) {
        // Twenty answers and then a close, so the exchange ends even if none of the bytes form a
        // bad head.
        for (int i = 0; i < 20; ++i) s.Send(id, p, n, key);
        s.Close(id);
    });
    ASSERT_TRUE(garbage.Start());
    OpenTo(garbage.Port());
    sock->Send("ping", 4, 0);
    // State 3 is reached either through a bad length or through the peer's close, so the test
    // waits for the state and not for one result.
    ASSERT_TRUE(Pump([&] { return sock->state == 3; }));
    // The bytes decide which results come and in what order, so each is checked against the set of
    // allowed codes instead of a fixed list.
    for (int r : results) {
        EXPECT_TRUE(r == XSOCK_CONNECTED || r == XSOCK_QUEUE_EMPTY || r == XSOCK_PARTIAL || r == XSOCK_MESSAGE_READY ||
                    r == XSOCK_WOULD_BLOCK || r == XSOCK_TOO_LONG || r == XSOCK_CLOSED)
            << r;
    }
    for (const auto& payload : received) EXPECT_LE(payload.size(), 30000u);
}

TEST_F(XSocketLoopback, FullRingDropsTheNextFrameAndKeepsTheRest) {
    ASSERT_TRUE(server.Start());
    Open();
    // The ring takes 300 frames. No message is handled during the loop, so none of them leaves and
    // each one uses a slot.
    for (int i = 0; i < 300; ++i) {
        const std::vector<uint8_t> payload = Pattern(20, i);
        ASSERT_EQ(sock->Send(reinterpret_cast<const char*>(payload.data()), 20, 0), XSOCK_WOULD_BLOCK) << i;
    }
    EXPECT_EQ(sock->Send("dropped", 7, 0), XSOCK_QUEUE_FULL);
    // After 300 frames the queue index has wrapped to 0 and equals the flush index, as it also
    // does in an empty ring. The indices alone cannot tell full from empty; the block at the flush
    // index does, being null only when nothing waits.
    EXPECT_EQ(sock->queueIndex, 0);
    EXPECT_EQ(sock->flushIndex, 0);
    ASSERT_TRUE(PumpUntilResult(XSOCK_QUEUE_EMPTY));
    ASSERT_TRUE(server.WaitForFrames(300, 5000));
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 300u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(frames[i].payload, Pattern(20, i)) << i;
    // The ring wraps: slots are reused after they went out.
    EXPECT_EQ(sock->Send("again", 5, 0), 5);
}

TEST_F(XSocketLoopback, BlockedSendsQueueExactlyTheMissingBytes) {
    // Without a handler the peer sends no answers, so traffic goes one way only.
    server.SetMessageHandler(nullptr);
    // Paused before Start, so the peer takes nothing and the system's buffers fill up.
    server.PauseReading(true);
    ASSERT_TRUE(server.Start());
    OpenConnected();
    // Fill the way to the paused peer until a send would block part-way.
    int frames = 0;
    // At most 250 frames, about 7.5 MB, are tried. That bound also leaves room in the 300 slots
    // for the three frames queued later.
    for (; frames < 250; ++frames) {
        const std::vector<uint8_t> payload = Pattern(30000, frames);
        const int r = sock->Send(reinterpret_cast<const char*>(payload.data()), 30000, frames & 0xFF);
        if (r == XSOCK_WOULD_BLOCK) {
            // The frame that blocked is counted too, since it is kept and will arrive. If frames 0
            // to 89 go out whole and frame 90 blocks, the count becomes 91.
            ++frames;
            break;
        }
        ASSERT_EQ(r, 30000);
    }
    // Shows that the loop ended at a blocked send and not by running out of rounds.
    ASSERT_LT(frames, 250);
    ASSERT_NE(sock->queueBlocks[sock->flushIndex], nullptr);
    // The rest of a frame that went out in part waits with its own length.
    EXPECT_LE(sock->queueLengths[sock->flushIndex], 30003);
    // Later frames wait behind it.
    for (int i = 0; i < 3; ++i, ++frames) {
        const std::vector<uint8_t> payload = Pattern(30000, frames);
        // These have to queue even if the socket could take bytes again. Sent directly, they would
        // land in the middle of the frame that is only partly out.
        EXPECT_EQ(sock->Send(reinterpret_cast<const char*>(payload.data()), 30000, frames & 0xFF),
                  XSOCK_WOULD_BLOCK);
    }
    server.PauseReading(false);
    // The ring empties through write notifications, so the messages are pumped while the peer
    // reads.
    ASSERT_TRUE(Pump([&] { return static_cast<int>(server.Frames().size()) == frames; }));
    const auto got = server.Frames();
    for (int i = 0; i < frames; ++i) ASSERT_EQ(got[i].payload, Pattern(30000, i)) << i;
    // A rest sent from the wrong place or with the wrong length would make the peer read payload
    // bytes as a head, and that would show up here.
    EXPECT_EQ(server.FramingErrors(), 0);
    // The peer can have every frame before the client has handled its last write notification, so
    // the empty queue is waited for separately.
    ASSERT_TRUE(Pump([&] { return !results.empty() && results.back() == XSOCK_QUEUE_EMPTY; }));
    EXPECT_EQ(sock->queueBlocks[sock->flushIndex], nullptr);
}

// A counting stand-in in front of the system sockets: shows when a name is looked up.
class CountingSockets : public kit::ForwardingSockets {
public:
    std::atomic<int> lookups{0};  // counted on the host's look-up thread
    host::HOSTENT* GetHostByName(const char* name) override {
        ++lookups;
        return real_.GetHostByName(name);
    }
};

TEST_F(XSocketLoopback, RefusedConnectionRetriesWithoutAnotherLookup) {
    CountingSockets counting;
    host::SetSocketProvider(&counting);
    server.SetMisbehaviour(peer::Misbehaviour::Refuse);
    ASSERT_TRUE(server.Start());
    Open("localhost");
    // Begins with the first attempt's socket. The condition below adds the new handle whenever a
    // retry has replaced it, so the list holds the attempts in order.
    std::vector<host::SOCKET> handles{sock->socketHandle};
    const size_t from = results.size();
    ASSERT_TRUE(Pump([&] {
        if (!results.empty() && results.back() == XSOCK_CONNECT_RETRY && handles.back() != sock->socketHandle)
            handles.push_back(sock->socketHandle);
        return std::count(results.begin() + from, results.end(), XSOCK_CONNECT_RETRY) >= 3;
    }));
    // Three or more attempts with a single look-up: the address found for the first one is used
    // again.
    EXPECT_EQ(counting.lookups, 1);
    EXPECT_EQ(sock->connected, 0);
    EXPECT_EQ(sock->state, 2);
    // Every attempt is a new socket; a stale notification of an earlier one is not ours.
    ASSERT_GE(handles.size(), 3u);
    // Handles keep rising and are not reused here. That lets a late event of an earlier socket be
    // told from one of the current socket by its handle alone.
    for (size_t i = 1; i < handles.size(); ++i) EXPECT_GT(handles[i], handles[i - 1]);
    EXPECT_EQ(sock->HandleNotification(handles[0], host::WSAMAKESELECTREPLY(host::FD_CONNECT, 0)), XSOCK_NOT_READY);
    // The connection is closed while the counting provider is still in place, and only then is the
    // provider taken out, before it goes out of scope.
    sock.reset();
    host::SetSocketProvider(nullptr);
}

TEST_F(XSocketLoopback, FailedAttemptsArePacedByTheFailureDelay) {
    host::SetConnectFailureDelay(150);
    server.SetMisbehaviour(peer::Misbehaviour::Refuse);
    ASSERT_TRUE(server.Start());
    // Taken before the connection is opened, so both delays fall within the measured time: two
    // failures of 150 ms give at least 300 ms.
    const auto start = std::chrono::steady_clock::now();
    Open();
    ASSERT_TRUE(PumpUntilResult(XSOCK_CONNECT_RETRY));
    ASSERT_TRUE(PumpUntilResult(XSOCK_CONNECT_RETRY));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(XSocketLoopback, PeerCloseComesAfterTheLastFrame) {
    ASSERT_TRUE(server.Start());
    OpenConnected();
    const std::vector<uint8_t> big = Pattern(30000, 9);
    server.Send(connection, big.data(), 30000, 3);
    server.Send(connection, "last", 4, 0);
    // Closed right after two sends, the first of them large, so the close could overtake unread
    // data if the client acted on it too early.
    server.Close(connection);
    ASSERT_TRUE(PumpUntilResult(XSOCK_CLOSED));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], big);
    EXPECT_EQ(received[1], (std::vector<uint8_t>{'l', 'a', 's', 't'}));
    EXPECT_EQ(results.back(), XSOCK_CLOSED);
    EXPECT_EQ(sock->state, 3);
    // After the close every notification and every send answers not-ready.
    EXPECT_EQ(sock->Send("x", 1, 0), XSOCK_NOT_READY);
    // Each kind of event is tried with the connection's own handle, so a late one of any of them
    // has no effect after the close.
    for (long event : {host::FD_READ, host::FD_WRITE, host::FD_CONNECT, host::FD_CLOSE}) {
        EXPECT_EQ(sock->HandleNotification(sock->socketHandle, host::WSAMAKESELECTREPLY(event, 0)), XSOCK_NOT_READY);
    }
}

TEST_F(XSocketLoopback, DeletingTheConnectionClosesItAndDropsItsEvents) {
    ASSERT_TRUE(server.Start());
    OpenConnected();
    server.Send(connection, "pending", 7, 0);
    // Waits up to 500 times 10 ms for the event to be queued, without taking it out. The deletion
    // below needs an undelivered event to drop.
    for (int i = 0; i < 500 && host::PendingMessageCount() == 0; ++i) host::ActiveBackend().WaitEvents(10);
    ASSERT_GT(host::PendingMessageCount(), 0);
    sock.reset();
    EXPECT_EQ(host::PendingMessageCount(), 0);
    EXPECT_TRUE(server.WaitForOpenConnections(0, 5000));
}

TEST_F(XSocketLoopback, ANameConnectsOnceItsLookUpAnswers) {
    ASSERT_TRUE(server.Start());
    // A name in place of an address: Connect returns before the answer is there, and the
    // connection then follows through notifications as usual.
    Open("localhost");
    EXPECT_EQ(sock->state, 2);
    ASSERT_TRUE(PumpUntilResult(XSOCK_CONNECTED));
    EXPECT_EQ(sock->connected, 1);
    EXPECT_TRUE(server.WaitForConnections(1, 5000));
}

TEST_F(XSocketLoopback, AnUnresolvableNameEndsInAFailedConnect) {
    // A provider that finds no address at once, so the machine's name service plays no part.
    kit::HangingLookups lookups;
    lookups.Release();
    sock = std::make_unique<XSocket>(nullptr);
    // Connect still answers 1, because the look-up runs apart from it. Callers learn of a bad name
    // only from the later event.
    ASSERT_EQ(sock->Connect("no_such_host.invalid", 1, kMessage), 1);
    EXPECT_EQ(sock->state, 2);
    EXPECT_NE(sock->socketHandle, host::INVALID_SOCKET);
    // The connect event carries the failure, as for a refused connection: a new attempt begins.
    ASSERT_TRUE(PumpUntilResult(XSOCK_CONNECT_RETRY));
    EXPECT_EQ(sock->connected, 0);
    EXPECT_EQ(sock->state, 2);
}

// A look-up that never answers: the program thread goes on, and once the time limit has passed
// on the clock the connect event reports the failure; the new attempt waits on the same look-up
// instead of starting another thread for the name.
TEST_F(XSocketLoopback, ALookUpThatNeverAnswersFailsAtTheTimeLimit) {
    kit::HangingLookups lookups("hangs.example");
    // With the manual clock time moves only through AdvanceClock, so the limit can be tested to
    // the millisecond without waiting for it.
    host::SetManualClock(true);
    host::SetClock(50000);
    sock = std::make_unique<XSocket>(nullptr);
    ASSERT_EQ(sock->Connect("hangs.example", 2848, kMessage), 1);
    const host::SOCKET first = sock->socketHandle;
    // Makes sure that the look-up has begun, as the count of calls further down would otherwise
    // depend on thread timing.
    ASSERT_TRUE(lookups.WaitForCalls(1));
    // Handles what is queued without waiting and returns the number of results so far, not of new
    // ones. That is why the last check still expects 1.
    auto ownEvents = [&] {
        MSG msg;
        while (host::PeekMessage(&msg, true)) {
            if (msg.message == static_cast<UINT>(kMessage)) results.push_back(sock->HandleNotification(msg.wParam, msg.lParam));
        }
        return results.size();
    };
    // One millisecond short of the limit nothing may be reported. The single millisecond added
    // next reaches it.
    host::AdvanceClock(host::kNameLookupTimeLimitMs - 1);
    EXPECT_EQ(ownEvents(), 0u);
    EXPECT_EQ(host::PendingNameLookupCount(), 1);
    host::AdvanceClock(1);
    ASSERT_EQ(ownEvents(), 1u);
    EXPECT_EQ(results[0], XSOCK_CONNECT_RETRY);
    EXPECT_NE(sock->socketHandle, first);
    // The pending look-up now belongs to the new attempt's socket, while the call count of 1 shows
    // that the name was not asked for again.
    EXPECT_EQ(host::PendingNameLookupCount(), 1);
    EXPECT_EQ(lookups.Calls(), 1);
    // Closing the connection forgets its look-up: nothing is posted for it later.
    sock.reset();
    EXPECT_EQ(host::PendingNameLookupCount(), 0);
    // A further full time limit passes, which would bring the second attempt's failure if its
    // look-up were still known.
    host::AdvanceClock(host::kNameLookupTimeLimitMs);
    EXPECT_EQ(ownEvents(), 1u);
    host::SetManualClock(false);
}

// Linux lists one entry per thread in this folder, so counting the entries counts the threads.
int ThreadsOfThisProcess() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Many names that hang hold only the few look-up threads; the rest wait their turn in order, and
// a look-up whose socket was closed before its turn is dropped without being asked.
TEST_F(XSocketLoopback, HangingNamesHoldAFixedNumberOfThreads) {
    kit::HangingLookups lookups;
    std::vector<host::SOCKET> sockets;
    for (int i = 0; i < 200; ++i) sockets.push_back(host::socket(host::AF_INET, host::SOCK_STREAM, 0));
    // Counted after all 200 sockets are open, so that a thread started by opening them belongs to
    // the starting number and not to the look-ups.
    const int before = ThreadsOfThisProcess();
    for (int i = 0; i < 200; ++i) {
        const host::SOCKET s = sockets[i];
        ASSERT_NE(s, host::INVALID_SOCKET);
        const std::string name = "name" + std::to_string(i) + ".hangs";
        // SOCKET_ERROR is the normal answer here: the connect is not finished, and its outcome
        // comes later as an event.
        EXPECT_EQ(host::ConnectByName(s, name.c_str(), 2848, nullptr, kMessage), host::SOCKET_ERROR);
    }
    EXPECT_LE(ThreadsOfThisProcess(), before + host::kNameLookupThreads);
    ASSERT_TRUE(lookups.WaitForCalls(host::kNameLookupThreads));
    const host::SOCKET late = host::socket(host::AF_INET, host::SOCK_STREAM, 0);
    host::ConnectByName(late, "late.hangs", 2848, nullptr, kMessage);
    // The 200 names and the late one. Those already being asked count as pending as well as those
    // waiting.
    EXPECT_EQ(host::PendingNameLookupCount(), 201);
    // Closed before the release, while the first few look-ups still hang. The others have not had
    // their turn, so closing drops them from the queue.
    for (host::SOCKET s : sockets) host::closesocket(s);
    lookups.Release();
    ASSERT_TRUE(lookups.WaitForCalls(host::kNameLookupThreads + 1));
    // Calls are numbered from 0, so the hanging ones fill 0 to kNameLookupThreads - 1 and this is
    // the next. That it is the late name shows that none of the closed sockets' waiting names was
    // asked.
    EXPECT_EQ(lookups.NameOfCall(host::kNameLookupThreads), "late.hangs");
    host::closesocket(late);
    EXPECT_EQ(host::PendingNameLookupCount(), 0);
}

}  // namespace
