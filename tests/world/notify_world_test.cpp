// Notification handlers of the world, the connection and server texts. The notices that close
// a connection arrive through the game connection's socket, as in play.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "core/command_line.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "kit/fake_sockets.h"
#include "notice_fixture.h"
#include "platform/sprite.h"
#include "world/notify_tables.h"

namespace {

using Texts = std::vector<std::string>;

// Checks how notices about the connection, the surroundings and server texts change the game and
// the global tables that serve the panel, the guide map and the monster hit points. Most tests
// call Dispatch directly; server transfer and forced logout go through Receive, which passes a
// framed notice to the game's own socket handling, because they can close the very connection that
// delivers them. The global tables outlive a game object, so SetUp clears those that later checks
// depend on. Lines() keeps growing until ClearLines(), so repeated cases clear it first.
class NotifyWorldTest : public qvtest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Kept apart from the game because gameSocket becomes null once the connection closes, and
        // the tests still ask whether this handle is open.
        gameHandle = game->gameSocket->socketHandle;
        // A leftover token would make a forced logout end the program instead of returning to the
        // main menu.
        std::memset(commandTokens, 0, sizeof commandTokens);
        std::memset(infoPanelTitle, 0, sizeof infoPanelTitle);
        infoPanelLineCount = 0;
        spawnIconCount = mapLabelCount = 0;
        lastHpReportId = 0;
    }
    void TearDown() override {
        // The mode is a global, so a night set by one test would otherwise carry over into the
        // next.
        dayNightMode = 0;
        NoticeTest::TearDown();
    }
    // Delivers a notice as the game connection does: framed, fed to the socket, read.
    void Receive(const kit::Payload& p) {
        sockets.Feed(gameHandle, kit::Frame(p.bytes, 0));
        // The head and the body of the frame arrive with one read event each.
        for (int i = 0; i < 2 && game->gameSocket; ++i) {
            game->HandleGameSocketMessage(static_cast<WPARAM>(gameHandle), host::WSAMAKESELECTREPLY(host::FD_READ, 0));
        }
    }
    // The map name takes ten bytes from 6, the address fifteen from 16 and the port four from 31,
    // which together with the head makes 35.
    static kit::Payload Transfer(const std::string& address, int32_t port) {
        return Notice(NOTE_SERVER_TRANSFER, 35).Str(6, "centrevale").Str(16, address).U32(31, port);
    }
    // The size counts the six-byte head, the text and one terminating zero.
    static kit::Payload Text(uint16_t subType, const std::string& text) {
        return Notice(subType, 6 + text.size() + 1).Str(6, text);
    }
    kit::FakeSockets sockets;
    host::SOCKET gameHandle = -1;
};

TEST_F(NotifyWorldTest, ServerTransferOpensTheLoginConnectionToTheNewServer) {
    game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    // The transfer replaces the login connection, so the old handle must be noted now to check
    // later that it was closed.
    const host::SOCKET oldLogin = game->loginSocket->socketHandle;
    // Set so that the last check shows that the transfer clears it.
    game->poisoned = 1;
    Receive(Transfer("127.0.0.5", 2849));
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_FALSE(sockets.IsOpen(gameHandle));
    EXPECT_FALSE(sockets.IsOpen(oldLogin));
    ASSERT_NE(game->loginSocket, nullptr);
    EXPECT_EQ(sockets.ConnectedAddress(game->loginSocket->socketHandle), "127.0.0.5");
    EXPECT_EQ(sockets.ConnectedPort(game->loginSocket->socketHandle), 2849);
    EXPECT_STREQ(game->mapName, "centrevale");
    EXPECT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_ENTER_GAME);
    EXPECT_EQ(game->loginRequestArg, LOGREQ_ENTER_GAME_TRANSFER);
    EXPECT_STREQ(game->logResponseCode, "55");
    EXPECT_EQ(game->poisoned, 0);
}

