// The connection's scrambler against worked answers, and what it refuses before any socket.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/frame_header.h"
#include "core/xsocket.h"

namespace {

// Takes its bytes by value, so scrambling in place never alters the caller's vector and the result
// can be compared with the input.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> bytes, uint8_t key) {
    ScramblePayload(bytes.data(), static_cast<int>(bytes.size()), key);
    return bytes;
}

TEST(FrameScrambler, KnownAnswers) {
    EXPECT_EQ(Scrambled({0x00, 0x00, 0x00}, 1), (std::vector<uint8_t>{0x03, 0x03, 0x03}));
    // These answers fit adding (i ^ key) to byte i, then XORing with key ^ (n - i). For 'A', 0x41
    // + 0x5A = 0x9B, and 0x9B ^ (0x5A ^ 2) = 0xC3.
    EXPECT_EQ(Scrambled({'A', 'B'}, 0x5A), (std::vector<uint8_t>{0xC3, 0xC6}));
    // Position and remaining length count modulo 256.
    const std::vector<uint8_t> longer = Scrambled(std::vector<uint8_t>(300, 0xFF), 0xFF);
    EXPECT_EQ(longer[0], 0x2D);
    EXPECT_EQ(longer[1], 0x29);
    EXPECT_EQ(longer[260], 0x2D);
    // Here 200 bytes remain: 0xFF + (100 ^ 0xFF) wraps to 0x9A, and 0x9A ^ (200 ^ 0xFF) = 0xAD.
    EXPECT_EQ(longer[100], 0xAD);
    EXPECT_EQ(longer[299], 0x2D);
}

TEST(FrameScrambler, KeyZeroLeavesBytesAndLengthChangesTheResult) {
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(Scrambled(text, 0), text);
    const std::vector<uint8_t> four = Scrambled({0x10, 0x10, 0x10, 0x10}, 0x33);
    const std::vector<uint8_t> five = Scrambled({0x10, 0x10, 0x10, 0x10, 0x10}, 0x33);
    // The remaining length enters at each position, so one extra byte at the end changes the four
    // before it too.
    for (int i = 0; i < 4; ++i) EXPECT_NE(four[i], five[i]) << i;
}

TEST(FrameScrambler, UnscrambleInvertsForEveryKeyAndLength) {
    std::vector<uint8_t> original(600);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 7 + 3);
    for (int key = 0; key < 256; ++key) {
        // The lengths cover empty input and both sides of the 256 wrap.
        for (int n : {0, 1, 2, 255, 256, 257, 600}) {
            std::vector<uint8_t> bytes(original.begin(), original.begin() + n);
            ScramblePayload(bytes.data(), n, static_cast<uint8_t>(key));
            UnscramblePayload(bytes.data(), n, static_cast<uint8_t>(key));
            // ASSERT ends the test at the first mismatch, naming key and length, instead of
            // reporting up to 1792 failures.
            ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), original.begin())) << key << " " << n;
        }
    }
}

TEST(XSocketBasics, ConstructedStateAndRefusals) {
    XSocket sock(nullptr);
    EXPECT_EQ(sock.socketHandle, host::INVALID_SOCKET);
    EXPECT_EQ(sock.state, 0);
    EXPECT_EQ(sock.readState, 11);
    EXPECT_EQ(sock.bytesToRead, 3);
    EXPECT_EQ(sock.maxPayload, 0);
    EXPECT_EQ(sock.queueCapacity, 300);
    EXPECT_EQ(sock.recvBuffer, nullptr);
    // Nothing is sent before the buffers exist, and never more than maxPayload.
    EXPECT_EQ(sock.Send("x", 1, 0), XSOCK_TOO_LONG);
    ASSERT_EQ(sock.AllocateBuffers(), 1);
    EXPECT_EQ(sock.maxPayload, 30000);
    // The same call now passes the length check, since maxPayload is no longer 0, and is refused
    // for lack of a connection.
    EXPECT_EQ(sock.Send("x", 1, 0), XSOCK_NOT_READY);
    std::vector<char> big(30001, 'a');
    // Length is judged before readiness: still unconnected, yet the answer is XSOCK_TOO_LONG.
    EXPECT_EQ(sock.Send(big.data(), 30001, 0), XSOCK_TOO_LONG);
    EXPECT_EQ(sock.HandleNotification(0, host::WSAMAKESELECTREPLY(host::FD_READ, 0)), XSOCK_NOT_READY);
    // Starting at -1 shows that the call itself writes the 0.
    int32_t length = -1;
    EXPECT_NE(sock.GetReceivedMessage(&length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(XSocketBasics, HostTextLongerThanTheFieldIsRefused) {
    XSocket sock(nullptr);
    const std::string longHost(32, '1');
    EXPECT_EQ(sock.Connect(longHost.c_str(), 3000, WM_USER_GAMESOCKETEVENT), 0);
    EXPECT_EQ(sock.Connect(nullptr, 3000, WM_USER_GAMESOCKETEVENT), 0);
    EXPECT_EQ(sock.socketHandle, host::INVALID_SOCKET);
    EXPECT_EQ(sock.state, 0);
}

}  // namespace
