// Runs the posted-message side of the loop for tests: hands each message to a callback until
// a condition holds. The time limit only guards against a hang; nothing waits for time itself.
#pragma once
#include <functional>
#include "host/win_types.h"

namespace kit {

// true when done() held before timeoutMs passed.
// For socket tests: the headless back end with an empty queue, and failed connects reported at
// once; the failure delay is restored afterwards.
class SocketTestHost {
public:
    SocketTestHost();
    ~SocketTestHost();
};

bool PumpMessagesUntil(const std::function<bool()>& done, const std::function<void(const MSG&)>& onMessage,
                       int timeoutMs = 5000);

}  // namespace kit
