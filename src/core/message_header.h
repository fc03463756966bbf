// The head of every message payload in both directions: the message id and the command or
// sub-type, then the message's own fields, packed little-endian.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct CMessageHeader {
    uint32_t msgId;
    uint16_t command;
};
#pragma pack(pop)
static_assert(sizeof(CMessageHeader) == 6, "the message head is six bytes on the wire");

constexpr int MESSAGE_HEADER_SIZE = 6;
