// The system sockets with a count of the bytes the client sent to and read from each server port,
// so that a test can tell when a server has everything the client sent and the client everything
// the server wrote.
#pragma once
#include <cstdint>
#include <map>
#include "kit/forwarding_sockets.h"

namespace kit {

class CountingSockets : public ForwardingSockets {
public:
    int Connect(host::SOCKET s, const host::SOCKADDR_IN* a, int n) override {
        if (a) sockets_[s].port = host::ntohs(a->sin_port);
        return real_.Connect(s, a, n);
    }
    int Recv(host::SOCKET s, char* b, int n, int f) override {
        const int got = real_.Recv(s, b, n, f);
        if (got > 0) sockets_[s].received += got;
        return got;
    }
    int Send(host::SOCKET s, const char* b, int n, int f) override {
        const int sent = real_.Send(s, b, n, f);
        if (sent > 0) sockets_[s].sent += sent;
        return sent;
    }
    int CloseSocket(host::SOCKET s) override {
        auto it = sockets_.find(s);
        if (it != sockets_.end()) it->second.open = false;
        return real_.CloseSocket(s);
    }
    void CloseAll() override {
        for (auto& [s, c] : sockets_) c.open = false;
        real_.CloseAll();
    }

    // Bytes sent to the port over every connection so far.
    int64_t SentTo(uint16_t port) const {
        int64_t n = 0;
        for (const auto& [s, c] : sockets_)
            if (c.port == port) n += c.sent;
        return n;
    }
    // Bytes read from the port over the connections still open.
    int64_t ReceivedOnOpen(uint16_t port) const {
        int64_t n = 0;
        for (const auto& [s, c] : sockets_)
            if (c.port == port && c.open) n += c.received;
        return n;
    }

private:
    struct Counts {
        uint16_t port = 0;
        int64_t sent = 0;
        int64_t received = 0;
        bool open = true;
    };
    std::map<host::SOCKET, Counts> sockets_;
};

}  // namespace kit
