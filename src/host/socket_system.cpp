// The operating-system socket provider: POSIX TCP sockets behind Winsock's asynchronous
// select. One poller thread watches every selected socket and posts its events as window
// messages; the calls themselves run on the program thread.
#include "host/sockets.h"
#include "host/name_lookup.h"

namespace {
// Winsock's numbers, taken before the system headers below define their own.
constexpr int kWinAfInet = host::AF_INET;
constexpr int kWinSolSocket = host::SOL_SOCKET;
constexpr int kWinSoSndbuf = host::SO_SNDBUF;
constexpr int kWinSoRcvbuf = host::SO_RCVBUF;
constexpr int kWinSdReceive = host::SD_RECEIVE;
constexpr int kWinSdSend = host::SD_SEND;
}  // namespace

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include "host/messages.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

int ErrnoToWinsock(int error) {
    switch (error) {
        case EAGAIN: return WSAEWOULDBLOCK;
        case EINPROGRESS: return WSAEWOULDBLOCK;
        case EINTR: return WSAEINTR;
        case EBADF: return WSAENOTSOCK;
        case EACCES: return WSAEACCES;
        case EFAULT: return WSAEFAULT;
        case EINVAL: return WSAEINVAL;
        case EMFILE: case ENFILE: return WSAEMFILE;
        case EALREADY: return WSAEALREADY;
        case ENOTSOCK: return WSAENOTSOCK;
        case EMSGSIZE: return WSAEMSGSIZE;
        case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
        case EADDRINUSE: return WSAEADDRINUSE;
        case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
        case ENETDOWN: return WSAENETDOWN;
        case ENETUNREACH: return WSAENETUNREACH;
        case ENETRESET: return WSAENETRESET;
        case ECONNABORTED: return WSAECONNABORTED;
        case ECONNRESET: case EPIPE: return WSAECONNRESET;
        case ENOBUFS: case ENOMEM: return WSAENOBUFS;
        case EISCONN: return WSAEISCONN;
        case ENOTCONN: return WSAENOTCONN;
        case ESHUTDOWN: return WSAESHUTDOWN;
        case ETIMEDOUT: return WSAETIMEDOUT;
        case ECONNREFUSED: return WSAECONNREFUSED;
        case EHOSTUNREACH: return WSAEHOSTUNREACH;
        default: return WSAEINVAL;
    }
}

// Errors of a non-blocking connect that Winsock reports through FD_CONNECT, not at the call.
bool IsAsyncConnectError(int error) {
    return error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH || error == ETIMEDOUT ||
           error == ECONNRESET;
}

int Fail(int winsockError) {
    WSASetLastError(winsockError);
    return SOCKET_ERROR;
}

enum class Phase { Idle, Connecting, ConnectFailed, Connected, Done };

constexpr size_t kInboxSize = 64 * 1024;
// This many read events follow each other straight away after the loop's last idle turn; the
// next then waits for the loop to find its queue empty, so that frames still run.
constexpr int kDirectReadEvents = 4096;

struct Entry {
    int fd = -1;
    HWND window = nullptr;
    UINT message = 0;
    long events = 0;
    bool selected = false;
    Phase phase = Phase::Idle;
    int connectError = 0;             // Winsock code of a failed connect
    Clock::time_point connectStart;   // a failure is reported no sooner than the delay after it
    bool readArmed = true;            // the poller may post FD_READ/FD_CLOSE (re-enabled by recv)
    // Bytes taken from the kernel in one read and not yet handed to recv: a read takes as much
    // as the socket holds, and the next FD_READ follows at once while any remain.
    std::vector<char> inbox;
    size_t inboxStart = 0;
    size_t inboxEnd = 0;
    size_t Waiting() const { return inboxEnd - inboxStart; }
    bool writeArmed = false;          // FD_WRITE is owed (after connect, after a blocked send)
    bool closeReported = false;
};

