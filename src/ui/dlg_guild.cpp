// The guild dialogs: queued guild notices and the guild-hall replies.
#include <cstring>
#include "core/game.h"

namespace {
constexpr uint16_t MSGTYPE_CONFIRM_VALUE = 0x0F14;
constexpr uint16_t MSGTYPE_REJECT_VALUE = 0x0F15;
constexpr int DLG_GUILD_HALL_ID = 7;

// The command field of a message head; 0 when the payload is too short to hold one.
uint16_t HeadCommand(const uint8_t* payload, int length) {
    if (!payload || length < 6) return 0;
    return static_cast<uint16_t>(payload[4] | (payload[5] << 8));
}
}  // namespace

void CGame::QueueGuildEvent(const char* record, int kind) {
    for (CGuildRequest& r : guildRequests) {
        if (r.kind != 0) continue;
        std::memset(r.name, 0, sizeof r.name);
        if (record) std::memcpy(r.name, record, 20);
        r.kind = static_cast<uint8_t>(kind);
        return;
    }
}

void CGame::OnGuildCreateReply(const uint8_t* payload, int length) {
    switch (HeadCommand(payload, length)) {
        case MSGTYPE_CONFIRM_VALUE:
            guildRank = 0;
            dialogs[DLG_GUILD_HALL_ID].mode = 3;
            break;
        case MSGTYPE_REJECT_VALUE:
            guildRank = -1;
            dialogs[DLG_GUILD_HALL_ID].mode = 4;
            break;
        default:
            break;
    }
}

void CGame::OnGuildDisbandReply(const uint8_t* payload, int length) {
    switch (HeadCommand(payload, length)) {
        case MSGTYPE_CONFIRM_VALUE:
            std::memset(guildName, 0, sizeof guildName);
            guildRank = -1;
            dialogs[DLG_GUILD_HALL_ID].mode = 7;
            break;
        case MSGTYPE_REJECT_VALUE:
            dialogs[DLG_GUILD_HALL_ID].mode = 8;
            break;
        default:
            break;
    }
}
