/*
 * Runs a loopback TCP server on one thread that cuts client bytes into frames, hands each payload
 * to a handler and queues the replies, bending them on purpose when a test asks. The loop polls,
 * accepts, reads and writes with one mutex held. It gathers handler calls in a list and runs them
 * after letting the mutex go, so a handler can call Send or Close without deadlock. Those calls
 * only change a connection's queue or flags and wake the loop, which does the socket work. Tests
 * follow progress through counters kept under the same mutex and a condition variable signalled
 * after each pass.
 */
#include "peer/peer_server.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include "core/frame_header.h"

namespace peer {

// Head first, then the payload scrambled in place, so the caller's buffer stays untouched. A
// payload of 5 bytes gives a frame of 8. A negative length counts as 0 and leaves just the 3-byte
// head.
std::vector<uint8_t> BuildFrame(const void* payload, int length, uint8_t key) {
    if (length < 0) length = 0;
    std::vector<uint8_t> frame(FRAME_HEAD_SIZE + length);
    WriteFrameHead(frame.data(), key, length);
    if (length > 0) std::memcpy(frame.data() + FRAME_HEAD_SIZE, payload, length);
    ScramblePayload(frame.data() + FRAME_HEAD_SIZE, length, key);
    return frame;
}

namespace {
// What may wait for one connection to read it before the connection is dropped.
constexpr size_t kMaxQueuedBytes = 4u << 20;

// The unsent output is out from outPos to its end. Sent bytes stay in front of outPos until
// WriteTo removes them, so the queue limit is measured on the difference and not on out.size().
struct Connection {
    int fd = -1;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    size_t outPos = 0;
    int64_t written = 0;      // bytes written to the socket so far
    bool closing = false;     // close once the output has gone out
    bool halfClosed = false;  // our side is shut; waiting for the client's close
    bool dead = false;        // ended: dropped at the end of the loop pass
};
}  // namespace

// Shared by the loop thread and the callers. The loop holds mutex except while it polls and while
// it runs handlers; these are the moments when other threads get in. The counters and frames are
// not reset by Stop, so after a second Start the waits still compare with totals since
// construction.
struct PeerServer::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Misbehaviour mode = Misbehaviour::None;
    MessageHandler onMessage;
    ConnectionHandler onConnect;
    ConnectionHandler onDisconnect;
    int splitPauseUs = 200;
    int listenFd = -1;
    uint16_t port = 0;
    int wakeFd = -1;
    std::thread thread;
    bool stop = true;  // not running (before Start, after Stop)
    std::map<int, Connection> connections;
    // Ids start at 1 and are not used again, so a reply to a connection that has ended finds no
    // entry instead of reaching a newer client. The loop's id list can therefore use 0 for the
    // wake descriptor and -1 for the listener.
    int nextId = 1;
    bool readPaused = false;
    bool record = false;
    int accepted = 0;
    int lastConnection = 0;
    int framingErrors = 0;
    int droppedForQueue = 0;
    int64_t bytesReceived = 0;
    bool handling = false;  // handlers of what was read are running
    std::vector<PeerFrame> frames;
    // The fixed seed makes the Garbage bytes the same from one run to the next for the same
    // sequence of sends.
    std::mt19937 random{20240611u};

    // Ends a poll that is already waiting. The poll set is built before the mutex is let go, so
    // without this new output, a close or a pause would go unnoticed until some socket stirred.
    // Several wakes before the next read merge into one.
    void Wake() {
        const uint64_t one = 1;
        if (wakeFd >= 0) [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof(one));
    }
    void Loop(PeerServer& server);
    void Append(int connection, const std::vector<uint8_t>& bytes);
    // Reads what is waiting; returns false when the connection ended.
    bool ReadFrom(int id, Connection& c, std::vector<std::function<void()>>& calls, PeerServer& server);
    bool WriteTo(Connection& c, bool oneByte);
    void Drop(int id, Connection& c, std::vector<std::function<void()>>& calls, PeerServer& server);
};