TEST_F(NotifyWorldTest, ServerTransferInLanModeGoesToTheConfiguredAddress) {
    // With this mode set, the address in the notice gives way to the configured one, while the
    // port is still taken from the notice.
    game->gameServerMode = 1;
    std::strcpy(game->loginServerAddress, "127.0.0.9");
    Receive(Transfer("127.0.0.5", 2849));
    ASSERT_NE(game->loginSocket, nullptr);
    EXPECT_EQ(sockets.ConnectedAddress(game->loginSocket->socketHandle), "127.0.0.9");
    EXPECT_EQ(sockets.ConnectedPort(game->loginSocket->socketHandle), 2849);
}

TEST_F(NotifyWorldTest, ServerTransferToAPortNoServerHasMakesNoAttempt) {
    // Cut to 16 bits, -1 would become 65535 and 65536 would become 0, so the range has to be
    // checked on the full 32-bit value.
    for (int32_t port : {0, -1, 65536}) {
        SCOPED_TRACE(port);
        // Each transfer closes the game connection, so from the second port on a new one is
        // needed, and its handle must replace the old one for Receive to reach it.
        if (!game->gameSocket) {
            game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
            gameHandle = game->gameSocket->socketHandle;
        }
        // Read after the connection has been reopened, so that this one does not count as an
        // attempt of the transfer.
        const int created = sockets.SocketsCreated();
        Receive(Transfer("127.0.0.5", port));
        EXPECT_EQ(sockets.SocketsCreated(), created);
        // A login connection object exists even though no socket was made for it, and the game
        // still goes to the connecting mode.
        ASSERT_NE(game->loginSocket, nullptr);
        EXPECT_EQ(game->gameMode, MODE_CONNECTING);
    }
}

TEST_F(NotifyWorldTest, ForcedLogoutCountsDownWhileTheWindowIsActive) {
    const struct {
        int8_t before, after;
    } cases[] = {{3, 3}, {5, 5}, {8, 5}, {-1, 5}};
    // A countdown already at 5 or less keeps its value, so the notice cannot lengthen it: 3 stays
    // 3 and 8 drops to 5. The negative -1 also becomes 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ClearLines();
        game->forcedLogout = 0;
        game->logoutCountdown = c.before;
        Receive(Notice(NOTE_FORCED_LOGOUT));
        EXPECT_EQ(game->forcedLogout, 1);
        EXPECT_EQ(game->logoutCountdown, c.after);
        EXPECT_EQ(Lines(), Texts{"You are forced to logout from outside. You cannot cancel this logout count."});
        // With an active window the notice merely starts the count, and the connection stays open
        // meanwhile.
        EXPECT_NE(game->gameSocket, nullptr);
    }
}

TEST_F(NotifyWorldTest, ForcedLogoutWhileInactiveClosesTheConnectionAfterTheDispatch) {
    // An inactive window gets no countdown and no chat line; the connection closes at once and the
    // game leaves for the main menu.
    game->windowActive = 0;
    game->escPressed = 1;
    Receive(Notice(NOTE_FORCED_LOGOUT));
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_FALSE(sockets.IsOpen(gameHandle));
    EXPECT_EQ(game->escPressed, 0);
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    EXPECT_TRUE(Lines().empty());

    // With a command-line token the program ends instead.
    std::strcpy(commandTokens[0], "token");
    // The first half left the game in the main menu without a connection, so both are restored.
    // The window is still inactive.
    game->SetGameMode(MODE_IN_GAME);
    game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    gameHandle = game->gameSocket->socketHandle;
    Receive(Notice(NOTE_FORCED_LOGOUT));
    EXPECT_EQ(game->gameMode, MODE_QUIT);
    EXPECT_EQ(game->gameSocket, nullptr);
}

