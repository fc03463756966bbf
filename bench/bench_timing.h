// The stopwatch of the benchmarks' in-run references: seconds taken by a number of runs.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

inline double Seconds(const std::function<void()>& body, int64_t iterations) {
    auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < iterations; ++i) body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
