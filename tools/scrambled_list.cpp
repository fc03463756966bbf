/*
 * Builds the scrambled bytes in memory, then writes them in one call; an empty result signals
 * failure, since a valid one has at least its 10 header bytes.
 */
#include "scrambled_list.h"
#include "host/files.h"

namespace tools {

std::string ScrambleList(const std::string& plain, uint8_t headerKey, uint8_t bodyKey) {
    std::string digits = std::to_string(plain.size());
    if (digits.size() > 10) return "";
    std::string out(10, '\0');
    // For 123 bytes, positions 3 to 9 stay plain zero, without the key.
    for (size_t i = 0; i < digits.size(); ++i) out[i] = static_cast<char>(digits[i] ^ headerKey);
    for (char c : plain) out += static_cast<char>(c ^ bodyKey);
    return out;
}

bool WriteScrambledList(const std::string& programPath, const std::string& plain, uint8_t headerKey,
                        uint8_t bodyKey) {
    std::string bytes = ScrambleList(plain, headerKey, bodyKey);
    return !bytes.empty() && host::WriteWholeFile(programPath, bytes, false);
}

}  // namespace tools
