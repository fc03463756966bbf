// Small text helpers of the lobby screens.
#pragma once
#include <cstddef>
#include <cstring>

// Empties the destination (all of its bytes) and copies the text into it, cut to fit.
inline void CopyLobbyText(char* destination, std::size_t size, const char* text) {
    std::memset(destination, 0, size);
    if (!text) return;
    std::size_t n = strnlen(text, size - 1);
    std::memcpy(destination, text, n);
}

template <std::size_t N>
inline void CopyLobbyText(char (&destination)[N], const char* text) {
    CopyLobbyText(destination, N, text);
}
