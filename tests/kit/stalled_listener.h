// A loopback port whose connections never complete: it listens with no room in its accept
// queue and fills that queue itself, so a client's connect stays pending (its handshake is
// never answered) until the client gives up or the listener goes.
#pragma once
#include <cstdint>

namespace kit {

class StalledListener {
public:
    StalledListener() = default;
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    // Listens on 127.0.0.1 at a free port; false on failure.
    bool Start();
    uint16_t Port() const { return port_; }

private:
    int listenFd_ = -1;
    int fillerFd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace kit
