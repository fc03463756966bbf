/*
 * Carries framed messages over a non-blocking TCP socket, driven by window notifications. Connect
 * starts an attempt, and HandleNotification then turns each socket event into a result code,
 * reading or flushing as needed. Incoming bytes collect in one receive buffer, head first and then
 * body, until a whole frame is ready for GetReceivedMessage. Outgoing frames are built in the send
 * buffer and sent at once, or copied into a ring of blocks that the write event empties in order.
 * AllocateBuffers must succeed before anything can be read or sent.
 */
#include "core/xsocket.h"
#include <cstring>
#include <new>
#include "core/frame_header.h"
#include "host/name_lookup.h"

// Opens no socket and allocates nothing. With maxPayload at 0 and no buffers, Send and ReceiveStep
// refuse to work until AllocateBuffers has run.
XSocket::XSocket(HWND window)
    : lastError(0),
      connected(0),
      writable(0),
      state(XSOCK_STATE_NEW),
      recvBuffer(nullptr),
      sendBuffer(nullptr),
      maxPayload(0),
      socketHandle(host::INVALID_SOCKET),
      readState(XSOCK_READ_HEAD),
      bytesToRead(FRAME_HEAD_SIZE),
      bytesRead(0),
      host{},
      port(0),
      queueBlocks{},
      queueLengths{},
      flushIndex(0),
      queueIndex(0),
      windowMessage(0),
      window(window),
      queueCapacity(XSOCK_QUEUE_CAPACITY),
      address(0) {}

XSocket::~XSocket() {
    delete[] recvBuffer;
    delete[] sendBuffer;
    recvBuffer = sendBuffer = nullptr;
    // Frames still waiting in the ring are dropped here, not sent.
    for (int i = 0; i < XSOCK_QUEUE_CAPACITY; ++i) {
        delete[] queueBlocks[i];
        queueBlocks[i] = nullptr;
        queueLengths[i] = 0;
    }
    if (socketHandle != host::INVALID_SOCKET) {
        // Ending the sending side first tells the peer that no more data follows, before the
        // socket is drained and closed.
        host::shutdown(socketHandle, host::SD_SEND);
        // Drain what is already waiting; on the non-blocking socket this ends at once.
        char scratch[100];
        while (host::recv(socketHandle, scratch, sizeof(scratch), 0) > 0) {
        }
        host::closesocket(socketHandle);
        socketHandle = host::INVALID_SOCKET;
        state = XSOCK_STATE_CLOSED;
    }
}

// A result of 1 means that the attempt has begun, not that the connection stands; that is reported
// later as XSOCK_CONNECTED. The length test leaves room for the terminator in host.
int XSocket::Connect(const char* hostText, int portNumber, int message) {
    if (!hostText || std::strlen(hostText) >= sizeof(host)) return 0;
    // A name is looked up on the host layer's own thread: the attempt begins at once and its
    // outcome, a failed look-up included, arrives as the connect event.
    if (!BeginAttempt(host::inet_addr(hostText), portNumber, message, hostText)) return 0;
    // The text is kept for a later look-up by BeginAttempt. memmove also copes with a caller that
    // passes this object's own host array.
    std::memmove(host, hostText, std::strlen(hostText) + 1);
    return 1;
}

