// The connection's frame reader fed by a fake socket: arbitrary bytes arrive in arbitrary
// pieces between read, write, close and other notifications. Nothing may be read or
// delivered beyond the frame, and the read state stays within the buffer.
#include <fuzzer/FuzzedDataProvider.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>
#include "core/xsocket.h"
#include "host/sockets.h"

namespace {

// Turns each input into a script of operations against one XSocket, whose provider is an
// in-process object instead of the network. The script queues bytes and hands the socket the
// notifications Winsock would post; the socket then calls back into the provider, which decides
// how much each call moves. After each read that follows queued bytes, the socket's counters and
// result code are checked, and a broken rule aborts the run. The socket must be connected and have
// its buffers before the script starts, and the provider must outlive it.
constexpr host::SOCKET kSocket = 7;
constexpr int kMessage = WM_USER_GAMESOCKETEVENT;

// A socket whose received bytes come from the fuzz input.
class FakeSockets : public host::SocketProvider {
public:
    // Filled at the back by the script and emptied from the front by Recv, so stream order is kept
    // however the bytes are split.
    std::deque<uint8_t> pending;
    int maxPerRecv = 1;
    bool peerClosed = false;
    bool sendBlocks = false;

    host::SOCKET Socket(int, int, int) override { return kSocket; }
    int Connect(host::SOCKET, const host::SOCKADDR_IN*, int) override {
        host::WSASetLastError(host::WSAEWOULDBLOCK);
        return host::SOCKET_ERROR;
    }
    int AsyncSelect(host::SOCKET, HWND, UINT, long) override { return 0; }
    int Recv(host::SOCKET s, char* buffer, int length, int) override {
        if (s != kSocket || length < 0 || (length > 0 && !buffer)) std::abort();
        // Queued bytes are handed out before a close is reported: the 0 that means an orderly
        // close comes only once the queue is empty.
        if (pending.empty()) {
            if (peerClosed) return 0;
            host::WSASetLastError(host::WSAEWOULDBLOCK);
            return host::SOCKET_ERROR;
        }
        // The smallest of the three limits wins: a request for 3 bytes with a limit of 40000 and 2
        // bytes queued yields 2, which splits a frame header.
        int n = std::min<int>({length, maxPerRecv, static_cast<int>(pending.size())});
        for (int i = 0; i < n; ++i) {
            buffer[i] = static_cast<char>(pending.front());
            pending.pop_front();
        }
        return n;
    }
    int Send(host::SOCKET, const char* buffer, int length, int) override {
        if (sendBlocks) {
            host::WSASetLastError(host::WSAEWOULDBLOCK);
            return host::SOCKET_ERROR;
        }
        // The volatile sink keeps the reads from being optimised away, so a sanitizer sees a
        // length that runs past the buffer.
        volatile char touch = 0;
        for (int i = 0; i < length; ++i) touch = touch ^ buffer[i];
        // Longer sends are only half accepted, which makes the caller keep the rest: 20 bytes go
        // as 10, then 5, then 5.
        return length > 7 ? length / 2 : length;
    }
    int SetSockOpt(host::SOCKET, int, int, const char*, int) override { return 0; }
    int Shutdown(host::SOCKET, int) override { return 0; }
    int CloseSocket(host::SOCKET) override { return 0; }
    host::HOSTENT* GetHostByName(const char*) override { return nullptr; }
    void CloseAll() override {}
};

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckReadState(const XSocket& sock) {
    Check(sock.readState == XSOCK_READ_HEAD || sock.readState == XSOCK_READ_BODY);
    Check(sock.bytesRead >= 0 && sock.bytesToRead >= 0);
    // A frame is a 3-byte header plus its payload, so what has been read and what is still wanted
    // must fit in that together.
    Check(sock.bytesRead + sock.bytesToRead <= 3 + sock.maxPayload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    FakeSockets fake;
    host::SetSocketProvider(&fake);
    {
        XSocket sock(nullptr);
        Check(sock.Connect("127.0.0.1", 3007, kMessage) == 1);
        Check(sock.AllocateBuffers() == 1);
        // Connect reports that it would block, so the connection opens only through this
        // notification.
        Check(sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_CONNECT, 0)) == XSOCK_CONNECTED);
        sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_WRITE, 0));
        int steps = 0;
        // The script also ends when the socket leaves the open state, and the step cap bounds long
        // inputs.
        while (input.remaining_bytes() > 0 && sock.state == XSOCK_STATE_OPEN && ++steps < 10000) {
            const int op = input.ConsumeIntegralInRange(0, 15);
            if (op <= 10) {
                // Bytes arrive; read notifications follow while bytes remain, as Winsock posts them.
                fake.maxPerRecv = input.ConsumeIntegralInRange(1, 40000);
                const size_t chunk = input.ConsumeIntegralInRange<size_t>(1, 2048);
                for (uint8_t b : input.ConsumeBytes<uint8_t>(chunk)) fake.pending.push_back(b);
                // The piece limit is at least 1, so each Recv that asks for bytes shortens the
                // queue.
                while (!fake.pending.empty() && sock.state == XSOCK_STATE_OPEN) {
                    const int r = sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_READ, 0));
                    CheckReadState(sock);
                    if (r == XSOCK_MESSAGE_READY) {
                        // Starts at -1 so that a length left unset fails the check below.
                        int32_t length = -1;
                        const char* payload = sock.GetReceivedMessage(&length);
                        Check(length >= 0 && length <= sock.maxPayload);
                        Check(payload == sock.recvBuffer + 3);
                        volatile char touch = 0;
                        for (int i = 0; i < length; ++i) touch = touch ^ payload[i];
                    } else {
                        Check(r == XSOCK_PARTIAL || r == XSOCK_TOO_LONG || r == XSOCK_WOULD_BLOCK);
                    }
                }
            } else if (op == 11) {
                // The choice lasts until the next send operation, so a later write notification
                // can meet a blocked socket and leave the queue partly sent.
                fake.sendBlocks = input.ConsumeBool();
                const std::vector<uint8_t> payload = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 64));
                const int r = sock.Send(reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size()),
                                        input.ConsumeIntegral<uint8_t>());
                Check(r == static_cast<int>(payload.size()) || r == XSOCK_WOULD_BLOCK || r == XSOCK_QUEUE_FULL);
            } else if (op == 12) {
                const int r = sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_WRITE, 0));
                Check(r == XSOCK_QUEUE_EMPTY || r == XSOCK_QUEUE_PARTIAL);
            } else if (op == 13) {
                Check(sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_OOB, 0)) == XSOCK_OTHER_EVENT);
                // A notification for another socket handle must be turned away without being read.
                Check(sock.HandleNotification(kSocket + 1, host::WSAMAKESELECTREPLY(host::FD_READ, 0)) ==
                      XSOCK_NOT_READY);
            } else if (op == 14) {
                fake.peerClosed = true;
                const int r = sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_READ, 0));
                Check(r == XSOCK_CLOSED || r == XSOCK_PARTIAL || r == XSOCK_MESSAGE_READY || r == XSOCK_TOO_LONG);
            } else {
                // The error travels in the notification itself, so the result must be an error
                // whatever is queued.
                Check(sock.HandleNotification(kSocket, host::WSAMAKESELECTREPLY(host::FD_READ, host::WSAECONNRESET)) ==
                      XSOCK_ERROR);
            }
        }
    }
    // Comes after the block above, so the socket's destructor still runs with the provider in
    // place.
    host::SetSocketProvider(nullptr);
    return 0;
}
