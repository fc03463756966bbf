// A message payload written by hand for tests: zeros of a given length with named fields at
// their offsets, little-endian. Used both for expected request bytes and for server messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

class Payload {
public:
    explicit Payload(size_t length) : bytes(length, 0) {}
    Payload& U8(size_t at, uint32_t v) {
        if (at >= bytes.size()) bytes.resize(at + 1, 0);
        bytes[at] = static_cast<uint8_t>(v);
        return *this;
    }
    Payload& U16(size_t at, uint32_t v) { return U8(at, v & 0xFF).U8(at + 1, (v >> 8) & 0xFF); }
    Payload& U32(size_t at, uint32_t v) { return U16(at, v & 0xFFFF).U16(at + 2, v >> 16); }
    Payload& Head(uint32_t id, uint16_t command) { return U32(0, id).U16(4, command); }
    Payload& Str(size_t at, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) U8(at + i, static_cast<uint8_t>(text[i]));
        return *this;
    }
    const uint8_t* Data() const { return bytes.data(); }
    int Length() const { return static_cast<int>(bytes.size()); }

    std::vector<uint8_t> bytes;
};

}  // namespace kit
