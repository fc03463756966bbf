// The request builder: the bytes of every layout, the keys, the refusals and what a failed
// send does to its connection.
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "conn_fixture.h"
#include "core/char_info.h"
#include "core/command_line.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "host/random.h"
#include "kit/fake_sockets.h"
#include "kit/payload.h"

namespace {

using Golden = kit::Payload;

// The key expected in the frame: Drawn is the value the seeded generator gives, from 1 to 255, and
// Clear is key 0.
enum class Key { Drawn, Clear };
// The connection the request must use; the other one must stay silent.
enum class Line { Login, Game };

// One row of the layout test: the game state to set up, the arguments for SendRequest, and the
// connection, key and payload that must result.
struct LayoutCase {
    const char* name;
    // Rows run in order on the same game and nothing resets its fields between them, so a row has
    // to set each field whose earlier value would disturb it.
    std::function<void(CGame&)> prepare;
    uint32_t msgId;
    // The argument does not have to reach the header. Create account passes 7 and keep-alive 0x55,
    // and both expect 0 there, while other rows expect a fixed confirm value.
    uint16_t command;
    // Values are cut to the width of their field: observer move passes 0x107 and expects the
    // single byte 7. A negative value keeps its bit pattern, so -1 in the item command becomes
    // 0xFFFFFFFF.
    int v1, v2, v3, v4;
    // For a general command the text decides the layout. With text, a 30-byte field sits at offset
    // 23 and v5 follows at 53; with null, that field is absent and the payload is 27 bytes and not
    // 57.
    const char* text;
    // Not sent by every layout. The command without text passes 99 here, but its last field at
    // offset 23 holds the clock.
    int v5;
    Line line;
    Key key;
    // The payload before any key is applied, starting with the four-byte id and the two-byte
    // command, so the first field of a layout is at offset 6.
    std::vector<uint8_t> expected;
};

// All four bytes differ, so a wrong byte order or a shifted field shows up in the comparison.
constexpr uint32_t CLOCK = 0x01020304;

// The values shared by most layouts. The two bytes of each coordinate differ, which makes swapped
// bytes visible, and x and y cannot be mistaken for each other.
void FillAccount(CGame& g) {
    std::strcpy(g.accountName, "acct");
    std::strcpy(g.accountPassword, "pw1");
    std::strcpy(g.worldName, "WS1");
    std::strcpy(g.playerName, "Hero");
    g.playerX = 0x0123;
    g.playerY = 0x0456;
}

// Expected payloads are written with literal offsets and sizes, apart from the code that builds
// the requests. A changed layout therefore has to be changed here by hand as well.
std::vector<LayoutCase> LayoutCases() {
    // For rows that need nothing beyond the account data and the arguments.
    auto none = [](CGame&) {};
    std::vector<LayoutCase> cases = {
        {"login", none, MSG_LOGIN, 0, 0, 0, 0, 0, nullptr, 0, Line::Login, Key::Drawn,
         Golden(56).Head(MSG_LOGIN, 0).Str(6, "acct").Str(16, "pw1").Str(26, "WS1").bytes},
        {"create account",
         [](CGame& g) {
             std::strcpy(g.accountEmail, "a@b.c");
             std::strcpy(g.accountCodeText, "-");
             std::strcpy(g.accountQuiz, "quiz?");
             std::strcpy(g.accountAnswer, "yes");
             // This token is a global and not a field of the game, and it is expected at offset
             // 214. The single spaces expected at 76, 96, 100 and 102 come from the builder, as
             // nothing here sets them.
             std::strcpy(commandToken0Lower, "token");
         },
         MSG_CREATE_ACCOUNT, 7, 0, 0, 0, 0, nullptr, 0, Line::Login, Key::Drawn,
         Golden(264)
             .Head(MSG_CREATE_ACCOUNT, 0)
             .Str(6, "acct")
             .Str(16, "pw1")
             .Str(26, "a@b.c")
             .Str(76, " ")
             .Str(96, " ")
             .Str(100, " ")
             .Str(102, " ")
             .Str(121, "-")
             .Str(149, "quiz?")
             .Str(194, "yes")
             .Str(214, "token")
             .bytes},
        {"create character",
         [](CGame& g) {
             // The five looks have different values, so two swapped fields among bytes 66 to 70
             // would be noticed.
             g.newCharGender = 2;
             g.newCharSkin = 3;
             g.newCharHairStyle = 4;
             g.newCharHairColour = 15;
             g.newCharUnderwear = 6;
             // One byte for each stat, expected in the same order at offsets 71 to 76. The copy
             // below moves six bytes, which relies on the game keeping these stats as single
             // bytes.
             const int8_t stats[6] = {10, 11, 12, 13, 14, 10};
             std::memcpy(g.newCharStats, stats, 6);
         },
         MSG_CREATE_CHARACTER, 0, 0, 0, 0, 0, nullptr, 0, Line::Login, Key::Drawn,
         Golden(77)
             .Head(MSG_CREATE_CHARACTER, 0)
             .Str(6, "Hero")
             .Str(16, "acct")
             .Str(26, "pw1")
             .Str(36, "WS1")
             .U8(66, 2).U8(67, 3).U8(68, 4).U8(69, 15).U8(70, 6)
             .U8(71, 10).U8(72, 11).U8(73, 12).U8(74, 13).U8(75, 14).U8(76, 10)
             .bytes},
        {"enter game",
         [](CGame& g) {
             // This field supplies the command in the header; the command argument of the row is
             // 0.
             g.loginRequestArg = LOGREQ_ENTER_GAME_OVERRIDE;
             std::strcpy(g.mapName, "torvale");
             g.level = 0x11223344;
             // Enter game takes the token from this array and expects it at offset 80, unlike
             // create account, which uses the separate lower-case global.
             std::strcpy(commandTokens[0], "TOKEN");
         },
         MSG_ENTER_GAME, 0, 0, 0, 0, 0, nullptr, 0, Line::Login, Key::Drawn,
         Golden(200)
             .Head(MSG_ENTER_GAME, LOGREQ_ENTER_GAME_OVERRIDE)
             .Str(6, "Hero")
             .Str(16, "torvale")
             .Str(26, "acct")
             .Str(36, "pw1")
             .U32(46, 0x11223344)
             .Str(50, "WS1")
             .Str(80, "TOKEN")
             .bytes},
        {"delete character slot 2",
         [](CGame& g) {
             // Both entries get a gender, because an entry with gender 0 counts as empty and the
             // request would be refused.
             for (int i = 0; i < 2; ++i) {
                 g.charSlots[i] = new CCharInfo();
                 g.charSlots[i]->gender = 1;
             }
             // Only the second entry gets this name, so taking the wrong entry would show in the
             // payload.
             std::strcpy(g.charSlots[1]->name, "Second");
             // Slots count from 1: slot 2 is charSlots[1]. The number itself goes out in the
             // command field.
             g.loginRequestArg = 2;
         },
         MSG_DELETE_CHARACTER, 0, 0, 0, 0, 0, nullptr, 0, Line::Login, Key::Drawn,
         Golden(66).Head(MSG_DELETE_CHARACTER, 2).Str(6, "Second").Str(16, "acct").Str(26, "pw1").Str(36, "WS1").bytes},
        {"change password",
         [](CGame& g) {
             // The two new passwords differ on purpose of the layout: both are sent as they are,
             // at offsets 26 and 36, and the builder does not refuse the mismatch.
             std::strcpy(g.newPassword, "new1");
             std::strcpy(g.newPasswordConfirm, "new2");
         },
         MSG_CHANGE_PASSWORD, 0, 0, 0, 0, 0, nullptr, 0, Line::Login, Key::Drawn,
         Golden(46).Head(MSG_CHANGE_PASSWORD, 0).Str(6, "acct").Str(16, "pw1").Str(26, "new1").Str(36, "new2").bytes},
        {"keep-alive ignores its command", none, MSG_KEEPALIVE, 0x55, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(10).Head(MSG_KEEPALIVE, 0).U32(6, CLOCK).bytes},
        {"enter world",
         [](CGame& g) {
             g.observerMode = 1;
             // The 16 bytes run from 0xA0 to 0xAF and are expected unchanged from offset 37. Read
             // as little-endian numbers, the first four are 0xA3A2A1A0.
             for (int i = 0; i < 16; ++i) g.enterWorldTicket[i] = static_cast<uint8_t>(0xA0 + i);
             g.enterWorldValue = 0xCAFEBABE;
         },
         MSG_ENTER_WORLD, 9, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(58)
             .Head(MSG_ENTER_WORLD, 0)
             .Str(6, "Hero")
             .Str(16, "acct")
             .Str(26, "pw1")
             .U8(36, 1)
             .U32(37, 0xA3A2A1A0).U32(41, 0xA7A6A5A4).U32(45, 0xABAAA9A8).U32(49, 0xAFAEADAC)
             .U32(53, 0xCAFEBABE)
             .bytes},
        {"map entry request",
         [](CGame& g) {
             // The row before switched this on, and the flag would otherwise still be 1 in the
             // byte at offset 36.
             g.observerMode = 0;
             std::memset(g.enterWorldTicket, 0x5A, sizeof g.enterWorldTicket);
             g.enterWorldValue = 7;
         },
         MSG_MAP_ENTRY_REQUEST, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(58).Head(MSG_MAP_ENTRY_REQUEST, 0).Str(6, "Hero").Str(16, "acct").Str(26, "pw1")
             .U32(37, 0x5A5A5A5A).U32(41, 0x5A5A5A5A).U32(45, 0x5A5A5A5A).U32(49, 0x5A5A5A5A).U32(53, 7).bytes},
        {"travel list", none, MSG_TRAVEL_LIST_REQUEST, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(26).Head(MSG_TRAVEL_LIST_REQUEST, 0).Str(6, "Halvorn").bytes},
        {"battlefield list", none, MSG_BATTLEFIELD_LIST_REQUEST, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(26).Head(MSG_BATTLEFIELD_LIST_REQUEST, 0).Str(6, "Vesk").bytes},
        {"travel", none, MSG_TRAVEL_REQUEST, 0, 0, 0x0A0B0C0D, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(10).Head(MSG_TRAVEL_REQUEST, 0).U32(6, 0x0A0B0C0D).bytes},
        {"battlefield travel", none, MSG_BATTLEFIELD_TRAVEL_REQUEST, 0, 0, 77, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(10).Head(MSG_BATTLEFIELD_TRAVEL_REQUEST, 0).U32(6, 77).bytes},
        {"news", none, MSG_NEWS_REQUEST, 0, 0, 4096, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(10).Head(MSG_NEWS_REQUEST, 0).U32(6, 4096).bytes},
        {"guild create with spaces", [](CGame& g) { std::strcpy(g.guildName, "Red Iron Band"); }, MSG_GUILD_CREATE, 0,
         0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(56).Head(MSG_GUILD_CREATE, MSGTYPE_CONFIRM).Str(6, "Hero").Str(16, "acct").Str(26, "pw1")
             .Str(36, "Red_Iron_Band").bytes},
        {"guild disband", [](CGame& g) { std::strcpy(g.guildName, "Band"); }, MSG_GUILD_DISBAND, 0, 0, 0, 0, 0, nullptr,
         0, Line::Game, Key::Drawn,
         Golden(56).Head(MSG_GUILD_DISBAND, MSGTYPE_CONFIRM).Str(6, "Hero").Str(16, "acct").Str(26, "pw1")
             .Str(36, "Band").bytes},
        {"resurrect accept", none, MSG_RESURRECT_ACCEPT, 3, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(6).Head(MSG_RESURRECT_ACCEPT, 0).bytes},
        {"resurrect decline", none, MSG_RESURRECT_DECLINE, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(6).Head(MSG_RESURRECT_DECLINE, 0).bytes},
        {"restart", none, MSG_RESTART, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(6).Head(MSG_RESTART, 0).bytes},
        {"tutelary angel", none, MSG_TUTELARY_ANGEL_REQUEST, 0, 0, 3, 0, 0, "Vesk", 0, Line::Game, Key::Drawn,
         Golden(30).Head(MSG_TUTELARY_ANGEL_REQUEST, 0).Str(6, "Vesk").U32(26, 3).bytes},
        {"observer move", none, MSG_OBSERVER_MOVE, 0, 0x107, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         Golden(7).Head(MSG_OBSERVER_MOVE, 0).U8(6, 7).bytes},
        {"sell list",
         [](CGame& g) {
             // Empties all twelve entries first; an index of -1 goes out as the byte 255 with an
             // amount of 0.
             for (CSellEntry& e : g.sellList) e = CSellEntry{-1, 0};
             // The first and the last entry are used, which pins down both ends of the list.
             g.sellList[0] = CSellEntry{4, 0x01020304};
             g.sellList[11] = CSellEntry{49, 7};
         },
         MSG_SELL_LIST, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Drawn,
         [] {
             // Twelve entries of five bytes after the six-byte head end at offset 66, so the
             // 70-byte payload has four more bytes behind the list.
             Golden g(70);
             g.Head(MSG_SELL_LIST, 0);
             // Each entry is one index byte and a four-byte amount, hence the step of 5. Entry 11
             // starts at 6 + 11 * 5 = 61.
             for (int i = 0; i < 12; ++i) g.U8(6 + i * 5, 255);
             // Overwrites the two used entries after the loop has marked all of them as empty, so
             // the order matters.
             g.U8(6, 4).U32(7, 0x01020304).U8(61, 49).U32(62, 7);
             return g.bytes;
         }()},
        {"hire soldier", none, MSG_HIRE_SOLDIER, 876, 0, 0, 0, 0, "Vesk", 0, Line::Game, Key::Drawn,
         Golden(28).Head(MSG_HIRE_SOLDIER, 0).Str(6, "Vesk").U16(26, 876).bytes},
        {"chat", none, MSG_CHAT, 9, 0, 0, 0, 0, "hello all", 0, Line::Game, Key::Clear,
         Golden(31).Head(MSG_CHAT, 0).U16(6, 0x0123).U16(8, 0x0456).Str(10, "Hero").Str(21, "hello all").bytes},
        {"warehouse withdraw", none, MSG_WAREHOUSE_WITHDRAW, 0, 0, 33, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(7).Head(MSG_WAREHOUSE_WITHDRAW, MSGTYPE_CONFIRM).U8(6, 33).bytes},
        {"teleport", none, MSG_TELEPORT_REQUEST, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(6).Head(MSG_TELEPORT_REQUEST, MSGTYPE_CONFIRM).bytes},
        {"command without text", none, MSG_COMMAND, CMD_CAST_SPELL, 5, 60, 70, 143, nullptr, 99, Line::Game, Key::Clear,
         Golden(27).Head(MSG_COMMAND, CMD_CAST_SPELL).U16(6, 0x0123).U16(8, 0x0456).U8(10, 5).U32(11, 60).U32(15, 70)
             .U32(19, 143).U32(23, CLOCK).bytes},
        {"command with text", none, MSG_COMMAND, CMD_GIVE_ITEM, 3, 2, -1, 40, "Red Potion", 12345, Line::Game,
         Key::Clear,
         Golden(57).Head(MSG_COMMAND, CMD_GIVE_ITEM).U16(6, 0x0123).U16(8, 0x0456).U8(10, 3).U32(11, 2)
             .U32(15, 0xFFFFFFFF).U32(19, 40).Str(23, "Red Potion").U32(53, 12345).bytes},
        {"command alchemy",
         [](CGame& g) {
             // Only the low byte of each value is sent: 0x100 goes out as 0, 0x103 as 3 and 0x10F
             // as 15.
             for (int i = 0; i < 6; ++i) g.dialogs[DLG_SKILL].v[i] = 0x100 + i * 3;
         },
         MSG_COMMAND, CMD_ALCHEMY, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(18).Head(MSG_COMMAND, CMD_ALCHEMY).U16(6, 0x0123).U16(8, 0x0456)
             .U8(11, 0).U8(12, 3).U8(13, 6).U8(14, 9).U8(15, 12).U8(16, 15).bytes},
        {"command manufacture",
         [](CGame& g) {
             // The six values follow the 20-byte name that starts at offset 11, so they are
             // expected from offset 31.
             for (int i = 0; i < 6; ++i) g.dialogs[DLG_SKILL].v[i] = i + 1;
         },
         MSG_COMMAND, CMD_MANUFACTURE, 0, 0, 0, 0, "Long Sword", 0, Line::Game, Key::Clear,
         Golden(37).Head(MSG_COMMAND, CMD_MANUFACTURE).U16(6, 0x0123).U16(8, 0x0456).Str(11, "Long Sword")
             .U8(31, 1).U8(32, 2).U8(33, 3).U8(34, 4).U8(35, 5).U8(36, 6).bytes},
        {"command craft",
         [](CGame& g) {
             // Craft has the same shape as manufacture, but its name field is expected as 20
             // spaces although the row passes a text.
             for (int i = 0; i < 6; ++i) g.dialogs[DLG_SKILL].v[i] = 40 + i;
         },
         MSG_COMMAND, CMD_CRAFT, 0, 0, 0, 0, "ignored", 0, Line::Game, Key::Clear,
         Golden(37).Head(MSG_COMMAND, CMD_CRAFT).U16(6, 0x0123).U16(8, 0x0456).Str(11, std::string(20, ' '))
             .U8(31, 40).U8(32, 41).U8(33, 42).U8(34, 43).U8(35, 44).U8(36, 45).bytes},
        {"command combine slates",
         [](CGame& g) {
             // The slates come from another dialog. The skill dialog still holds 40 to 45 from the
             // craft row, so reading the wrong one would give different bytes.
             for (int i = 0; i < 6; ++i) g.dialogs[DLG_SLATE_COMBINE].v[i] = 20 + i;
         },
         MSG_COMMAND, CMD_COMBINE_SLATES, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(18).Head(MSG_COMMAND, CMD_COMBINE_SLATES).U16(6, 0x0123).U16(8, 0x0456)
             .U8(11, 20).U8(12, 21).U8(13, 22).U8(14, 23).U8(15, 24).U8(16, 25).bytes},
        {"citizenship", none, MSG_CITIZENSHIP_REQUEST, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(6).Head(MSG_CITIZENSHIP_REQUEST, MSGTYPE_CONFIRM).bytes},
        {"stat points",
         [](CGame& g) {
             // Each stat is sent in 16 bits, so 0x10004 is expected as 4 at offset 12.
             const int stats[6] = {1, 2, 3, 0x10004, 5, 6};
             // Copies six whole ints, so pendingStats must keep the same element type and at least
             // six elements.
             std::memcpy(g.pendingStats, stats, sizeof stats);
         },
         MSG_STAT_POINTS, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(18).Head(MSG_STAT_POINTS, 0).U16(6, 1).U16(8, 2).U16(10, 3).U16(12, 4).U16(14, 5).U16(16, 6).bytes},
        {"majestic stats",
         [](CGame& g) {
             // The three choices take one byte each at offsets 6 to 8 of a 12-byte payload.
             g.majesticStatChoices[0] = 1;
             g.majesticStatChoices[1] = 4;
             g.majesticStatChoices[2] = 6;
         },
         MSG_MAJESTIC_STATS, 0, 0, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(12).Head(MSG_MAJESTIC_STATS, 0).U8(6, 1).U8(7, 4).U8(8, 6).bytes},
        {"arena booking", none, MSG_ARENA_BOOKING, 0, 0, 8, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(10).Head(MSG_ARENA_BOOKING, 0).U32(6, 8).bytes},
        {"item position", none, MSG_ITEM_POSITION, 0, 12, 150, 230, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(11).Head(MSG_ITEM_POSITION, 0).U8(6, 12).U16(7, 150).U16(9, 230).bytes},
        {"motion walk", none, MSG_MOTION, MOTION_WALK, 3, 0, 0, 0, nullptr, 0, Line::Game, Key::Clear,
         Golden(21).Head(MSG_MOTION, MOTION_WALK).U16(6, 0x0123).U16(8, 0x0456).U8(10, 3).U32(17, CLOCK).bytes},
        {"motion attack", none, MSG_MOTION, MOTION_ATTACK, 2, 300, 301, 1, nullptr, 10077, Line::Game, Key::Clear,
         Golden(23).Head(MSG_MOTION, MOTION_ATTACK).U16(6, 0x0123).U16(8, 0x0456).U8(10, 2).U16(11, 300)
             .U16(13, 301).U16(15, 1).U16(17, 10077).U32(19, CLOCK).bytes},
        {"motion dash attack", none, MSG_MOTION, MOTION_DASH_ATTACK, 4, 5, 6, 25, nullptr, 512, Line::Game, Key::Clear,
         Golden(23).Head(MSG_MOTION, MOTION_DASH_ATTACK).U16(6, 0x0123).U16(8, 0x0456).U8(10, 4).U16(11, 5)
             .U16(13, 6).U16(15, 25).U16(17, 512).U32(19, CLOCK).bytes},
    };
    return cases;
}

// Gives the game one ready login connection and one ready game connection over fake sockets, so a
// test can call SendRequest and then inspect the frames, the game's counters and its mode.
class RequestBuilderTest : public ConnGameTest {
protected:
    void SetUp() override {
        ConnGameTest::SetUp();
        // Holds the clock at a known value, because several layouts carry the time.
        host::SetClock(CLOCK);
        // The fake sockets are a member and so already exist here; they are constructed with the
        // fixture, before SetUp runs.
        game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // The handles are kept apart from the connection objects because the game deletes an
        // object when its connection fails, and tests still ask about the socket afterwards.
        loginHandle = game->loginSocket->socketHandle;
        gameHandle = game->gameSocket->socketHandle;
        FillAccount(*game);
    }