PeerServer::PeerServer() : state_(std::make_unique<State>()) {}
PeerServer::~PeerServer() { Stop(); }

void PeerServer::SetMisbehaviour(Misbehaviour mode) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->mode = mode;
}
void PeerServer::SetMessageHandler(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->onMessage = std::move(handler);
}
void PeerServer::SetConnectHandler(ConnectionHandler handler) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->onConnect = std::move(handler);
}
void PeerServer::SetDisconnectHandler(ConnectionHandler handler) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->onDisconnect = std::move(handler);
}
void PeerServer::SetSplitPauseMicroseconds(int microseconds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->splitPauseUs = microseconds < 0 ? 0 : microseconds;
}
void PeerServer::SetRecordFrames(bool record) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->record = record;
}

bool PeerServer::Start(uint16_t port) {
    State& s = *state_;
    // A joinable thread means the server is already started. Stop joins it, after which Start may
    // be called again.
    if (s.thread.joinable()) return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    // With port 0 the system picks the port at bind, so the bound address is read back to learn
    // which one Port should report.
    socklen_t size = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    // A refusing server holds its port without listening, so connections meet a reset.
    if (s.mode != Misbehaviour::Refuse && ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    s.listenFd = fd;
    s.port = ntohs(address.sin_port);
    s.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    {
        // Must come before the thread is made: Loop tests stop first and would end at once if it
        // were still true.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stop = false;
    }
    s.thread = std::thread([this] { state_->Loop(*this); });
    return true;
}

// Ends the loop, then closes what is left. Connections still open here are closed without their
// disconnect handler, and their unsent output is discarded. A second call finds no thread, no
// connections and descriptors of -1, so it does nothing but notify.
void PeerServer::Stop() {
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stop = true;
        s.Wake();
    }
    // Joined without the mutex, because the loop has to take it again after its poll or its
    // handlers before it can see stop. The descriptors are closed only afterwards, when the loop
    // can no longer be polling them.
    if (s.thread.joinable()) s.thread.join();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& [id, c] : s.connections) ::close(c.fd);
    s.connections.clear();
    if (s.listenFd >= 0) ::close(s.listenFd);
    if (s.wakeFd >= 0) ::close(s.wakeFd);
    s.listenFd = s.wakeFd = -1;
    s.changed.notify_all();
}

uint16_t PeerServer::Port() const { return state_->port; }

Misbehaviour PeerServer::Mode() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->mode;
}

// The caller must hold mutex. Bytes for a connection that is unknown, closing or ended are
// silently ignored, so a handler may answer a client that has already gone. The limit covers the
// unsent bytes together with the new ones: with 4,194,300 waiting, 4 more are accepted and 5 are
// not.
void PeerServer::State::Append(int connection, const std::vector<uint8_t>& bytes) {
    auto it = connections.find(connection);
    if (it == connections.end() || it->second.closing || it->second.halfClosed || it->second.dead) return;
    Connection& c = it->second;
    if (c.out.size() - c.outPos + bytes.size() > kMaxQueuedBytes) {
        // A client that stops reading is dropped rather than queued for without end.
        c.dead = true;
        ++droppedForQueue;
    } else {
        c.out.insert(c.out.end(), bytes.begin(), bytes.end());
    }
    Wake();
}

