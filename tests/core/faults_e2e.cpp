// The whole client against servers that fail: a server that closes the connection at each step
// of the lobby (the connection-lost screen, then the main menu five seconds later, or the end of
// the program when it was started with a command-line token), and silent servers (the progress
// screens wait without a time limit of their own; Esc leaves them after their delays).
#include <gtest/gtest.h>
#include <functional>
#include "client_flow.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "host/name_lookup.h"
#include "host/window.h"
#include "kit/hanging_lookups.h"
#include "kit/stalled_listener.h"

namespace {

using namespace e2e;
using peer::Misbehaviour;

class FaultsE2E : public ClientFlowTest {
protected:
    // The connection-lost screen is up; it returns to the main menu once more than 5,000 ms
    // have passed since the loss, and not before.
    void ExpectConnectionLostThenMainMenu() {
        ASSERT_TRUE(ServerScreen(MODE_CONNECTION_LOST)) << "mode " << int(Mode());
        EXPECT_TRUE(Shows(63, 2, at::kBox));
        EXPECT_EQ(Pixel(at::kPicture.x, at::kPicture.y), 0);
        const uint32_t lostAt = game->lastActivityTime;
        ASSERT_TRUE(RunUntilMode(MODE_MAIN_MENU, 400));
        const uint32_t elapsed = host::timeGetTime() - lostAt;
        EXPECT_GT(elapsed, 5000u);
        EXPECT_LE(elapsed, 5000u + 16u);
        ASSERT_TRUE(Screen(MODE_MAIN_MENU));
        EXPECT_TRUE(Shows(52, 0, at::kPicture));
        EXPECT_EQ(game->loginSocket, nullptr);
        EXPECT_EQ(game->gameSocket, nullptr);
    }
    // Frames, 16 ms apart on the client's clock, until it reads at least `until` past `since`;
    // false only if the frames stopped running. However slow the machine, the client's time is
    // what is waited for, not a number of frames run within a limit of real time.
    bool RunClockTo(uint32_t since, uint32_t until) {
        return RunUntil([&] { return host::timeGetTime() - since >= until; }, {static_cast<int>(until / 16) + 2, 16, 120000});
    }
    // Esc pressed 100 ms before the screen's delay is consumed and changes nothing; after the
    // delay it returns to the main menu and drops the connections.
    void ExpectEscOnlyAfter(int8_t mode, uint32_t delayMs) {
        const uint32_t since = game->lastActivityTime;
        ASSERT_TRUE(RunClockTo(since, delayMs - 100));
        PressKey(VK_ESCAPE);
        RunFrames(1);
        EXPECT_EQ(Mode(), mode) << "Esc before the delay does nothing";
        ASSERT_TRUE(RunClockTo(since, delayMs + 1));
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(Screen(MODE_MAIN_MENU, 5));
        EXPECT_EQ(game->loginSocket, nullptr);
    }
    void CloseLoginConnections() { login.Framing().SetMisbehaviour(Misbehaviour::EarlyClose); }
    // A new list selects slot 1.
    void StartWithFirstCharacter() { Click(at::kStart); }
};

TEST_F(FaultsE2E, TheLoginServerClosingAtTheLogInLosesTheConnection) {
    CloseLoginConnections();
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ExpectConnectionLostThenMainMenu();
    EXPECT_GE(login.Framing().ConnectionsAccepted(), 1);
}

TEST_F(FaultsE2E, TheLoginServerClosingAtANewAccountLosesTheConnection) {
    CloseLoginConnections();
    ASSERT_TRUE(StartAtMainMenu());
    Click(at::kMenuNewAccount);
    ASSERT_TRUE(Screen(MODE_CREATE_ACCOUNT));
    FillNewAccount("newbie", "secret12", "new@demo.org", "q", "a");
    Click(at::kNaCreate);
    ExpectConnectionLostThenMainMenu();
    EXPECT_FALSE(login.FindAccount("newbie", nullptr));
}

// Each later step of the lobby, with the login server closing its connections from then on.
class FaultsAtLobbySteps : public FaultsE2E {
protected:
    void RunStep(const std::function<void()>& submit) {
        ASSERT_TRUE(StartAtMainMenu());
        LogIn();
        CloseLoginConnections();
        submit();
        ExpectConnectionLostThenMainMenu();
        EXPECT_EQ(LoginRequestIds(), std::vector<uint32_t>{MSG_LOGIN});
    }
};

TEST_F(FaultsAtLobbySteps, CreatingACharacter) {
    RunStep([this] {
        Click(at::kNew);
        ASSERT_TRUE(Screen(MODE_CREATE_CHARACTER));
        Type("Knight");
        Click(at::kWarrior);
        Click(at::kCreate);
    });
}

TEST_F(FaultsAtLobbySteps, EnteringTheGame) {
    RunStep([this] { StartWithFirstCharacter(); });
}

TEST_F(FaultsAtLobbySteps, DeletingACharacter) {
    RunStep([this] {
        Click(at::kDelete);
        ASSERT_TRUE(Screen(MODE_DELETE_CHARACTER));
        Click(at::kYes);
    });
}

TEST_F(FaultsAtLobbySteps, ChangingThePassword) {
    RunStep([this] {
        Click(at::kChangePassword);
        ASSERT_TRUE(Screen(MODE_CHANGE_PASSWORD));
        FillPasswordChange(kPassword, "newpass12");
        Click(at::kPwOk);
    });
}

TEST_F(FaultsE2E, TheGameServerClosingAtTheEnterWorldRequestLosesTheConnection) {
    gameServer.Framing().SetMisbehaviour(Misbehaviour::EarlyClose);
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    StartWithFirstCharacter();
    ExpectConnectionLostThenMainMenu();
    EXPECT_EQ(LoginRequestIds(), (std::vector<uint32_t>{MSG_LOGIN, MSG_ENTER_GAME}));
    EXPECT_TRUE(GameRequestIds().empty());
}

TEST_F(FaultsE2E, TheGameServerClosingBeforeTheMapEntryLosesTheConnection) {
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    StartWithFirstCharacter();
    ASSERT_TRUE(AwaitServer([&] { return GameRequestIds().size() == 2; }));
    ASSERT_TRUE(ServerScreen(MODE_WAITING_RESPONSE));
    gameServer.Framing().Close(gameServer.Framing().LastConnection());
    ExpectConnectionLostThenMainMenu();
}

TEST_F(FaultsE2E, WithACommandLineTokenALostConnectionEndsTheProgram) {
    CloseLoginConnections();
    ASSERT_TRUE(Launch("player1"));
    ASSERT_TRUE(Screen(MODE_MAIN_MENU, 200));
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(ServerScreen(MODE_CONNECTION_LOST));
    ASSERT_TRUE(Screen(MODE_QUIT, 400));
    // Slot 55 holds "New-Dialog" sprite 2, which the demo data colours for slot 54 (where it
    // stands in for a missing "CreateNewAcc").
    EXPECT_TRUE(Shows(54, 0, at::kPicture));
    // The quit screen ends by itself on its 100th frame: the window goes and the game shuts down.
    RunUntil([] { return !host::IsWindowAlive(); }, {200, 16, 5000});
    EXPECT_FALSE(host::IsWindowAlive());
    EXPECT_EQ(Mode(), MODE_TERMINATED);
}

TEST_F(FaultsE2E, ASilentLoginServerKeepsTheConnectedScreenUp) {
    login.Framing().SetMisbehaviour(Misbehaviour::Silence);
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(ServerScreen(MODE_CONNECTED_WAITING));
    // The request went out and the log-in screen shows, darkened, behind the box. The request may
    // still wait in the client for the socket's first write event: the client's loop turns (its
    // clock standing) until the server has it.
    ASSERT_TRUE(AwaitServer([&] { return login.Framing().BytesReceived() > 0; }));
    EXPECT_TRUE(ShowsDarkened(53, 0, at::kPicture));
    EXPECT_TRUE(Shows(63, 2, at::kBox));
    // No time limit of its own: half a minute later it still waits.
    ASSERT_TRUE(RunClockTo(host::timeGetTime(), 30000));
    EXPECT_EQ(Mode(), MODE_CONNECTED_WAITING);
    EXPECT_NE(game->loginSocket, nullptr);
    EXPECT_EQ(login.Framing().OpenConnections(), 1);
}

TEST_F(FaultsE2E, EscLeavesTheConnectedScreenOnlyAfterSevenSeconds) {
    login.Framing().SetMisbehaviour(Misbehaviour::Silence);
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(ServerScreen(MODE_CONNECTED_WAITING));
    ExpectEscOnlyAfter(MODE_CONNECTED_WAITING, 7000);
    EXPECT_TRUE(login.Framing().WaitForOpenConnections(0, 2000));
}

TEST_F(FaultsE2E, AConnectionThatNeverCompletesKeepsTheConnectingScreenUp) {
    kit::StalledListener stalled;
    ASSERT_TRUE(stalled.Start());
    loginPortInConfig = stalled.Port();
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(Screen(MODE_CONNECTING));
    EXPECT_TRUE(ShowsDarkened(53, 0, at::kPicture));
    EXPECT_TRUE(Shows(63, 2, at::kBox));
    ASSERT_TRUE(RunClockTo(host::timeGetTime(), 30000));
    EXPECT_EQ(Mode(), MODE_CONNECTING);
    EXPECT_NE(game->loginSocket, nullptr);
}

// A login-server name whose look-up never answers: the connecting screen keeps drawing, the
// time limit ends the attempt through the connect event as a refused connection does, and Esc
// still leads back to the main menu.
TEST_F(FaultsE2E, ANameThatNeverResolvesLeavesTheClientResponsive) {
    kit::HangingLookups lookups;
    loginAddressInConfig = "login.hangs";
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(Screen(MODE_CONNECTING));
    ASSERT_NE(game->loginSocket, nullptr);
    const host::SOCKET first = game->loginSocket->socketHandle;
    ASSERT_TRUE(lookups.WaitForCalls(1));
    const int presented = Host().presentCount;
    const uint32_t start = host::timeGetTime();
    RunUntil([&] { return game->loginSocket && game->loginSocket->socketHandle != first; },
             {static_cast<int>(host::kNameLookupTimeLimitMs / 16) + 40, 16, 10000});
    ASSERT_NE(game->loginSocket, nullptr);
    EXPECT_NE(game->loginSocket->socketHandle, first) << "the time limit ended the first attempt";
    EXPECT_GE(host::timeGetTime() - start, host::kNameLookupTimeLimitMs - 16);
    EXPECT_GT(Host().presentCount - presented, static_cast<int>(host::kNameLookupTimeLimitMs / 16) - 2);
    EXPECT_EQ(Mode(), MODE_CONNECTING);
    EXPECT_EQ(lookups.Calls(), 1);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(Screen(MODE_MAIN_MENU, 5));
    EXPECT_EQ(game->loginSocket, nullptr);
    EXPECT_EQ(host::PendingNameLookupCount(), 0);
}

TEST_F(FaultsE2E, EscLeavesTheConnectingScreenOnlyAfterOneSecond) {
    kit::StalledListener stalled;
    ASSERT_TRUE(stalled.Start());
    loginPortInConfig = stalled.Port();
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(Screen(MODE_CONNECTING));
    ExpectEscOnlyAfter(MODE_CONNECTING, 1000);
}

}  // namespace
