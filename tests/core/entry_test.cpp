// The window procedure, window placement and the message loop, driven by posted messages on the
// headless host.
#include <gtest/gtest.h>
#include "core/entry.h"
#include "core/xsocket.h"
#include "host/backend_headless.h"
#include "host/clock.h"
#include "host/messages.h"
#include "host/window.h"
#include "kit/game_fixture.h"

namespace {

// Send calls the window procedure directly and not through the queue, so its return value can be
// checked and its effects are there at once. The timer is stopped before the base fixture ends,
// because a failed ASSERT can leave a test before its own StopSecondTimer.
class EntryTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        OpenMainWindow();
    }
    void TearDown() override {
        StopSecondTimer();
        GameTest::TearDown();
    }
    LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) { return MainWindowProc(g_mainWindow, message, w, l); }
    // Takes messages off the queue up to and including the WM_QUIT it finds. A second call
    // therefore tells only of a quit posted since, or still queued behind the first.
    bool QuitPosted() {
        MSG msg;
        while (host::PeekMessage(&msg, true)) {
            if (msg.message == WM_QUIT) return true;
        }
        return false;
    }
};

TEST(WindowPlacement, CentredAndRaisedOnTallScreens) {
    // x is screenW / 2 - 400; y is screenH / 2 - 300, less another 40 when screenH / 2 is above
    // 340. So 1920x1080 gives 960 - 400 = 560 and 540 - 300 - 40 = 200, and a height of 682 gives
    // 341 - 300 - 40 = 1.
    struct Case {
        int screenW, screenH, x, y;
    } cases[] = {
        {1920, 1080, 560, 200},  // half height 540 > 340: 40 pixels above centre
        {1024, 600, 112, 0},     // half height 300: centred
        {1280, 680, 240, 40},    // half height 340 is not above 340
        {1280, 682, 240, 1},
        {801, 601, 0, 0},        // halves round toward zero
    };
    // This test has no fixture, so it selects the headless backend itself before it sets any
    // screen size.
    host::SelectBackend(host::BackendKind::Headless);
    for (const Case& c : cases) {
        host::Headless()->SetScreenMetrics(c.screenW, c.screenH);
        ASSERT_EQ(CreateMainWindow(nullptr), 1);
        EXPECT_EQ(host::Headless()->windowX, c.x) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(host::Headless()->windowY, c.y) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(host::Headless()->windowW, 800);
        EXPECT_EQ(host::Headless()->windowH, 600);
        EXPECT_EQ(host::Headless()->windowTitle, "Quorvalen");
    }
    // Whatever creating the windows left in the queue must not reach the next test.
    host::ClearMessages();
}

TEST_F(EntryTest, CloseInGameStartsTheLogoutCountdownOnce) {
    game->SetGameMode(MODE_IN_GAME);
    struct Case {
        // -1 stands for no countdown. A value above 11 is cut to 11 and one from 0 to 11 is kept,
        // so closing again cannot prolong a logout that is already running: 30 becomes 11, but 5
        // stays 5.
        int before, after;
    } cases[] = {{-1, 11}, {30, 11}, {12, 11}, {11, 11}, {5, 5}, {0, 0}};
    for (const Case& c : cases) {
        game->logoutCountdown = c.before;
        EXPECT_EQ(Send(WM_CLOSE), 0);
        EXPECT_EQ(game->logoutCountdown, c.after) << "from " << c.before;
    }
    game->logoutCountdown = -1;
    // With a forced logout set, closing the window starts no countdown of its own.
    game->forcedLogout = 1;
    Send(WM_CLOSE);
    EXPECT_EQ(game->logoutCountdown, -1);
    EXPECT_TRUE(host::IsWindowAlive());
}

TEST_F(EntryTest, CloseOnMainMenuShowsTheClosingPicture) {
    game->SetGameMode(MODE_MAIN_MENU);
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_EQ(game->gameMode, MODE_QUIT);
    EXPECT_TRUE(host::IsWindowAlive());
}

TEST_F(EntryTest, CloseOnOtherScreensIsIgnored) {
    for (int8_t mode : {MODE_LOGIN, MODE_CONNECTING, MODE_SELECT_CHARACTER, MODE_QUIT, MODE_CONNECTION_LOST}) {
        game->SetGameMode(mode);
        EXPECT_EQ(Send(WM_CLOSE), 0);
        EXPECT_EQ(game->gameMode, mode);
    }
    EXPECT_TRUE(host::IsWindowAlive());
    EXPECT_FALSE(QuitPosted());
}

TEST_F(EntryTest, CloseWhileLoadingEndsTheProgram) {
    game->SetGameMode(MODE_LOADING);
    // No loop turn runs between this call and the checks, so the window must be destroyed and the
    // game shut down inside the call itself.
    Send(WM_CLOSE);
    EXPECT_FALSE(host::IsWindowAlive());
    EXPECT_EQ(game->gameMode, MODE_TERMINATED);  // shut down through WM_DESTROY
    EXPECT_TRUE(QuitPosted());
}

