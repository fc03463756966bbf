// The pure parts of the host's Winsock calls: dotted addresses, byte order, event words.
#include <gtest/gtest.h>
#include <cstring>
#include "host/sockets.h"

namespace {

// Lays the bytes out in memory order, so the expected values are in network order whatever the
// machine's byte order.
uint32_t Bytes(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// The last part fills all the bytes that remain: in 10.1.258 the 258 is 0x0102 and gives 1 and 2.
// A leading 0 means octal, so 010 is 8 and 09 is refused.
TEST(HostSocketHelpers, DottedAddressesParseAsWinsockDoes) {
    struct Case {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"127.0.0.1", Bytes(127, 0, 0, 1)},
        {"192.168.1.200", Bytes(192, 168, 1, 200)},
        {"0x7f.0.0.1", Bytes(127, 0, 0, 1)},
        {"010.0.0.1", Bytes(8, 0, 0, 1)},
        {"10.1", Bytes(10, 0, 0, 1)},
        {"10.1.258", Bytes(10, 1, 1, 2)},
        {"2130706433", Bytes(127, 0, 0, 1)},
        {"256.0.0.1", host::INADDR_NONE},
        {"1.2.3.4.5", host::INADDR_NONE},
        {"localhost", host::INADDR_NONE},
        {"1..2", host::INADDR_NONE},
        {"", host::INADDR_NONE},
        {"09.1.1.1", host::INADDR_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(host::inet_addr(c.text), c.expected) << c.text;
    EXPECT_EQ(host::inet_addr(nullptr), host::INADDR_NONE);
}

TEST(HostSocketHelpers, PortsAndEventWords) {
    const uint16_t net = host::htons(0x1234);
    uint8_t bytes[2];
    // Looks at the bytes in memory, since the high byte must come first there.
    std::memcpy(bytes, &net, 2);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(host::ntohs(net), 0x1234);
    const LPARAM word = host::WSAMAKESELECTREPLY(host::FD_CONNECT, host::WSAECONNREFUSED);
    // The error sits above the low 16 bits and the event within them: 10061 and 0x10 here.
    EXPECT_EQ(word, (10061 << 16) | 0x10);
    EXPECT_EQ(host::WSAGETSELECTEVENT(word), host::FD_CONNECT);
    EXPECT_EQ(host::WSAGETSELECTERROR(word), host::WSAECONNREFUSED);
}

}  // namespace