// Builds the frame the current mode calls for and queues it; the socket write happens later on the
// loop thread. The mode is read at each call, under the mutex.
void PeerServer::Send(int connection, const void* payload, int length, uint8_t key) {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (length < 0) length = 0;
    std::vector<uint8_t> frame;
    switch (s.mode) {
        case Misbehaviour::Silence:
            return;
        case Misbehaviour::EmptyFrame:
            frame = BuildFrame(nullptr, 0, 0);
            break;
        // The reply is copied to the front of a zeroed payload of full size, and anything beyond
        // that size is cut. The zeros are scrambled along with the rest, so with a key other than
        // 0 they need not be zeros on the wire.
        case Misbehaviour::MaxFrame: {
            std::vector<uint8_t> padded(FRAME_MAX_PAYLOAD, 0);
            std::memcpy(padded.data(), payload, std::min(length, FRAME_MAX_PAYLOAD));
            frame = BuildFrame(padded.data(), FRAME_MAX_PAYLOAD, key);
            break;
        }
        case Misbehaviour::HeadTooShort:
        case Misbehaviour::HeadTooLong: {
            frame = BuildFrame(payload, length, key);
            // Only the two length bytes after the key change, low byte first; the body stays as
            // built. The length 30,004 is 0x7534, so frame[1] becomes 0x34 and frame[2] becomes
            // 0x75.
            const int announced = s.mode == Misbehaviour::HeadTooShort ? 2 : FRAME_MAX_LENGTH + 1;
            frame[1] = static_cast<uint8_t>(announced & 0xFF);
            frame[2] = static_cast<uint8_t>(announced >> 8);
            break;
        }
        case Misbehaviour::Garbage: {
            // At least 16 bytes, so even an empty reply yields more than a head: a 5-byte payload
            // gives 16 bytes, a 20-byte one gives 23.
            frame.resize(std::max(length + FRAME_HEAD_SIZE, 16));
            for (auto& b : frame) b = static_cast<uint8_t>(s.random());
            break;
        }
        default:
            frame = BuildFrame(payload, length, key);
    }
    s.Append(connection, frame);
}

// Skips the mode switch in Send, so these bytes go out even under Silence. SplitEveryByte still
// applies, since it acts when the loop writes.
void PeerServer::SendRaw(int connection, const void* bytes, int length) {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (length <= 0) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    s.Append(connection, std::vector<uint8_t>(p, p + length));
}

void PeerServer::Close(int connection) {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.connections.find(connection);
    if (it == s.connections.end()) return;
    // Only a mark: the loop shuts our side once out has drained. Replies queued earlier still go
    // out, while Append ignores later ones.
    it->second.closing = true;
    s.Wake();
}

void PeerServer::PauseReading(bool paused) {
    State& s = *state_;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.readPaused = paused;
    s.Wake();
}

int PeerServer::ConnectionsAccepted() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->accepted;
}
int PeerServer::OpenConnections() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return static_cast<int>(state_->connections.size());
}
int PeerServer::LastConnection() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lastConnection;
}
int PeerServer::FramingErrors() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->framingErrors;
}
int PeerServer::DroppedForQueue() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->droppedForQueue;
}
int64_t PeerServer::BytesReceived() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->bytesReceived;
}
std::vector<PeerFrame> PeerServer::Frames() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->frames;
}

bool PeerServer::WaitForConnections(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return state_->accepted >= count; });
}
// Counts recorded frames only. With a message handler set and recording off the list does not
// grow, and the wait runs to its time limit.
bool PeerServer::WaitForFrames(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return static_cast<int>(state_->frames.size()) >= count; });
}
// Waits for exactly this count, unlike the other counting waits, because connections also go away.
// A count that is reached and left again before the waiter wakes can be missed.
bool PeerServer::WaitForOpenConnections(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return static_cast<int>(state_->connections.size()) == count; });
}
bool PeerServer::WaitForBytesReceived(int64_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return state_->bytesReceived >= count; });
}

// The total covers all connections since construction, not one client. ReadFrom counts the bytes
// under the same lock hold in which the loop sets handling, so there is no moment when bytes are
// counted but their handlers look finished. Output of dead connections is left out, as it will not
// be written.
bool PeerServer::WaitForIdle(int64_t received, int timeoutMs) const {
    const State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        if (s.stop) return true;
        if (s.bytesReceived < received || s.handling) return false;
        for (const auto& [id, c] : s.connections)
            if (!c.dead && c.outPos < c.out.size()) return false;
        return true;
    });
}

