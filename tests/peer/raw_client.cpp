/*
 * Moves length-prefixed frames over one blocking loopback TCP socket. Send builds a scrambled
 * frame and writes its copies; Read gathers received bytes in in_ until the head's length says a
 * whole frame is there, then cuts that frame off and returns its payload. Bytes beyond it stay in
 * in_ for the next Read, so the buffer belongs to one connection and is emptied with it. ReadUntil
 * repeats Read and drops the messages with other ids.
 */
#include "peer/raw_client.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include "core/frame_header.h"
#include "core/message_reader.h"

namespace peer {

RawClient::~RawClient() { Close(); }

bool RawClient::Connect(uint16_t port) {
    // Lets one object connect again: the old descriptor is released, and leftover bytes of the
    // former stream cannot be taken for the head of a new frame.
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    return true;
}

void RawClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    // A second Close, as from the destructor after a failed Connect, then leaves alone a
    // descriptor number that may already belong to something else.
    fd_ = -1;
    in_.clear();
}

bool RawClient::Send(const std::vector<uint8_t>& payload, uint8_t key, int count) {
    if (fd_ < 0) return false;
    std::vector<uint8_t> frame(payload.size() + FRAME_HEAD_SIZE);
    WriteFrameHead(frame.data(), key, static_cast<int>(payload.size()));
    std::copy(payload.begin(), payload.end(), frame.begin() + FRAME_HEAD_SIZE);
    ScramblePayload(frame.data() + FRAME_HEAD_SIZE, static_cast<int>(payload.size()), key);
    constexpr size_t kBatchBytes = 64 * 1024;
    std::vector<uint8_t> batch;
    for (int sent = 0; sent < count;) {
        batch.clear();
        // Only whole frames are batched: with frames of 100 bytes, 655 fit into the 65536.
        for (; sent < count && batch.size() + frame.size() <= kBatchBytes; ++sent) batch.insert(batch.end(), frame.begin(), frame.end());
        // A frame larger than kBatchBytes never fits above; it goes out alone, or sent would never
        // advance.
        if (batch.empty()) {
            batch = frame;
            ++sent;
        }
        for (size_t at = 0; at < batch.size();) {
            // The socket may take only part of the batch, hence the loop over at. MSG_NOSIGNAL
            // makes a connection closed by the peer an error here instead of a SIGPIPE that ends
            // the process.
            const ssize_t n = ::send(fd_, batch.data() + at, batch.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
    }
    return true;
}

std::vector<uint8_t> RawClient::Read(int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0) {
        if (in_.size() >= static_cast<size_t>(FRAME_HEAD_SIZE)) {
            const int total = ReadFrameLength(in_.data());
            if (total < FRAME_HEAD_SIZE) return {};
            if (in_.size() >= static_cast<size_t>(total)) {
                std::vector<uint8_t> payload(in_.begin() + FRAME_HEAD_SIZE, in_.begin() + total);
                UnscramblePayload(payload.data(), static_cast<int>(payload.size()), in_[0]);
                in_.erase(in_.begin(), in_.begin() + total);
                return payload;
            }
        }
        // Checked after the buffer, so a frame already received is returned even with a timeout of
        // 0. The wait is worked out anew each round, so bytes trickling in cannot extend it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        uint8_t buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        in_.insert(in_.end(), buffer, buffer + n);
    }
    return {};
}

std::vector<uint8_t> RawClient::ReadUntil(uint32_t msgId, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Each Read gets only what is left, so unwanted messages do not restart the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        std::vector<uint8_t> m = Read(static_cast<int>(left.count()));
        if (m.empty()) return {};
        if (CMessageReader(m.data(), static_cast<int>(m.size())).MessageId() == msgId) return m;
    }
}

}  // namespace peer
