/*
 * Listens on a loopback port picked by the system, while a thread takes one client and sends it
 * framed notices in batches. The destructor and the thread meet through stop_, which ends the
 * loops on either side's word.
 */
#include "peer/flood_peer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "core/message_ids.h"
#include "kit/payload.h"
#include "world/notify_ids.h"

namespace peer {

FloodPeer::FloodPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    // Binding to port 0 lets the system choose, so the real port must be read back for Port().
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}
FloodPeer::~FloodPeer() {
    // stop_ alone cannot wake a thread blocked in accept; shutting the listener down does.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

void FloodPeer::Run() {
    const int peer = ::accept(listener_, nullptr, nullptr);
    if (peer < 0) return;
    constexpr int kBatch = 512;
    std::vector<uint8_t> batch;
    uint32_t number = 0;
    while (!stop_) {
        batch.clear();
        for (int i = 0; i < kBatch; ++i) {
            kit::Payload notice(14);
            notice.Head(MSG_NOTIFY, NOTE_HP_CHANGED).U32(6, 100).U32(10, ++number);
            // The length counts its own three-byte frame and goes low byte first: 17 becomes 17,
            // 0.
            const int total = notice.Length() + 3;
            batch.push_back(0);
            batch.push_back(static_cast<uint8_t>(total));
            batch.push_back(static_cast<uint8_t>(total >> 8));
            batch.insert(batch.end(), notice.bytes.begin(), notice.bytes.end());
        }
        size_t at = 0;
        while (at < batch.size() && !stop_) {
            // send may take only part of the batch, so at marks where to resume. MSG_NOSIGNAL
            // turns a closed connection into an error instead of a SIGPIPE that would end the
            // process.
            const ssize_t n = ::send(peer, batch.data() + at, batch.size() - at, MSG_NOSIGNAL);
            if (n <= 0) {
                stop_ = true;
                break;
            }
            at += static_cast<size_t>(n);
        }
        sent_ += kBatch;
    }
    ::close(peer);
}

}  // namespace peer
