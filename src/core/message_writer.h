// Little-endian writes into a fixed message buffer at named offsets. Writes that would pass the
// end of the buffer are dropped, so a layout can never overrun it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class CMessageWriter {
public:
    CMessageWriter(char* buffer, int capacity) : buf_(buffer), cap_(buffer && capacity > 0 ? capacity : 0) {}

    char* Data() const { return buf_; }
    int Capacity() const { return cap_; }

    void U8(int offset, uint32_t v) {
        if (Fits(offset, 1)) buf_[offset] = static_cast<char>(v & 0xFF);
    }
    void U16(int offset, uint32_t v) {
        if (!Fits(offset, 2)) return;
        buf_[offset] = static_cast<char>(v & 0xFF);
        buf_[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    void U32(int offset, uint32_t v) {
        if (!Fits(offset, 4)) return;
        for (int i = 0; i < 4; ++i) buf_[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void Header(uint32_t msgId, uint16_t command) {
        U32(0, msgId);
        U16(4, command);
    }
    // A char[width] field: the text up to width characters (and up to its own terminator or the
    // end of its source array of srcSize bytes); the rest of the field is zero.
    void Text(int offset, int width, const char* text, size_t srcSize = SIZE_MAX) {
        if (!Fits(offset, width)) return;
        std::memset(buf_ + offset, 0, static_cast<size_t>(width));
        if (!text) return;
        size_t n = 0;
        size_t limit = static_cast<size_t>(width) < srcSize ? static_cast<size_t>(width) : srcSize;
        while (n < limit && text[n] != 0) ++n;
        std::memcpy(buf_ + offset, text, n);
    }
    void Bytes(int offset, const void* src, int count) {
        if (src && Fits(offset, count)) std::memcpy(buf_ + offset, src, static_cast<size_t>(count));
    }

private:
    bool Fits(int offset, int width) const {
        return offset >= 0 && width >= 0 && offset <= cap_ && width <= cap_ - offset;
    }
    char* buf_;
    int cap_;
};
