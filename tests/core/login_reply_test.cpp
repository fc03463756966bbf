// The login-server replies: each sub-type's code and next screen, the character lists, the
// hand-over to a game server, and the login connection's socket events.
#include <cstring>
#include <string>
#include <vector>
#include "conn_fixture.h"
#include "core/char_info.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/payload.h"

namespace {

using kit::Payload;

// One entry of a character list; exists 0 makes it 50 bytes long.
std::vector<uint8_t> CharEntry(const std::string& name, bool exists, int level = 1, const std::string& map = "") {
    // The map name starts at 55 and has the last ten bytes. "centrevale" fills them all, so no
    // zero follows it and the next entry's name comes directly after; the reader has to end the
    // text itself.
    Payload e(exists ? 65 : 50);
    e.Str(0, name).U8(10, exists ? 1 : 0);
    if (exists) {
        e.U16(11, 101).U16(13, 102).U16(15, 103).U16(17, 104);
        e.U16(19, 2).U16(21, 3).U16(23, static_cast<uint32_t>(level)).U32(25, 123456);
        // The six stats lie two bytes apart: the last one, i = 5, is at offset 39 with the value
        // 15.
        for (int i = 0; i < 6; ++i) e.U16(29 + i * 2, static_cast<uint32_t>(10 + i));
        e.U32(41, 0x00ABCDEF);
        e.U16(45, 2024).U16(47, 5).U16(49, 17).U16(51, 21).U16(53, 42);
        e.Str(55, map);
    }
    return e.bytes;
}

// A list reply of sub-type subType with the count at countOffset and the entries after it.
Payload ListReply(uint16_t subType, int countOffset, int count, const std::vector<std::vector<uint8_t>>& entries,
                  int major = 3, int minor = 51) {
    // The count is the last byte before the entries. With countOffset 23 the payload starts at 24
    // bytes and the first entry begins at offset 24.
    Payload p(static_cast<size_t>(countOffset) + 1);
    p.Head(0x0FC94201, subType).U8(static_cast<size_t>(countOffset), static_cast<uint32_t>(count));
    // Only this sub-type carries a version. In a deletion reply the count is at offset 7, and a
    // 16-bit value written at 6 would overwrite it.
    if (subType == LOGRES_CHARACTER_LIST) p.U16(6, static_cast<uint32_t>(major)).U16(8, static_cast<uint32_t>(minor));
    for (const auto& e : entries) p.bytes.insert(p.bytes.end(), e.begin(), e.end());
    return p;
}

// Hands reply payloads directly to OnLoginServerReply, without frames or a server, on a connection
// made by the fake sockets. Tests then look at the game's mode, response code and slots, and ask
// the fake sockets what became of the handle.
class LoginReplyTest : public ConnGameTest {
protected:
    void SetUp() override {
        ConnGameTest::SetUp();
        game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
        // The handle is kept apart because a reply deletes the XSocket, and the tests still need
        // to ask whether its socket was closed.
        loginHandle = game->loginSocket->socketHandle;
    }
    void Reply(const Payload& p) {
        // A reply ends the login connection, so a test that sends several needs a new one each
        // time. loginHandle follows it and names the connection the latest reply used.
        if (!game->loginSocket) {
            game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
            loginHandle = game->loginSocket->socketHandle;
        }
        game->OnLoginServerReply(p.Data(), p.Length());
    }
    std::string Code() const { return std::string(game->logResponseCode); }
    // Code() stops at the first zero and cannot see old text behind it. This looks at the rest of
    // the buffer, from the terminator to the end.
    bool CodeTailZero() const {
        for (size_t i = std::strlen(game->logResponseCode); i < sizeof game->logResponseCode; ++i) {
            if (game->logResponseCode[i] != 0) return false;
        }
        return true;
    }

