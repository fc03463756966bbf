// Bounded little-endian reads from a received message payload.
#include "core/message_reader.h"
#include <cstring>

// A null payload or a length of zero or less gives an empty reader. The bounds checks below rest
// on length_ alone, so data_ is not read then.
CMessageReader::CMessageReader(const char* payload, int length)
    : data_(payload), length_(payload && length > 0 ? length : 0) {}

bool CMessageReader::Contains(int offset, int width) const {
    // Compares width with the bytes left, since the sum offset + width could overflow int. With
    // length_ 10, offset 8 takes width 2 but not 3, and offset 10 passes with width 0.
    return offset >= 0 && width >= 0 && offset <= length_ && width <= length_ - offset;
}

uint8_t CMessageReader::U8(int offset) const {
    return Contains(offset, 1) ? static_cast<uint8_t>(data_[offset]) : 0;
}

uint16_t CMessageReader::U16(int offset) const {
    if (!Contains(offset, 2)) return 0;
    // Read as unsigned bytes, because a plain char of 0xFF may sign-extend and set the upper bits
    // of the result.
    const auto* p = reinterpret_cast<const uint8_t*>(data_ + offset);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t CMessageReader::U32(int offset) const {
    if (!Contains(offset, 4)) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(data_ + offset);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

size_t CMessageReader::Text(int offset, int width, char* dest, size_t destSize) const {
    if (!dest || destSize == 0) return 0;
    std::memset(dest, 0, destSize);
    if (offset < 0 || width <= 0 || offset >= length_) return 0;
    size_t limit = static_cast<size_t>(width);
    // A text field cut off by the end of the payload gives the part that arrived, unlike a number,
    // which reads as zero.
    if (limit > static_cast<size_t>(length_ - offset)) limit = static_cast<size_t>(length_ - offset);
    if (limit > destSize - 1) limit = destSize - 1;
    size_t n = 0;
    while (n < limit && data_[offset + n] != 0) {
        dest[n] = data_[offset + n];
        ++n;
    }
    return n;
}

void CMessageReader::Bytes(int offset, int count, void* dest) const {
    if (!dest || count <= 0) return;
    auto* out = static_cast<char*>(dest);
    std::memset(out, 0, static_cast<size_t>(count));
    if (offset < 0 || offset >= length_) return;
    int available = length_ - offset;
    std::memcpy(out, data_ + offset, static_cast<size_t>(count < available ? count : available));
}

CMessageReader CMessageReader::From(int offset) const {
    if (offset < 0 || offset >= length_) return CMessageReader(static_cast<const char*>(nullptr), 0);
    return CMessageReader(data_ + offset, length_ - offset);
}
