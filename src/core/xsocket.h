// One non-blocking TCP connection to a server: framing, scrambling and the ring of frames
// waiting to be sent. Readiness arrives as the window message given to Connect.
#pragma once
#include <cstdint>
#include "host/sockets.h"
#include "host/win_types.h"

// Result codes of the connection's operations (besides byte counts).
constexpr int XSOCK_NOT_READY = -121;       // the notification names another socket, or not connecting/connected
constexpr int XSOCK_CONNECTED = -122;       // the connection attempt completed
constexpr int XSOCK_CONNECT_RETRY = -123;   // the attempt failed and a new one began
constexpr int XSOCK_PARTIAL = -124;         // part of a frame was read; more is to come
constexpr int XSOCK_MESSAGE_READY = -125;   // a whole frame is in recvBuffer
constexpr int XSOCK_OTHER_EVENT = -126;     // a notification other than read, write, connect or close
constexpr int XSOCK_CLOSED = -127;          // the peer closed the connection
constexpr int XSOCK_WOULD_BLOCK = -128;     // nothing to read now, or the frame went to the ring
constexpr int XSOCK_ERROR = -129;           // a socket error other than would-block
constexpr int XSOCK_NO_MEMORY = -130;       // no memory for a queued block
constexpr int XSOCK_TOO_LONG = -132;        // payload above maxPayload, or a bad received head
constexpr int XSOCK_QUEUE_FULL = -134;      // the ring is full; the frame is dropped
constexpr int XSOCK_QUEUE_PARTIAL = -135;   // a queued block went out only in part
constexpr int XSOCK_QUEUE_EMPTY = -136;     // every queued block went out, or none was queued

constexpr int XSOCK_BUFFER_SIZE = 30008;
constexpr int XSOCK_QUEUE_CAPACITY = 300;
constexpr int XSOCK_SOCKET_BUFFER_SIZE = 40960;
constexpr int XSOCK_HOST_SIZE = 32;

// readState values
constexpr uint8_t XSOCK_READ_HEAD = 11;
constexpr uint8_t XSOCK_READ_BODY = 12;

// state values
constexpr uint8_t XSOCK_STATE_NEW = 0;
constexpr uint8_t XSOCK_STATE_OPEN = 2;
constexpr uint8_t XSOCK_STATE_CLOSED = 3;

class XSocket {
public:
    explicit XSocket(HWND window);
    virtual ~XSocket();
    XSocket(const XSocket&) = delete;
    XSocket& operator=(const XSocket&) = delete;

    // Begins an attempt to host:port (dotted address, or a name looked up once off the program
    // thread); 1 when the attempt has begun, 0 when it did not (a host text of 32 characters or
    // more is refused). A name that does not resolve in time ends in a failed connect event.
    int Connect(const char* host, int port, int windowMessage);
    // (Re)allocates both 30,008-byte buffers and sets maxPayload to 30,000; 1 on success.
    int AllocateBuffers();
    // The socket (wParam) and event word (lParam) of a window message; returns a result code.
    int HandleNotification(WPARAM socket, LPARAM eventWord);
    // Frames, scrambles (key != 0) and sends or queues one payload; the payload bytes sent or a
    // result code.
    int Send(const char* payload, int length, int key);
    // After XSOCK_MESSAGE_READY: unscrambles the frame in place, writes the payload length and
    // returns the payload (recvBuffer + 3), valid until the next read notification.
    char* GetReceivedMessage(int32_t* length);

    int32_t lastError;
    int32_t connected;
    int32_t writable;
    uint8_t state;
    char* recvBuffer;
    char* sendBuffer;
    int32_t maxPayload;
    host::SOCKET socketHandle;
    uint8_t readState;
    int32_t bytesToRead;
    int32_t bytesRead;
    char host[XSOCK_HOST_SIZE];
    int32_t port;
    char* queueBlocks[XSOCK_QUEUE_CAPACITY];
    int32_t queueLengths[XSOCK_QUEUE_CAPACITY];
    int16_t flushIndex;
    int16_t queueIndex;
    int32_t windowMessage;
    HWND window;
    int32_t queueCapacity;
    // Address of the last attempt (network byte order; INADDR_NONE while a name is looked up),
    // kept so that a new attempt after a failed one does not repeat the name lookup.
    uint32_t address;

private:
    // name: the host text to look up when address is INADDR_NONE (default: host).
    int BeginAttempt(uint32_t address, int port, int windowMessage, const char* name = nullptr);
    int ReceiveStep();
    int SendOrQueue(const char* frame, int length);
    int SendNow(const char* bytes, int length);
    int QueueBlock(const char* bytes, int length);
    int FlushQueue();
    void ResetRead();
};