// A connection's share vanishes when it is dropped, so the sum can fall.
int64_t PeerServer::BytesWrittenToOpen() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int64_t n = 0;
    for (const auto& [id, c] : state_->connections) n += c.written;
    return n;
}

// The disconnect call joins the end of the list, after any message calls from the same pass, so a
// handler sees a connection's last frames before its end. The caller must erase the entry, since
// its descriptor is now -1.
void PeerServer::State::Drop(int id, Connection& c, std::vector<std::function<void()>>& calls, PeerServer& server) {
    ::close(c.fd);
    c.fd = -1;
    if (onDisconnect) calls.push_back([h = onDisconnect, &server, id] { h(server, id); });
}

// Does one read per pass and takes out each complete frame; poll reports again if more is waiting.
// With a 7-byte frame followed by 3 bytes of a 20-byte one, the first is queued for its handler,
// pos becomes 7 and the 3 bytes stay in c.in. After a bad length, frames already cut from the same
// read are still handled, though their replies find no connection.
bool PeerServer::State::ReadFrom(int id, Connection& c, std::vector<std::function<void()>>& calls,
                                 PeerServer& server) {
    uint8_t buffer[65536];
    const ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n == 0) return false;
    // Nothing to read yet, or an interrupted call, is no reason to end the connection; other
    // errors are.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    bytesReceived += n;
    if (c.halfClosed) return true;  // what comes after our close is read and dropped
    c.in.insert(c.in.end(), buffer, buffer + n);
    size_t pos = 0;
    while (c.in.size() - pos >= static_cast<size_t>(FRAME_HEAD_SIZE)) {
        const uint8_t* head = c.in.data() + pos;
        const int total = ReadFrameLength(head);
        if (total < FRAME_HEAD_SIZE || total > FRAME_MAX_LENGTH) {
            // A client that breaks the framing is cut off.
            ++framingErrors;
            return false;
        }
        if (c.in.size() - pos < static_cast<size_t>(total)) break;
        PeerFrame frame;
        frame.connection = id;
        frame.key = head[0];
        frame.wire.assign(head + FRAME_HEAD_SIZE, head + total);
        frame.payload = frame.wire;
        UnscramblePayload(frame.payload.data(), total - FRAME_HEAD_SIZE, frame.key);
        pos += total;
        const bool handled = onMessage && mode != Misbehaviour::Silence;
        if (handled) {
            // The call owns copies of the handler and the payload, because it runs after the mutex
            // is let go, when the handler may have been replaced and the input buffer trimmed.
            calls.push_back([h = onMessage, &server, id, p = frame.payload, key = frame.key] {
                h(server, id, p.data(), static_cast<int>(p.size()), key);
            });
        }
        if (record || !onMessage) frames.push_back(std::move(frame));
    }
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

// Returns false only when the socket has failed. A full socket buffer returns true and keeps
// outPos, so the next pass goes on from the same byte. MSG_NOSIGNAL makes a write to a client that
// has gone return an error instead of raising SIGPIPE, which by default ends the process.
bool PeerServer::State::WriteTo(Connection& c, bool oneByte) {
    while (c.outPos < c.out.size()) {
        const size_t count = oneByte ? 1 : c.out.size() - c.outPos;
        const ssize_t n = ::send(c.fd, c.out.data() + c.outPos, count, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.outPos += static_cast<size_t>(n);
        c.written += n;
        if (oneByte) break;
    }
    if (c.outPos == c.out.size()) {
        c.out.clear();
        c.outPos = 0;
    } else if (c.outPos >= kMaxQueuedBytes / 4) {
        // A client that reads slowly and never catches up: what it read is let go.
        c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(c.outPos));
        c.outPos = 0;
    }
    return true;
}

