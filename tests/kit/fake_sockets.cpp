// The in-process socket provider of the tests.
#include "kit/fake_sockets.h"
#include <cstdio>
#include <string>
#include "core/frame_header.h"
#include "core/xsocket.h"

namespace kit {

FakeSockets::FakeSockets() { host::SetSocketProvider(this); }

// Clears the provider whichever one is current, so the lifetimes of two fakes should not overlap.
FakeSockets::~FakeSockets() { host::SetSocketProvider(nullptr); }

std::vector<uint8_t> FakeSockets::Sent(host::SOCKET s) const {
    auto it = sockets_.find(s);
    // Looks up without inserting, so asking about an unknown socket yields an empty result and
    // leaves no record behind.
    return it == sockets_.end() ? std::vector<uint8_t>{} : it->second.sent;
}

std::vector<SentFrame> FakeSockets::SentFrames(host::SOCKET s) const { return DecodeFrames(Sent(s)); }

void FakeSockets::ClearSent(host::SOCKET s) {
    auto it = sockets_.find(s);
    if (it != sockets_.end()) it->second.sent.clear();
}

void FakeSockets::Feed(host::SOCKET s, const std::vector<uint8_t>& bytes) {
    Peer& peer = sockets_[s];
    // Appended to what is still unread, so several feeds reach the reader as one continuous
    // stream.
    peer.incoming.insert(peer.incoming.end(), bytes.begin(), bytes.end());
}

void FakeSockets::CloseIncoming(host::SOCKET s) { sockets_[s].incomingClosed = true; }

std::string FakeSockets::ConnectedAddress(host::SOCKET s) const {
    auto it = sockets_.find(s);
    if (it == sockets_.end()) return {};
    const uint32_t a = it->second.address;  // network byte order, first byte lowest
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, (a >> 24) & 0xFF);
    return text;
}

int FakeSockets::ConnectedPort(host::SOCKET s) const {
    auto it = sockets_.find(s);
    return it == sockets_.end() ? 0 : it->second.port;
}

bool FakeSockets::IsOpen(host::SOCKET s) const {
    auto it = sockets_.find(s);
    return it != sockets_.end() && it->second.open;
}

host::SOCKET FakeSockets::Socket(int, int, int) {
    // Numbers count up from 1000 and are not reused, so a closed socket's record stays apart from
    // later ones and SocketsCreated can subtract the start.
    const host::SOCKET s = nextSocket_++;
    sockets_[s] = Peer{};
    return s;
}

int FakeSockets::Connect(host::SOCKET s, const host::SOCKADDR_IN* address, int) {
    Peer& peer = sockets_[s];
    peer.address = address->sin_addr.s_addr;
    peer.port = host::ntohs(address->sin_port);
    // Reports a connect still in progress, as a non-blocking socket does; the outcome is for the
    // test to deliver.
    host::WSASetLastError(host::WSAEWOULDBLOCK);
    return host::SOCKET_ERROR;
}

int FakeSockets::AsyncSelect(host::SOCKET, HWND, UINT, long) { return 0; }

int FakeSockets::Recv(host::SOCKET s, char* buffer, int length, int) {
    Peer& peer = sockets_[s];
    // Fed bytes are handed out before a close is reported. With 5 bytes fed, the incoming side
    // closed and a length of 3, successive reads return 3, 2 and 0; without the close the last
    // would fail with WSAEWOULDBLOCK.
    if (peer.incoming.empty()) {
        if (peer.incomingClosed) return 0;
        host::WSASetLastError(host::WSAEWOULDBLOCK);
        return host::SOCKET_ERROR;
    }
    int n = 0;
    while (n < length && !peer.incoming.empty()) {
        buffer[n++] = static_cast<char>(peer.incoming.front());
        peer.incoming.pop_front();
    }
    return n;
}

int FakeSockets::Send(host::SOCKET s, const char* buffer, int length, int) {
    // A failing send records nothing. Otherwise the full length is accepted, so partial sends do
    // not occur here.
    if (sendError_ != 0) {
        host::WSASetLastError(sendError_);
        return host::SOCKET_ERROR;
    }
    Peer& peer = sockets_[s];
    peer.sent.insert(peer.sent.end(), buffer, buffer + length);
    return length;
}

int FakeSockets::SetSockOpt(host::SOCKET, int, int, const char*, int) { return 0; }

int FakeSockets::Shutdown(host::SOCKET, int) { return 0; }

int FakeSockets::CloseSocket(host::SOCKET s) {
    auto it = sockets_.find(s);
    // The record is kept, so a test can still read what was sent after the client has closed the
    // socket.
    if (it != sockets_.end()) it->second.open = false;
    return 0;
}

// Every lookup fails. Called on the host's look-up thread: it touches nothing of the fake.
host::HOSTENT* FakeSockets::GetHostByName(const char*) {
    host::WSASetLastError(host::WSAHOST_NOT_FOUND);
    return nullptr;
}

void FakeSockets::CloseAll() {
    for (auto& entry : sockets_) entry.second.open = false;
}

std::vector<SentFrame> DecodeFrames(const std::vector<uint8_t>& bytes) {
    std::vector<SentFrame> frames;
    size_t at = 0;
    while (at + FRAME_HEAD_SIZE <= bytes.size()) {
        const int total = ReadFrameLength(bytes.data() + at);
        // The length includes the head. A smaller value could stop the loop from advancing, and a
        // frame whose end has not been sent yet is left out of the result.
        if (total < FRAME_HEAD_SIZE || at + static_cast<size_t>(total) > bytes.size()) break;
        SentFrame frame;
        frame.key = bytes[at];
        frame.payload.assign(bytes.begin() + static_cast<long>(at) + FRAME_HEAD_SIZE,
                             bytes.begin() + static_cast<long>(at) + total);
        // The key is the frame's own first byte, so frames with different keys can follow each
        // other in one stream.
        UnscramblePayload(frame.payload.data(), static_cast<int>(frame.payload.size()), frame.key);
        frames.push_back(std::move(frame));
        at += static_cast<size_t>(total);
    }
    return frames;
}

std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload, uint8_t key) {
    std::vector<uint8_t> frame(payload.size() + FRAME_HEAD_SIZE);
    WriteFrameHead(frame.data(), key, static_cast<int>(payload.size()));
    std::copy(payload.begin(), payload.end(), frame.begin() + FRAME_HEAD_SIZE);
    // Scrambles the copy inside the frame, after the head, so the caller's payload stays as it was
    // and DecodeFrames can reverse it with the key from the head.
    ScramblePayload(frame.data() + FRAME_HEAD_SIZE, static_cast<int>(payload.size()), key);
    return frame;
}

}  // namespace kit
