// Login-server socket events and replies: the reply codes and next screens, the character list
// and the hand-over to a game server.
#include "core/game.h"
#include <cstring>
#include "core/char_info.h"
#include "core/message_ids.h"
#include "core/message_reader.h"
#include "core/xsocket.h"
#include "host/window.h"

namespace {

// Replies that only show the reply box with their two-character code.
struct ReplyCode {
    // Matched against the reply's command word before the switch in OnLoginServerReply, so a
    // sub-type listed here never reaches a case there.
    uint16_t subType;
    // Two characters and a terminator; only the two characters are copied into logResponseCode.
    char code[3];
};
constexpr ReplyCode REPLY_CODES[] = {
    {LOGRES_PASSWORD_CHANGED, "6B"},      {LOGRES_PASSWORD_CHANGE_FAILED, "6C"},
    {LOGRES_WORLD_SERVER_INACTIVE, "1Y"}, {LOGRES_PASSWORD_EXPIRED, "6M"},
    {LOGRES_EMPTY_NOTICE_1A, "1a"},       {LOGRES_EMPTY_NOTICE_1B, "1b"},
    {LOGRES_WRONG_PASSWORD, "11"},        {LOGRES_NO_SUCH_ACCOUNT, "12"},
    {LOGRES_ACCOUNT_CREATED, "54"},       {LOGRES_ACCOUNT_CREATE_FAILED, "05"},
    {LOGRES_ACCOUNT_EXISTS, "06"},        {LOGRES_CHARACTER_CREATE_FAILED, "28"},
    {LOGRES_CHARACTER_EXISTS, "29"},      {LOGRES_ACCOUNT_LOGGING_OUT, "3X"},
    {LOGRES_EMPTY_NOTICE_7K, "7K"},       {LOGRES_EMPTY_NOTICE_7L, "7L"},
};

// Reasons of a refused enter-game request and their codes; any other reason leaves no code.
struct RefusalCode {
    int8_t reason;
    char code[3];
};
constexpr RefusalCode REFUSAL_CODES[] = {{3, "33"}, {4, "3D"}, {5, "3G"}, {6, "3Z"}, {7, "3J"}};

// Entry sizes of a character list: a full entry, and one whose exists byte is 0.
constexpr int CHAR_ENTRY_SIZE = 65;
// The name (10 bytes) and the exists byte come first in both layouts, so they can be read before
// the entry's size is known.
constexpr int EMPTY_CHAR_ENTRY_SIZE = 50;

// Compared with the two version words of the character list reply. DrawVersionNumber draws its own
// literal "3" and "51", so a version change touches both places.
constexpr int REQUIRED_MAJOR_VERSION = 3;
constexpr int REQUIRED_MINOR_VERSION = 51;

}  // namespace

void CGame::HandleLoginSocketMessage(WPARAM wParam, LPARAM lParam) {
    HandleConnectionEvent(loginSocket, wParam, lParam, 2, &CGame::OnLoginServerReply);
}

// Simple replies are settled by the REPLY_CODES table; the switch takes those that carry data or
// need another screen. Either way the login connection is closed at the end, so a further request
// needs a new one from BeginLoginRequest.
void CGame::OnLoginServerReply(const uint8_t* payload, int length) {
    const CMessageReader reply(payload, length);
    // The whole buffer is cleared first because it may hold a longer text, such as the
    // missing-character notice, whose tail would otherwise follow the two new characters.
    auto showCode = [this](const char* code) {
        SetGameMode(MODE_LOGIN_REPLY);
        std::memset(logResponseCode, 0, sizeof logResponseCode);
        std::memcpy(logResponseCode, code, 2);
    };
    const uint16_t subType = reply.Command();
    bool handled = false;
    for (const ReplyCode& entry : REPLY_CODES) {
        if (entry.subType == subType) {
            showCode(entry.code);
            handled = true;
            break;
        }
    }
    if (!handled) {
        switch (subType) {
            case LOGRES_CHARACTER_LIST:
                // The last argument is the offset of the count byte, which differs between the
                // three replies that carry a list: 23 here, 16 after a creation and 7 after a
                // deletion.
                ReadCharacterList(payload, length, 23);
                SetGameMode(MODE_SELECT_CHARACTER);
                ResetLobbyFocus();
                // Tested after the list is stored, so on a mismatch the slots are already filled
                // and only the screen changes.
                if (reply.U16(6) != REQUIRED_MAJOR_VERSION || reply.U16(8) != REQUIRED_MINOR_VERSION) {
                    SetGameMode(MODE_VERSION_MISMATCH);
                }
                break;
            case LOGRES_ACCOUNT_BLOCKED:
                // The three block date values are stored before the reply screen is selected.
                blockDate[0] = reply.I32(6);
                blockDate[1] = reply.I32(10);
                blockDate[2] = reply.I32(14);
                showCode("7H");
                break;
            case LOGRES_NO_SUCH_CHARACTER:
                SetGameMode(MODE_NOTICE);
                std::memset(logResponseCode, 0, sizeof logResponseCode);
                // This notice puts readable text in the buffer instead of a two-character code.
                std::strcpy(logResponseCode, "Not existing character!");
                break;
            case LOGRES_CHARACTER_CREATED:
                ReadCharacterList(payload, length, 16);
                showCode("47");
                break;
            case LOGRES_CHARACTER_DELETED:
                ReadCharacterList(payload, length, 7);
                showCode("3A");
                break;
            case LOGRES_CHARACTER_IN_USE:
                SetGameMode(MODE_CHARACTER_IN_USE);
                break;
            case LOGRES_ENTER_GAME_REFUSED: {
                SetGameMode(MODE_LOGIN_REPLY);
                std::memset(logResponseCode, 0, sizeof logResponseCode);
                // Reason 5, for example, shows "3G".
                const int8_t reason = reply.I8(6);
                for (const RefusalCode& entry : REFUSAL_CODES) {
                    if (entry.reason == reason) std::memcpy(logResponseCode, entry.code, 2);
                }
                break;
            }
            case LOGRES_GAME_SERVER_ADDRESS:
                OpenGameConnection(payload, length);
                break;
            default:
                break;  // LOGRES_NO_ACTION and unknown sub-types change nothing
        }
    }
    // The connection served its one request.
    CloseConnection(loginSocket);
}