// Serves both the first attempt, where Connect passes a name, and the retry after a failed connect
// event, where name is null and the stored host stands in.
int XSocket::BeginAttempt(uint32_t resolved, int portNumber, int message, const char* name) {
    // A new attempt after a look-up goes to the address it found; without one the name is
    // looked up again.
    if (!name && resolved == host::INADDR_NONE && socketHandle != host::INVALID_SOCKET) {
        // Must come before the old socket is closed, because the found address is asked for by its
        // handle.
        resolved = host::LookedUpAddress(socketHandle);
    }
    // Once the handle is replaced, late notifications that carry the old one no longer match in
    // HandleNotification.
    if (socketHandle != host::INVALID_SOCKET) host::closesocket(socketHandle);
    socketHandle = host::socket(host::AF_INET, host::SOCK_STREAM, host::IPPROTO_TCP);
    if (socketHandle == host::INVALID_SOCKET) return 0;
    // Notification is asked for before connecting; it also makes the socket non-blocking.
    host::WSAAsyncSelect(socketHandle, window, static_cast<UINT>(message),
                         host::FD_READ | host::FD_WRITE | host::FD_CONNECT | host::FD_CLOSE);
    host::SOCKADDR_IN target{};
    target.sin_family = host::AF_INET;
    target.sin_port = host::htons(static_cast<uint16_t>(portNumber));
    target.sin_addr.s_addr = resolved;
    // inet_addr gives INADDR_NONE for text that is not a dotted address, so that value selects the
    // look-up by name.
    const int begun = resolved == host::INADDR_NONE
                          ? host::ConnectByName(socketHandle, name ? name : host, portNumber, window,
                                                static_cast<UINT>(message))
                          : host::connect(socketHandle, &target, sizeof(target));
    if (begun == host::SOCKET_ERROR) {
        const int error = host::WSAGetLastError();
        // WSAEWOULDBLOCK is the normal answer of a non-blocking connect: the attempt is under way
        // and its outcome comes as FD_CONNECT.
        if (error != host::WSAEWOULDBLOCK) {
            lastError = error;
            return 0;
        }
    }
    const int size = XSOCK_SOCKET_BUFFER_SIZE;
    host::setsockopt(socketHandle, host::SOL_SOCKET, host::SO_RCVBUF, reinterpret_cast<const char*>(&size),
                     sizeof(size));
    host::setsockopt(socketHandle, host::SOL_SOCKET, host::SO_SNDBUF, reinterpret_cast<const char*>(&size),
                     sizeof(size));
    // Address, port and message are kept so that the connect event can start the next attempt.
    // After a look-up by name the address is still INADDR_NONE, which makes the retry ask for the
    // found one.
    address = resolved;
    port = portNumber;
    windowMessage = message;
    state = XSOCK_STATE_OPEN;
    return 1;
}

// Gives the socket both buffers or neither, replacing earlier ones. The nothrow form returns null
// on failure, so the result can be tested without an exception.
int XSocket::AllocateBuffers() {
    delete[] recvBuffer;
    delete[] sendBuffer;
    recvBuffer = new (std::nothrow) char[XSOCK_BUFFER_SIZE];
    sendBuffer = new (std::nothrow) char[XSOCK_BUFFER_SIZE];
    if (!recvBuffer || !sendBuffer) {
        // Without both buffers nothing is read or sent.
        delete[] recvBuffer;
        delete[] sendBuffer;
        recvBuffer = sendBuffer = nullptr;
        maxPayload = 0;
        return 0;
    }
    std::memset(recvBuffer, 0, XSOCK_BUFFER_SIZE);
    std::memset(sendBuffer, 0, XSOCK_BUFFER_SIZE);
    // Raised from 0 only now, since the length checks for reading and sending rely on buffers of
    // full size.
    maxPayload = FRAME_MAX_PAYLOAD;
    return 1;
}

int XSocket::HandleNotification(WPARAM socket, LPARAM eventWord) {
    // Events for another socket, or after the connection has closed, are ignored.
    if (state != XSOCK_STATE_OPEN || static_cast<host::SOCKET>(socket) != socketHandle) return XSOCK_NOT_READY;
    const int event = host::WSAGETSELECTEVENT(eventWord);
    const int error = host::WSAGETSELECTERROR(eventWord);
    switch (event) {
        case host::FD_READ:
            if (error) {
                lastError = error;
                return XSOCK_ERROR;
            }
            return ReceiveStep();
        case host::FD_WRITE:
            // Winsock posts this event after connecting and again when a send that would have
            // blocked can go on, so this is where waiting frames resume. The flag is not cleared
            // afterwards; a full socket is then noticed by send itself.
            writable = 1;
            return FlushQueue();
        case host::FD_CONNECT:
            if (error) {
                // A new attempt to the same address; the name is not looked up again.
                return BeginAttempt(address, port, windowMessage) ? XSOCK_CONNECT_RETRY : XSOCK_ERROR;
            }
            connected = 1;
            return XSOCK_CONNECTED;
        case host::FD_CLOSE:
            // From here on Send answers XSOCK_NOT_READY and further notifications are ignored.
            state = XSOCK_STATE_CLOSED;
            return XSOCK_CLOSED;
        default:
            return XSOCK_OTHER_EVENT;
    }
}

