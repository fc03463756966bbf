/*
 * Loads content files whole and turns their text into lines, numbers and bounded strings.
 * ReadContentFile takes a path such as ContentPath builds, and FillLineTable cuts the loaded text
 * into CMsg objects. The helpers share no state, so they can be called in any order.
 */
#include "core/content_files.h"
#include <cstdio>
#include <cstring>
#include "host/files.h"
#include "platform/msg.h"

int32_t IsNumericToken(const char* text) {
    for (const char* c = text; *c; ++c) {
        if ((*c < '0' || *c > '9') && *c != '-') return 0;
    }
    return 1;
}

int32_t ContentNumber(const char* text) {
    const char* c = text;
    while (*c == ' ' || (*c >= '\t' && *c <= '\r')) ++c;
    bool negative = false;
    // Only one sign is taken: "-12" gives -12, while "--12" stops at the second sign and gives 0.
    if (*c == '+' || *c == '-') negative = *c++ == '-';
    uint32_t value = 0;
    for (; *c >= '0' && *c <= '9'; ++c) value = value * 10u + static_cast<uint32_t>(*c - '0');
    // The negation stays unsigned, so -2147483648 comes out without a signed overflow.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

bool TokenHasKeyword(const char* token, const char* keyword) {
    return std::strncmp(token, keyword, std::strlen(keyword)) == 0;
}

void CopyTextField(char* field, std::size_t size, const char* text) {
    if (size == 0) return;
    std::memset(field, 0, size);
    std::size_t n = std::strlen(text);
    if (n > size - 1) n = size - 1;
    std::memcpy(field, text, n);
}

void CopyTextLine(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    std::size_t n = std::strlen(text);
    if (n > size - 1) n = size - 1;
    std::memmove(out, text, n);
    out[n] = 0;
}

std::string ContentPath(const char* name) { return std::string("contents\\") + name; }

std::string NumberedContentPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "contents%d.txt", number);
    return ContentPath(name);
}

bool ReadContentFile(const std::string& path, std::string* text) {
    if (!host::ReadWholeFile(path, text, true)) return false;
    std::size_t nul = text->find('\0');
    if (nul != std::string::npos) text->resize(nul);
    return true;
}

int FillLineTable(CMsg** table, int tableSize, const std::string& text, const char* separators) {
    CStrTok tokens(text.c_str(), separators);
    int count = 0;
    // The count is tested before a token is taken, so a full table makes no CMsg without a slot.
    // Old pointers in the slots are overwritten, not deleted.
    while (count < tableSize) {
        const char* token = tokens.NextToken();
        if (!token) break;
        table[count++] = new CMsg(MSGKIND_LINE, token, 0);
    }
    return count;
}
