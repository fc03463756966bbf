/*
 * Loads a list of words with replacements and applies it to chat lines. ReadWordList keeps the
 * usable lines in the shared static wordList; HasListedWord and FilterLine walk that buffer with
 * NextField, first by line and then by tab. Both search a copy stripped of separators, so a word
 * with dots or blanks between its letters is still found. FilterLine writes that stripped copy
 * back, so a line with a hit loses its separators too. The work buffers are static, so calls must
 * not overlap on different threads.
 */
#include "core/curse.h"
#include <cstring>
#include <string>
#include "host/files.h"

char CCurse::wordList[CCurse::WORD_LIST_SIZE];

namespace {
constexpr std::size_t kPieceLength = 127;  // the list is read in pieces of at most this many characters

bool IsSeparatorChar(unsigned char c) {
    return c == '\t' || c == ' ' || c == '_' || c == '-' || c == '.' || c == ':' || c == '^';
}

// Whether a separator byte after the given byte is the second half of a double-byte character.
bool IsTrailByteAfter(unsigned char before, unsigned char c) {
    // Of the separators only '^' (0x5E) and '_' (0x5F) are 0x40 or above, so only they can be
    // second halves: '^' after 0x83 is kept, while '^' after 0x82 lies below 0x9F and is dropped.
    if (before == 0x82) return c >= 0x9F && c <= 0xF1;
    if (before == 0x83) return c >= 0x40 && c <= 0x96;
    if ((before >= 0x88 && before <= 0x9F) || (before >= 0xE0 && before <= 0xFC)) return c >= 0x40 && c <= 0xFC;
    return false;
}
}  // namespace

void CCurse::ReadWordList(const char* plainPath) {
    std::string text;
    if (!host::ReadWholeFile(plainPath, &text, true)) return;
    // Cleared only once the file has been read, so a failed load leaves the previous list in
    // force.
    std::memset(wordList, 0, sizeof wordList);
    std::size_t length = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // One piece: up to and with the line end, or 127 characters.
        std::size_t end = pos;
        while (end < text.size() && end - pos < kPieceLength) {
            if (text[end++] == '\n') break;
        }
        std::string piece = text.substr(pos, end - pos);
        pos = end;
        piece.resize(std::strlen(piece.c_str()));  // a NUL byte ends the piece's text
        if (piece.empty() || piece[0] == '$' || piece[0] == ';' || piece[0] == '\n') continue;
        if (piece.find('\t') == std::string::npos) continue;
        std::size_t room = WORD_LIST_SIZE - 1 - length;
        std::size_t n = piece.size() < room ? piece.size() : room;
        std::memcpy(wordList + length, piece.data(), n);
        length += n;
        if (length >= WORD_LIST_SIZE - 1) break;  // full: the list is cut after its 6,999th character
    }
    wordList[length] = 0;
}

void CCurse::StripSeparators(const char* text, char* output, std::size_t outputSize) {
    if (outputSize == 0) return;
    std::size_t n = 0;
    for (std::size_t i = 0; text[i] != 0 && n + 1 < outputSize; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // "a.b-c" becomes "abc".
        if (IsSeparatorChar(c) && (i == 0 || !IsTrailByteAfter(static_cast<unsigned char>(text[i - 1]), c))) continue;
        output[n++] = static_cast<char>(c);
    }
    output[n] = 0;
}

const char* CCurse::NextField(const char* position, char separator, char* output, std::size_t outputSize) {
    while (*position == separator && *position != 0) ++position;
    std::size_t n = 0;
    // The walk goes on when the output is full, so the returned position is the field's true end
    // and the next call does not start inside this field.
    for (; *position != 0 && *position != separator; ++position) {
        if (n + 1 < outputSize) output[n++] = *position;
    }
    if (outputSize > 0) output[n] = 0;
    return position;
}

int32_t CCurse::HasListedWord(const char* text) {
    if (!text) return 0;
    static char stripped[WORK_SIZE];
    static char line[WORD_LIST_SIZE];
    StripSeparators(text, stripped, sizeof stripped);
    std::size_t length = std::strlen(stripped);
    const char* next = NextField(wordList, '\n', line, sizeof line);
    // NextField skips runs of line ends, so an empty line here means the end of the list.
    while (line[0] != 0) {
        char word[FIELD_SIZE];
        NextField(line, '\t', word, sizeof word);
        std::size_t wordLength = std::strlen(word);
        // Every character start but the last byte of the line.
        for (std::size_t p = 0; wordLength > 0 && p + 1 < length;) {
            if (std::strncmp(stripped + p, word, wordLength) == 0) return 1;
            // A byte with the high bit set counts as the first half of a double-byte character;
            // stepping over both halves keeps a match from starting on the second.
            p += (static_cast<unsigned char>(stripped[p]) & 0x80) ? 2 : 1;
        }
        next = NextField(next, '\n', line, sizeof line);
    }
    return 0;
}

char* CCurse::FilterLine(char* text, int32_t limit) {
    if (!text) return nullptr;
    if (limit <= 0 || limit >= WORD_LIST_SIZE || HasListedWord(text) == 0) return text;
    static char work[WORK_SIZE];
    StripSeparators(text, work, sizeof work);
    std::size_t workLength = std::strlen(work);
    char line[FIELD_SIZE];
    const char* next = NextField(wordList, '\n', line, sizeof line);
    while (line[0] != 0) {
        char word[FIELD_SIZE];
        char replacement[FIELD_SIZE];
        const char* rest = NextField(line, '\t', word, sizeof word);
        NextField(rest, '\t', replacement, sizeof replacement);
        std::size_t wordLength = std::strlen(word);
        std::size_t replacementLength = std::strlen(replacement);
        for (char* hit = wordLength > 0 ? std::strstr(work, word) : nullptr; hit;) {
            // An empty replacement blanks the whole line, not just the word.
            if (replacementLength == 0) {
                text[0] = 0;
                return text;
            }
            // With limit 10, a work text of 8 characters and a 3-letter word at 3, after is 2: a
            // replacement of 4 gives 3 + 4 + 2 = 9 and fits, while one of 5 gives 10 and the word
            // is only cut out.
            std::size_t before = static_cast<std::size_t>(hit - work);
            std::size_t after = workLength - before - wordLength;
            std::size_t inserted = before + replacementLength + after <= static_cast<std::size_t>(limit - 1)
                                       ? replacementLength
                                       : 0;
            // The result stays below the limit, and so inside the work area.
            std::memmove(hit + inserted, hit + wordLength, after + 1);
            std::memcpy(hit, replacement, inserted);
            workLength = before + inserted + after;
            // The search resumes behind the inserted text, so a replacement that contains the word
            // itself cannot loop forever.
            hit = std::strstr(hit + inserted, word);
        }
        next = NextField(next, '\n', line, sizeof line);
    }
    // Insertions never bring the length up to the limit, so only a stripped text that already
    // reached it is cut here.
    std::size_t keep = workLength < static_cast<std::size_t>(limit) ? workLength : static_cast<std::size_t>(limit);
    std::memcpy(text, work, keep);
    text[keep] = 0;
    return text;
}
