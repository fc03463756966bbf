// A connection on the current socket provider that has connected and seen its first write
// event, so that sends go straight out. Header only: the fuzz targets use it too.
#pragma once
#include "core/xsocket.h"
#include "host/sockets.h"

namespace kit {

inline XSocket* OpenReadyConnection(int windowMessage) {
    auto* connection = new XSocket(nullptr);
    connection->Connect("127.0.0.1", 2848, windowMessage);
    connection->AllocateBuffers();
    connection->HandleNotification(static_cast<WPARAM>(connection->socketHandle),
                                   host::WSAMAKESELECTREPLY(host::FD_CONNECT, 0));
    connection->HandleNotification(static_cast<WPARAM>(connection->socketHandle),
                                   host::WSAMAKESELECTREPLY(host::FD_WRITE, 0));
    return connection;
}

}  // namespace kit
