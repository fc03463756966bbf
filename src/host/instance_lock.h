// The single-instance lock: a lock file taken atomically with flock.
#pragma once

namespace host {

// Takes the lock named name; false when another process holds it.
bool AcquireInstanceLock(const char* name);
void ReleaseInstanceLock();

}  // namespace host