    kit::FakeSockets sockets;
    host::SOCKET loginHandle = -1;
};

TEST_F(LoginReplyTest, EverySubTypeGivesItsModeAndCode) {
    struct Case {
        uint16_t subType;
        int8_t mode;  // -100: the mode stays
        const char* code;
    };
    // An expected "zz" means that the reply leaves the code alone, since the loop puts that text
    // there beforehand.
    const Case cases[] = {
        {LOGRES_PASSWORD_CHANGED, MODE_LOGIN_REPLY, "6B"},
        {LOGRES_PASSWORD_CHANGE_FAILED, MODE_LOGIN_REPLY, "6C"},
        {LOGRES_WORLD_SERVER_INACTIVE, MODE_LOGIN_REPLY, "1Y"},
        {LOGRES_NO_ACTION, -100, "zz"},
        {LOGRES_PASSWORD_EXPIRED, MODE_LOGIN_REPLY, "6M"},
        {LOGRES_EMPTY_NOTICE_1A, MODE_LOGIN_REPLY, "1a"},
        {LOGRES_EMPTY_NOTICE_1B, MODE_LOGIN_REPLY, "1b"},
        {LOGRES_ACCOUNT_BLOCKED, MODE_LOGIN_REPLY, "7H"},
        {LOGRES_WRONG_PASSWORD, MODE_LOGIN_REPLY, "11"},
        {LOGRES_NO_SUCH_ACCOUNT, MODE_LOGIN_REPLY, "12"},
        {LOGRES_ACCOUNT_CREATED, MODE_LOGIN_REPLY, "54"},
        {LOGRES_ACCOUNT_CREATE_FAILED, MODE_LOGIN_REPLY, "05"},
        {LOGRES_ACCOUNT_EXISTS, MODE_LOGIN_REPLY, "06"},
        {LOGRES_NO_SUCH_CHARACTER, MODE_NOTICE, "Not existing character!"},
        {LOGRES_CHARACTER_CREATED, MODE_LOGIN_REPLY, "47"},
        {LOGRES_CHARACTER_CREATE_FAILED, MODE_LOGIN_REPLY, "28"},
        {LOGRES_CHARACTER_EXISTS, MODE_LOGIN_REPLY, "29"},
        {LOGRES_CHARACTER_DELETED, MODE_LOGIN_REPLY, "3A"},
        {LOGRES_CHARACTER_IN_USE, MODE_CHARACTER_IN_USE, "zz"},
        {LOGRES_ACCOUNT_LOGGING_OUT, MODE_LOGIN_REPLY, "3X"},
        {LOGRES_EMPTY_NOTICE_7K, MODE_LOGIN_REPLY, "7K"},
        {LOGRES_EMPTY_NOTICE_7L, MODE_LOGIN_REPLY, "7L"},
        {0x0BAD, -100, "zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subType);
        game->SetGameMode(MODE_CONNECTED_WAITING);
        // The buffer becomes "zz", a zero, then q to the end. If a reply wrote just "6B" and its
        // terminator, the q from index 3 on would remain and CodeTailZero would fail.
        std::memset(game->logResponseCode, 'q', sizeof game->logResponseCode);
        std::strcpy(game->logResponseCode, "zz");
        Reply(Payload(60).Head(0x0FC94201, c.subType));
        EXPECT_EQ(game->gameMode, c.mode == -100 ? MODE_CONNECTED_WAITING : c.mode);
        EXPECT_EQ(Code(), c.code);
        // Where the code is left alone, the q filling is still there, so the tail is not checked.
        if (c.mode != -100 && c.mode != MODE_CHARACTER_IN_USE) {
            EXPECT_TRUE(CodeTailZero());
        }
        // Every reply ends the login connection.
        EXPECT_EQ(game->loginSocket, nullptr);
        EXPECT_FALSE(sockets.IsOpen(loginHandle));
    }
}

// Reasons 3 to 7 each have a code. Any other tried here, such as 0, 8 or -1, still shows the reply
// screen but with an empty code.
TEST_F(LoginReplyTest, RefusedEnterGameCodesByReason) {
    const std::pair<int, const char*> reasons[] = {{3, "33"}, {4, "3D"}, {5, "3G"}, {6, "3Z"}, {7, "3J"},
                                                   {0, ""},   {8, ""},   {-1, ""}};
    for (const auto& [reason, code] : reasons) {
        SCOPED_TRACE(reason);
        // A code from an earlier reply is put in place, so an unknown reason passes only if the
        // old text is wiped.
        std::strcpy(game->logResponseCode, "33");
        game->SetGameMode(MODE_CONNECTED_WAITING);
        // The reason is the single byte after the 6-byte head, which makes this the shortest
        // payload that holds it.
        Reply(Payload(7).Head(0x0FC94205, LOGRES_ENTER_GAME_REFUSED).U8(6, static_cast<uint32_t>(reason)));
        EXPECT_EQ(game->gameMode, MODE_LOGIN_REPLY);
        EXPECT_EQ(Code(), code);
        EXPECT_TRUE(CodeTailZero());
    }
}

TEST_F(LoginReplyTest, BlockedAccountKeepsTheDate) {
    // Year, month and day are 32-bit values at 6, 10 and 14, so the payload ends at 18.
    Reply(Payload(18).Head(0x0FC94201, LOGRES_ACCOUNT_BLOCKED).U32(6, 2025).U32(10, 12).U32(14, 31));
    EXPECT_EQ(game->blockDate[0], 2025);
    EXPECT_EQ(game->blockDate[1], 12);
    EXPECT_EQ(game->blockDate[2], 31);
}

TEST_F(LoginReplyTest, CharacterListFillsTheSlots) {
    // Beta's entry is marked as absent and takes 50 bytes instead of 65. It still counts as an
    // entry and gets a slot, so charCount is 2.
    Reply(ListReply(LOGRES_CHARACTER_LIST, 23, 2,
                    {CharEntry("Alpha", true, 77, "centrevale"), CharEntry("Beta", false)}));
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    EXPECT_EQ(game->charCount, 2);
    const CCharInfo* a = game->charSlots[0];
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "Alpha");
    // All ten bytes of the map field are used and Beta's name follows at once, so this fails if
    // the copy runs past the field.
    EXPECT_STREQ(a->mapName, "centrevale");
    EXPECT_EQ(a->appr[0], 101);
    EXPECT_EQ(a->appr[3], 104);
    EXPECT_EQ(a->gender, 2);
    EXPECT_EQ(a->skin, 3);
    EXPECT_EQ(a->level, 77);
    EXPECT_EQ(a->experience, 123456);
    EXPECT_EQ(a->stats[0], 10);
    EXPECT_EQ(a->stats[5], 15);
    EXPECT_EQ(a->apprColour, 0x00ABCDEF);
    EXPECT_EQ(a->logoutYear, 2024);
    EXPECT_EQ(a->logoutMonth, 5);
    EXPECT_EQ(a->logoutDay, 17);
    EXPECT_EQ(a->logoutHour, 21);
    EXPECT_EQ(a->logoutMinute, 42);
    ASSERT_NE(game->charSlots[1], nullptr);
    EXPECT_STREQ(game->charSlots[1]->name, "Beta");
    // The entry has no character data, so the slot keeps a gender of 0 and shows just the name.
    EXPECT_EQ(game->charSlots[1]->gender, 0);
    EXPECT_EQ(game->charSlots[2], nullptr);
}

TEST_F(LoginReplyTest, AShorterListEmptiesTheLaterSlotsForEachListReply) {
    // The three list replies share the entry format but have their count at different offsets, so
    // each is tried with its own.
    const struct {
        uint16_t subType;
        int countOffset;
    } lists[] = {{LOGRES_CHARACTER_LIST, 23}, {LOGRES_CHARACTER_CREATED, 16}, {LOGRES_CHARACTER_DELETED, 7}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.subType);
        // Four entries first fill every slot; otherwise the null checks after the shorter list
        // would prove nothing.
        Reply(ListReply(list.subType, list.countOffset, 4,
                        {CharEntry("A", true), CharEntry("B", true), CharEntry("C", true), CharEntry("D", true)}));
        ASSERT_NE(game->charSlots[3], nullptr);
        Reply(ListReply(list.subType, list.countOffset, 2, {CharEntry("E", false), CharEntry("F", true)}));
        EXPECT_EQ(game->charCount, 2);
        ASSERT_NE(game->charSlots[0], nullptr);
        ASSERT_NE(game->charSlots[1], nullptr);
        // The empty entry took 50 bytes, so the second begins right after it.
        EXPECT_STREQ(game->charSlots[1]->name, "F");
        EXPECT_EQ(game->charSlots[1]->gender, 2);
        EXPECT_EQ(game->charSlots[2], nullptr);
        EXPECT_EQ(game->charSlots[3], nullptr);
    }
}