class SystemProvider final : public SocketProvider {
public:
    SOCKET Socket(int af, int type, int protocol) override;
    int Connect(SOCKET s, const SOCKADDR_IN* address, int addressLength) override;
    int AsyncSelect(SOCKET s, HWND window, UINT message, long events) override;
    int Recv(SOCKET s, char* buffer, int length, int flags) override;
    int Send(SOCKET s, const char* buffer, int length, int flags) override;
    int SetSockOpt(SOCKET s, int level, int name, const char* value, int valueLength) override;
    int Shutdown(SOCKET s, int how) override;
    int CloseSocket(SOCKET s) override;
    HOSTENT* GetHostByName(const char* name) override;
    void CloseAll() override;

    void SetFailureDelay(int ms) { failureDelayMs_.store(ms < 0 ? 0 : ms); }
    void Stop();

private:
    Entry* Find(SOCKET s);
    // The descriptor of a connected socket, or SOCKET_ERROR with the error set.
    int ConnectedFd(SOCKET s);
    void EnsurePoller();
    void WakePoller();
    void PollLoop();
    void Post(SOCKET id, const Entry& e, long event, int error);
    void Examine(SOCKET id, Entry& e, short revents);
    void DropEntry(SOCKET id, Entry& e);
    // Fills an empty inbox from the kernel; the byte count, 0 at the end of the stream, or -1
    // with errno set.
    static ssize_t FillInbox(Entry& e);
    // After a recv: the next FD_READ at once while bytes wait, else the poller watches again.
    void NextReadEvent(SOCKET id, Entry& e, bool refill);

    std::mutex mutex_;
    std::map<SOCKET, Entry> entries_;
    SOCKET nextId_ = 1;
    std::thread thread_;
    int wakeFd_ = -1;
    bool stop_ = false;
    std::atomic<int> failureDelayMs_{500};
    // Read events posted straight away since the loop's idle turn counted idleTurnsSeen_.
    uint64_t idleTurnsSeen_ = 0;
    int directReads_ = 0;
};

SystemProvider& Instance() {
    // Never destroyed: the poller is stopped at exit, before the message queue goes away.
    static SystemProvider* provider = new SystemProvider();
    return *provider;
}

void StopAtExit() { Instance().Stop(); }

Entry* SystemProvider::Find(SOCKET s) {
    auto it = entries_.find(s);
    return it == entries_.end() ? nullptr : &it->second;
}

void SystemProvider::EnsurePoller() {
    if (thread_.joinable() || stop_) return;
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { PollLoop(); });
    std::atexit(StopAtExit);
}

void SystemProvider::WakePoller() {
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof(one));
}

void SystemProvider::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        WakePoller();
    }
    if (thread_.joinable()) thread_.join();
}

void SystemProvider::Post(SOCKET id, const Entry& e, long event, int error) {
    if (!e.selected || !(e.events & event)) return;
    PostMessage(e.window, e.message, static_cast<WPARAM>(id), WSAMAKESELECTREPLY(static_cast<int>(event), error));
}

SOCKET SystemProvider::Socket(int af, int type, int protocol) {
    if (af != kWinAfInet) return Fail(WSAEAFNOSUPPORT);
    if (type != host::SOCK_STREAM) return Fail(WSAEINVAL);
    const int fd = ::socket(PF_INET, ::SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(ErrnoToWinsock(errno));
    std::lock_guard<std::mutex> lock(mutex_);
    EnsurePoller();
    const SOCKET id = nextId_++;
    entries_[id].fd = fd;
    return id;
}

int SystemProvider::AsyncSelect(SOCKET s, HWND window, UINT message, long events) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* e = Find(s);
    if (!e) return Fail(WSAENOTSOCK);
    const int flags = ::fcntl(e->fd, F_GETFL);
    ::fcntl(e->fd, F_SETFL, flags | O_NONBLOCK);
    e->window = window;
    e->message = message;
    e->events = events;
    e->selected = events != 0;
    // A new select re-enables the events whose conditions hold.
    e->readArmed = e->Waiting() == 0;
    if (e->phase == Phase::Connected) e->writeArmed = true;
    if (e->Waiting() > 0) Post(s, *e, FD_READ, 0);
    WakePoller();
    return 0;
}