// Replaces the whole character list. The old entries are deleted and their slots nulled before
// anything is read, so a short or empty payload leaves empty slots rather than stale characters.
void CGame::ReadCharacterList(const uint8_t* payload, int length, int countOffset) {
    const CMessageReader list(payload, length);
    for (CCharInfo*& slot : charSlots) {
        delete slot;
        slot = nullptr;
    }
    // The count is a signed byte: zero or a negative value skips the loop and leaves charCount at
    // 0.
    const int count = list.I8(countOffset);
    int offset = countOffset + 1;
    int read = 0;
    // The count is held to the entries the payload really holds; only the first four are kept.
    while (read < count) {
        // The smaller size is checked first so that the exists byte at offset 10 can be read
        // within the payload; the real size is checked afterwards. With 60 bytes left, an empty
        // entry of 50 is accepted but a full one of 65 ends the list.
        if (!list.Contains(offset, EMPTY_CHAR_ENTRY_SIZE)) break;
        const bool exists = list.U8(offset + 10) != 0;
        const int size = exists ? CHAR_ENTRY_SIZE : EMPTY_CHAR_ENTRY_SIZE;
        if (!list.Contains(offset, size)) break;
        // Later entries are still walked, but they get no slot.
        if (read < MAX_CHAR_SLOTS) {
            CCharInfo* info = new CCharInfo();
            list.Text(offset, 10, info->name, sizeof info->name);
            if (!exists) {
                // Gender 0 marks an entry whose exists byte is 0; only its name is taken from the
                // payload.
                info->gender = 0;
            } else {
                // Four 16-bit words at 11, 13, 15 and 17, which is why gender follows at 19. The
                // six stats likewise fill 29 to 40, just before the colour at 41.
                for (int i = 0; i < 4; ++i) info->appr[i] = list.I16(offset + 11 + i * 2);
                info->gender = list.I16(offset + 19);
                info->skin = list.I16(offset + 21);
                info->level = list.U16(offset + 23);
                info->experience = list.I32(offset + 25);
                for (int i = 0; i < 6; ++i) info->stats[i] = list.I16(offset + 29 + i * 2);
                info->apprColour = list.I32(offset + 41);
                info->logoutYear = list.U16(offset + 45);
                info->logoutMonth = list.U16(offset + 47);
                info->logoutDay = list.U16(offset + 49);
                info->logoutHour = list.U16(offset + 51);
                info->logoutMinute = list.U16(offset + 53);
                list.Text(offset + 55, 10, info->mapName, sizeof info->mapName);
            }
            charSlots[read] = info;
        }
        // Entries differ in length, so the next one is found by adding this one's size, not by
        // multiplying an index.
        offset += size;
        ++read;
    }
    charCount = read;
}

// Stores the ticket and value for entering the world, then connects to the game server named in
// the reply. The ticket is overwritten even when the port turns out to be unusable.
void CGame::OpenGameConnection(const uint8_t* payload, int length) {
    const CMessageReader reply(payload, length);
    std::memset(enterWorldTicket, 0, sizeof enterWorldTicket);
    enterWorldValue = 0;
    reply.Bytes(24, static_cast<int>(sizeof enterWorldTicket), enterWorldTicket);
    enterWorldValue = reply.U32(40);

    char address[17];
    // The address field fills bytes 6 to 21, right before the port at 22; the 17th byte of the
    // buffer leaves room for a terminator.
    reply.Text(6, 16, address, sizeof address);
    const int port = reply.U16(22);
    if (port < 1 || port > 65535) {
        // No game server to go to.
        SetGameMode(MODE_CONNECTION_LOST);
        // Returns before the old game connection is closed, so gameSocket stays as it was.
        return;
    }
    // An earlier game connection goes before the new one is made.
    CloseConnection(gameSocket);
    gameSocket = new XSocket(host::MainWindow());
    // In mode 1 only the address is replaced by the login server's; the port still comes from the
    // reply.
    gameSocket->Connect(gameServerMode == 1 ? loginServerAddress : address, port, WM_USER_GAMESOCKETEVENT);
    gameSocket->AllocateBuffers();
}
