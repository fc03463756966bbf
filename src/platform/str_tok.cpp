#include "platform/str_tok.h"
#include <cstring>

CStrTok::CStrTok(const char* text, const char* separators)
    : text(text), separators(separators), token{}, length(text ? static_cast<int32_t>(std::strlen(text)) : 0),
      position(0) {}

bool CStrTok::IsSeparator(char c, char next) const {
    if (c == 0) return true;
    if (c == '\r' && next == '\n') return true;
    return separators && std::strchr(separators, c) != nullptr;
}

char* CStrTok::NextToken() {
    std::memset(token, 0, sizeof token);
    if (position >= length) return nullptr;
    auto nextOf = [this](int32_t at) { return at + 1 < length ? text[at + 1] : '\0'; };
    size_t used = 0;
    // Copy phase: up to the first separator or the end of the text.
    while (!IsSeparator(text[position], nextOf(position))) {
        if (used < sizeof token - 1) token[used++] = text[position];
        ++position;
        if (position >= length) return token;
    }
    // Skip phase: a run of separators counts once.
    while (IsSeparator(text[position], nextOf(position))) {
        ++position;
        if (position >= length - 1) break;
    }
    return token;
}