TEST_F(NotifyWorldTest, ObserverModeOnAndOff) {
    // A fixed clock lets the stored step time be compared exactly.
    host::SetClock(222222);
    Dispatch(Notice(NOTE_OBSERVER_MODE).U16(6, 1));
    EXPECT_EQ(game->observerMode, 1);
    EXPECT_EQ(game->observerStepTime, 222222u);
    EXPECT_EQ(UpperLines(), Texts{"Observer Mode On. Press 'SHIFT + ESC' to Log Out..."});
    // Switching off is not tied to the value 0: a 2 does it as well.
    Dispatch(Notice(NOTE_OBSERVER_MODE).U16(6, 2));
    EXPECT_EQ(game->observerMode, 0);
    // The line from switching on is still in the list, so the newest one is read from the back.
    EXPECT_EQ(UpperLines().back(), "Observer Mode Off");
}

TEST_F(NotifyWorldTest, WeatherAndDayNight) {
    Dispatch(Notice(NOTE_WEATHER).U8(6, 5));
    EXPECT_EQ(game->weatherStatus, 5);
    EXPECT_EQ(game->weatherType, 5);
    // A value beyond the known types is kept and applied, as the map entry does; it draws nothing.
    Dispatch(Notice(NOTE_WEATHER).U8(6, 9));
    EXPECT_EQ(game->weatherStatus, 9);
    EXPECT_EQ(game->weatherType, 9);
    EXPECT_EQ(game->weatherActive, 1);
    Dispatch(Notice(NOTE_WEATHER).U8(6, 0));
    EXPECT_EQ(game->weatherStatus, 0);

    EnableSound();
    const struct {
        int8_t value;
        int weatherType;
        uint8_t mode;
        int settling;
        Texts sounds;
    } cases[] = {
        {1, 5, 1, 0, {"E32"}}, {2, 5, 2, 0, {"E31"}}, {3, 5, 2, 1, {"E31"}},
        {3, 4, 2, 1, {"E31"}}, {3, 2, 2, 0, {"E31"}}, {7, 5, 7, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in weather " + std::to_string(c.weatherType));
        game->weatherType = c.weatherType;
        // These three start from values other than the expected ones, or from settled snow, so
        // that a handler which leaves them untouched can be told from one which sets them.
        game->snowSettling = 1;
        game->groundCacheDirty = 0;
        game->screenStep = 9;
        Dispatch(Notice(NOTE_DAY_NIGHT).U8(6, static_cast<uint8_t>(c.value)));
        EXPECT_EQ(dayNightMode, c.mode);
        EXPECT_EQ(game->snowSettling, c.settling);
        EXPECT_EQ(game->groundCacheDirty, 1);
        EXPECT_EQ(game->screenStep, 1);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(NotifyWorldTest, ShutdownWarningOpensThenTurnsItsDialog) {
    EnableSound();
    Dispatch(Notice(NOTE_SERVER_SHUTDOWN).U8(6, 1));
    EXPECT_EQ(game->dialogEnabled[DLG_SHUTDOWN_NOTICE], 1);
    EXPECT_EQ(game->dialogs[DLG_SHUTDOWN_NOTICE].mode, 1);
    EXPECT_EQ(Sounds(), Texts{"E27"});
    // The dialog is already open, so the second notice changes its mode and plays the sound once
    // more.
    Dispatch(Notice(NOTE_SERVER_SHUTDOWN).U8(6, 2));
    EXPECT_EQ(game->dialogs[DLG_SHUTDOWN_NOTICE].mode, 2);
    EXPECT_EQ(Sounds(), Texts{"E27"});
}

// An arena number such as 3 is confirmed in a line, while 0 and 10 fall outside the range and
// print nothing. Code -1 negates the stored reservation, so 3 becomes -3; INT_MIN has no positive
// counterpart and becomes INT_MAX. Code -2 sets it to 0, and -3 to -5 print a line without
// touching it.
TEST_F(NotifyWorldTest, AttackProhibitionArenaAndAreaMapLines) {
    const struct {
        kit::Payload notice;
        int32_t reservationBefore, reservationAfter;
        Texts lines;
    } cases[] = {
        {Notice(NOTE_ATTACK_PROHIBITION).U8(6, 0), 0, 0,
         {"Attack prohibition mode has been enabled!", "All the attack is invalidate in this map."}},
        {Notice(NOTE_ATTACK_PROHIBITION).U8(6, 1), 0, 0, {"Attack prohibition mode has been released!"}},
        {Notice(NOTE_ATTACK_PROHIBITION).U8(6, 2), 0, 0, {}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, 3), 0, 0, {" Your reservation of the arena 3 succeeded."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, 10), 4, 4, {}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, 0), 4, 4, {}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -1), 3, -3, {" You took the whole admission ticket."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -1), INT_MIN, INT_MAX, {" You took the whole admission ticket."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -2), 3, 0, {" Your reservation has been canceled because of time out."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -3), 3, 3, {" Game master canceled your arena reservation."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -4), 3, 3, {" Force recall mode has been set."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -5), 3, 3, {" Force recall mode has been released."}},
        {Notice(NOTE_ARENA_RESERVATION).U32(6, -6), 3, 3, {}},
        {Notice(NOTE_AREA_MAP).U16(6, 5).U16(8, 0), 0, 0, {"There isn't any map for this area.."}},
    };
    for (const auto& c : cases) {
        // Bytes 4 and 5 hold the notice's subtype, low byte first, which names the failing case in
        // the output.
        SCOPED_TRACE(c.notice.bytes[4] + 256 * c.notice.bytes[5]);
        ClearLines();
        game->arenaReservation = c.reservationBefore;
        Dispatch(c.notice);
        EXPECT_EQ(game->arenaReservation, c.reservationAfter);
        EXPECT_EQ(Lines(), c.lines);
    }
    // A second field other than zero opens the map dialog; the zero in the table above led to the
    // chat line instead.
    Dispatch(Notice(NOTE_AREA_MAP).U16(6, 5).U16(8, 3));
    EXPECT_EQ(game->dialogEnabled[DLG_AREA_MAP], 1);
}