TEST_F(LoginReplyTest, ListsAreHeldToThePayloadAndToFourSlots) {
    // A count above what the payload holds reads only the entries that are there.
    Reply(ListReply(LOGRES_CHARACTER_LIST, 23, 100, {CharEntry("Only", true)}));
    // The stored count is the number of entries found, not the 100 that the reply claims.
    EXPECT_EQ(game->charCount, 1);
    ASSERT_NE(game->charSlots[0], nullptr);
    EXPECT_EQ(game->charSlots[1], nullptr);
    // A cut entry is not read.
    Payload cut = ListReply(LOGRES_CHARACTER_LIST, 23, 2, {CharEntry("One", true), CharEntry("Two", true)});
    // The full payload is 154 bytes: 24, then two entries of 65. One byte less leaves the second
    // entry, which starts at 89, with 64 bytes, so it is dropped whole.
    cut.bytes.resize(cut.bytes.size() - 1);
    Reply(cut);
    EXPECT_EQ(game->charCount, 1);
    EXPECT_EQ(game->charSlots[1], nullptr);
    // Six entries: all are read past, four are kept.
    std::vector<std::vector<uint8_t>> six;
    for (int i = 0; i < 6; ++i) six.push_back(CharEntry("N" + std::to_string(i), true));
    Reply(ListReply(LOGRES_CHARACTER_LIST, 23, 6, six));
    // charCount can be larger than the four slots, so it must not be used by itself as a limit for
    // charSlots.
    EXPECT_EQ(game->charCount, 6);
    ASSERT_NE(game->charSlots[3], nullptr);
    EXPECT_STREQ(game->charSlots[3]->name, "N3");
    // A negative count leaves every slot empty.
    Reply(ListReply(LOGRES_CHARACTER_LIST, 23, -3, {CharEntry("X", true)}));
    // The count byte for -3 is 0xFD. Read as unsigned it would be 253, and the one entry present
    // would be stored; the expected 0 shows that it is taken as signed.
    EXPECT_EQ(game->charCount, 0);
    for (CCharInfo* slot : game->charSlots) EXPECT_EQ(slot, nullptr);
    // A reply cut before its count.
    Reply(Payload(8).Head(0, LOGRES_CHARACTER_DELETED));
    EXPECT_EQ(game->charCount, 0);
}

