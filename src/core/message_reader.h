// Bounded little-endian reads from a received message payload. Every read names its offset in
// the payload; a field that does not lie wholly inside the payload reads as zero, and a text
// field stops at the end of the payload, so no read reaches past the received frame. Header
// only, so that the test servers read the client's requests with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "core/message_header.h"

class CMessageReader {
public:
    CMessageReader(const char* payload, int length);
    CMessageReader(const uint8_t* payload, int length)
        : CMessageReader(reinterpret_cast<const char*>(payload), length) {}

    const char* Data() const { return data_; }
    int Length() const { return length_; }
    // True when the width bytes from offset lie inside the payload.
    bool Contains(int offset, int width) const;

    uint8_t U8(int offset) const;
    int8_t I8(int offset) const { return static_cast<int8_t>(U8(offset)); }
    uint16_t U16(int offset) const;
    int16_t I16(int offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(int offset) const;
    int32_t I32(int offset) const { return static_cast<int32_t>(U32(offset)); }

    uint32_t MessageId() const { return U32(0); }
    uint16_t Command() const { return U16(4); }
    CMessageHeader Header() const { return CMessageHeader{MessageId(), Command()}; }

    // Copies the char[width] field at offset into dest: dest is zeroed first, then at most width
    // bytes and at most destSize - 1 bytes are copied, stopping at a zero byte and at the end of
    // the payload, so dest is always terminated. Returns the number of characters copied.
    size_t Text(int offset, int width, char* dest, size_t destSize) const;
    // Copies count raw bytes from offset; bytes past the end of the payload are zero.
    void Bytes(int offset, int count, void* dest) const;
    // A reader over the payload from offset on (empty when offset lies past the end).
    CMessageReader From(int offset) const;

private:
    const char* data_;
    int length_;
};

inline CMessageReader::CMessageReader(const char* payload, int length)
    : data_(payload), length_(payload && length > 0 ? length : 0) {}

inline bool CMessageReader::Contains(int offset, int width) const {
    return offset >= 0 && width >= 0 && offset <= length_ && width <= length_ - offset;
}

inline uint8_t CMessageReader::U8(int offset) const {
    return Contains(offset, 1) ? static_cast<uint8_t>(data_[offset]) : 0;
}

inline uint16_t CMessageReader::U16(int offset) const {
    if (!Contains(offset, 2)) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(data_ + offset);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t CMessageReader::U32(int offset) const {
    if (!Contains(offset, 4)) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(data_ + offset);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline size_t CMessageReader::Text(int offset, int width, char* dest, size_t destSize) const {
    if (!dest || destSize == 0) return 0;
    std::memset(dest, 0, destSize);
    if (offset < 0 || width <= 0 || offset >= length_) return 0;
    size_t limit = static_cast<size_t>(width);
    if (limit > static_cast<size_t>(length_ - offset)) limit = static_cast<size_t>(length_ - offset);
    if (limit > destSize - 1) limit = destSize - 1;
    size_t n = 0;
    while (n < limit && data_[offset + n] != 0) {
        dest[n] = data_[offset + n];
        ++n;
    }
    return n;
}

inline void CMessageReader::Bytes(int offset, int count, void* dest) const {
    if (!dest || count <= 0) return;
    auto* out = static_cast<char*>(dest);
    std::memset(out, 0, static_cast<size_t>(count));
    if (offset < 0 || offset >= length_) return;
    int available = length_ - offset;
    std::memcpy(out, data_ + offset, static_cast<size_t>(count < available ? count : available));
}

inline CMessageReader CMessageReader::From(int offset) const {
    if (offset < 0 || offset >= length_) return CMessageReader(static_cast<const char*>(nullptr), 0);
    return CMessageReader(data_ + offset, length_ - offset);
}