TEST_F(NotifyWorldTest, ServerTextsAreShownAsTheyStand) {
    // Underscores become spaces, but the percent signs must come out unchanged: used as a format
    // string, this text would read arguments that do not exist.
    Dispatch(Text(NOTE_SERVER_TEXT, "Hello_big_world %s%n%x"));
    EXPECT_EQ(Lines(), Texts{"Hello big world %s%n%x"});
    Dispatch(Text(NOTE_EVENT_TEXT, "Event %d begins"));
    EXPECT_EQ(UpperLines(), Texts{"Event %d begins"});

    EnableSound();
    host::SetClock(345678);
    std::string longText;
    for (int i = 0; i < 30; ++i) longText += "abcdefghij";  // 300 characters
    Dispatch(Text(NOTE_SERVER_ANNOUNCEMENT, longText));
    // Of 300 characters the banner keeps 200. The chat history puts its prefix in front of the
    // same 200, and the event line is cut again to its own field.
    EXPECT_EQ(std::string(serverBannerText), longText.substr(0, 200));
    EXPECT_EQ(serverBannerTime, 345678u);
    ASSERT_NE(game->chatHistory[0], nullptr);
    EXPECT_EQ(std::string(game->chatHistory[0]->text), "[Server] " + longText.substr(0, 200));
    EXPECT_EQ(game->chatHistory[0]->time, 4u);
    EXPECT_EQ(Lines().back(), longText.substr(0, sizeof(CEventLine::text) - 1));
    EXPECT_EQ(Sounds(), Texts{"E25"});

    // A cut never leaves half of a double-byte character at the end of the banner.
    std::string wide = "a";
    for (int i = 0; i < 120; ++i) wide += "\xB0\xA1";
    Dispatch(Text(NOTE_SERVER_ANNOUNCEMENT, wide));
    // After the single "a" each character takes two bytes, so byte 200 is the first half of the
    // hundredth one. Dropping it leaves 1 + 99 * 2 = 199 bytes.
    EXPECT_EQ(std::string(serverBannerText), wide.substr(0, 199));
}

