// Notification handlers of guild, party, exchange and other players: guild admissions and
// withdrawals for the guild-notice dialog, guild names of characters seen, party membership and
// its dialog pages, the item exchange window, whisper partners, player searches, chat penalties
// and evaluations.
#include <cstdio>
#include <cstring>
#include "core/dialog_box.h"
#include "core/game.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "platform/msg.h"
#include "ui/exchange_slot.h"

namespace {

// Decodes notification payloads into game state, dialog pages and notice lines. Handlers that need
// data read it through a CMessageReader at fixed offsets from byte 6 on. Most guild decisions and
// requests go through QueueGuildNotice, which opens one dialog and queues an event kind, while
// membership changes also update guildName and guildRank. Party status messages drive partyState,
// partyCount and partyMemberNames together with the dialog page, and exchange messages fill
// exchangeSlots through PlaceExchangeItem. Several handlers use IsOwnName to choose between text
// addressed to the player and text about someone else.
constexpr int GUILD_NAME_LENGTH = 20;
constexpr int CHAR_NAME_LENGTH = 10;
constexpr int TOWN_NAME_LENGTH = 10;
// Item indexes from here up mean the player's own side; the bag index is what remains after
// subtracting it, so 1003 is bag item 3.
constexpr int OWN_ITEM_BASE = 1000;
constexpr int OWN_SLOT_FIRST = 0;
constexpr int PARTNER_SLOT_FIRST = 4;
constexpr int SLOTS_PER_SIDE = 4;
// Ten name characters plus one more byte per entry in the member list of a party message.
constexpr int PARTY_NAME_STRIDE = 11;

// A 20-byte guild-notice record: the name from the payload padded with zeros.
struct NoticeName {
    char text[GUILD_NAME_LENGTH + 2] = {};
};

// The length must not exceed GUILD_NAME_LENGTH: the reader is given length + 1 bytes of room, and
// the record holds 22.
NoticeName ReadNoticeName(const CMessageReader& notice, int offset, int length) {
    NoticeName name;
    notice.Text(offset, length, name.text, static_cast<size_t>(length) + 1);
    return name;
}

// Stops at the first zero or after length characters, so a name that fills its whole field is
// handled too.
void ReplaceUnderscores(char* text, size_t length) {
    for (size_t i = 0; i < length && text[i]; ++i) {
        if (text[i] == '_') text[i] = ' ';
    }
}

// The party dialog brought up (or to the top) and turned to a page.
void ShowPartyPage(CGame& game, int8_t page) {
    // The page is written after OpenDialog, so it holds whatever that call does with the mode it
    // is given.
    game.OpenDialog(DLG_PARTY, 0, 0, 0, nullptr);
    game.dialogs[DLG_PARTY].mode = page;
}

void ClearPartyNames(CGame& game) { std::memset(game.partyMemberNames, 0, sizeof game.partyMemberNames); }

}  // namespace

// Compares at most ten characters, the width of a name field in these messages, and ends early at
// a terminating zero in both names.
bool CGame::IsOwnName(const char* name) const { return std::strncmp(name, playerName, CHAR_NAME_LENGTH) == 0; }

// Common path of the guild notices whose name starts at byte 6. The kinds queued are 1 join
// request, 2 leave request, 3 join approved, 4 join refused, 5 leave approved and 6 leave refused;
// requests carry a 10-byte character name, the others a 20-byte guild name. Notify_GuildDissolved
// queues kind 7 itself because it changes the name first.
void CGame::QueueGuildNotice(const uint8_t* payload, int length, int nameLength, int kind) {
    const NoticeName name = ReadNoticeName(CMessageReader(payload, length), 6, nameLength);
    OpenDialog(DLG_GUILD_NOTICE, 0, 0, 0, nullptr);
    QueueGuildEvent(name.text, kind);
}

// ---- Guild ----

