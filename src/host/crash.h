// The crash handler: a fatal signal calls the program's filter, which names the report file,
// and the host writes a text report there (signal, address, registers, backtrace, memory map;
// no memory contents). Then the process ends by the signal's default action.
// Everything the handler runs is safe inside a signal handler: it takes no lock and allocates
// nothing, so a fault inside the allocator still gets its report.
#pragma once
#include <cstddef>
#include <cstdint>
#include "host/local_time.h"

namespace host {

struct CrashInfo {
    int signal;
    uintptr_t address;
    const void* context;  // the signal's machine context
};

// Returns 0 to let the default handling follow.
using CrashFilter = int (*)(const CrashInfo* info);

// Installs the handler and takes the local time's offset from UTC for CrashLocalTime.
void InstallCrashFilter(CrashFilter filter);
// Writes the report for info into path, replacing it; false when the file cannot be created.
// Safe to call from the signal handler.
bool WriteCrashReport(const char* path, const CrashInfo* info);

// The local date and time of now, from the clock and the offset taken at installation (a
// change of the offset while the program runs is not seen). Safe in the signal handler.
LocalTime CrashLocalTime();
// The date and time of a count of seconds since 1970 (UTC, or local with the offset added).
LocalTime CivilTime(int64_t seconds);

// A line built by hand in a fixed buffer, for the signal handler; text past the end is dropped.
class SignalSafeText {
public:
    SignalSafeText& Add(const char* text);
    // A decimal number, zero-padded to at least digits digits.
    SignalSafeText& AddNumber(int64_t value, int digits = 1);
    // A hexadecimal number with digits digits (lower case, zero-padded).
    SignalSafeText& AddHex(uint64_t value, int digits);
    const char* Text() const { return text_; }
    size_t Length() const { return length_; }

private:
    char text_[256] = {};
    size_t length_ = 0;
};

}  // namespace host
