// The chat-word filter: listed words of a chat line are replaced or removed before the line is
// sent. The list holds lines of a word, a tab and its replacement.
#pragma once
#include <cstddef>
#include <cstdint>

class CCurse {
public:
    static constexpr int WORD_LIST_SIZE = 7000;
    static constexpr std::size_t WORK_SIZE = 7000;  // the stripped line and its rebuilt copy
    static constexpr std::size_t FIELD_SIZE = 128;  // a list line, a word, a replacement

    virtual ~CCurse() = default;

    // Fills the word list from the plain list file; nothing happens when it cannot be opened.
    void ReadWordList(const char* plainPath = "contents\\Curse.tmp");
    // Writes the text without its separator characters into the output (cut to its size).
    void StripSeparators(const char* text, char* output, std::size_t outputSize = WORK_SIZE);
    // Copies the field at the position (after any separators there) into the output, keeping at
    // most size - 1 characters; returns the position of the separator or text end behind it.
    const char* NextField(const char* position, char separator, char* output, std::size_t outputSize);
    // 1 when the stripped text contains a listed word, else 0.
    int32_t HasListedWord(const char* text);
    // Replaces the listed words in place and returns the text (null for null). The text's buffer
    // must hold at least limit bytes or its length + 1, whichever is more.
    char* FilterLine(char* text, int32_t limit);

    // The kept pieces of the list, one after another, NUL-terminated.
    static char wordList[WORD_LIST_SIZE];
};
