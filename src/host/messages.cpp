#include "host/messages.h"
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include "host/backend.h"
#include "host/ime.h"
#include "host/keys.h"
#include "host/name_lookup.h"
#include "host/window.h"

namespace host {
namespace {
using Clock = std::chrono::steady_clock;

std::mutex g_mutex;
std::deque<MSG> g_queue;
// Posted to wait for the loop's next idle turn (see PostMessageWhenIdle).
std::deque<MSG> g_whenIdle;
WNDPROC g_proc = nullptr;
// The thread that fetches messages: it needs no wake-up for what it posts itself.
std::thread::id g_programThread;
uint64_t g_idleTurns = 0;
Clock::time_point g_lastPump;
// While messages wait, the window system is asked for its events at most this often.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

bool TakeFront(MSG* msg, bool remove) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_queue.empty()) return false;
    if (msg) *msg = g_queue.front();
    if (remove) g_queue.pop_front();
    return true;
}

bool QueueEmpty() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.empty();
}

// An empty queue is the loop's idle turn: the messages held for it join the queue for the next.
void MarkIdle() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_idleTurns;
    for (const MSG& m : g_whenIdle) g_queue.push_back(m);
    g_whenIdle.clear();
}
}  // namespace

void SetWindowProc(WNDPROC proc) { g_proc = proc; }

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_queue.push_back(MSG{window, message, wParam, lParam});
    }
    if (std::this_thread::get_id() != g_programThread) ActiveBackend().Wake();
    return 1;
}

void PostMessageWhenIdle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_whenIdle.push_back(MSG{window, message, wParam, lParam});
    }
    if (std::this_thread::get_id() != g_programThread) ActiveBackend().Wake();
}

uint64_t IdleTurns() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_idleTurns;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_proc) return 0;
    return g_proc(window, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, bool remove) {
    g_programThread = std::this_thread::get_id();
    // Asking a real window system for its events costs a system call; the headless host is
    // asked every time, so that the events a test injects come in their order.
    Backend& backend = ActiveBackend();
    const auto now = Clock::now();
    if (backend.Kind() == BackendKind::Headless || QueueEmpty() || now - g_lastPump >= kPumpInterval) {
        backend.PumpEvents();
        g_lastPump = now;
    }
    CompleteNameLookups();
    if (TakeFront(msg, remove)) return 1;
    MarkIdle();
    if (QueueEmpty()) backend.IdleTurn();
    return 0;
}

void WaitMessage() {
    for (;;) {
        ActiveBackend().PumpEvents();
        CompleteNameLookups();
        MarkIdle();
        if (TakeFront(nullptr, false)) return;
        ActiveBackend().WaitEvents(50);
    }
}

BOOL GetMessage(MSG* msg) {
    for (;;) {
        if (PeekMessage(msg, true)) return msg->message == WM_QUIT ? 0 : 1;
        WaitMessage();
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return 0;
    int vk = static_cast<int>(msg->wParam);
    char c = 0;
    switch (vk) {
        case VK_BACK: c = 8; break;
        case VK_TAB: c = 9; break;
        case VK_RETURN: c = 13; break;
        case VK_ESCAPE: c = 27; break;
        default:
            if (ActiveBackend().DeliversText()) return 0;
            if (GetAsyncKeyState(VK_CONTROL) & 0x8000) {
                if (vk >= 'A' && vk <= 'Z') c = static_cast<char>(vk - 'A' + 1);
            } else {
                c = CharForKey(vk, (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0);
            }
    }
    if (!c) return 0;
    // The character message is the next one fetched, as on Windows.
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_queue.push_front(MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), msg->lParam});
    }
    return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || msg->message == WM_QUIT) return 0;
    LRESULT result = g_proc ? g_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
    FinishImeMessage(*msg);
    return result;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window ? window : MainWindow());
            return 0;
        case WM_SYSCOMMAND:
            return 0;
        default:
            return 0;
    }
}

int RemovePostedMessages(UINT message, WPARAM wParam) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const size_t before = g_queue.size();
    const auto matches = [&](const MSG& m) { return m.message == message && m.wParam == wParam; };
    std::erase_if(g_queue, matches);
    const size_t held = g_whenIdle.size();
    std::erase_if(g_whenIdle, matches);
    return static_cast<int>(before - g_queue.size() + held - g_whenIdle.size());
}

int PendingMessageCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_queue.size() + g_whenIdle.size());
}

void ClearMessages() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_queue.clear();
        g_whenIdle.clear();
    }
    ClearImeState();
}

}  // namespace host
