// The 3-byte head of every frame on a connection and the payload scrambler, shared by the
// client's connection and the test servers.
#pragma once
#include <cstdint>

constexpr int FRAME_HEAD_SIZE = 3;
constexpr int FRAME_MAX_PAYLOAD = 30000;
constexpr int FRAME_MAX_LENGTH = FRAME_HEAD_SIZE + FRAME_MAX_PAYLOAD;

#pragma pack(push, 1)
struct CFrameHeader {
    uint8_t key;      // 0 = payload in clear, 1..255 = scrambled with this key
    uint16_t length;  // total frame length, head included, little-endian on the wire
};
#pragma pack(pop)
static_assert(sizeof(CFrameHeader) == FRAME_HEAD_SIZE);

// Writes the head of a frame with the given payload length.
inline void WriteFrameHead(uint8_t* frame, uint8_t key, int payloadLength) {
    const int total = payloadLength + FRAME_HEAD_SIZE;
    frame[0] = key;
    frame[1] = static_cast<uint8_t>(total & 0xFF);
    frame[2] = static_cast<uint8_t>((total >> 8) & 0xFF);
}

// Total length announced by a frame head.
inline int ReadFrameLength(const uint8_t* frame) { return frame[1] | (frame[2] << 8); }

// Scrambles n payload bytes with key k in place; every step is on 8-bit values.
inline void ScramblePayload(uint8_t* bytes, int n, uint8_t k) {
    if (k == 0) return;
    for (int i = 0; i < n; ++i) {
        const uint8_t s = static_cast<uint8_t>(bytes[i] + (k ^ static_cast<uint8_t>(i)));
        bytes[i] = static_cast<uint8_t>(s ^ static_cast<uint8_t>(n - i) ^ k);
    }
}

// The inverse of ScramblePayload.
inline void UnscramblePayload(uint8_t* bytes, int n, uint8_t k) {
    if (k == 0) return;
    for (int i = 0; i < n; ++i) {
        const uint8_t t = static_cast<uint8_t>(bytes[i] ^ static_cast<uint8_t>(n - i) ^ k);
        bytes[i] = static_cast<uint8_t>(t - (k ^ static_cast<uint8_t>(i)));
    }
}