// The first letter of the text selects the action: T sets the title, L adds a line, S shows the
// panel, E prints an event line and U ends a pending item use. In a line the next letter is its
// kind, and a tab parts the label from the value.
TEST_F(NotifyWorldTest, ServerPanelProtocol) {
    Dispatch(Text(NOTE_INFO_PANEL, "Tabc"));
    Dispatch(Text(NOTE_INFO_PANEL, "Lxname\tvalue"));
    Dispatch(Text(NOTE_INFO_PANEL, "S"));
    EXPECT_STREQ(infoPanelTitle, "abc");
    ASSERT_EQ(infoPanelLineCount, 1);
    EXPECT_EQ(infoPanelLineKind[0], 'x');
    EXPECT_STREQ(infoPanelLabel[0], "name");
    EXPECT_STREQ(infoPanelValue[0], "value");
    // The height is 17 for each line plus 70, so one line gives 87.
    EXPECT_EQ(game->dialogs[DLG_SERVER_PANEL].height, 87);
    EXPECT_EQ(game->dialogEnabled[DLG_SERVER_PANEL], 1);

    // A new title starts the lines again; long parts are cut; a line without a tab is a value.
    Dispatch(Text(NOTE_INFO_PANEL, "T" + std::string(70, 't')));
    EXPECT_EQ(std::string(infoPanelTitle), std::string(60, 't'));
    EXPECT_EQ(infoPanelLineCount, 0);
    Dispatch(Text(NOTE_INFO_PANEL, "Ly" + std::string(30, 'l') + "\t" + std::string(120, 'v')));
    EXPECT_EQ(std::string(infoPanelLabel[0]), std::string(22, 'l'));
    EXPECT_EQ(std::string(infoPanelValue[0]), std::string(98, 'v'));
    Dispatch(Text(NOTE_INFO_PANEL, "Lzonly value"));
    EXPECT_STREQ(infoPanelLabel[1], "");
    EXPECT_STREQ(infoPanelValue[1], "only value");
    // With nothing after the L, the kind is the terminating zero, and the empty line still takes a
    // slot.
    Dispatch(Text(NOTE_INFO_PANEL, "L"));
    EXPECT_EQ(infoPanelLineKind[2], 0);
    EXPECT_STREQ(infoPanelValue[2], "");
    // Three lines are already there, so thirty more would run past the arrays; those beyond the
    // limit are dropped.
    for (int i = 0; i < 30; ++i) Dispatch(Text(NOTE_INFO_PANEL, "Lqa\tb"));
    EXPECT_EQ(infoPanelLineCount, INFO_PANEL_LINES);
    Dispatch(Text(NOTE_INFO_PANEL, "S"));
    EXPECT_EQ(game->dialogs[DLG_SERVER_PANEL].height, 22 * 17 + 70);

    ClearLines();
    Dispatch(Text(NOTE_INFO_PANEL, "EThe shop opens"));
    EXPECT_EQ(Lines(), Texts{"The shop opens"});
    EXPECT_STREQ(game->chatHistory[0]->text, "The shop opens");
    EXPECT_EQ(game->chatHistory[0]->time, 4u);
    game->itemUsePending = 1;
    Dispatch(Text(NOTE_INFO_PANEL, "U"));
    EXPECT_EQ(game->itemUsePending, 0);
    ClearLines();
    Dispatch(Text(NOTE_INFO_PANEL, "Qnothing"));
    // A notice without any text has no letter to act on and must do nothing, like the unknown
    // letter before it.
    Dispatch(Notice(NOTE_INFO_PANEL));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(NotifyWorldTest, GuideMapMarkerIconsAndLabels) {
    host::SetClock(5000);
    // The frame is a signed byte, so 0xFE is read as -2. The coordinates follow at odd offsets.
    Dispatch(Notice(NOTE_MAP_MARKER, 11).U8(6, 0xFE).U16(7, 100).U16(9, 200));
    EXPECT_EQ(game->mapMarkerFrame, -2);
    EXPECT_EQ(game->mapMarkerX, 100);
    EXPECT_EQ(game->mapMarkerY, 200);
    EXPECT_EQ(game->mapMarkerTime, 5000u);

    kit::Payload icons = Notice(NOTE_MAP_SPAWN_ICONS, 8);
    // The count claims 500 records while two are present: x, y and type at 8, 10 and 12, then
    // again from 14. The count is held to the table size.
    icons.U16(6, 500).U16(8, 1).U16(10, 2).U16(12, 3).U16(14, 4).U16(16, 5).U16(18, 6);
    // A value other than zero shows that the slot is really overwritten and not just left empty.
    spawnIconX[2] = 99;
    Dispatch(icons);
    EXPECT_EQ(spawnIconCount, SPAWN_ICON_MAX);
    EXPECT_EQ(spawnIconX[0], 1);
    EXPECT_EQ(spawnIconType[1], 6);
    EXPECT_EQ(spawnIconX[2], 0);  // records past the end of the notice read as zero

    kit::Payload labels = Notice(NOTE_MAP_LABELS, 8);
    // A label record takes 15 bytes: x, y and eleven bytes of text, so the second begins at 23.
    // The text keeps ten characters, which cuts the two X off.
    labels.U16(6, 2).U16(8, 10).U16(10, 20).Str(12, "GateOfDawnXX").U16(23, 30).U16(25, 40).Str(27, "Inn");
    Dispatch(labels);
    ASSERT_EQ(mapLabelCount, 2);
    EXPECT_EQ(mapLabelX[0], 10);
    EXPECT_EQ(mapLabelY[0], 20);
    EXPECT_STREQ(mapLabelText[0], "GateOfDawn");
    EXPECT_EQ(mapLabelX[1], 30);
    EXPECT_STREQ(mapLabelText[1], "Inn");
    // Rewrites the count in the same payload, so the two labels stay and the rest of the thousand
    // is not there to be read.
    labels.U16(6, 1000);
    Dispatch(labels);
    EXPECT_EQ(mapLabelCount, MAP_LABEL_MAX);
}

TEST_F(NotifyWorldTest, MonsterHitPointReports) {
    host::SetClock(7000);
    // These ids lie outside the accepted range and must not reach the tables, which are indexed by
    // id. 30000 is refused and 29999 accepted below, which fixes the upper limit.
    for (uint16_t id : {uint16_t{9999}, uint16_t{30000}, uint16_t{65535}}) {
        Dispatch(Notice(NOTE_MONSTER_HP, 9).U16(6, id).U8(8, 50));
        EXPECT_EQ(lastHpReportId, 0);
    }
    Dispatch(Notice(NOTE_MONSTER_HP, 9).U16(6, 12345).U8(8, 40));
    EXPECT_EQ(monsterHpPercent[12345], 40);
    EXPECT_EQ(monsterHpTime[12345], 7000u);
    EXPECT_EQ(lastHpReportId, 12345);
    EXPECT_EQ(lastHpReportTime, 7000u);
    Dispatch(Notice(NOTE_MONSTER_HP, 9).U16(6, 29999).U8(8, 10));
    EXPECT_EQ(lastHpReportId, 29999);
    // Zero percent wipes the monster's time stamp and also the last reported id, although that id
    // was 29999 and not this monster's.
    Dispatch(Notice(NOTE_MONSTER_HP, 9).U16(6, 12345).U8(8, 0));
    EXPECT_EQ(monsterHpTime[12345], 0u);
    EXPECT_EQ(lastHpReportId, 0);
}

}  // namespace