    // The key the next call draws after the generator is seeded with seed.
    static int KeyAfterSeed(uint32_t seed) {
        host::srand(seed);
        // The remainder is 0 to 254, so the key is 1 to 255. It cannot be 0, which marks a frame
        // in clear.
        const int key = host::rand() % 255 + 1;
        host::srand(seed);
        return key;
    }

    kit::FakeSockets sockets;
    host::SOCKET loginHandle = -1;
    host::SOCKET gameHandle = -1;
};

// Sends each row once and checks the connection, the key and the payload. The trace names the row,
// since all rows share the same assertions.
TEST_F(RequestBuilderTest, EveryLayoutByteForByteWithItsKey) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        c.prepare(*game);
        // Drops the frames of the row before, so the count of one below covers this request alone.
        sockets.ClearSent(loginHandle);
        sockets.ClearSent(gameHandle);
        // The seed is set immediately before the call, which keeps the builder's draw the first
        // one after it.
        const int drawn = KeyAfterSeed(static_cast<uint32_t>(c.msgId));
        EXPECT_EQ(game->SendRequest(c.msgId, c.command, c.v1, c.v2, c.v3, c.v4, c.text, c.v5), 1);
        const host::SOCKET used = c.line == Line::Login ? loginHandle : gameHandle;
        const host::SOCKET other = c.line == Line::Login ? gameHandle : loginHandle;
        // Nothing at all may reach the other connection, not even a partial frame.
        EXPECT_TRUE(sockets.Sent(other).empty());
        const std::vector<kit::SentFrame> frames = sockets.SentFrames(used);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].key, c.key == Key::Drawn ? drawn : 0);
        // Compared with the plain layout even for a drawn key, so the frame's payload is seen here
        // with the key undone.
        EXPECT_EQ(frames[0].payload, c.expected);
        // Scrambled requests do not cross the wire as they were laid out.
        if (c.key == Key::Drawn) {
            // Compares the raw bytes with the same payload framed under key 0; equal bytes would
            // mean that the key had no effect.
            EXPECT_NE(sockets.Sent(used), kit::Frame(c.expected, 0));
        }
        // The teleport row leaves this set, and the command and motion rows after it would then be
        // refused.
        game->teleportPending = 0;
    }
}