void CGame::Notify_GuildJoinApproved(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    notice.Text(6, GUILD_NAME_LENGTH, guildName, sizeof guildName);
    // The rank follows directly on the name, which takes bytes 6 to 25.
    guildRank = notice.I16(26);
    QueueGuildNotice(payload, length, GUILD_NAME_LENGTH, 3);
}

void CGame::Notify_GuildJoinRefused(const uint8_t* payload, int length) {
    QueueGuildNotice(payload, length, GUILD_NAME_LENGTH, 4);
}

// Drops the membership before queuing the notice. The guild name shown comes from the payload, so
// clearing guildName first does not empty the event text.
void CGame::Notify_GuildLeaveApproved(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    std::memset(guildName, 0, sizeof guildName);
    // Rank -1 goes with an empty guildName as the state of having no guild; dissolution sets the
    // same pair.
    guildRank = -1;
    char town[TOWN_NAME_LENGTH + 1];
    notice.Text(28, TOWN_NAME_LENGTH, town, sizeof town);
    ApplyHomeTown(town);
    QueueGuildNotice(payload, length, GUILD_NAME_LENGTH, 5);
}

void CGame::Notify_GuildLeaveRefused(const uint8_t* payload, int length) {
    QueueGuildNotice(payload, length, GUILD_NAME_LENGTH, 6);
}

void CGame::Notify_GuildJoinRequest(const uint8_t* payload, int length) {
    QueueGuildNotice(payload, length, CHAR_NAME_LENGTH, 1);
}

void CGame::Notify_GuildLeaveRequest(const uint8_t* payload, int length) {
    QueueGuildNotice(payload, length, CHAR_NAME_LENGTH, 2);
}

void CGame::Notify_GuildDissolved(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    NoticeName name = ReadNoticeName(notice, 6, GUILD_NAME_LENGTH);
    // Underscores stand for spaces in the transmitted guild name, so they are replaced before the
    // name is queued for display.
    ReplaceUnderscores(name.text, GUILD_NAME_LENGTH);
    OpenDialog(DLG_GUILD_NOTICE, 0, 0, 0, nullptr);
    QueueGuildEvent(name.text, 7);
    std::memset(guildName, 0, sizeof guildName);
    guildRank = -1;
    char town[TOWN_NAME_LENGTH + 1];
    notice.Text(26, TOWN_NAME_LENGTH, town, sizeof town);
    ApplyHomeTown(town);
}

void CGame::Notify_GuildFull(const uint8_t* payload, int length) {
    char name[CHAR_NAME_LENGTH + 1];
    CMessageReader(payload, length).Text(6, CHAR_NAME_LENGTH, name, sizeof name);
    char line[128];
    std::snprintf(line, sizeof line, "%s cannot join our guild.", name);
    NoticeLine(line);
    NoticeLine("Guild is full.");
}

void CGame::Notify_GuildMemberJoined(const uint8_t* payload, int length) {
    char name[CHAR_NAME_LENGTH + 1];
    CMessageReader(payload, length).Text(6, CHAR_NAME_LENGTH, name, sizeof name);
    char line[128];
    std::snprintf(line, sizeof line, "%s has joined your guild.", name);
    NoticeLine(line);
    // A new member makes cached guild names out of date, so the cache is cleared and not patched
    // for one character.
    ClearGuildNameCache();
}

void CGame::Notify_GuildMemberLeft(const uint8_t* payload, int length) {
    char name[CHAR_NAME_LENGTH + 1];
    CMessageReader(payload, length).Text(6, CHAR_NAME_LENGTH, name, sizeof name);
    // The player's own withdrawal gets no line here, but the cache below is cleared in both cases.
    if (!IsOwnName(name)) {
        char line[128];
        std::snprintf(line, sizeof line, "%s has withdrawn from our guild.", name);
        NoticeLine(line);
    }
    ClearGuildNameCache();
}

