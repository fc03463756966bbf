// The requests a client sent on a fake connection, read back with the fields of their layouts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/xsocket.h"
#include "kit/fake_sockets.h"

namespace qvtest {

// One request the client sent, with the fields of the command layout.
struct SentRequest {
    uint32_t id = 0;
    uint16_t command = 0;
    std::vector<uint8_t> payload;
    uint32_t U32(size_t at) const {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | (at + i < payload.size() ? payload[at + i] : 0);
        return v;
    }
    uint8_t U8(size_t at) const { return at < payload.size() ? payload[at] : 0; }
    // The value fields of MSG_COMMAND: value1 is a byte at 10, values 2 to 4 int32 from 11.
    int32_t Value(int n) const {
        return n == 1 ? U8(10) : static_cast<int32_t>(U32(11 + 4 * static_cast<size_t>(n - 2)));
    }
    // A text field of size bytes at an offset, up to its first zero.
    std::string TextAt(size_t at, size_t size) const {
        std::string s;
        for (size_t i = at; i < at + size && i < payload.size() && payload[i]; ++i) s += static_cast<char>(payload[i]);
        return s;
    }
    // The text of a command that carries one (char[30] at 23) and its value5 behind it.
    std::string Text() const { return TextAt(23, 30); }
    int32_t Value5() const { return static_cast<int32_t>(U32(53)); }
};

// The requests sent on a connection since the last call; the record is cleared.
inline std::vector<SentRequest> TakeSentRequests(kit::FakeSockets& sockets, const XSocket* connection) {
    std::vector<SentRequest> out;
    if (!connection) return out;
    for (const kit::SentFrame& f : sockets.SentFrames(connection->socketHandle)) {
        SentRequest r;
        r.payload = f.payload;
        r.id = r.U32(0);
        r.command = static_cast<uint16_t>(r.U8(4) | r.U8(5) << 8);
        out.push_back(r);
    }
    sockets.ClearSent(connection->socketHandle);
    return out;
}

}  // namespace qvtest
