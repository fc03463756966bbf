/*
 * Runs periodic events, each on a thread of its own, with their state in a map by id. timeSetEvent
 * starts the thread and stores the entry; timeKillEvent takes it out, raises its stop flag and
 * joins. Threads sleep on a condition variable, so a stop need not wait for the next tick.
 */
#include "host/timer.h"
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace host {
namespace {
struct TimerThread {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable stop;
    bool stopping = false;
};

std::mutex g_timersMutex;
std::map<uint32_t, std::unique_ptr<TimerThread>> g_timers;
uint32_t g_nextId = 1;
}  // namespace

int timeGetDevCaps(TimeCaps* caps) {
    if (!caps) return 1;
    caps->periodMin = 1;
    caps->periodMax = 1000000;
    return 0;
}

int timeBeginPeriod(uint32_t) { return 0; }
int timeEndPeriod(uint32_t) { return 0; }

uint32_t timeSetEvent(uint32_t delayMs, uint32_t, TimerCallback callback, uintptr_t user, uint32_t) {
    if (!callback || delayMs == 0) return 0;
    std::lock_guard<std::mutex> lock(g_timersMutex);
    uint32_t id = g_nextId++;
    auto timer = std::make_unique<TimerThread>();
    TimerThread* t = timer.get();
    t->thread = std::thread([t, id, delayMs, callback, user] {
        auto next = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lk(t->mutex);
        for (;;) {
            // Counting from the last deadline, not from now, keeps callback time from adding up:
            // with 10 ms, ticks fall due at 10, 20, 30.
            next += std::chrono::milliseconds(delayMs);
            if (t->stop.wait_until(lk, next, [t] { return t->stopping; })) return;
            // Unlocked so that timeKillEvent can set stopping while the callback runs.
            lk.unlock();
            callback(id, 0, user, 0, 0);
            lk.lock();
        }
    });
    g_timers[id] = std::move(timer);
    return id;
}

int timeKillEvent(uint32_t timerId) {
    std::unique_ptr<TimerThread> timer;
    {
        std::lock_guard<std::mutex> lock(g_timersMutex);
        auto it = g_timers.find(timerId);
        if (it == g_timers.end()) return 1;
        timer = std::move(it->second);
        g_timers.erase(it);
    }
    {
        std::lock_guard<std::mutex> lk(timer->mutex);
        timer->stopping = true;
    }
    timer->stop.notify_all();
    // Waits out a running callback, so the caller must not be on this timer's own thread.
    timer->thread.join();
    return 0;
}

}  // namespace host
