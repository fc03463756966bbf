/*
 * Keeps one input context behind a mutex, filled by the Post functions and read through
 * ImmGetCompositionString. A post stores its string first and then queues WM_IME_COMPOSITION, with
 * lParam naming the string to read. After the window procedure returns, DispatchMessage calls
 * FinishImeMessage, which drops the oldest result, so results and their messages must stay in the
 * same order.
 */
#include "host/ime.h"
#include <cstring>
#include <deque>
#include <mutex>
#include "host/messages.h"
#include "host/window.h"

struct HostInputContext {
    std::string composition;
    // Committed strings of the result messages still in the queue, oldest first.
    std::deque<std::string> results;
};

namespace host {
namespace {
std::mutex g_mutex;
HostInputContext g_context;

// Length of the longest prefix of whole characters that fits in room bytes.
size_t WholeCharacters(const std::string& text, size_t room) {
    size_t n = 0;
    while (n < text.size()) {
        // With "A" before a double-byte character and room 2, n stops at 1, since 1 + 2 > 2. A
        // high byte at the very end counts as one byte.
        size_t size = static_cast<unsigned char>(text[n]) >= 0x80 && n + 1 < text.size() ? 2 : 1;
        if (n + size > room) break;
        n += size;
    }
    return n;
}
}  // namespace

HIMC ImmGetContext(HWND) { return &g_context; }

BOOL ImmReleaseContext(HWND, HIMC context) { return context == &g_context ? 1 : 0; }

LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferLength) {
    if (context != &g_context) return IMM_ERROR_GENERAL;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (index == static_cast<DWORD>(GCS_COMPSTR)) {
            text = g_context.composition;
        } else if (index == static_cast<DWORD>(GCS_RESULTSTR)) {
            // The result is read without removing it, so a caller can ask for the length and then
            // fetch the same string. With none queued, the answer is 0.
            if (!g_context.results.empty()) text = g_context.results.front();
        } else {
            return IMM_ERROR_GENERAL;
        }
    }
    if (bufferLength == 0) return static_cast<LONG>(text.size());
    if (!buffer) return IMM_ERROR_GENERAL;
    size_t n = WholeCharacters(text, bufferLength);
    std::memcpy(buffer, text.data(), n);
    return static_cast<LONG>(n);
}

void PostImeComposition(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_context.composition = text;
    }
    PostMessage(MainWindow(), WM_IME_COMPOSITION, 0, GCS_COMPSTR);
}

void PostImeResult(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Stored before the message is posted, so the string is there when the message is handled.
        g_context.results.push_back(text);
    }
    PostMessage(MainWindow(), WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
}

void PostTypedText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (i + 1 >= text.size()) break;  // a lead byte without its trail
            // Bytes 0x41 0xB0 0xA1 give WM_CHAR 0x41, then one two-byte result.
            PostImeResult(text.substr(i, 2));
            ++i;
        } else if (c >= 0x20) {
            PostMessage(MainWindow(), WM_CHAR, c, 1);
        }
    }
}

void FinishImeMessage(const MSG& msg) {
    if (msg.message != WM_IME_COMPOSITION || !(msg.lParam & GCS_RESULTSTR)) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    // The queue can be empty here if ClearImeState ran during the dispatch.
    if (!g_context.results.empty()) g_context.results.pop_front();
}

void ClearImeState() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_context.composition.clear();
    g_context.results.clear();
}

}  // namespace host