TEST_F(EntryTest, ActivationOrderAndDataFileTest) {
    ASSERT_EQ(game->mouseInput.OpenMouse(g_mainWindow, nullptr), 1);
    // Set so that the later successful activation can be seen to clear it. A Ctrl key released
    // while another program is in front would otherwise seem held.
    game->ctrlHeld = 1;
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(game->windowActive, 0);
    EXPECT_FALSE(host::Headless()->mouse.Acquired());

    // Without the data files the activation ends the program.
    EXPECT_EQ(Send(WM_ACTIVATEAPP, 1), 0);
    ASSERT_EQ(Host().MessageBoxes().size(), 1u);
    EXPECT_EQ(Host().MessageBoxes()[0].text, "File checksum error! Get Update again please!");
    EXPECT_EQ(Host().MessageBoxes()[0].caption, "ERROR1");
    EXPECT_TRUE(QuitPosted());

    qvtest::WriteDataFiles();
    // The box of the failed activation is dropped, so the empty list below speaks for the second
    // one alone. The quit message was already taken by QuitPosted above.
    Host().ClearMessageBoxes();
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(game->windowActive, 1);
    EXPECT_TRUE(host::Headless()->mouse.Acquired());
    EXPECT_EQ(game->ctrlHeld, 0);
    EXPECT_EQ(game->groundCacheDirty, 1);
    EXPECT_TRUE(Host().MessageBoxes().empty());
    EXPECT_FALSE(QuitPosted());
}

TEST_F(EntryTest, SystemKeysCursorAndScreenSaver) {
    EXPECT_EQ(Send(WM_SETCURSOR), 1);
    EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_F10), 0);
    EXPECT_EQ(Send(WM_SYSKEYUP, VK_F10), 0);
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so the procedure has to
    // mask them off before it compares the command. The 0x7 here and the 0x2 below would defeat a
    // plain comparison.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE | 0x7), 0);
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MONITORPOWER | 0x2), 0);
    EXPECT_TRUE(host::IsWindowAlive());
}

TEST_F(EntryTest, QuitMessageOnlyInGame) {
    game->SetGameMode(MODE_MAIN_MENU);
    Send(WM_USER_QUITFROMGAME);
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);

    game->SetGameMode(MODE_IN_GAME);
    // The quit message must delete this socket and clear the pointer; the test does not free it.
    game->gameSocket = new XSocket(nullptr);
    game->escPressed = 1;
    Send(WM_USER_QUITFROMGAME);
    EXPECT_EQ(game->gameMode, MODE_QUIT);
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_EQ(game->escPressed, 0);
}

TEST_F(EntryTest, LoopDispatchesMessagesBeforeFramesAndEndsAtQuit) {
    qvtest::WriteDataFiles();
    game->SetGameMode(MODE_MAIN_MENU);
    // The clock differs from the initial frameTime of 0, so frameTime shows whether a turn ran a
    // frame.
    host::SetClock(5000);
    host::PostMessage(g_mainWindow, WM_ACTIVATEAPP, 1, 0);
    ASSERT_TRUE(RunMessageLoopTurn());
    EXPECT_EQ(game->windowActive, 1);
    EXPECT_EQ(game->frameTime, 0u) << "a message turn runs no frame";

    ASSERT_TRUE(RunMessageLoopTurn());
    EXPECT_EQ(game->frameTime, 5000u) << "an idle turn of an active window runs a frame";

    host::SetClock(6000);
    host::PostMessage(g_mainWindow, WM_CHAR, 'a', 0);
    // The first turn takes the character and returns true, the second takes the quit and returns
    // false. Neither is idle, so frameTime stays at 5000 although the clock reads 6000.
    host::PostQuitMessage(0);
    EXPECT_TRUE(RunMessageLoopTurn());
    EXPECT_FALSE(RunMessageLoopTurn());
    EXPECT_EQ(game->frameTime, 5000u);
}

TEST_F(EntryTest, TranslateAddsCharactersForControlKeys) {
    struct Case {
        int vk;
        WPARAM ch;
    } cases[] = {{VK_BACK, 8}, {VK_TAB, 9}, {VK_RETURN, 13}, {VK_ESCAPE, 27}, {'A', 'a'}, {'7', '7'}, {VK_SPACE, ' '}};
    for (const Case& c : cases) {
        MSG key{g_mainWindow, WM_KEYDOWN, static_cast<WPARAM>(c.vk), 1};
        // This message is already waiting when the key is translated. If the character were added
        // at the end of the queue, WM_NULL would be read first and the check below would fail.
        host::PostMessage(g_mainWindow, WM_NULL, 0, 0);
        EXPECT_EQ(host::TranslateMessage(&key), 1);
        MSG next;
        ASSERT_TRUE(host::PeekMessage(&next, true));
        EXPECT_EQ(next.message, WM_CHAR) << "the character comes next";
        EXPECT_EQ(next.wParam, c.ch);
        // Removes the WM_NULL still queued, which the next case would otherwise find as well.
        host::ClearMessages();
    }
    MSG f1{g_mainWindow, WM_KEYDOWN, VK_F1, 1};
    EXPECT_EQ(host::TranslateMessage(&f1), 0);
}

TEST_F(EntryTest, TimerPostsTheTickWithItsId) {
    g_timerId = StartSecondTimer();
    ASSERT_NE(g_timerId, 0u);
    MSG msg;
    // Waits for the message, so the test needs no sleep of its own.
    ASSERT_TRUE(host::GetMessage(&msg));  // arrives within a second
    EXPECT_EQ(msg.message, WM_USER_TIMERSIGNAL);
    EXPECT_EQ(msg.wParam, g_timerId);
    EXPECT_EQ(msg.lParam, 0);
    StopSecondTimer();
    EXPECT_EQ(g_timerId, 0u);
}

}  // namespace
