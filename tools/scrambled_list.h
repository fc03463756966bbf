// Writer of the scrambled word-list format: a 10-byte header holding the body length as decimal
// digits combined with the header constant (the rest zero), then the body combined with the
// body constant.
#pragma once
#include <cstdint>
#include <string>
#include "platform/misc.h"

namespace tools {

// The scrambled bytes of a plain list; empty when the length does not fit in the header.
std::string ScrambleList(const std::string& plain, uint8_t headerKey = ScrambleKeys::kDefaultHeader,
                         uint8_t bodyKey = ScrambleKeys::kDefaultBody);
// Writes the scrambled list to a program path; false when it cannot be written.
bool WriteScrambledList(const std::string& programPath, const std::string& plain,
                        uint8_t headerKey = ScrambleKeys::kDefaultHeader,
                        uint8_t bodyKey = ScrambleKeys::kDefaultBody);

}  // namespace tools