// This request has its own entry point and no fields after the head: the object id travels where
// other messages carry their command.
TEST_F(RequestBuilderTest, ObjectDetailsGoOutInClearWithTheIdInTheCommandField) {
    game->AskObjectDetails(10123);
    const std::vector<kit::SentFrame> frames = sockets.SentFrames(gameHandle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].key, 0);
    EXPECT_EQ(frames[0].payload, Golden(6).Head(MSG_OBJECT_DATA_REQUEST, 10123).bytes);
}

TEST_F(RequestBuilderTest, TextFieldsTakeAtMostTheirWidth) {
    // The password field begins right after these ten bytes, at offset 16, so the builder must not
    // add a terminator here.
    std::strcpy(game->accountName, "abcdefghij");  // 10 characters fill the field, no terminator
    // These are 31 characters for a field of 30, from offset 26 to the payload's end at 56, so the
    // last 0 is dropped.
    std::strcpy(game->worldName, "0123456789012345678901234567890");
    ASSERT_EQ(game->SendRequest(MSG_LOGIN, 0, 0, 0, 0, 0, nullptr, 0), 1);
    const auto frames = sockets.SentFrames(loginHandle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload,
              Golden(56).Head(MSG_LOGIN, 0).Str(6, "abcdefghij").Str(16, "pw1")
                  .Str(26, "012345678901234567890123456789").bytes);
}

