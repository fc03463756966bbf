/*
 * Holds a loopback port's accept queue full with one connection of its own, which lasts while both
 * sockets stay open; the destructor closes them, also after a Start that failed halfway.
 */
#include "kit/stalled_listener.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {

StalledListener::~StalledListener() {
    if (fillerFd_ >= 0) ::close(fillerFd_);
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool StalledListener::Start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The zeroed address asks for port 0, so the system picks one; getsockname writes it back for
    // Port and for the connect below.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listenFd_, 0) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return false;
    }
    port_ = ntohs(address.sin_port);
    // One connection that is never accepted fills the queue; later handshakes are dropped.
    fillerFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fillerFd_ >= 0 && ::connect(fillerFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace kit
