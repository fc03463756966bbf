// The crash handler: a fatal signal calls the program's filter, which names the report file,
// and the host writes a text report there (signal, address, registers, backtrace, memory map;
// no memory contents). Then the process ends by the signal's default action.
#pragma once
#include <cstdint>

namespace host {

struct CrashInfo {
    int signal;
    uintptr_t address;
    const void* context;  // the signal's machine context
};

// Returns 0 to let the default handling follow.
using CrashFilter = int (*)(const CrashInfo* info);

void InstallCrashFilter(CrashFilter filter);
// Writes the report for info into path, replacing it; false when the file cannot be created.
// Safe to call from the signal handler.
bool WriteCrashReport(const char* path, const CrashInfo* info);

}  // namespace host