// The text starts at offset 21, so 400 characters and a terminator would need 422 bytes.
TEST_F(RequestBuilderTest, ChatTextIsCutToFitTheRequestBuffer) {
    const std::string longLine(400, 'x');
    ASSERT_EQ(game->SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, longLine.c_str(), 0), 1);
    const auto frames = sockets.SentFrames(gameHandle);
    ASSERT_EQ(frames.size(), 1u);
    // The payload stops at 300 bytes: 278 characters from offset 21 to 298, then the terminator in
    // the last byte.
    ASSERT_EQ(frames[0].payload.size(), 300u);
    EXPECT_EQ(frames[0].payload[298], 'x');
    EXPECT_EQ(frames[0].payload[299], 0);
}

// A refusal returns 0, leaves both connections silent and does not count a motion.
TEST_F(RequestBuilderTest, RefusedRequestsSendNothing) {
    struct Refusal {
        const char* name;
        std::function<void(CGame&)> prepare;
        uint32_t msgId;
        uint16_t command;
    };
    // The order matters: the missing list has to be tried before the row that allocates the first
    // entry, because the rows share one game. Slots 0 and 5 lie just outside the valid range of 1
    // to 4.
    const std::vector<Refusal> refusals = {
        {"unknown id", [](CGame&) {}, 0x12345678, MOTION_WALK},
        {"delete without a list", [](CGame& g) { g.loginRequestArg = 1; }, MSG_DELETE_CHARACTER, 0},
        {"delete slot 0", [](CGame& g) { g.loginRequestArg = 0; }, MSG_DELETE_CHARACTER, 0},
        {"delete slot 5", [](CGame& g) { g.loginRequestArg = 5; }, MSG_DELETE_CHARACTER, 0},
        {"delete an empty entry",
         [](CGame& g) {
             g.charSlots[0] = new CCharInfo();  // gender 0: the entry holds no character
             g.loginRequestArg = 1;
         },
         MSG_DELETE_CHARACTER, 0},
        {"chat while teleporting", [](CGame& g) { g.teleportPending = 1; }, MSG_CHAT, 0},
        {"command while teleporting", [](CGame& g) { g.teleportPending = 1; }, MSG_COMMAND, CMD_FISH},
        {"motion while teleporting", [](CGame& g) { g.teleportPending = 1; }, MSG_MOTION, MOTION_WALK},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.prepare(*game);
        // Every row gets a text, so a chat or command cannot be refused merely for lacking one.
        EXPECT_EQ(game->SendRequest(r.msgId, r.command, 1, 0, 0, 0, "hi", 0), 0);
        EXPECT_TRUE(sockets.Sent(gameHandle).empty());
        EXPECT_TRUE(sockets.Sent(loginHandle).empty());
        EXPECT_EQ(game->pendingMotions, 0);
        // Clears the flag so that the next row is refused for its own reason.
        game->teleportPending = 0;
    }
}

