// Shared pieces of the content-file readers: reading a file of "contents" whole, filling line
// tables, the number and numeric-token rules, and bounded copies into text fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/str_tok.h"

class CMsg;

// 1 when every character of the text is a digit or '-' (an empty text passes), else 0.
int32_t IsNumericToken(const char* text);

// The decimal value of a token: leading blanks, an optional sign, digits; the first other
// character ends it and no digits give 0. Overlong numbers keep their low 32 bits.
int32_t ContentNumber(const char* text);

// 1 when the token begins with the keyword's letters ("Items" opens an "Item" record).
bool TokenHasKeyword(const char* token, const char* keyword);

// Copies the text into a zero-filled field, cut to the field's size - 1 characters.
void CopyTextField(char* field, std::size_t size, const char* text);
template <std::size_t N>
void CopyTextField(char (&field)[N], const char* text) {
    CopyTextField(field, N, text);
}

// Writes the text and its terminator into a caller's buffer, cut to size - 1 characters; the
// rest of the buffer is left alone. The text may lie inside the buffer.
void CopyTextLine(char* out, std::size_t size, const char* text);

// "contents\" + name.
std::string ContentPath(const char* name);
// "contents\contents%d.txt" for a shop or page number.
std::string NumberedContentPath(int number);

// Reads a content file whole in text mode (CRLF becomes LF); false when it cannot be opened.
// The text ends at its first NUL byte, as the tokenizer would see it.
bool ReadContentFile(const std::string& path, std::string* text);

// Walks the tokens of a text through records that begin at a keyword token: a token beginning
// with the keyword (between records) calls open(), and the next `fields` tokens go to
// field(k, token) for k = 1..fields. Either may return false to end the walk with 0. The result
// is 1 when the tokens ended outside a record, 0 when the last record was left incomplete.
template <typename Open, typename Field>
int32_t WalkKeywordRecords(const char* text, const char* separators, const char* keyword, int fields, Open open,
                           Field field) {
    CStrTok tokens(text ? text : "", separators);
    int state = 0;
    while (const char* token = tokens.NextToken()) {
        if (state == 0) {
            if (!TokenHasKeyword(token, keyword)) continue;
            if (!open()) return 0;
            state = 1;
            continue;
        }
        if (!field(state, token)) return 0;
        state = state == fields ? 0 : state + 1;
    }
    return state == 0 ? 1 : 0;
}

// Deletes every entry of a table of owning pointers and empties its slots.
template <typename T, std::size_t N>
void DeleteTableEntries(T* (&table)[N]) {
    for (T*& entry : table) {
        delete entry;
        entry = nullptr;
    }
}

// Fills a table of lines with one CMsg (kind MSGKIND_LINE, time 0) per token of the text, in
// slots 0, 1, 2 ...; stops when the table is full. Returns the number of lines made.
int FillLineTable(CMsg** table, int tableSize, const std::string& text, const char* separators);
