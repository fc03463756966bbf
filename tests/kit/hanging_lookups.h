// A socket provider in front of the system sockets whose name look-ups never answer until the
// test releases them: every other call goes to the system sockets. Installs itself; the
// destructor releases the waiting look-ups and restores the system provider. Given a name, only
// look-ups of that name hang and are counted; others (a late thread of an earlier test) find no
// address at once.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "kit/forwarding_sockets.h"

namespace kit {

class HangingLookups : public ForwardingSockets {
public:
    explicit HangingLookups(std::string onlyName = {});
    ~HangingLookups() override;
    HangingLookups(const HangingLookups&) = delete;
    HangingLookups& operator=(const HangingLookups&) = delete;

    // Look-ups that entered the provider so far; waits (at most timeoutMs) until there are n.
    int Calls();
    bool WaitForCalls(int n, int timeoutMs = 5000);
    // The name of the n-th look-up counted (from 0), empty when there is none yet.
    std::string NameOfCall(int n);
    // Lets every waiting and later look-up end without an address.
    void Release();

    host::HOSTENT* GetHostByName(const char* name) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string onlyName_;
    int calls_ = 0;
    std::vector<std::string> names_;
    bool released_ = false;
};

}  // namespace kit
