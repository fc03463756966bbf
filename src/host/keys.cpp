/*
 * Keeps one down flag per virtual key, written by SetKeyDown and read by GetAsyncKeyState, and
 * separately maps keys to characters. CharForKey does not look at the flags: the caller passes the
 * shift state.
 */
#include "host/keys.h"
#include <atomic>
#include "host/win_types.h"

namespace host {
namespace {
std::atomic<bool> g_down[256];
}

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    // Relaxed order is enough because each flag stands alone and guards no other data.
    bool down = g_down[virtualKey].load(std::memory_order_relaxed);
    // As int16_t this is -32768, so callers test it with & 0x8000.
    return down ? static_cast<int16_t>(0x8000) : 0;
}

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey > 255) return;
    g_down[virtualKey].store(down, std::memory_order_relaxed);
}

void ClearKeyStates() {
    for (auto& k : g_down) k.store(false, std::memory_order_relaxed);
}

char CharForKey(int vk, bool shift) {
    // Unshifted 'D' is 68 - 65 + 97 = 100, which is 'd'.
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    // The string is indexed by digit: shifted '2' picks index 2, '@'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char>('0' + vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        case VK_OEM_1: return shift ? ':' : ';';
        case VK_OEM_PLUS: return shift ? '+' : '=';
        case VK_OEM_COMMA: return shift ? '<' : ',';
        case VK_OEM_MINUS: return shift ? '_' : '-';
        case VK_OEM_PERIOD: return shift ? '>' : '.';
        case VK_OEM_2: return shift ? '?' : '/';
        case VK_OEM_3: return shift ? '~' : '`';
        case VK_OEM_4: return shift ? '{' : '[';
        case VK_OEM_5: return shift ? '|' : '\\';
        case VK_OEM_6: return shift ? '}' : ']';
        case VK_OEM_7: return shift ? '"' : '\'';
        default: return 0;
    }
}

}  // namespace host
