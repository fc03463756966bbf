// An independent reader of what the game server sends: every message and notification taken
// apart by its own layout table (offsets, widths, signedness) and each field held to the range
// the client's handlers expect. It shares no code with the world server's writers or with the
// client's handlers, so a test that passes every sent message through it catches a field that
// one side writes where the other does not read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The faults found in one message, each a line naming the message, the field and what is wrong
// (empty when every field is in place).
std::vector<std::string> CheckServerMessage(const uint8_t* data, size_t size);
inline std::vector<std::string> CheckServerMessage(const std::vector<uint8_t>& message) {
    return CheckServerMessage(message.data(), message.size());
}

// The faults of a whole recorded stream, each line led by the message's number in the stream.
std::vector<std::string> CheckServerStream(const std::vector<std::vector<uint8_t>>& messages);

// Takes apart each message handed to it and keeps the faults, for a test whose sink sees every
// message the world sends.
class FieldWatch {
public:
    void See(const std::vector<uint8_t>& message);
    bool Clean() const { return faults_.empty(); }
    // The first faults, one a line, with how many there were.
    std::string Report() const;

private:
    std::vector<std::string> faults_;
    size_t seen_ = 0;
};

}  // namespace kit
