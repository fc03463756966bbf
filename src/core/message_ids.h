// Message ids of the client's requests and the servers' replies.
#pragma once
#include <cstdint>

constexpr uint32_t MSG_KEEPALIVE = 0x03203203;