void PeerServer::State::Loop(PeerServer& server) {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    std::vector<std::function<void()>> calls;
    std::unique_lock<std::mutex> lock(mutex);
    while (!stop) {
        // Read once, so the poll set and the writes of one pass agree even if the mode changes
        // while the mutex is free.
        const bool split = mode == Misbehaviour::SplitEveryByte;
        bool splitPending = false;
        fds.clear();
        ids.clear();
        fds.push_back(pollfd{wakeFd, POLLIN, 0});
        ids.push_back(0);
        if (mode != Misbehaviour::Refuse) {
            fds.push_back(pollfd{listenFd, POLLIN, 0});
            ids.push_back(-1);
        }
        for (auto& [id, c] : connections) {
            short events = 0;
            if (!readPaused) events |= POLLIN;
            if (c.outPos < c.out.size()) {
                // In split mode POLLOUT is not requested, as a writable socket would end the poll
                // at once and remove the gap between bytes. The poll's time limit paces them
                // instead: 200 microseconds become 200,000 nanoseconds.
                if (split) splitPending = true;
                else events |= POLLOUT;
            }
            fds.push_back(pollfd{c.fd, events, 0});
            ids.push_back(id);
        }
        timespec pause{0, static_cast<long>(splitPauseUs) * 1000};
        lock.unlock();
        ::ppoll(fds.data(), fds.size(), splitPending ? &pause : nullptr, nullptr);
        lock.lock();
        if (stop) break;
        if (fds[0].revents) {
            uint64_t value;
            // Reading sets the event counter back to zero; otherwise every later poll would return
            // immediately.
            [[maybe_unused]] ssize_t n = ::read(wakeFd, &value, sizeof(value));
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (ids[i] == -1) {
                if (!fds[i].revents) continue;
                // Accepts until none is waiting. New connections are not in this pass's poll set,
                // so their first read comes in a later pass, after their connect handler has run.
                for (;;) {
                    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0) break;
                    // Without TCP_NODELAY the kernel could gather small writes, and the single
                    // bytes of split mode would arrive together.
                    const int on = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                    const int id = nextId++;
                    ++accepted;
                    lastConnection = id;
                    // Such a connection counts as accepted and as the last one, but it never
                    // enters the map and no handler hears of it.
                    if (mode == Misbehaviour::EarlyClose) {
                        ::close(fd);
                        continue;
                    }
                    connections[id].fd = fd;
                    if (onConnect) calls.push_back([h = onConnect, &server, id] { h(server, id); });
                }
                continue;
            }
            auto it = connections.find(ids[i]);
            if (it == connections.end()) continue;
            Connection& c = it->second;
            // Hang-ups and errors are reported even when POLLIN was not requested, so an ended
            // client can be noticed while reading is paused. The read then returns 0 or an error.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) c.dead = !ReadFrom(ids[i], c, calls, server);
            if (!c.dead && (fds[i].revents & POLLOUT)) c.dead = !WriteTo(c, false);
        }
        // Split writes, closes and ended connections.
        for (auto it = connections.begin(); it != connections.end();) {
            Connection& c = it->second;
            // At most one byte per connection and pass. A poll that ends early for another reason
            // also sends a byte, so the pause is not an exact spacing.
            if (!c.dead && split && c.outPos < c.out.size()) c.dead = !WriteTo(c, true);
            if (!c.dead && c.closing && c.outPos >= c.out.size() && !c.halfClosed) {
                // Our side ends; the client sees its close after every byte, then closes too.
                ::shutdown(c.fd, SHUT_WR);
                c.halfClosed = true;
            }
            if (c.dead) {
                Drop(it->first, c, calls, server);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
        changed.notify_all();
        if (!calls.empty()) {
            // Set before the mutex is let go, so WaitForIdle cannot take the gap for idleness. No
            // socket is served while the handlers run, so a slow handler delays every connection.
            handling = true;
            lock.unlock();
            for (auto& call : calls) call();
            calls.clear();
            lock.lock();
            handling = false;
            changed.notify_all();
        }
    }
    changed.notify_all();
}

}  // namespace peer
