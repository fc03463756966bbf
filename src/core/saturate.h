// Numbers from the server may be any 32-bit value: formulas over them are worked in 64 bits and
// held to the range of the field the result lands in.
#pragma once
#include <cstdint>
#include <limits>

template <typename T>
constexpr T SaturateTo(int64_t value) {
    constexpr int64_t low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
    return static_cast<T>(value < low ? low : (value > high ? high : value));
}

constexpr int32_t SaturateInt32(int64_t value) { return SaturateTo<int32_t>(value); }

// Held to 0..INT32_MAX: for maxima, which are never below zero whatever the server sends.
constexpr int32_t SaturateMaximum(int64_t value) { return value < 0 ? 0 : SaturateInt32(value); }
