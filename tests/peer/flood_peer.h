// A peer that accepts one connection and writes numbered HP notices to it as fast as the
// connection takes them, until it is destroyed (the flood that the client must keep up with).
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

namespace peer {

class FloodPeer {
public:
    FloodPeer();
    ~FloodPeer();
    FloodPeer(const FloodPeer&) = delete;
    FloodPeer& operator=(const FloodPeer&) = delete;
    int Port() const { return port_; }
    // Notices written so far; the n-th carries n as its second value.
    int64_t Sent() const { return sent_.load(); }

private:
    void Run();
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> sent_{0};
};

}  // namespace peer
