// A client of the test servers that speaks only the framing, for floods and crowds: it connects
// on loopback, sends payloads in frames (scrambled or not) and reads the servers' messages back.
// Blocking, on the caller's thread.
#pragma once
#include <cstdint>
#include <vector>

namespace peer {

class RawClient {
public:
    RawClient() = default;
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connect(uint16_t port);
    bool Connected() const { return fd_ >= 0; }
    void Close();
    // Sends the payload in one frame, count times over (written in large batches).
    bool Send(const std::vector<uint8_t>& payload, uint8_t key = 0, int count = 1);
    // The next message's payload, unscrambled; empty when none came within the time or the
    // connection ended.
    std::vector<uint8_t> Read(int timeoutMs);
    // Reads until a message with this id came (its payload), or nothing more comes in time.
    std::vector<uint8_t> ReadUntil(uint32_t msgId, int timeoutMs);

private:
    int fd_ = -1;
    std::vector<uint8_t> in_;
};

}  // namespace peer
