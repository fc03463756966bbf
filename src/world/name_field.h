// Character names travel in 10-byte fields: compared on those 10 bytes, zero-padded, so that a
// name of exactly 10 characters without a terminator compares like a shorter one.
#pragma once
#include <cstring>

constexpr int CHAR_NAME_FIELD = 10;

// The name's 10 significant bytes, zero-padded (null reads as empty).
inline void PadCharacterName(char (&out)[CHAR_NAME_FIELD], const char* name) {
    std::memset(out, 0, sizeof out);
    if (name) std::memcpy(out, name, strnlen(name, CHAR_NAME_FIELD));
}

inline bool SameCharacterName(const char* a, const char* b) {
    char pa[CHAR_NAME_FIELD];
    char pb[CHAR_NAME_FIELD];
    PadCharacterName(pa, a);
    PadCharacterName(pb, b);
    return std::memcmp(pa, pb, CHAR_NAME_FIELD) == 0;
}
