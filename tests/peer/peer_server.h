// A loopback TCP server on its own thread that speaks the server side of the client's
// framing: the 3-byte frame head and the payload scrambler. Protocol servers build on it by
// setting a message handler and answering with Send. Modes misbehave on purpose.
//
// Handlers run on the server thread and may call every method below; so may other threads.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace peer {

enum class Misbehaviour {
    None,
    SplitEveryByte,  // every byte sent goes out in its own write, a short pause apart
    EmptyFrame,      // every reply is replaced by a 3-byte frame
    MaxFrame,        // every reply is padded with zeros to a 30,000-byte payload (30,003-byte frame)
    HeadTooShort,    // every reply's head announces a length of 2
    HeadTooLong,     // every reply's head announces 30,004 bytes
    Garbage,         // every reply is replaced by random bytes
    EarlyClose,      // each connection is closed as soon as it is accepted
    Refuse,          // the port is held but never listens: connections are refused
    Silence,         // requests are read, handled by nobody, and never answered
};

// One frame received from a client.
struct PeerFrame {
    int connection = 0;
    uint8_t key = 0;
    std::vector<uint8_t> wire;     // payload as it crossed the wire
    std::vector<uint8_t> payload;  // payload unscrambled
};

class PeerServer {
public:
    // Called for each frame received (payload unscrambled); may call Send/Close.
    using MessageHandler = std::function<void(PeerServer& server, int connection, const uint8_t* payload,
                                              int length, uint8_t key)>;
    // Called when a connection is accepted and when it ended.
    using ConnectionHandler = std::function<void(PeerServer& server, int connection)>;

    PeerServer();
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Before Start.
    void SetMisbehaviour(Misbehaviour mode);
    void SetMessageHandler(MessageHandler handler);
    void SetConnectHandler(ConnectionHandler handler);
    void SetDisconnectHandler(ConnectionHandler handler);
    // Pause between single-byte writes in SplitEveryByte (default 200 microseconds).
    void SetSplitPauseMicroseconds(int microseconds);

    // Listens on 127.0.0.1 at the port (0: a free one) and starts the thread; false on failure.
    bool Start(uint16_t port = 0);
    // Closes every connection and joins the thread (the destructor calls it).
    void Stop();
    uint16_t Port() const;
    Misbehaviour Mode() const;

    // Frames one payload (the misbehaviour applies) and sends it; key 0 leaves it in clear.
    void Send(int connection, const void* payload, int length, uint8_t key = 0);
    // Sends bytes exactly as given, outside any frame.
    void SendRaw(int connection, const void* bytes, int length);
    // Closes the connection once what was sent before has gone out.
    void Close(int connection);
    // Stops (true) or resumes reading from every connection, so that the client's sends back up.
    void PauseReading(bool paused);

    // State seen by tests. Waits return false when the time limit passes first.
    int ConnectionsAccepted() const;
    int OpenConnections() const;
    int LastConnection() const;
    int FramingErrors() const;  // heads below 3 or above 30,003 received (the connection is closed)
    // Connections dropped because more than 4 MB waited for them to read it.
    int DroppedForQueue() const;
    int64_t BytesReceived() const;
    // Every frame received so far (recorded when no message handler is set, or when asked).
    std::vector<PeerFrame> Frames() const;
    void SetRecordFrames(bool record);
    bool WaitForConnections(int count, int timeoutMs) const;
    bool WaitForFrames(int count, int timeoutMs) const;
    bool WaitForOpenConnections(int count, int timeoutMs) const;
    bool WaitForBytesReceived(int64_t count, int timeoutMs) const;
    // Waits until the server is idle for a client that sent `received` bytes: all of them read,
    // their handlers done and every answer written out (true at once when the server is stopped).
    bool WaitForIdle(int64_t received, int timeoutMs) const;
    // Bytes written to the connections open now (what a client that reads everything has read).
    int64_t BytesWrittenToOpen() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The client's framing, for servers and tests: a frame with the payload scrambled by key.
std::vector<uint8_t> BuildFrame(const void* payload, int length, uint8_t key);

}  // namespace peer
