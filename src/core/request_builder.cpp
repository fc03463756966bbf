// The request builder: every request to the login server and the game server is laid out here,
// framed through its connection with or without a scramble key, and a failed send is acted on.
#include "core/game.h"
#include <cstring>
#include "core/char_info.h"
#include "core/command_line.h"
#include "core/message_header.h"
#include "core/message_ids.h"
#include "core/message_writer.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "host/random.h"

namespace {

// Room for the longest layouts: account creation takes 264 bytes and chat up to 300.
// CMessageWriter drops a write past this size, so a longer layout would lose fields.
constexpr int REQUEST_BUFFER_SIZE = 300;
// The chat text goes out whole with its terminator after 21 bytes of head and fields.
constexpr int CHAT_TEXT_OFFSET = 21;
// 300 - 21 - 1 leaves 278 characters, the last byte being kept for the terminator.
constexpr int CHAT_TEXT_MAX = REQUEST_BUFFER_SIZE - CHAT_TEXT_OFFSET - 1;

// The character name, account and password, one char[10] after the other.
void PutCredentials(CMessageWriter& w, int offset, const CGame& g) {
    // Fills 30 bytes from offset. A name of ten characters uses its whole field with no
    // terminator, so a reader must stop at the width.
    w.Text(offset, 10, g.playerName, sizeof g.playerName);
    w.Text(offset + 10, 10, g.accountName, sizeof g.accountName);
    w.Text(offset + 20, 10, g.accountPassword, sizeof g.accountPassword);
}

// The six ingredient bytes of a crafting dialog: the low bytes of its value slots 0 to 5.
void PutIngredients(CMessageWriter& w, int offset, const CDialogBox& dialog) {
    // U8 keeps the low byte, so a slot value of -1 goes out as 255.
    for (int i = 0; i < 6; ++i) w.U8(offset + i, static_cast<uint32_t>(dialog.v[i]));
}

}  // namespace

