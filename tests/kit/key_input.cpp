/*
 * Turns key movements into posted window messages. PostKey updates the key state and queues the
 * message; the Press, Release and Tap helpers add a pump after each movement, so one is handled
 * before the next is posted.
 */
#include "kit/key_input.h"
#include "core/entry.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/win_types.h"

namespace qvtest {

namespace {

void PostKey(int vk, bool down) {
    host::SetKeyDown(vk, down);
    // Alt's own release has already cleared its state, so the vk test keeps that a system-key
    // message.
    bool alt = (host::GetAsyncKeyState(VK_MENU) & 0x8000) != 0 || vk == VK_MENU;
    UINT message = (alt || vk == VK_F10) ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    LPARAM l = 1;
    if (alt) l |= KF_ALTDOWN_BIT;
    // Key-up messages carry the previous-state and transition bits, 30 and 31.
    if (!down) l |= (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31);
    host::PostMessage(g_mainWindow, message, static_cast<WPARAM>(vk), l);
}

}  // namespace

void PostKeyDown(int virtualKey) { PostKey(virtualKey, true); }
void PostKeyUp(int virtualKey) { PostKey(virtualKey, false); }

void PumpMessages() {
    while (host::PendingMessageCount() > 0) {
        if (!RunMessageLoopTurn()) break;
    }
}

void PressKey(int virtualKey) {
    PostKeyDown(virtualKey);
    PumpMessages();
}

void ReleaseKey(int virtualKey) {
    PostKeyUp(virtualKey);
    PumpMessages();
}

void TapKey(int virtualKey) {
    PressKey(virtualKey);
    ReleaseKey(virtualKey);
}

void TapKeyWith(int modifier, int virtualKey) {
    PressKey(modifier);
    TapKey(virtualKey);
    ReleaseKey(modifier);
}

}  // namespace qvtest
