// Bounded little-endian reads from a received message payload. Every read names its offset in
// the payload; a field that does not lie wholly inside the payload reads as zero, and a text
// field stops at the end of the payload, so no read reaches past the received frame.
#pragma once
#include <cstddef>
#include <cstdint>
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
