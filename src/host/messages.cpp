#include "host/messages.h"
#include <deque>
#include <mutex>
#include "host/backend.h"
#include "host/ime.h"
#include "host/keys.h"
#include "host/name_lookup.h"
#include "host/window.h"

namespace host {
namespace {
std::mutex g_mutex;
std::deque<MSG> g_queue;
WNDPROC g_proc = nullptr;

bool TakeFront(MSG* msg, bool remove) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_queue.empty()) return false;
    if (msg) *msg = g_queue.front();
    if (remove) g_queue.pop_front();
    return true;
}
}  // namespace

void SetWindowProc(WNDPROC proc) { g_proc = proc; }

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_queue.push_back(MSG{window, message, wParam, lParam});
    }
    ActiveBackend().Wake();
    return 1;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_proc) return 0;
    return g_proc(window, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, bool remove) {
    ActiveBackend().PumpEvents();
    CompleteNameLookups();
    return TakeFront(msg, remove) ? 1 : 0;
}

void WaitMessage() {
    for (;;) {
        ActiveBackend().PumpEvents();
        CompleteNameLookups();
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
    std::erase_if(g_queue, [&](const MSG& m) { return m.message == message && m.wParam == wParam; });
    return static_cast<int>(before - g_queue.size());
}

int PendingMessageCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_queue.size());
}

void ClearMessages() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_queue.clear();
    }
    ClearImeState();
}

}  // namespace host
