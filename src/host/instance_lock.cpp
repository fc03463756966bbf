/*
 * Holds an flock on a per-user file for as long as g_lockFd stays open. Releasing leaves the file
 * on disk, so its presence alone does not mean the lock is held.
 */
#include "host/instance_lock.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {
namespace {
int g_lockFd = -1;

std::string LockPath(const char* name) {
    const char* dir = std::getenv("QV_LOCK_DIR");
    // An empty variable counts as unset. With neither set, name "app" and uid 1000 give
    // /tmp/app-1000.lock.
    if (!dir || !*dir) dir = std::getenv("XDG_RUNTIME_DIR");
    std::string base = (dir && *dir) ? dir : "/tmp";
    return base + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}
}  // namespace

LockResult AcquireInstanceLock(const char* name, std::string* why) {
    // While a lock is held, a further call returns Taken without looking at name.
    if (g_lockFd >= 0) return LockResult::Taken;
    const std::string path = LockPath(name);
    auto failed = [&](const char* what) {
        const int error = errno;
        if (why) *why = std::string(what) + " the lock file " + path + ": " + std::strerror(error);
        return LockResult::Failed;
    };
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return failed("Cannot create");
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        // close can change errno, which failed reads for its message.
        errno = error;
        if (error == EWOULDBLOCK) return LockResult::HeldElsewhere;
        return failed("Cannot lock");
    }
    g_lockFd = fd;
    return LockResult::Taken;
}

void ReleaseInstanceLock() {
    if (g_lockFd < 0) return;
    flock(g_lockFd, LOCK_UN);
    close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace host
