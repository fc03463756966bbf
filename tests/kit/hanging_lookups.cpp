/*
 * Parks look-up threads on a condition variable until Release sets a flag that stays set. The same
 * variable also wakes a test in WaitForCalls, so both sides use notify_all and test their own
 * condition under the mutex.
 */
#include "kit/hanging_lookups.h"
#include <chrono>
#include <utility>

namespace kit {

HangingLookups::HangingLookups(std::string onlyName) : onlyName_(std::move(onlyName)) {
    host::SetSocketProvider(this);
}

HangingLookups::~HangingLookups() {
    Release();
    host::SetSocketProvider(nullptr);
}

int HangingLookups::Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

bool HangingLookups::WaitForCalls(int n, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return calls_ >= n; });
}

std::string HangingLookups::NameOfCall(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    return n >= 0 && n < static_cast<int>(names_.size()) ? names_[n] : std::string();
}

void HangingLookups::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

host::HOSTENT* HangingLookups::GetHostByName(const char* name) {
    // Other names fail before the lock is taken, so they are neither counted nor delayed.
    if (!onlyName_.empty() && (!name || onlyName_ != name)) {
        host::WSASetLastError(host::WSAHOST_NOT_FOUND);
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ++calls_;
    names_.emplace_back(name ? name : "");
    // The call is recorded before it waits, so NameOfCall can read it while the look-up hangs.
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    host::WSASetLastError(host::WSAHOST_NOT_FOUND);
    return nullptr;
}

}  // namespace kit