TEST_F(RequestBuilderTest, TeleportPendingHoldsOnlyChatCommandsAndMotions) {
    // The flag is set by the successful send itself, not by the test.
    ASSERT_EQ(game->SendRequest(MSG_TELEPORT_REQUEST, 0, 0, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(game->teleportPending, 1);
    EXPECT_EQ(game->SendRequest(MSG_MOTION, MOTION_WALK, 3, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(game->SendRequest(MSG_KEEPALIVE, 0, 0, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(game->SendRequest(MSG_SELL_LIST, 0, 0, 0, 0, 0, nullptr, 0), 1);
    // The teleport, the keep-alive and the sell list went out; the motion did not.
    EXPECT_EQ(sockets.SentFrames(gameHandle).size(), 3u);
}

// The pointers are set to null by hand, because deleting a connection leaves the game's pointer
// unchanged.
TEST_F(RequestBuilderTest, NoConnectionForTheMessageSendsNothing) {
    delete game->loginSocket;
    game->loginSocket = nullptr;
    // The game connection is still there at this point, so a login request does not fall back on
    // it.
    EXPECT_EQ(game->SendRequest(MSG_LOGIN, 0, 0, 0, 0, 0, nullptr, 0), 0);
    delete game->gameSocket;
    game->gameSocket = nullptr;
    EXPECT_EQ(game->SendRequest(MSG_KEEPALIVE, 0, 0, 0, 0, 0, nullptr, 0), 0);
}

// Walks through the four outcomes of a send in turn: sent, queued, refused and failed. The motion
// count carries over from one step to the next.
TEST_F(RequestBuilderTest, MotionsAndTeleportsCountOnlyWhenTheFrameWentOutOrWaits) {
    // Sent.
    ASSERT_EQ(game->SendRequest(MSG_MOTION, MOTION_WALK, 1, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(game->pendingMotions, 1);
    // Queued before the first write event: counts as sent.
    XSocket* waiting = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    // A connection that is not yet writable queues its frames instead of sending them.
    waiting->writable = 0;
    delete game->gameSocket;
    game->gameSocket = waiting;
    ASSERT_EQ(game->SendRequest(MSG_MOTION, MOTION_RUN, 1, 0, 0, 0, nullptr, 0), 1);
    // One motion was sent and one is queued, and both count.
    EXPECT_EQ(game->pendingMotions, 2);
    // Not ready (the peer closed): nothing sent, reported as refused, the connection stays.
    game->gameSocket->state = XSOCK_STATE_CLOSED;
    EXPECT_EQ(game->SendRequest(MSG_MOTION, MOTION_RUN, 1, 0, 0, 0, nullptr, 0), 0);
    // The refused teleport must leave its flag clear, or chat, commands and motions would stay
    // blocked.
    EXPECT_EQ(game->SendRequest(MSG_TELEPORT_REQUEST, 0, 0, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(game->pendingMotions, 2);
    EXPECT_EQ(game->teleportPending, 0);
    EXPECT_NE(game->gameSocket, nullptr);
    // A socket error: the connection is lost and nothing is counted.
    delete game->gameSocket;
    game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    // From here sends end in a connection reset, which the game treats as the loss of the
    // connection.
    sockets.FailSends(host::WSAECONNRESET);
    // The result is 1 although nothing was delivered: it says that the request was built and
    // handed over, so callers cannot read it as proof of delivery.
    EXPECT_EQ(game->SendRequest(MSG_TELEPORT_REQUEST, 0, 0, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(game->teleportPending, 0);
    // The game has deleted the connection during the call, so a pointer held from before the send
    // would be dangling.
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
}

TEST_F(RequestBuilderTest, FullRingLosesTheConnection) {
    // Without a write event nothing drains the queue, so each request takes up one place.
    game->gameSocket->writable = 0;
    // Fills the queue exactly; the last request that fits must still be accepted and keep the
    // connection.
    for (int i = 0; i < XSOCK_QUEUE_CAPACITY; ++i) {
        ASSERT_EQ(game->SendRequest(MSG_KEEPALIVE, 0, 0, 0, 0, 0, nullptr, 0), 1);
        ASSERT_NE(game->gameSocket, nullptr);
    }
    // Sets a known mode first, so the change to the lost state can only come from the next
    // request.
    game->SetGameMode(MODE_IN_GAME);
    // One request more than the queue holds. It reports 1 like a socket error does, but the motion
    // is not counted.
    EXPECT_EQ(game->SendRequest(MSG_MOTION, MOTION_WALK, 1, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
    EXPECT_EQ(game->pendingMotions, 0);
}

TEST_F(RequestBuilderTest, FailedLoginSendClosesTheLoginConnectionOnly) {
    // Copied before the send, since the connection object is gone afterwards.
    const host::SOCKET loginSocketHandle = game->loginSocket->socketHandle;
    sockets.FailSends(host::WSAECONNRESET);
    EXPECT_EQ(game->SendRequest(MSG_LOGIN, 0, 0, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(game->loginSocket, nullptr);
    // The socket itself must be closed too, not only forgotten by the game.
    EXPECT_FALSE(sockets.IsOpen(loginSocketHandle));
    ASSERT_NE(game->gameSocket, nullptr);
    // Losing the login connection changes the mode but leaves the other socket open.
    EXPECT_TRUE(sockets.IsOpen(gameHandle));
    EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
}

TEST_F(RequestBuilderTest, NoMemoryEndsTheProgramThroughTheQuitScreen) {
    game->SetGameMode(MODE_IN_GAME);
    // The result is passed in directly, which tests the reaction without making an allocation
    // fail.
    game->ReactToSendResult(game->gameSocket, XSOCK_NO_MEMORY);
    EXPECT_EQ(game->gameSocket, nullptr);
    // Running out of memory leads to the quit mode, unlike a socket error or a full queue, which
    // lead to the lost-connection mode.
    EXPECT_EQ(game->gameMode, MODE_QUIT);
    // Only the connection handed to the call is closed.
    EXPECT_NE(game->loginSocket, nullptr);
}

}  // namespace