int SystemProvider::Connect(SOCKET s, const SOCKADDR_IN* address, int addressLength) {
    std::unique_lock<std::mutex> lock(mutex_);
    Entry* e = Find(s);
    if (!e) return Fail(WSAENOTSOCK);
    if (!address || addressLength < static_cast<int>(sizeof(SOCKADDR_IN))) return Fail(WSAEFAULT);
    if (address->sin_family != kWinAfInet) return Fail(WSAEAFNOSUPPORT);
    if (e->phase == Phase::Connected) return Fail(WSAEISCONN);
    if (e->phase != Phase::Idle) return Fail(WSAEALREADY);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = address->sin_port;
    target.sin_addr.s_addr = address->sin_addr.s_addr;
    const int fd = e->fd;
    const bool async = e->selected;
    e->connectStart = Clock::now();
    if (!async) {
        // A blocking connect, as on a socket that was never selected.
        lock.unlock();
        const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target));
        const int error = errno;
        lock.lock();
        e = Find(s);
        if (!e) return Fail(WSAENOTSOCK);
        if (r != 0) return Fail(ErrnoToWinsock(error));
        e->phase = Phase::Connected;
        return 0;
    }
    const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target));
    if (r != 0 && errno != EINPROGRESS) {
        const int error = errno;
        if (!IsAsyncConnectError(error)) return Fail(ErrnoToWinsock(error));
        e->phase = Phase::ConnectFailed;
        e->connectError = ErrnoToWinsock(error);
    } else {
        // Even a connect that completed at once is reported through FD_CONNECT.
        e->phase = Phase::Connecting;
    }
    WakePoller();
    return Fail(WSAEWOULDBLOCK);
}

int SystemProvider::ConnectedFd(SOCKET s) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* e = Find(s);
    if (!e) return Fail(WSAENOTSOCK);
    if (e->phase != Phase::Connected) return Fail(WSAENOTCONN);
    return e->fd;
}

ssize_t SystemProvider::FillInbox(Entry& e) {
    if (e.inbox.empty()) e.inbox.resize(kInboxSize);
    const ssize_t n = ::recv(e.fd, e.inbox.data(), e.inbox.size(), MSG_DONTWAIT);
    e.inboxStart = 0;
    e.inboxEnd = n > 0 ? static_cast<size_t>(n) : 0;
    return n;
}

void SystemProvider::NextReadEvent(SOCKET id, Entry& e, bool refill) {
    if (refill && e.Waiting() == 0 && !e.closeReported) {
        const int saved = errno;
        FillInbox(e);
        errno = saved;
    }
    if (e.Waiting() > 0) {
        e.readArmed = false;
        if (!e.selected || !(e.events & FD_READ)) return;
        const LPARAM word = WSAMAKESELECTREPLY(FD_READ, 0);
        const uint64_t idleTurns = IdleTurns();
        if (idleTurns != idleTurnsSeen_) idleTurnsSeen_ = idleTurns, directReads_ = 0;
        if (++directReads_ <= kDirectReadEvents) PostMessage(e.window, e.message, static_cast<WPARAM>(id), word);
        else PostMessageWhenIdle(e.window, e.message, static_cast<WPARAM>(id), word);
        return;
    }
    // Nothing waits: the poller reports the next bytes, the end of the stream or an error.
    if (!e.readArmed) {
        e.readArmed = true;
        WakePoller();
    }
}

