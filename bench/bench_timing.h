// The stopwatch of the benchmarks' in-run references: seconds taken by a number of runs.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include <cstdint>
#include <functional>
#include <fstream>
#include <string>

// A figure of the process's status in kB ("VmRSS:" its resident memory now, "VmHWM:" its peak).
inline long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long value = 0;
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// The process's resident memory now, in kB.
inline long ResidentKb() { return StatusKb("VmRSS:"); }

inline double Seconds(const std::function<void()>& body, int64_t iterations) {
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < iterations; ++i) body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A frame against a copy of the 800 x 600 picture timed in the same run, best of three rounds:
// memcpy's time / the frame's (so 0.05 means the frame takes 20 copies). copySeconds, when given,
// receives the time of one copy.
inline double VsFrameCopy(const uint16_t* picture, const std::function<void()>& frame, int64_t iterations,
                          double* copySeconds = nullptr) {
    std::vector<uint16_t> copy(800 * 600);
    auto copyPicture = [&] {
        std::memcpy(copy.data(), picture, copy.size() * sizeof(uint16_t));
        asm volatile("" : : "r"(copy.data()) : "memory");
    };
    double tFrame = 1e30, tCopy = 1e30;
    for (int round = 0; round < 3; ++round) {
        tFrame = std::min(tFrame, Seconds(frame, iterations));
        tCopy = std::min(tCopy, Seconds(copyPicture, iterations));
    }
    if (copySeconds) *copySeconds = tCopy / iterations;
    return tCopy / tFrame;
}