void XSocket::ResetRead() {
    readState = XSOCK_READ_HEAD;
    bytesToRead = FRAME_HEAD_SIZE;
    bytesRead = 0;
}

// Makes one recv call per read event. Winsock posts FD_READ again while data remains, so no loop
// is needed. For a frame with 10 payload bytes, the first 3 bytes give a total of 13, and the next
// calls fetch the other 10 behind them.
int XSocket::ReceiveStep() {
    if (!recvBuffer) return XSOCK_NOT_READY;
    // bytesRead + bytesToRead never exceeds 3 + maxPayload, which the buffer holds.
    const int count = host::recv(socketHandle, recvBuffer + bytesRead, bytesToRead, 0);
    if (count == host::SOCKET_ERROR) {
        const int error = host::WSAGetLastError();
        if (error == host::WSAEWOULDBLOCK) return XSOCK_WOULD_BLOCK;
        lastError = error;
        return XSOCK_ERROR;
    }
    // Zero bytes mean that the peer has closed its side in an orderly way.
    if (count == 0) {
        state = XSOCK_STATE_CLOSED;
        return XSOCK_CLOSED;
    }
    bytesRead += count;
    bytesToRead -= count;
    if (bytesToRead > 0) return XSOCK_PARTIAL;
    if (readState == XSOCK_READ_HEAD) {
        const int total = ReadFrameLength(reinterpret_cast<const uint8_t*>(recvBuffer));
        // The length in the head counts the head itself, so a total of 3 is a complete message
        // without payload.
        if (total == FRAME_HEAD_SIZE) {
            ResetRead();
            return XSOCK_MESSAGE_READY;
        }
        if (total < FRAME_HEAD_SIZE || total - FRAME_HEAD_SIZE > maxPayload) {
            // The bytes after a bad head cannot be framed any more: the connection ends here.
            ResetRead();
            state = XSOCK_STATE_CLOSED;
            return XSOCK_TOO_LONG;
        }
        // bytesRead is left at 3, so the body lands directly behind the head.
        readState = XSOCK_READ_BODY;
        bytesToRead = total - FRAME_HEAD_SIZE;
        return XSOCK_PARTIAL;
    }
    // Only the counters are reset. The frame stays in the buffer until the next read overwrites
    // it, so the caller must fetch it before handling another read event.
    ResetRead();
    return XSOCK_MESSAGE_READY;
}

// Unscrambles the payload in place and returns a pointer into the receive buffer, which the socket
// keeps owning. A length outside the limits yields a non-null pointer with length 0, so callers
// must go by the length.
char* XSocket::GetReceivedMessage(int32_t* length) {
    if (length) *length = 0;
    if (!recvBuffer) return nullptr;
    uint8_t* frame = reinterpret_cast<uint8_t*>(recvBuffer);
    const int total = ReadFrameLength(frame);
    if (total < FRAME_HEAD_SIZE || total - FRAME_HEAD_SIZE > maxPayload) return recvBuffer + FRAME_HEAD_SIZE;
    const int n = total - FRAME_HEAD_SIZE;
    UnscramblePayload(frame + FRAME_HEAD_SIZE, n, frame[0]);
    frame[0] = 0;  // now in clear: a second call leaves it as it is
    if (length) *length = n;
    return recvBuffer + FRAME_HEAD_SIZE;
}

