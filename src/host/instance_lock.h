// The single-instance lock: a lock file taken atomically with flock.
#pragma once
#include <string>

namespace host {

enum class LockResult {
    Taken,          // this process holds the lock
    HeldElsewhere,  // another process holds it
    Failed,         // the lock file could not be made or locked
};

// Takes the lock named name. On Failed, *why (when given) tells which file and what went wrong.
LockResult AcquireInstanceLock(const char* name, std::string* why = nullptr);
void ReleaseInstanceLock();

}  // namespace host