TEST_F(LoginReplyTest, OtherVersionsStoreTheListThenShowTheMismatch) {
    // The version 3.51 that ListReply uses by default is the one accepted. Here the minor number
    // differs, and in the second reply, 4.51, the major one; either is enough for the mismatch
    // screen.
    Reply(ListReply(LOGRES_CHARACTER_LIST, 23, 1, {CharEntry("Kept", true)}, 3, 50));
    EXPECT_EQ(game->gameMode, MODE_VERSION_MISMATCH);
    ASSERT_NE(game->charSlots[0], nullptr);
    EXPECT_STREQ(game->charSlots[0]->name, "Kept");
    Reply(ListReply(LOGRES_CHARACTER_LIST, 23, 0, {}, 4, 51));
    EXPECT_EQ(game->gameMode, MODE_VERSION_MISMATCH);
}

// Builds the 44-byte hand-over reply: the address in 16 bytes from 6, the port at 22, sixteen
// ticket bytes from 24 and a 32-bit value at 40. The ticket bytes run from 0x30 to 0x3F, so a
// shifted copy shows up at either end.
Payload AddressReply(const std::string& address, int port) {
    Payload p(44);
    p.Head(0x0FC94205, LOGRES_GAME_SERVER_ADDRESS).Str(6, address).U16(22, static_cast<uint32_t>(port));
    for (int i = 0; i < 16; ++i) p.U8(24 + i, static_cast<uint32_t>(0x30 + i));
    p.U32(40, 0xDEADBEEF);
    return p;
}

TEST_F(LoginReplyTest, GameServerAddressOpensTheGameConnection) {
    // It differs from the address in the reply, so the test can tell which of the two was used for
    // the connection.
    std::strcpy(game->loginServerAddress, "127.0.0.7");
    game->gameServerMode = 2;
    game->SetGameMode(MODE_CONNECTED_WAITING);
    Reply(AddressReply("127.0.0.9", 4000));
    // The hand-over only starts the game connection; the mode does not change with the reply
    // itself.
    EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
    ASSERT_NE(game->gameSocket, nullptr);
    // The handle is saved because the second reply replaces gameSocket, and the test then asks
    // whether this first socket was closed.
    const host::SOCKET first = game->gameSocket->socketHandle;
    EXPECT_EQ(sockets.ConnectedAddress(first), "127.0.0.9");
    EXPECT_EQ(sockets.ConnectedPort(first), 4000);
    EXPECT_EQ(game->gameSocket->windowMessage, static_cast<int>(WM_USER_GAMESOCKETEVENT));
    EXPECT_EQ(game->gameSocket->maxPayload, 30000);
    EXPECT_EQ(game->enterWorldTicket[0], 0x30);
    EXPECT_EQ(game->enterWorldTicket[15], 0x3F);
    EXPECT_EQ(game->enterWorldValue, 0xDEADBEEFu);
    EXPECT_EQ(game->loginSocket, nullptr);

    // Lan mode: the configured login-server address with the reply's port; the earlier game
    // connection is closed first.
    game->gameServerMode = 1;
    Reply(AddressReply("127.0.0.9", 4001));
    ASSERT_NE(game->gameSocket, nullptr);
    EXPECT_FALSE(sockets.IsOpen(first));
    EXPECT_EQ(sockets.ConnectedAddress(game->gameSocket->socketHandle), "127.0.0.7");
    EXPECT_EQ(sockets.ConnectedPort(game->gameSocket->socketHandle), 4001);
}

