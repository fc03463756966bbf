/*
 * Starts the program, runs its message loop and takes it down again. WinMain takes the instance
 * lock, creates the game object and the window, and has InitApplication start Winsock, the game
 * and the one-second timer. RunMessageLoop then dispatches messages or runs frames until the quit
 * message. MainWindowProc passes window messages on to the object in g_game, which must exist
 * while the loop runs. Destroying the window stops the timer and shuts the game down; WinMain
 * deletes the object afterwards.
 */
#include "core/entry.h"
#include <sys/stat.h>
#include <cstdio>
#include <new>
#include <string>
#include "core/game.h"
#include "host/clock.h"
#include "host/instance_lock.h"
#include "host/message_box.h"
#include "host/messages.h"
#include "host/random.h"
#include "host/timer.h"
#include "host/window.h"
#include "host/winsock.h"
#include "platform/blend_tables.h"

char g_className[32];
HWND g_mainWindow = nullptr;
HINSTANCE g_instance = nullptr;
// 0 means that no timer runs, which lets StopSecondTimer be called twice: at the window's
// destruction and again from WinMain.
uint32_t g_timerId = 0;

int WinMain(HINSTANCE instance, HINSTANCE, const char* commandLine, int) {
    // The single-instance test comes first, so a second copy opens no device and writes no file.
    std::string lockError;
    switch (host::AcquireInstanceLock(INSTANCE_LOCK_NAME, &lockError)) {
        case host::LockResult::Taken:
            break;
        case host::LockResult::HeldElsewhere:
            host::MessageBox(nullptr, "Only one Quorvalen client program allowed!", "ERROR!", MB_OK);
            return 0;
        case host::LockResult::Failed:
            // No other copy runs: say what failed rather than blame one.
            host::MessageBox(nullptr, lockError.c_str(), "ERROR", MB_OK | MB_ICONWARNING);
            return 0;
    }
    host::InstallCrashFilter(CrashDumpFilter);
    host::srand(static_cast<uint32_t>(host::TimeSeconds()));
    try {
        // CGame's own operator new throws bad_alloc when memory runs out; the handler turns that
        // into the null pointer tested below.
        g_game = new CGame;
    } catch (const std::bad_alloc&) {
        g_game = nullptr;
    }
    if (!g_game) {
        host::MessageBox(nullptr, "Not enough memory to start the program.", "ERROR", MB_OK | MB_ICONWARNING);
        host::ReleaseInstanceLock();
        return 0;
    }
    std::snprintf(g_className, sizeof g_className, "Client-I%d", static_cast<int>(reinterpret_cast<intptr_t>(instance)));
    if (!RegisterMainWindowClass(instance) || !CreateMainWindow(instance)) {
        delete g_game;
        g_game = nullptr;
        host::ReleaseInstanceLock();
        return 0;
    }
    // A failed start returns no error but posts the quit message, so the loop below ends and the
    // same cleanup runs as after a normal session.
    InitApplication(commandLine);
    RunMessageLoop();
    // An early end leaves the timer running; it stops before the game object goes.
    StopSecondTimer();
    host::ReleaseInstanceLock();
    delete g_game;
    g_game = nullptr;
    return 0;
}

// The window procedure has to be in place before CreateMainWindow runs, an order WinMain keeps.
uintptr_t RegisterMainWindowClass(HINSTANCE) {
    host::SetWindowProc(MainWindowProc);
    return 1;
}

int CreateMainWindow(HINSTANCE instance) {
    int w = host::GetSystemMetrics(host::SM_CXFULLSCREEN) / 2;
    int h = host::GetSystemMetrics(host::SM_CYFULLSCREEN) / 2;
    // Centres the 800 pixel width and puts the window 40 pixels above the middle if there is room:
    // an area of 1920 by 1040 gives w = 960 and h = 520, so x = 560 and y = 180. A height of 640
    // gives h = 320 and y = 20.
    int x = w - 400;
    int y = h > 340 ? h - 340 : h - 300;
    g_mainWindow = host::CreateMainWindow("Quorvalen", x, y, 800, 600);
    if (!g_mainWindow) return 0;
    g_instance = instance;
    return 1;
}

void InitApplication(const char* commandLine) {
    if (host::WSAStartup(0x0202) != 0) {
        host::MessageBox(g_mainWindow, "Winsock-V1.1 not found! Cannot execute program.", "ERROR", MB_ICONWARNING);
        host::PostQuitMessage(0);
        return;
    }
    if (!g_game->StartUp(g_mainWindow, g_instance, commandLine)) {
        host::PostQuitMessage(0);
        return;
    }
    // Started only after StartUp succeeded, so no tick reaches a game whose start failed.
    g_timerId = StartSecondTimer();
    FillTintTables();
}

void RunMessageLoop() {
    while (RunMessageLoopTurn()) {
    }
}

void LoopTurnHooks::WaitForMessage() { host::WaitMessage(); }

// Messages go before frames, one per turn. With none waiting, an active window runs a frame and an
// inactive one still advances loading; otherwise the turn blocks until a message comes, so an idle
// client in the background does not spin.
bool RunMessageLoopTurn(LoopTurnHooks* hooks) {
    MSG msg;
    if (host::PeekMessage(&msg, false)) {
        if (!host::GetMessage(&msg)) return false;
        host::TranslateMessage(&msg);
        host::DispatchMessage(&msg);
    } else if (g_game->windowActive) {
        if (hooks) hooks->BeforeFrame();
        g_game->RunFrame();
    } else if (g_game->gameMode == MODE_LOADING) {
        if (hooks) hooks->BeforeFrame();
        g_game->Screen_Loading(0);
    } else if (hooks) {
        hooks->WaitForMessage();
    } else {
        host::WaitMessage();
    }
    return true;
}

