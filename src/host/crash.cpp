/*
 * Catches fatal signals, lets an installed filter act on them and writes a crash report.
 * InstallCrashFilter does in advance what a signal handler must not do, such as reading the time
 * zone. Handler then passes the signal, address and context to the filter and raises the signal
 * again with its default action. Report text is built in SignalSafeText's fixed buffer and written
 * straight to the descriptor, without heap or stdio.
 */
#include "host/crash.h"
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace host {
namespace {
CrashFilter g_filter = nullptr;
long g_utcOffset = 0;  // seconds east of UTC, taken at installation

void WriteAll(int fd, const char* text, size_t n) {
    while (n > 0) {
        // write may take only part of the text, so the loop goes on from where it stopped. An
        // error ends it silently, as a crashing process has nowhere to report it.
        ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

void WriteLine(int fd, const SignalSafeText& line) { WriteAll(fd, line.Text(), line.Length()); }

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

void Handler(int sig, siginfo_t* info, void* context) {
    CrashInfo crash{sig, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), context};
    // After the filter returns, the default action ends the process with the original signal, so
    // its parent sees the true cause.
    if (g_filter) g_filter(&crash);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
}  // namespace

SignalSafeText& SignalSafeText::Add(const char* text) {
    // One byte stays free for the terminator. Text that does not fit is cut off, and null adds
    // nothing.
    for (; text && *text && length_ + 1 < sizeof text_; ++text) text_[length_++] = *text;
    text_[length_] = 0;
    return *this;
}

SignalSafeText& SignalSafeText::AddNumber(int64_t value, int digits) {
    char reversed[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating as unsigned also works for the lowest int64_t, whose magnitude has no signed form.
    uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Runs at least once, so 0 gives "0". The sign does not count toward digits: -7 with 3 digits
    // gives "-007".
    do {
        reversed[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 20);
    while (n < digits && n < 20) reversed[n++] = '0';
    char text[24];
    int k = 0;
    if (negative) text[k++] = '-';
    while (n > 0) text[k++] = reversed[--n];
    text[k] = 0;
    return Add(text);
}

SignalSafeText& SignalSafeText::AddHex(uint64_t value, int digits) {
    if (digits < 1) digits = 1;
    if (digits > 16) digits = 16;
    char text[17];
    for (int i = digits - 1; i >= 0; --i) {
        // Fills from the right and drops higher digits: 0x1234 with 2 digits gives "34".
        text[i] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    }
    text[digits] = 0;
    return Add(text);
}

LocalTime CivilTime(int64_t seconds) {
    // Days since 1970-01-01 to a date of the proleptic Gregorian calendar, in 400-year eras.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division rounds toward zero, so times before 1970 are moved to the day before: -1 becomes
    // day -1, 23:59:59.
    if (rest < 0) rest += 86400, --days;
    // Counts days from 1 March of year 0, which puts the leap day at the end of each counted year.
    // For day 0, z is 719468, era 4, yearOfEra 369, dayOfYear 306 and mp 10, which is 1 January;
    // January and February belong to the next calendar year, so the year is 1600 + 369 + 1 = 1970.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalTime CrashLocalTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Uses the offset stored at installation; a later change of time zone or daylight time does
    // not show.
    return CivilTime(static_cast<int64_t>(now.tv_sec) + g_utcOffset);
}

void InstallCrashFilter(CrashFilter filter) {
    g_filter = filter;
    // The time zone is read now: the handler cannot call localtime.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;
    // Loads the unwinder now, so that the handler does not allocate.
    void* frames[4];
    ::backtrace(frames, 4);
    // A stack overflow leaves no room for the handler on the normal stack, so it gets its own. It
    // is static because it must outlast this call, and it serves only the calling thread.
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
    // An earlier report at this path is replaced, and only the owner can read the new one. False
    // means the file could not be opened; later write errors are not reported.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    SignalSafeText head;
    head.Add("Crash report\nsignal: ").AddNumber(info->signal).Add(" (").Add(SignalName(info->signal)).Add(")\n");
    head.Add("address: 0x").AddHex(info->address, 16).Add("\n");
    WriteLine(fd, head);
#if defined(__x86_64__)
    if (info->context) {
        const ucontext_t* uc = static_cast<const ucontext_t*>(info->context);
        // The order must match the gregs indices of x86-64 Linux, since names[i] labels gregs[i].
        static const char* const names[] = {"r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "rdi",
                                            "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp", "rip"};
        WriteAll(fd, "registers:\n", 11);
        for (int i = 0; i < 17; ++i) {
            SignalSafeText line;
            line.Add("  ").Add(names[i]);
            // Pads names to four columns so the values line up.
            for (size_t pad = std::strlen(names[i]); pad < 4; ++pad) line.Add(" ");
            line.Add(" 0x").AddHex(static_cast<uint64_t>(uc->uc_mcontext.gregs[i]), 16).Add("\n");
            WriteLine(fd, line);
        }
    }
#endif
    WriteAll(fd, "backtrace:\n", 11);
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    WriteAll(fd, "memory map:\n", 12);
    // The map shows where each module was loaded, which is needed to relate the raw addresses
    // above to it.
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
