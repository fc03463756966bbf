// The guild dialogs: queued guild notices and the guild-hall replies.
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "core/message_reader.h"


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
    switch (CMessageReader(payload, length).Command()) {
        case MSGTYPE_CONFIRM:
            guildRank = 0;
            dialogs[DLG_GUILD_HALL].mode = 3;
            break;
        case MSGTYPE_REJECT:
            guildRank = -1;
            dialogs[DLG_GUILD_HALL].mode = 4;
            break;
        default:
            break;
    }
}

void CGame::OnGuildDisbandReply(const uint8_t* payload, int length) {
    switch (CMessageReader(payload, length).Command()) {
        case MSGTYPE_CONFIRM:
            std::memset(guildName, 0, sizeof guildName);
            guildRank = -1;
            dialogs[DLG_GUILD_HALL].mode = 7;
            break;
        case MSGTYPE_REJECT:
            dialogs[DLG_GUILD_HALL].mode = 8;
            break;
        default:
            break;
    }
}
