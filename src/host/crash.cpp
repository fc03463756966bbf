#include "host/crash.h"
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace host {
namespace {
CrashFilter g_filter = nullptr;

void WriteAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

void Handler(int sig, siginfo_t* info, void* context) {
    CrashInfo crash{sig, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), context};
    if (g_filter) g_filter(&crash);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
}  // namespace

void InstallCrashFilter(CrashFilter filter) {
    g_filter = filter;
    // Loads the unwinder now, so that the handler does not allocate.
    void* frames[4];
    ::backtrace(frames, 4);
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = Handler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
}

bool WriteCrashReport(const char* path, const CrashInfo* info) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    char line[256];
    std::snprintf(line, sizeof line, "Crash report\nsignal: %d (%s)\naddress: 0x%016lx\n", info->signal,
                  strsignal(info->signal), static_cast<unsigned long>(info->address));
    WriteText(fd, line);
#if defined(__x86_64__)
    if (info->context) {
        const ucontext_t* uc = static_cast<const ucontext_t*>(info->context);
        static const char* const names[] = {"r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "rdi",
                                            "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp", "rip"};
        WriteText(fd, "registers:\n");
        for (int i = 0; i < 17; ++i) {
            std::snprintf(line, sizeof line, "  %-4s 0x%016llx\n", names[i],
                          static_cast<unsigned long long>(uc->uc_mcontext.gregs[i]));
            WriteText(fd, line);
        }
    }
#endif
    WriteText(fd, "backtrace:\n");
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    WriteText(fd, "memory map:\n");
    int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(maps, buf, sizeof buf)) > 0) WriteAll(fd, buf, static_cast<size_t>(n));
        ::close(maps);
    }
    ::close(fd);
    return true;
}

}  // namespace host
