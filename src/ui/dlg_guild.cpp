// The guild dialogs: queued guild notices and the guild-hall replies.
#include <cstring>
#include "core/game.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "ui/trade_dialogs.h"

using namespace trade;


// Holds guild notices in a small fixed queue, shows the oldest one in a dialog, and applies the
// server's answers to founding or disbanding a guild. QueueGuildEvent fills the first free slot of
// guildRequests, and the draw and click handlers look only at slot 0. A click answers or dismisses
// that notice, then PopGuildEvent moves the rest down and the dialog closes once slot 0 is empty.
// The two reply handlers work apart from the queue: they update the guild fields and pick the
// guild hall page that reports the result.
void CGame::QueueGuildEvent(const char* record, int kind) {
    for (CGuildRequest& r : guildRequests) {
        // Kind 0 marks a free slot. When no slot is free the loop runs out and the notice is
        // dropped.
        if (r.kind != 0) continue;
        // Clearing first supplies the terminator, because strncpy adds none when the text fills
        // all 20 bytes. With a null record the name stays empty.
        std::memset(r.name, 0, sizeof r.name);
        // The name is at most 20 bytes; a shorter, terminated text is not read past its end.
        if (record) std::strncpy(r.name, record, 20);
        r.kind = static_cast<uint8_t>(kind);
        return;
    }
}

// Empties slot 0, then moves each later entry down one place, so kinds {1, 3, 5} become {3, 5, 0}.
// Arrival order is kept.
void CGame::PopGuildEvent() {
    guildRequests[0] = {};
    for (int i = 1; i < MAX_GUILD_REQUESTS; ++i) {
        CGuildRequest& from = guildRequests[i];
        CGuildRequest& to = guildRequests[i - 1];
        // An empty source has nothing to move, and an occupied target must not be overwritten.
        if (from.kind == 0 || to.kind != 0) continue;
        to.kind = from.kind;
        std::memcpy(to.name, from.name, 20);
        to.name[20] = to.name[21] = 0;
        // Freeing the source makes it a valid target for the next entry in the same pass.
        from = {};
    }
}

namespace {

constexpr COLORREF kStatus = RGB(55, 25, 25);

// Text of one notice kind. A null body line is skipped when the page is drawn.
struct NoticePage {
    const char* heading;
    const char* body[3];
    bool decision;  // "Make a decision." and the accept and refuse buttons
};

// Indexed by kind 1..7.
const NoticePage kNotices[8] = {
    {nullptr, {}, false},
    {"Guild admission request:",
     {"* This player wants to join your guild. ", " You,Guildmaster can decide whether he",
      " he can withdraw from guild or not."},
     true},
    {"Guild withdrawing request:",
     {"* This player wants to withdraw from your", " You,Guildmaster can decide whether he",
      " he can withdraw from guild or not."},
     true},
    {"approval of joining the guild:", {"* Your guild master approved your", "submit. You bacame the guildsman."}, false},
    {"Joining the guild failed:", {"* The Guildmaster of this guild", "refused to accept your submit."}, false},
    {"approval of withdrawing from the guild:",
     {"* The Guildmaster of this guild", "You are not a guildsman anymore. And", "are a normal citizen."}, false},
    {"Withdrawing from guild failed:", {"* The Guildmaster of this guild", "refused to accept your submit."}, false},
    {"* Your guild was dismissed.",
     {"* Your guild was dismissed.", "You are not a guildsman any more.", "And you are a normal citizen."}, false},
};

}  // namespace

void CGame::DlgBoxDraw_GuildNoticeDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_GUILD_NOTICE];
    const int x = box.x, y = box.y, mx = mouseX - x, my = mouseY - y;
    DrawInterfaceSprite(61, x, y, 0, 0, 0);
    DrawInterfaceSprite(70, x, y, 19, 0, 0);
    const CGuildRequest& entry = guildRequests[0];
    // Guards the table lookup below: an empty queue or an unknown kind shows only the bare frame.
    if (entry.kind < 1 || entry.kind > 7) return;
    const NoticePage& p = kNotices[entry.kind];
    Centred(*this, x + 24, x + 248, y + 50, p.heading, kBlack);
    // Kind 7 tells of the whole guild being dismissed, so it has no name line.
    if (entry.kind != 7) {
        // The extra byte guarantees a terminator even if the stored name fills its field.
        char name[sizeof entry.name + 1] = {};
        std::memcpy(name, entry.name, sizeof entry.name);
        Centred(*this, x + 24, x + 248, y + 65, name, RGB(35, 35, 35));
        Centred(*this, x + 24, x + 248, y + 69, "____________________", kBlack);
    }
    for (int i = 0; i < 3; ++i)
        if (p.body[i]) Centred(*this, x + 24, x + 248, y + 90 + 15 * i, p.body[i], kBlack);
    if (p.decision) {
        Centred(*this, x + 24, x + 248, y + 160, "Make a decision.", kStatus);
        const bool row = In(my, 292, 312);
        DrawInterfaceSprite(71, x + 30, y + 292, row && In(mx, 30, 104) ? 33 : 32, 0, 0);
        DrawInterfaceSprite(71, x + 154, y + 292, row && In(mx, 154, 228) ? 35 : 34, 0, 0);
    } else {
        DrawInterfaceSprite(71, x + 154, y + 292, Inside(my, 292, 312) && In(mx, 154, 228) ? 1 : 0, 0, 0);
    }
}

void CGame::DlgBoxClick_GuildNoticeDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_GUILD_NOTICE];
    const int mx = mouseX - box.x, my = mouseY - box.y;
    const int kind = guildRequests[0].kind;
    // Kinds 3 to 7 only inform, so their single button removes the notice and sends nothing.
    if (kind >= 3 && kind <= 7) {
        if (!In(mx, 154, 228) || !Inside(my, 292, 312)) return;
        PopGuildEvent();
        // If another notice has moved into slot 0, the dialog stays open and shows it next.
        if (guildRequests[0].kind == 0) CloseDialog(DLG_GUILD_NOTICE);
        return;
    }
    if (!In(my, 292, 312)) return;
    const bool accept = In(mx, 30, 104);
    if (!accept && !In(mx, 154, 228)) return;
    ClickSound(*this);
    // The answer names the player it concerns, so the name is taken from slot 0 before
    // PopGuildEvent overwrites it.
    char name[sizeof guildRequests[0].name + 1] = {};
    std::memcpy(name, guildRequests[0].name, sizeof guildRequests[0].name);
    if (kind == 1) {
        SendRequest(MSG_COMMAND, accept ? CMD_GUILD_JOIN_APPROVE : CMD_GUILD_JOIN_REFUSE, 0, 0, 0, 0, name, 0);
    } else if (kind == 2) {
        SendRequest(MSG_COMMAND, accept ? CMD_GUILD_LEAVE_APPROVE : CMD_GUILD_LEAVE_REFUSE, 0, 0, 0, 0, name, 0);
    }
    PopGuildEvent();
    if (guildRequests[0].kind == 0) CloseDialog(DLG_GUILD_NOTICE);
}

// Rank 0 is the guildmaster and -1 means no guild. Modes 3 and 4 are the hall's success and
// failure pages; any other command changes nothing.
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

// Only a confirmation clears the name and rank. After a rejection the player keeps both, and just
// the page changes to the failure text.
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
