// The tokenizer of every parser: splits a caller's text at any character of a separator list
// and at a carriage return that stands before a line feed, one token at a time.
#pragma once
#include <cstdint>

class CStrTok {
public:
    // Neither text is copied: both must outlive the tokenizer.
    CStrTok(const char* text, const char* separators);
    virtual ~CStrTok() = default;

    // The next token (at most 255 characters; the rest of a longer run is skipped), or null
    // when the text is used up.
    char* NextToken();
    bool IsSeparator(char c, char next) const;

    const char* text;
    const char* separators;
    char token[256];
    int32_t length;
    int32_t position;
};
