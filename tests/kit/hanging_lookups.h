// A socket provider in front of the system sockets whose name look-ups never answer until the
// test releases them: every other call goes to the system sockets. Installs itself; the
// destructor releases the waiting look-ups and restores the system provider.
#pragma once
#include <condition_variable>
#include <mutex>
#include "kit/forwarding_sockets.h"

namespace kit {

class HangingLookups : public ForwardingSockets {
public:
    HangingLookups();
    ~HangingLookups() override;
    HangingLookups(const HangingLookups&) = delete;
    HangingLookups& operator=(const HangingLookups&) = delete;

    // Look-ups that entered the provider so far; waits (at most timeoutMs) until there are n.
    int Calls();
    bool WaitForCalls(int n, int timeoutMs = 5000);
    // Lets every waiting and later look-up end without an address.
    void Release();

    host::HOSTENT* GetHostByName(const char* name) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
    bool released_ = false;
};

}  // namespace kit