static LRESULT OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CGame& game = *g_game;
    switch (game.gameMode) {
        case MODE_IN_GAME:
            if (game.forcedLogout) return 0;
            // A close request starts the countdown at 11 or shortens a longer one: -1 and 20 both
            // become 11, while 5 stays 5, so closing again cannot prolong it.
            if (game.logoutCountdown == -1 || game.logoutCountdown > 11) game.logoutCountdown = 11;
            return 0;
        case MODE_LOADING:
            return host::DefWindowProc(window, message, wParam, lParam);
        case MODE_MAIN_MENU:
            game.SetGameMode(MODE_QUIT);
            return 0;
        default:
            return 0;
    }
}

static LRESULT OnActivateApp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CGame& game = *g_game;
    if (wParam == 0) {
        game.windowActive = 0;
        game.mouseInput.SetMouseAcquired(0);
        return host::DefWindowProc(window, message, wParam, lParam);
    }
    game.windowActive = 1;
    game.mouseInput.SetMouseAcquired(1);
    // A Ctrl release made while another program had the focus may not arrive here, so the held
    // state is dropped.
    game.ctrlHeld = 0;
    game.groundCacheDirty = 1;
    game.display.RebuildDisplay();
    if (!CheckDataFiles()) {
        host::MessageBox(g_mainWindow, "File checksum error! Get Update again please!", "ERROR1", MB_ICONWARNING);
        host::PostQuitMessage(0);
        return 0;
    }
    return host::DefWindowProc(window, message, wParam, lParam);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handlers below dereference g_game, so without a game object a message gets the default
    // treatment.
    if (!g_game) return host::DefWindowProc(window, message, wParam, lParam);
    CGame& game = *g_game;
    if (game.HandleImeMessage(window, message, wParam, lParam)) return 0;
    switch (message) {
        case WM_DESTROY:
            OnMainWindowDestroyed();
            break;
        case WM_CLOSE:
            return OnClose(window, message, wParam, lParam);
        case WM_ACTIVATEAPP:
            return OnActivateApp(window, message, wParam, lParam);
        case WM_SETCURSOR:
            host::HideSystemCursor();
            return 1;
        case WM_KEYDOWN:
            game.HandleKeyDown(wParam);
            break;
        case WM_KEYUP:
            game.HandleKeyUp(wParam);
            break;
        case WM_SYSKEYDOWN:
            game.HandleSysKeyDown(wParam);
            if (wParam == VK_F10) return 0;
            break;
        case WM_SYSKEYUP:
            game.HandleSysKeyUp(wParam);
            if (wParam == VK_F10) return 0;
            break;
        case WM_SYSCOMMAND: {
            // Windows uses the low four bits of the command itself, so they are masked off before
            // the comparison: 0xF142 becomes 0xF140, which is SC_SCREENSAVE.
            WPARAM command = wParam & 0xFFF0;
            if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 0;
            break;
        }
        case WM_USER_TIMERSIGNAL:
            game.OnSecondTick();
            return 0;
        case WM_USER_QUITFROMGAME:
            game.OnQuitMessage();
            return 0;
        case WM_USER_GAMESOCKETEVENT:
            game.HandleGameSocketMessage(wParam, lParam);
            return 0;
        case WM_USER_LOGSOCKETEVENT:
            game.HandleLoginSocketMessage(wParam, lParam);
            return 0;
        default:
            break;
    }
    return host::DefWindowProc(window, message, wParam, lParam);
}

// The order matters: the timer stops first, ShutDown deletes the sockets while Winsock is still
// up, and the quit message then ends the loop.
void OnMainWindowDestroyed() {
    g_game->windowActive = 0;
    StopSecondTimer();
    g_game->ShutDown();
    host::WSACleanup();
    host::PostQuitMessage(0);
}

uint32_t StartSecondTimer() {
    host::TimeCaps caps{};
    host::timeGetDevCaps(&caps);
    // Each timeBeginPeriod needs a timeEndPeriod with the same value; StopSecondTimer gets it by
    // asking for the capabilities again.
    host::timeBeginPeriod(caps.periodMin);
    return host::timeSetEvent(1000, 0, SecondTimerCallback, 0, host::TIME_PERIODIC);
}

void StopSecondTimer() {
    if (g_timerId == 0) return;
    host::timeKillEvent(g_timerId);
    g_timerId = 0;
    host::TimeCaps caps{};
    host::timeGetDevCaps(&caps);
    host::timeEndPeriod(caps.periodMin);
}

void SecondTimerCallback(uint32_t timerId, uint32_t, uintptr_t, uintptr_t, uintptr_t) {
    // Posting instead of calling OnSecondTick keeps the game's state on the message loop's thread,
    // whichever thread runs the callback.
    host::PostMessage(g_mainWindow, WM_USER_TIMERSIGNAL, timerId, 0);
}

int CrashDumpFilter(const host::CrashInfo* info) {
    // Runs inside the signal handler: the name is formatted by hand, and mkdir is one of the
    // calls that are safe there.
    const host::LocalTime t = host::CrashLocalTime();
    ::mkdir("Crash", 0755);
    host::SignalSafeText path;
    path.Add("Crash/Game_").AddNumber(t.year, 4).AddNumber(t.month, 2).AddNumber(t.day, 2);
    path.Add("_").AddNumber(t.hour, 2).AddNumber(t.minute, 2).AddNumber(t.second, 2).Add(".dmp");
    host::WriteCrashReport(path.Text(), info);
    return 0;
}