int SystemProvider::Recv(SOCKET s, char* buffer, int length, int flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* e = Find(s);
    if (!e) return Fail(WSAENOTSOCK);
    if (e->phase != Phase::Connected) return Fail(WSAENOTCONN);
    if (length < 0 || (!buffer && length > 0)) return Fail(WSAEFAULT);
    if (e->Waiting() == 0) {
        const ssize_t n = FillInbox(*e);
        if (n <= 0) {
            const int error = errno;
            // recv re-enables FD_READ: the poller reports what comes next.
            NextReadEvent(s, *e, false);
            if (n < 0) return Fail(ErrnoToWinsock(error));
            return 0;
        }
    }
    const size_t count = std::min(e->Waiting(), static_cast<size_t>(length));
    if (count > 0) std::memcpy(buffer, e->inbox.data() + e->inboxStart, count);
    e->inboxStart += count;
    NextReadEvent(s, *e, true);
    return static_cast<int>(count);
}

int SystemProvider::Send(SOCKET s, const char* buffer, int length, int flags) {
    const int fd = ConnectedFd(s);
    if (fd < 0) return SOCKET_ERROR;
    if (length < 0 || (!buffer && length > 0)) return Fail(WSAEFAULT);
    const ssize_t n = ::send(fd, buffer, static_cast<size_t>(length), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // FD_WRITE follows once there is room again.
            std::lock_guard<std::mutex> lock(mutex_);
            if (Entry* e = Find(s)) {
                e->writeArmed = true;
                WakePoller();
            }
        }
        return Fail(ErrnoToWinsock(error));
    }
    return static_cast<int>(n);
}

int SystemProvider::SetSockOpt(SOCKET s, int level, int name, const char* value, int valueLength) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* e = Find(s);
    if (!e) return Fail(WSAENOTSOCK);
    if (level != kWinSolSocket || (name != kWinSoSndbuf && name != kWinSoRcvbuf)) return Fail(WSAEINVAL);
    if (!value || valueLength < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
    int size;
    std::memcpy(&size, value, sizeof(size));
    const int option = name == kWinSoSndbuf ? SO_SNDBUF : SO_RCVBUF;
    if (::setsockopt(e->fd, SOL_SOCKET, option, &size, sizeof(size)) != 0) return Fail(ErrnoToWinsock(errno));
    return 0;
}

int SystemProvider::Shutdown(SOCKET s, int how) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* e = Find(s);
    if (!e) return Fail(WSAENOTSOCK);
    const int mode = how == kWinSdSend ? SHUT_WR : how == kWinSdReceive ? SHUT_RD : SHUT_RDWR;
    if (::shutdown(e->fd, mode) != 0) return Fail(ErrnoToWinsock(errno));
    return 0;
}

void SystemProvider::DropEntry(SOCKET id, Entry& e) {
    ::close(e.fd);
    // Events already posted for this socket are dropped with it.
    if (e.selected) RemovePostedMessages(e.message, static_cast<WPARAM>(id));
}

int SystemProvider::CloseSocket(SOCKET s) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(s);
    if (it == entries_.end()) return Fail(WSAENOTSOCK);
    DropEntry(s, it->second);
    entries_.erase(it);
    WakePoller();
    return 0;
}

void SystemProvider::CloseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, e] : entries_) DropEntry(id, e);
    entries_.clear();
    WakePoller();
}

HOSTENT* SystemProvider::GetHostByName(const char* name) {
    struct Storage {
        HOSTENT entry;
        char name[256];
        uint32_t addresses[16];
        char* list[17];
        char* aliases[1];
    };
    thread_local Storage storage;
    if (!name || !*name) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = ::SOCK_STREAM;
    addrinfo* result = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &result) != 0 || !result) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    int count = 0;
    for (addrinfo* ai = result; ai && count < 16; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || !ai->ai_addr) continue;
        const uint32_t a = reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (int i = 0; i < count; ++i) seen = seen || storage.addresses[i] == a;
        if (!seen) storage.addresses[count++] = a;
    }
    ::freeaddrinfo(result);
    if (count == 0) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    std::strncpy(storage.name, name, sizeof(storage.name) - 1);
    storage.name[sizeof(storage.name) - 1] = '\0';
    for (int i = 0; i < count; ++i) storage.list[i] = reinterpret_cast<char*>(&storage.addresses[i]);
    storage.list[count] = nullptr;
    storage.aliases[0] = nullptr;
    storage.entry.h_name = storage.name;
    storage.entry.h_aliases = storage.aliases;
    storage.entry.h_addrtype = static_cast<int16_t>(kWinAfInet);
    storage.entry.h_length = 4;
    storage.entry.h_addr_list = storage.list;
    return &storage.entry;
}