TEST_F(LoginReplyTest, GameServerAddressIsTerminatedAndThePortChecked) {
    game->gameServerMode = 2;
    // Sixteen characters with no terminator: the text handed on ends after them.
    Reply(AddressReply("abcdefghijklmnop", 4000));
    ASSERT_NE(game->gameSocket, nullptr);
    // The address fills offsets 6 to 21, and port 4000, which is 0x0FA0, follows with two non-zero
    // bytes. Without an added terminator the text would run on into them.
    EXPECT_STREQ(game->gameSocket->host, "abcdefghijklmnop");
    // Port 0: no connection is made.
    delete game->gameSocket;
    game->gameSocket = nullptr;
    // Opened before the count is taken. Otherwise Reply would open a login connection itself, and
    // the number of sockets created would rise although no game connection was made.
    game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    const int before = sockets.SocketsCreated();
    Reply(AddressReply("127.0.0.9", 0));
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_EQ(sockets.SocketsCreated(), before);
    EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
    EXPECT_EQ(game->loginSocket, nullptr);
}

TEST_F(LoginReplyTest, LoginSocketEvents) {
    // The event carries the socket handle as its WPARAM and the event with its error code packed
    // into the LPARAM, as the window procedure would receive them.
    const WPARAM s = static_cast<WPARAM>(loginHandle);
    // A connect completes: the parked request goes out.
    game->pendingLoginRequest = MSG_LOGIN;
    game->HandleLoginSocketMessage(s, host::WSAMAKESELECTREPLY(host::FD_CONNECT, 0));
    EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
    auto frames = sockets.SentFrames(loginHandle);
    ASSERT_EQ(frames.size(), 1u);
    // This is the payload alone; with the 3-byte head the request takes 59 bytes on the wire.
    EXPECT_EQ(frames[0].payload.size(), 56u);

    // A whole reply: handled, the activity stamped, the connection gone.
    game->frameTime = 777;
    sockets.Feed(loginHandle, kit::Frame(Payload(6).Head(0x0FC94201, LOGRES_WRONG_PASSWORD).bytes, 0x5C));
    // One frame is fed and two read events follow; the reply is expected to be handled only after
    // both.
    game->HandleLoginSocketMessage(s, host::WSAMAKESELECTREPLY(host::FD_READ, 0));
    game->HandleLoginSocketMessage(s, host::WSAMAKESELECTREPLY(host::FD_READ, 0));
    EXPECT_EQ(game->gameMode, MODE_LOGIN_REPLY);
    EXPECT_STREQ(game->logResponseCode, "11");
    // The stamp is the game's frameTime, set to 777 above, and not a new reading of the clock.
    EXPECT_EQ(game->lastActivityTime, 777u);
    EXPECT_EQ(game->loginSocket, nullptr);
    EXPECT_FALSE(sockets.IsOpen(loginHandle));

    // The peer closes, a read fails, or a head cannot be framed: connection lost.
    const std::vector<std::pair<LPARAM, std::vector<uint8_t>>> losses = {
        {host::WSAMAKESELECTREPLY(host::FD_CLOSE, 0), {}},
        {host::WSAMAKESELECTREPLY(host::FD_READ, host::WSAECONNRESET), {}},
        {host::WSAMAKESELECTREPLY(host::FD_READ, 0), {0, 2, 0}},
    };
    for (const auto& [event, bytes] : losses) {
        game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
        // Each round has a new connection, so the event must carry this handle and not the one
        // from the start of the test. It is also needed after the XSocket is deleted.
        const host::SOCKET h = game->loginSocket->socketHandle;
        sockets.Feed(h, bytes);
        game->SetGameMode(MODE_CONNECTED_WAITING);
        game->HandleLoginSocketMessage(static_cast<WPARAM>(h), event);
        EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
        EXPECT_EQ(game->loginSocket, nullptr);
        EXPECT_FALSE(sockets.IsOpen(h));
    }
}

}  // namespace
