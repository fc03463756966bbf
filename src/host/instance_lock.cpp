#include "host/instance_lock.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace host {
namespace {
int g_lockFd = -1;

std::string LockPath(const char* name) {
    const char* dir = std::getenv("QV_LOCK_DIR");
    if (!dir || !*dir) dir = std::getenv("XDG_RUNTIME_DIR");
    std::string base = (dir && *dir) ? dir : "/tmp";
    return base + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}
}  // namespace

bool AcquireInstanceLock(const char* name) {
    if (g_lockFd >= 0) return true;
    int fd = open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (g_lockFd < 0) return;
    flock(g_lockFd, LOCK_UN);
    close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace host