// Decides the events of one socket after poll reported on it.
void SystemProvider::Examine(SOCKET id, Entry& e, short revents) {
    if (e.phase == Phase::Connecting) {
        if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
        int error = 0;
        socklen_t size = sizeof(error);
        ::getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0) {
            e.phase = Phase::ConnectFailed;
            e.connectError = ErrnoToWinsock(error);
            return;  // reported when its delay has passed
        }
        e.phase = Phase::Connected;
        Post(id, e, FD_CONNECT, 0);
        // A connected socket is writable at once.
        Post(id, e, FD_WRITE, 0);
        e.writeArmed = false;
        return;
    }
    if (e.phase != Phase::Connected) return;
    if (e.readArmed && !e.closeReported && (revents & (POLLIN | POLLHUP | POLLERR))) {
        char probe;
        const ssize_t n = ::recv(e.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            e.readArmed = false;
            Post(id, e, FD_READ, 0);
        } else if (n == 0) {
            // Every byte was delivered: the peer's close is reported once.
            e.closeReported = true;
            Post(id, e, FD_CLOSE, 0);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            e.closeReported = true;
            Post(id, e, FD_CLOSE, ErrnoToWinsock(errno));
        }
    }
    if (e.writeArmed && (revents & (POLLOUT | POLLERR | POLLHUP))) {
        e.writeArmed = false;
        Post(id, e, FD_WRITE, 0);
    }
}

void SystemProvider::PollLoop() {
    std::vector<pollfd> fds;
    std::vector<SOCKET> ids;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        fds.clear();
        ids.clear();
        fds.push_back(pollfd{wakeFd_, POLLIN, 0});
        ids.push_back(INVALID_SOCKET);
        int timeoutMs = -1;
        const auto now = Clock::now();
        const auto delay = std::chrono::milliseconds(failureDelayMs_.load());
        for (auto& [id, e] : entries_) {
            if (!e.selected) continue;
            if (e.phase == Phase::ConnectFailed) {
                // A failed connect is reported after its delay, then the socket stays quiet.
                const auto due = e.connectStart + delay;
                if (due <= now) {
                    e.phase = Phase::Done;
                    Post(id, e, FD_CONNECT, e.connectError);
                } else {
                    const int wait = static_cast<int>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) + 1;
                    if (timeoutMs < 0 || wait < timeoutMs) timeoutMs = wait;
                }
                continue;
            }
            short events = 0;
            if (e.phase == Phase::Connecting) events = POLLOUT;
            if (e.phase == Phase::Connected) {
                if (e.readArmed && !e.closeReported && (e.events & (FD_READ | FD_CLOSE))) events |= POLLIN;
                if (e.writeArmed && (e.events & FD_WRITE)) events |= POLLOUT;
            }
            // Sockets with nothing to watch stay out, or their hang-up would be reported forever.
            if (!events) continue;
            fds.push_back(pollfd{e.fd, events, 0});
            ids.push_back(id);
        }
        lock.unlock();
        ::poll(fds.data(), fds.size(), timeoutMs);
        lock.lock();
        if (fds[0].revents) {
            uint64_t value;
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &value, sizeof(value));
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // The socket may have been closed while the lock was free; ids are never reused.
            Entry* e = Find(ids[i]);
            if (e && e->fd == fds[i].fd) Examine(ids[i], *e, fds[i].revents);
        }
    }
}

}  // namespace

SocketProvider& SystemSockets() { return Instance(); }

void SetConnectFailureDelay(int milliseconds) {
    Instance().SetFailureDelay(milliseconds);
    SetNameLookupFailureDelay(milliseconds);
}

}  // namespace host
