#include "host/name_lookup.h"
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include "host/clock.h"
#include "host/messages.h"

namespace host {
namespace {

// The answer for one name, shared by the sockets waiting for it and by the thread resolving it,
// which goes on holding it when the name never answers.
struct Resolution {
    std::mutex mutex;
    bool answered = false;
    uint32_t address = INADDR_NONE;
    int error = 0;
};

// One socket's look-up; everything here is touched on the program thread only.
struct Lookup {
    std::shared_ptr<Resolution> resolution;  // released once the look-up completed
    uint16_t port = 0;                       // network byte order
    HWND window = nullptr;
    UINT message = 0;
    uint32_t start = 0;
    bool completed = false;
    uint32_t address = INADDR_NONE;  // the address connected to
};

std::map<SOCKET, Lookup> g_lookups;
// Names whose thread has not answered yet: a second look-up of one joins it, so that a name
// that hangs holds one thread, however often it is retried.
std::map<std::string, std::weak_ptr<Resolution>> g_running;
int g_failureDelayMs = 500;

void Resolve(const std::shared_ptr<Resolution>& resolution, const std::string& name) {
    int error = 0;
    const uint32_t address = LookUpAddress(name.c_str(), &error);
    std::lock_guard<std::mutex> lock(resolution->mutex);
    resolution->answered = true;
    resolution->address = address;
    resolution->error = error;
    // No wake: the program thread sees the answer at its next look, and waits at most 50 ms at a time.
}

// The look-up threads: at most kNameLookupThreads, started as work arrives, taking names from one
// queue in order. A name whose sockets were all closed before its turn is dropped unasked.
struct Job {
    std::weak_ptr<Resolution> resolution;
    std::string name;
};
struct Pool {
    std::mutex mutex;
    std::condition_variable work;
    std::deque<Job> queue;
    int threads = 0;
    int idle = 0;
};

// Never freed: its threads may still be inside a look-up when the program ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void Work(Pool& pool) {
    std::unique_lock<std::mutex> lock(pool.mutex);
    for (;;) {
        ++pool.idle;
        pool.work.wait(lock, [&] { return !pool.queue.empty(); });
        --pool.idle;
        Job job = std::move(pool.queue.front());
        pool.queue.pop_front();
        const std::shared_ptr<Resolution> resolution = job.resolution.lock();
        if (!resolution) continue;
        lock.unlock();
        Resolve(resolution, job.name);
        lock.lock();
    }
}

std::shared_ptr<Resolution> StartResolution(const std::string& name) {
    for (auto it = g_running.begin(); it != g_running.end();) {
        it = it->second.expired() ? g_running.erase(it) : std::next(it);
    }
    if (auto running = g_running[name].lock()) return running;
    auto resolution = std::make_shared<Resolution>();
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.queue.push_back(Job{resolution, name});
        if (static_cast<int>(pool.queue.size()) > pool.idle && pool.threads < kNameLookupThreads) {
            try {
                std::thread([&pool] { Work(pool); }).detach();
                ++pool.threads;
            } catch (const std::system_error&) {
                if (pool.threads == 0) {
                    // No thread to answer it: the look-up fails at once.
                    pool.queue.pop_back();
                    resolution->answered = true;
                    resolution->error = WSAENOBUFS;
                    return resolution;
                }
            }
        }
    }
    pool.work.notify_one();
    g_running[name] = resolution;
    return resolution;
}

void Fail(SOCKET s, Lookup& lookup, int error) {
    lookup.completed = true;
    lookup.resolution.reset();
    PostMessage(lookup.window, lookup.message, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(FD_CONNECT, error));
}

void ConnectTo(SOCKET s, Lookup& lookup, uint32_t address) {
    lookup.completed = true;
    lookup.resolution.reset();
    lookup.address = address;
    SOCKADDR_IN target{};
    target.sin_family = AF_INET;
    target.sin_port = lookup.port;
    target.sin_addr.s_addr = address;
    if (connect(s, &target, sizeof(target)) == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) Fail(s, lookup, error);
    }
}

}  // namespace

int ConnectByName(SOCKET s, const char* name, int port, HWND window, UINT message) {
    if (!name || !*name) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    Lookup lookup;
    lookup.resolution = StartResolution(name);
    lookup.port = htons(static_cast<uint16_t>(port));
    lookup.window = window;
    lookup.message = message;
    lookup.start = timeGetTime();
    g_lookups[s] = std::move(lookup);
    WSASetLastError(WSAEWOULDBLOCK);
    return SOCKET_ERROR;
}

uint32_t LookedUpAddress(SOCKET s) {
    auto it = g_lookups.find(s);
    return it == g_lookups.end() ? INADDR_NONE : it->second.address;
}

void CompleteNameLookups() {
    if (g_lookups.empty()) return;
    const uint32_t now = timeGetTime();
    for (auto& [s, lookup] : g_lookups) {
        if (lookup.completed) continue;
        bool answered;
        uint32_t address;
        int error;
        {
            std::lock_guard<std::mutex> lock(lookup.resolution->mutex);
            answered = lookup.resolution->answered;
            address = lookup.resolution->address;
            error = lookup.resolution->error;
        }
        if (answered && address != INADDR_NONE) {
            ConnectTo(s, lookup, address);
            continue;
        }
        const uint32_t elapsed = now - lookup.start;
        const int failure = answered ? error : (elapsed >= kNameLookupTimeLimitMs ? WSAETIMEDOUT : 0);
        if (failure && elapsed >= static_cast<uint32_t>(g_failureDelayMs)) Fail(s, lookup, failure);
    }
}

void ForgetNameLookup(SOCKET s) { g_lookups.erase(s); }

void ForgetAllNameLookups() { g_lookups.clear(); }

void SetNameLookupFailureDelay(int milliseconds) { g_failureDelayMs = milliseconds < 0 ? 0 : milliseconds; }

int PendingNameLookupCount() {
    int n = 0;
    for (const auto& entry : g_lookups) n += entry.second.completed ? 0 : 1;
    return n;
}

}  // namespace host