// Lays out one request by msgId, sends it and updates the pacing state. Returns 0 when the request
// is dropped before the send or the socket reports XSOCK_NOT_READY or XSOCK_TOO_LONG; other
// results give 1, even when ReactToSendResult closes the connection. What value1 to value5 and
// text mean depends on the layout, and many layouts ignore them.
int CGame::SendRequest(uint32_t msgId, uint16_t command, int value1, int value2, int value3, int value4,
                       const char* text, int value5) {
    if (!gameSocket && !loginSocket) return 0;
    // A reference to the member pointer, not a copy, so that CloseConnection can set gameSocket or
    // loginSocket itself to null.
    XSocket*& connection = IsLoginRequest(msgId) ? loginSocket : gameSocket;
    if (!connection) return 0;

    const uint32_t clock = host::timeGetTime();
    // For a non-negative rand() this lies from 1 to 255, clear of 0, which the cases sent in clear
    // pass to Send.
    const int drawnKey = host::rand() % 255 + 1;

    char buffer[REQUEST_BUFFER_SIZE];
    // The layouts rely on this fill for bytes they do not write, such as 86 to 95 of account
    // creation, byte 57 of the enter-world request and the chat terminator.
    std::memset(buffer, 0, sizeof buffer);
    CMessageWriter w(buffer, REQUEST_BUFFER_SIZE);
    int length = 0;
    int key = drawnKey;
    bool motion = false;

    // Chat, commands and motions wait while a teleport is pending.
    if ((msgId == MSG_CHAT || msgId == MSG_COMMAND || msgId == MSG_MOTION) && teleportPending == 1) return 0;

    // The drawn key stays in force unless a case sets key to 0, so a new layout is scrambled by
    // default. It must also set length, which starts at 0.
    switch (msgId) {
        // ---- Login server ----
        case MSG_LOGIN:
            w.Header(msgId, 0);
            w.Text(6, 10, accountName, sizeof accountName);
            w.Text(16, 10, accountPassword, sizeof accountPassword);
            w.Text(26, 30, worldName, sizeof worldName);
            length = 56;
            break;
        case MSG_CREATE_ACCOUNT:
            w.Header(msgId, 0);
            w.Text(6, 10, accountName, sizeof accountName);
            w.Text(16, 10, accountPassword, sizeof accountPassword);
            w.Text(26, 50, accountEmail, sizeof accountEmail);
            // These four fields go out as one space followed by zeros; no stored value feeds them.
            w.Text(76, 10, " ");
            w.Text(96, 4, " ");
            w.Text(100, 2, " ");
            w.Text(102, 2, " ");
            w.Text(121, 28, accountCodeText, sizeof accountCodeText);
            w.Text(149, 45, accountQuiz, sizeof accountQuiz);
            w.Text(194, 20, accountAnswer, sizeof accountAnswer);
            w.Text(214, 50, commandToken0Lower, sizeof commandToken0Lower);
            length = 264;
            break;
        case MSG_CREATE_CHARACTER:
            w.Header(msgId, 0);
            PutCredentials(w, 6, *this);
            w.Text(36, 30, worldName, sizeof worldName);
            w.U8(66, static_cast<uint32_t>(newCharGender));
            w.U8(67, static_cast<uint32_t>(newCharSkin));
            w.U8(68, static_cast<uint32_t>(newCharHairStyle));
            w.U8(69, static_cast<uint32_t>(newCharHairColour));
            w.U8(70, static_cast<uint32_t>(newCharUnderwear));
            for (int i = 0; i < 6; ++i) w.U8(71 + i, static_cast<uint32_t>(newCharStats[i]));
            length = 77;
            break;
        case MSG_ENTER_GAME:
            w.Header(msgId, loginRequestArg);
            w.Text(6, 10, playerName, sizeof playerName);
            w.Text(16, 10, mapName, sizeof mapName);
            w.Text(26, 10, accountName, sizeof accountName);
            w.Text(36, 10, accountPassword, sizeof accountPassword);
            w.U32(46, static_cast<uint32_t>(level));
            w.Text(50, 30, worldName, sizeof worldName);
            w.Text(80, 120, commandTokens[0], sizeof commandTokens[0]);
            length = 200;
            break;
        case MSG_DELETE_CHARACTER: {
            // Only a slot that holds a character can be deleted.
            const int slot = loginRequestArg;
            // loginRequestArg is a slot number counted from 1, so slot 1 reads charSlots[0]; the
            // range is checked before the array is indexed.
            if (slot < 1 || slot > MAX_CHAR_SLOTS) return 0;
            const CCharInfo* info = charSlots[slot - 1];
            // An entry can exist and still be empty: a gender of 0 marks that.
            if (!info || info->gender == 0) return 0;
            w.Header(msgId, loginRequestArg);
            // The name comes from the chosen slot, since playerName need not be the character
            // being deleted.
            w.Text(6, 10, info->name, sizeof info->name);
            w.Text(16, 10, accountName, sizeof accountName);
            w.Text(26, 10, accountPassword, sizeof accountPassword);
            w.Text(36, 30, worldName, sizeof worldName);
            length = 66;
            break;
        }
        case MSG_CHANGE_PASSWORD:
            w.Header(msgId, 0);
            w.Text(6, 10, accountName, sizeof accountName);
            w.Text(16, 10, accountPassword, sizeof accountPassword);
            w.Text(26, 10, newPassword, sizeof newPassword);
            w.Text(36, 10, newPasswordConfirm, sizeof newPasswordConfirm);
            length = 46;
            break;

        // ---- Game server, scrambled with the drawn key ----
        case MSG_KEEPALIVE:
            w.Header(msgId, 0);
            w.U32(6, clock);
            length = 10;
            break;
        case MSG_ENTER_WORLD:
        case MSG_MAP_ENTRY_REQUEST:
            w.Header(msgId, 0);
            PutCredentials(w, 6, *this);
            w.U8(36, static_cast<uint32_t>(observerMode));
            // Raw bytes, zeros included. Sixteen fit between 37 and the value at 53; a longer
            // ticket would be partly overwritten by it.
            w.Bytes(37, enterWorldTicket, sizeof enterWorldTicket);
            w.U32(53, enterWorldValue);
            length = 58;
            break;
        case MSG_TRAVEL_LIST_REQUEST:
            w.Header(msgId, 0);
            w.Text(6, 20, "Halvorn");
            length = 26;
            break;
        case MSG_BATTLEFIELD_LIST_REQUEST:
            w.Header(msgId, 0);
            w.Text(6, 20, "Vesk");
            length = 26;
            break;
        case MSG_TRAVEL_REQUEST:
        case MSG_BATTLEFIELD_TRAVEL_REQUEST:
        case MSG_NEWS_REQUEST:
            w.Header(msgId, 0);
            w.U32(6, static_cast<uint32_t>(value2));
            length = 10;
            break;
        case MSG_GUILD_CREATE:
        case MSG_GUILD_DISBAND: {
            w.Header(msgId, MSGTYPE_CONFIRM);
            PutCredentials(w, 6, *this);
            w.Text(36, 20, guildName, sizeof guildName);
            // Spaces become underscores in the buffer alone, so guildName keeps its own: Red Fox
            // goes out as Red_Fox. The zero padding is left as it is.
            for (int i = 36; i < 56; ++i) {
                if (buffer[i] == ' ') buffer[i] = '_';
            }
            length = 56;
            break;
        }
        case MSG_RESURRECT_ACCEPT:
        case MSG_RESURRECT_DECLINE:
        case MSG_RESTART:
            w.Header(msgId, 0);
            length = 6;
            break;
        case MSG_TUTELARY_ANGEL_REQUEST:
            w.Header(msgId, 0);
            // A null text leaves the field zero. Any other must be terminated or at least 20
            // characters long, as no source size is passed.
            w.Text(6, 20, text);
            w.U32(26, static_cast<uint32_t>(value2));
            length = 30;
            break;
        case MSG_OBSERVER_MOVE:
            w.Header(msgId, 0);
            w.U8(6, static_cast<uint32_t>(value1));
            length = 7;
            break;
        case MSG_SELL_LIST:
            w.Header(msgId, 0);
            for (int i = 0; i < MAX_SELL_ENTRIES; ++i) {
                // Entry i takes five bytes from 6 + 5i: entry 2 has its bag index at 16 and its
                // amount at 17 to 20. The length of 70 is fixed and does not follow
                // MAX_SELL_ENTRIES.
                w.U8(6 + i * 5, static_cast<uint32_t>(sellList[i].bagIndex));
                w.U32(7 + i * 5, static_cast<uint32_t>(sellList[i].amount));
            }
            length = 70;
            break;
        case MSG_HIRE_SOLDIER:
            w.Header(msgId, 0);
            w.Text(6, 20, text);
            w.U16(26, command);
            length = 28;
            break;

        // ---- Game server, in clear ----
        case MSG_CHAT: {
            const char* line = text ? text : "";
            // A line that HandleChatCommand takes over (result 1) is not sent as chat, and the
            // caller gets 0.
            if (HandleChatCommand(line) == 1) return 0;
            size_t n = std::strlen(line);
            if (n > static_cast<size_t>(CHAT_TEXT_MAX)) n = CHAT_TEXT_MAX;
            w.Header(msgId, 0);
            w.U16(6, static_cast<uint32_t>(playerX));
            w.U16(8, static_cast<uint32_t>(playerY));
            w.Text(10, 10, playerName, sizeof playerName);
            w.U8(20, static_cast<uint32_t>(value2));
            w.Bytes(CHAT_TEXT_OFFSET, line, static_cast<int>(n));
            // Counts the terminator, which the zeroed buffer supplies: hi gives 21 + 2 + 1 = 24
            // bytes, and a line of 278 characters or more gives 300.
            length = CHAT_TEXT_OFFSET + static_cast<int>(n) + 1;
            key = 0;
            break;
        }
        case MSG_WAREHOUSE_WITHDRAW:
            w.Header(msgId, MSGTYPE_CONFIRM);
            w.U8(6, static_cast<uint32_t>(value2));
            length = 7;
            key = 0;
            break;
        case MSG_TELEPORT_REQUEST:
        case MSG_CITIZENSHIP_REQUEST:
            w.Header(msgId, MSGTYPE_CONFIRM);
            length = 6;
            key = 0;
            break;
        case MSG_COMMAND:
            w.Header(msgId, command);
            w.U16(6, static_cast<uint32_t>(playerX));
            w.U16(8, static_cast<uint32_t>(playerY));
            w.U8(10, static_cast<uint32_t>(value1));
            switch (command) {
                case CMD_ALCHEMY:
                    PutIngredients(w, 11, dialogs[DLG_SKILL]);
                    length = 18;
                    break;
                case CMD_MANUFACTURE:
                    w.Text(11, 20, text);
                    PutIngredients(w, 31, dialogs[DLG_SKILL]);
                    length = 37;
                    break;
                case CMD_CRAFT:
                    // Twenty spaces fill the field where CMD_MANUFACTURE puts its text, so the
                    // ingredients start at 31 in both.
                    w.Text(11, 20, "                    ");
                    PutIngredients(w, 31, dialogs[DLG_SKILL]);
                    length = 37;
                    break;
                case CMD_COMBINE_SLATES:
                    PutIngredients(w, 11, dialogs[DLG_SLATE_COMBINE]);
                    length = 18;
                    break;
                default:
                    w.U32(11, static_cast<uint32_t>(value2));
                    w.U32(15, static_cast<uint32_t>(value3));
                    w.U32(19, static_cast<uint32_t>(value4));
                    // A non-null text, even an empty one, selects the 57-byte form. With null the
                    // clock takes offset 23 and the frame ends at 27, so a caller who wants the
                    // short form must pass null.
                    if (text) {
                        w.Text(23, 30, text);
                        w.U32(53, static_cast<uint32_t>(value5));
                        length = 57;
                    } else {
                        w.U32(23, clock);
                        length = 27;
                    }
                    break;
            }
            key = 0;
            break;
        case MSG_STAT_POINTS:
            w.Header(msgId, 0);
            for (int i = 0; i < 6; ++i) w.U16(6 + i * 2, static_cast<uint32_t>(pendingStats[i]));
            length = 18;
            key = 0;
            break;
        case MSG_MAJESTIC_STATS:
            w.Header(msgId, 0);
            // Three choices at 6 to 8, then three zero bytes up to the length of 12.
            for (int i = 0; i < 3; ++i) w.U8(6 + i, static_cast<uint32_t>(majesticStatChoices[i]));
            length = 12;
            key = 0;
            break;
        case MSG_ARENA_BOOKING:
            w.Header(msgId, 0);
            w.U32(6, static_cast<uint32_t>(value2));
            length = 10;
            key = 0;
            break;
        case MSG_ITEM_POSITION:
            w.Header(msgId, 0);
            w.U8(6, static_cast<uint32_t>(value1));
            w.U16(7, static_cast<uint32_t>(value2));
            w.U16(9, static_cast<uint32_t>(value3));
            length = 11;
            key = 0;
            break;
        case MSG_OBJECT_DATA_REQUEST:
            w.Header(msgId, command);
            length = 6;
            key = 0;
            break;
        case MSG_MOTION:
            w.Header(msgId, command);
            w.U16(6, static_cast<uint32_t>(playerX));
            w.U16(8, static_cast<uint32_t>(playerY));
            w.U8(10, static_cast<uint32_t>(value1));
            w.U16(11, static_cast<uint32_t>(value2));
            w.U16(13, static_cast<uint32_t>(value3));
            w.U16(15, static_cast<uint32_t>(value4));
            // The two attacks put the target at 17 and push the clock to 19, so where the clock
            // stands depends on the command.
            if (command == MOTION_ATTACK || command == MOTION_DASH_ATTACK) {
                w.U16(17, static_cast<uint32_t>(value5));  // the target object id
                w.U32(19, clock);
                length = 23;
            } else {
                w.U32(17, clock);
                length = 21;
            }
            key = 0;
            motion = true;
            break;

        default:
            // An id without a layout is not sent at all.
            return 0;
    }

    const int result = connection->Send(buffer, length, key);
    // Only a frame that went out or waits in the ring changes the pacing state.
    if (result >= 0 || result == XSOCK_WOULD_BLOCK) {
        if (msgId == MSG_TELEPORT_REQUEST) teleportPending = 1;
        if (motion) ++pendingMotions;
    }
    // May delete the socket and null the pointer, so connection must not be used after this call;
    // the tests below need only the result.
    ReactToSendResult(connection, result);
    if (result == XSOCK_NOT_READY || result == XSOCK_TOO_LONG) return 0;
    return 1;
}