// Fills one cache entry, chosen by the index at byte 8, with the rank from byte 6 and the name
// from byte 10.
void CGame::Notify_GuildNameInfo(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int entry = notice.I16(8);
    // The index comes from the message, so it is checked before it selects an entry; a value
    // outside the cache drops the whole message.
    if (entry < 0 || entry >= MAX_GUILD_NAME_CACHE) return;
    CGuildNameCacheEntry& cached = guildNameCache[entry];
    notice.Text(10, GUILD_NAME_LENGTH, cached.guildName, sizeof cached.guildName);
    ReplaceUnderscores(cached.guildName, GUILD_NAME_LENGTH);
    cached.rank = notice.I16(6);
}

// ---- Party ----

void CGame::Notify_PartyDialogState(const uint8_t* payload, int length) {
    // Only turns the page: 1 gives page 2 and any other value page 3. The dialog is not opened by
    // this.
    dialogs[DLG_PARTY].mode = CMessageReader(payload, length).U16(6) == 1 ? 2 : 3;
}

void CGame::Notify_PartyInvitation(const uint8_t* payload, int length) {
    OpenDialog(DLG_PARTY, 0, 0, 0, nullptr);
    CDialogBox& party = dialogs[DLG_PARTY];
    party.mode = 1;
    // The text field keeps at most 127 characters of the inviter's name.
    CMessageReader(payload, length).Text(6, length, party.text, sizeof party.text);
}

// Dispatches on the kind at byte 6, with the flag at byte 8 telling refusal (0) from success (1)
// for kinds 1, 4 and 6. Other flag values change nothing for those kinds, and unknown kinds are
// ignored. partyState is 0 without a party, 1 after a successful kind 1 and 2 after the player's
// own successful join.
void CGame::Notify_PartyStatus(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int kind = notice.U16(6);
    const int flag = notice.U16(8);
    char name[CHAR_NAME_LENGTH + 1];
    notice.Text(12, CHAR_NAME_LENGTH, name, sizeof name);
    char line[128];
    switch (kind) {
        case 1:
            if (flag == 1) {
                partyState = 1;
                partyCount = 0;
                ShowPartyPage(*this, 8);
                ClearPartyNames(*this);
                // Sent after the local list has been emptied and the state set to 1, so the
                // request goes out from a fresh party state; focusName supplies its name argument.
                SendRequest(MSG_COMMAND, CMD_PARTY_REQUEST, 0, 2, 0, 0, focusName, 0);
            } else if (flag == 0) {
                ShowPartyPage(*this, 9);
            }
            break;
        case 2:
            partyState = 0;
            partyCount = 0;
            ShowPartyPage(*this, 10);
            ClearPartyNames(*this);
            break;
        case 4:
            if (flag == 0) {
                ShowPartyPage(*this, 9);
            } else if (flag == 1) {
                if (IsOwnName(name)) {
                    partyState = 2;
                    ShowPartyPage(*this, 8);
                } else {
                    std::snprintf(line, sizeof line, "%s joined the party.", name);
                    NoticeLine(line);
                }
                // Counts the player as well as others. The count rises even if no empty entry is
                // left, so it can exceed the number of stored names.
                ++partyCount;
                for (char* member : partyMemberNames) {
                    if (member[0] != 0) continue;
                    // Copies all eleven bytes, terminator included, into the first empty entry;
                    // gaps left by members who withdrew are reused this way.
                    std::memcpy(member, name, sizeof name);
                    break;
                }
            }
            break;
        // Replaces the whole list. Names start at byte 12 and lie 11 bytes apart, so the third one
        // (k = 2) is read at 12 + 22 = 34.
        case 5: {
            ClearPartyNames(*this);
            partyCount = notice.U16(10);
            // The list fills the eight entries at most; the count stays as sent.
            for (int k = 0; k < partyCount && k < MAX_PARTY_MEMBERS; ++k) {
                notice.Text(12 + PARTY_NAME_STRIDE * k, CHAR_NAME_LENGTH, partyMemberNames[k], CHAR_NAME_LENGTH + 1);
            }
            break;
        }
        case 6:
            if (flag == 0) {
                ShowPartyPage(*this, 7);
            } else if (flag == 1) {
                if (IsOwnName(name)) {
                    partyState = 0;
                    ShowPartyPage(*this, 6);
                } else {
                    std::snprintf(line, sizeof line, "%s withdrew from the party.", name);
                    NoticeLine(line);
                }
                for (char* member : partyMemberNames) {
                    // Empty entries are skipped explicitly, since an empty name would compare
                    // equal to them and lower the count for nobody.
                    if (std::strncmp(member, name, CHAR_NAME_LENGTH) != 0 || member[0] == 0) continue;
                    // Blanks the entry in place without moving later names up, and the count falls
                    // only when a match was found.
                    std::memset(member, 0, sizeof partyMemberNames[0]);
                    --partyCount;
                    break;
                }
            }
            break;
        case 7:
            ShowPartyPage(*this, 9);
            break;
        // Resets the same party state as kind 2 but leaves the dialog and its page alone.
        case 8:
            partyState = 0;
            partyCount = 0;
            ClearPartyNames(*this);
            break;
        default:
            break;
    }
}