// Returns the number of payload bytes sent, or a result code. XSOCK_WOULD_BLOCK means that the
// frame, or its unsent rest, has been queued, so sending it again would duplicate it.
int XSocket::Send(const char* payload, int length, int key) {
    if (length < 0 || length > maxPayload) return XSOCK_TOO_LONG;
    if (state != XSOCK_STATE_OPEN || !sendBuffer) return XSOCK_NOT_READY;
    uint8_t* frame = reinterpret_cast<uint8_t*>(sendBuffer);
    // Only the low byte of the key counts: 256 becomes 0, and 0 sends the payload in clear.
    const uint8_t k = static_cast<uint8_t>(key & 0xFF);
    WriteFrameHead(frame, k, length);
    if (length > 0) std::memcpy(frame + FRAME_HEAD_SIZE, payload, length);
    if (k != 0 && length > 0) ScramblePayload(frame + FRAME_HEAD_SIZE, length, k);
    const int total = length + FRAME_HEAD_SIZE;
    // Until the first write event arrives, every frame goes into the ring.
    if (!writable) {
        const int queued = QueueBlock(sendBuffer, total);
        if (queued == 1) return XSOCK_WOULD_BLOCK;
        return queued == 0 ? XSOCK_QUEUE_FULL : XSOCK_NO_MEMORY;
    }
    const int sent = SendOrQueue(sendBuffer, total);
    // The head is taken off the count: 10 payload bytes travel as 13 and are reported as 10.
    return sent < 0 ? sent : sent - FRAME_HEAD_SIZE;
}

int XSocket::SendOrQueue(const char* frame, int length) {
    if (queueBlocks[flushIndex]) {
        // Earlier frames are waiting: this one goes behind them.
        const int queued = QueueBlock(frame, length);
        if (queued == 1) return XSOCK_WOULD_BLOCK;
        return queued == 0 ? XSOCK_QUEUE_FULL : XSOCK_NO_MEMORY;
    }
    int sent = 0;
    while (sent < length) {
        // send may accept only part of the bytes, so the loop continues from the first unsent one.
        const int count = host::send(socketHandle, frame + sent, length - sent, 0);
        if (count == host::SOCKET_ERROR) {
            const int error = host::WSAGetLastError();
            if (error != host::WSAEWOULDBLOCK) {
                lastError = error;
                return XSOCK_ERROR;
            }
            // Exactly the bytes not yet sent wait for the next write notification.
            const int queued = QueueBlock(frame + sent, length - sent);
            if (queued == 1) return XSOCK_WOULD_BLOCK;
            return queued == 0 ? XSOCK_QUEUE_FULL : XSOCK_NO_MEMORY;
        }
        sent += count;
    }
    return length;
}

// Unlike SendOrQueue it queues nothing: when the socket is full it returns the count sent so far,
// and FlushQueue keeps the rest in its block.
int XSocket::SendNow(const char* bytes, int length) {
    int sent = 0;
    while (sent < length) {
        const int count = host::send(socketHandle, bytes + sent, length - sent, 0);
        if (count == host::SOCKET_ERROR) {
            const int error = host::WSAGetLastError();
            if (error == host::WSAEWOULDBLOCK) break;
            lastError = error;
            return XSOCK_ERROR;
        }
        sent += count;
    }
    return sent;
}

// Returns 1 when queued, 0 when the ring is full and -1 without memory. The bytes are copied, so
// the send buffer is free for the next frame at once.
int XSocket::QueueBlock(const char* bytes, int length) {
    // A block still standing at the write position means that the ring has come full circle.
    if (queueBlocks[queueIndex]) return 0;
    char* block = new (std::nothrow) char[length > 0 ? length : 1];
    if (!block) return -1;
    std::memcpy(block, bytes, length);
    queueBlocks[queueIndex] = block;
    queueLengths[queueIndex] = length;
    queueIndex = static_cast<int16_t>((queueIndex + 1) % XSOCK_QUEUE_CAPACITY);
    return 1;
}

// Sends the oldest block first and stops at the first one that does not go out whole, which keeps
// the byte order of the stream.
int XSocket::FlushQueue() {
    while (queueBlocks[flushIndex]) {
        char* block = queueBlocks[flushIndex];
        const int length = queueLengths[flushIndex];
        const int sent = SendNow(block, length);
        if (sent < 0) return sent;
        if (sent < length) {
            // The unsent rest stays first in the ring with its own length.
            std::memmove(block, block + sent, length - sent);
            queueLengths[flushIndex] = length - sent;
            return XSOCK_QUEUE_PARTIAL;
        }
        delete[] block;
        queueBlocks[flushIndex] = nullptr;
        queueLengths[flushIndex] = 0;
        flushIndex = static_cast<int16_t>((flushIndex + 1) % XSOCK_QUEUE_CAPACITY);
    }
    return XSOCK_QUEUE_EMPTY;
}