// Sends the same six-byte head as the MSG_OBJECT_DATA_REQUEST case of SendRequest, with the object
// id in the command field and key 0. The buffer needs no clearing because Header writes all six
// bytes.
void CGame::AskObjectDetails(uint16_t objectId) {
    if (!gameSocket) return;
    char buffer[MESSAGE_HEADER_SIZE];
    CMessageWriter w(buffer, sizeof buffer);
    w.Header(MSG_OBJECT_DATA_REQUEST, objectId);
    ReactToSendResult(gameSocket, gameSocket->Send(buffer, sizeof buffer, 0));
}

// A full send queue ends the connection just as a closed socket or an error does;
// XSOCK_WOULD_BLOCK does not, and falls to the default.
void CGame::ReactToSendResult(XSocket*& connection, int result) {
    switch (result) {
        case XSOCK_CLOSED:
        case XSOCK_ERROR:
        case XSOCK_QUEUE_FULL:
            SetGameMode(MODE_CONNECTION_LOST);
            CloseConnection(connection);
            break;
        case XSOCK_NO_MEMORY:
            // Out of memory: the connection goes and the program ends through its closing screen.
            CloseConnection(connection);
            SetGameMode(MODE_QUIT);
            break;
        default:
            break;  // bytes sent, queued, not ready or too long
    }
}

// Deletes the socket, or leaves that until the dispatch is over, and clears the caller's pointer.
// A second call finds null and does nothing, and SendRequest then returns 0 for requests on that
// connection.
void CGame::CloseConnection(XSocket*& connection) {
    if (!connection) return;
    if (connection == dispatchSocket) {
        // Its receive buffer holds the message being handled: delete it once the dispatch returns.
        dispatchSocketLost = 1;
    } else {
        delete connection;
    }
    // Cleared in both branches; during a dispatch the object stays reachable through
    // dispatchSocket.
    connection = nullptr;
}