// ---- Exchange ----

int CGame::PlaceExchangeItem(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int index = notice.I16(6);
    const int first = index >= OWN_ITEM_BASE ? OWN_SLOT_FIRST : PARTNER_SLOT_FIRST;
    for (int k = first; k < first + SLOTS_PER_SIDE; ++k) {
        CExchangeSlot& slot = exchangeSlots[k];
        // A sprite of -1 marks a free slot, so slots must hold that value before an exchange
        // begins.
        if (slot.sprite != -1) continue;
        slot.sprite = notice.I16(8);
        slot.frame = notice.I16(10);
        slot.count = notice.I32(12);
        slot.colour = notice.I8(16);
        slot.endurance = notice.I16(17);
        slot.maxEndurance = notice.I16(19);
        slot.specialValue = notice.I16(21);
        notice.Text(23, GUILD_NAME_LENGTH, slot.itemName, sizeof slot.itemName);
        slot.attribute = notice.U32(53);
        return k;
    }
    return -1;
}

void CGame::Notify_ExchangeOpened(const uint8_t* payload, int length) {
    OpenDialog(DLG_EXCHANGE, 1, 0, 0, nullptr);
    const int slot = PlaceExchangeItem(payload, length);
    const int bagIndex = CMessageReader(payload, length).I16(6) - OWN_ITEM_BASE;
    // Only a real bag slot is marked; a wrong index leaves the bag alone.
    if (slot == 0 && bagIndex >= 0 && bagIndex < MAX_BAG_ITEMS) {
        exchangeSlots[0].bagIndex = bagIndex;
        itemInUse[bagIndex] = 1;
    }
}

// The result is ignored: an item that finds its side full is dropped. Unlike the opening message,
// this one marks no bag item as in use.
void CGame::Notify_ExchangeItemAdded(const uint8_t* payload, int length) { PlaceExchangeItem(payload, length); }

void CGame::Notify_ExchangeCancelled(const uint8_t*, int) {
    PlaySoundEffect('E', 24, 5, 0);
    NoticeLine("Item exchange has been cancelled!");
    NoticeLine("Maybe the other side has cancelled the exchange.");
    CloseDialog(DLG_EXCHANGE_CONFIRM);
    CloseDialog(DLG_EXCHANGE);
}

void CGame::Notify_ExchangeDone(const uint8_t*, int) {
    NoticeLine("Item exchanged!");
    CloseDialog(DLG_EXCHANGE);
    CloseDialog(DLG_EXCHANGE_CONFIRM);
    PlaySoundEffect('E', 23, 5, 0);
}

// ---- Other players ----

