// Code page 949 (a double-byte code page, lead bytes 0x81..0xFE) and its conversions.
#pragma once
#include <string>

namespace host {

std::string Cp949ToUtf8(const std::string& text);
std::string Utf8ToCp949(const std::string& text);
std::u32string Cp949ToUtf32(const std::string& text);
inline bool IsCp949LeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace host
