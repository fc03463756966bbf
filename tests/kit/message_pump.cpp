/*
 * Drains the message queue on the calling thread, testing the caller's condition as it goes, and
 * sleeps in short waits when the queue is empty.
 */
#include "kit/message_pump.h"
#include <chrono>
#include "host/backend.h"
#include "host/messages.h"
#include "host/sockets.h"

namespace kit {

SocketTestHost::SocketTestHost() {
    host::SelectBackend(host::BackendKind::Headless);
    host::ClearMessages();
    host::SetConnectFailureDelay(0);
}

SocketTestHost::~SocketTestHost() {
    host::SetConnectFailureDelay(500);
    host::ClearMessages();
}

bool PumpMessagesUntil(const std::function<bool()>& done, const std::function<void(const MSG&)>& onMessage,
                       int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (host::PeekMessage(&msg, true)) {
            if (onMessage) onMessage(msg);
            // Messages behind the one that fulfilled the condition stay queued.
            if (done()) return true;
        }
        // Tested before the deadline, so even a limit of 0 gets one full pass.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        host::ActiveBackend().WaitEvents(20);
    }
}

}  // namespace kit