void CGame::Notify_PlayerLocation(int found, const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    char name[CHAR_NAME_LENGTH + 1];
    notice.Text(6, CHAR_NAME_LENGTH, name, sizeof name);
    char line[128];
    if (found == 0) {
        std::snprintf(line, sizeof line, "Player %s is not connected to the game server", name);
    } else {
        char map[CHAR_NAME_LENGTH + 1];
        notice.Text(16, CHAR_NAME_LENGTH, map, sizeof map);
        // An empty map name means the player is connected but no place is given, so the
        // coordinates are left out.
        if (map[0] == 0) {
            std::snprintf(line, sizeof line, "Player %s is connected to the game server.", name);
        } else {
            std::snprintf(line, sizeof line, "Player %s is connected to the %s(%d %d).", name, map, notice.U16(26),
                          notice.U16(28));
        }
    }
    NoticeLine(line);
}

// Switching off only prints a line; the remembered names and the cursor stay as they were.
void CGame::Notify_WhisperTarget(int on, const uint8_t* payload, int length) {
    if (on == 0) {
        NoticeLine("Whispering mode disabled.");
        return;
    }
    char name[CHAR_NAME_LENGTH + 1];
    CMessageReader(payload, length).Text(6, CHAR_NAME_LENGTH, name, sizeof name);
    char line[128];
    std::snprintf(line, sizeof line, "Whispering mode set with %s.", name);
    NoticeLine(line);
    // The array owns its entries, so the oldest is freed before the shift overwrites its pointer.
    // An unused null entry is fine, as delete accepts null.
    delete whisperNames[MAX_WHISPER_NAMES - 1];
    // Runs from the end downward so that each pointer is moved before it is overwritten.
    // Afterwards slots 0 and 1 hold the same pointer, so slot 0 must be overwritten and not
    // deleted.
    for (int k = MAX_WHISPER_NAMES - 1; k > 0; --k) whisperNames[k] = whisperNames[k - 1];
    whisperNames[0] = new CMsg(0, name, 0);
    whisperCursor = 0;
}

void CGame::Notify_ChatBan(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int seconds = notice.U16(6);
    char name[CHAR_NAME_LENGTH + 1];
    notice.Text(8, CHAR_NAME_LENGTH, name, sizeof name);
    char line[128];
    // The same message reaches both sides: the name is the punished player's, so a match means the
    // penalty is one's own.
    if (IsOwnName(name)) {
        std::snprintf(line, sizeof line, "You got a penalty that you can't chat for %dseconds", seconds);
    } else {
        std::snprintf(line, sizeof line, "You gave %s a penalty that he can't chat for %dseconds.", name, seconds);
    }
    NoticeLine(line);
}

void CGame::Notify_EvaluationRefused(const uint8_t* payload, int length) {
    const int value = CMessageReader(payload, length).U16(6);
    if (value == 0) {
        NoticeLine("You must be a friendly citizen to evaluate other players.");
        return;
    }
    char line[128];
    // The value counts units of three seconds: 20 is shown as 60 seconds. Zero is the separate
    // case above, a refusal for not being a citizen.
    std::snprintf(line, sizeof line, "You can evaluate other players after %d seconds.", value * 3);
    NoticeLine(line);
}

void CGame::Notify_Evaluation(const uint8_t* payload, int length) {
    const CMessageReader notice(payload, length);
    const int kind = notice.I8(6);
    char name[CHAR_NAME_LENGTH + 1];
    notice.Text(7, CHAR_NAME_LENGTH, name, sizeof name);
    // The name is that of the player evaluated. If it is the own name the evaluation was received,
    // otherwise it was given.
    if (IsOwnName(name)) {
        if (kind == 1) {
            NoticeLine("Another player gave you a good evaluation.");
            PlaySoundEffect('E', 23, 0, 0);
        } else {
            NoticeLine("");
        }
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, kind == 1 ? "You gave a good evaluation to %s!" : "You gave a bad evaluation to %s!",
                  name);
    NoticeLine(line);
}
