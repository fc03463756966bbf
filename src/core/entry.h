// The program's outer shell: entry, the window procedure, the message loop and the timer.
#pragma once
#include <cstdint>
#include "host/crash.h"
#include "host/win_types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
uintptr_t RegisterMainWindowClass(HINSTANCE instance);
int CreateMainWindow(HINSTANCE instance);
void InitApplication(const char* commandLine);
void RunMessageLoop();
// What a turn of the loop may hand to its caller: the moment before a frame, and the wait for a
// message (tests move their clock there and wait with a limit).
struct LoopTurnHooks {
    virtual ~LoopTurnHooks() = default;
    virtual void BeforeFrame() {}
    virtual void WaitForMessage();
};
// One turn of the loop: a message dispatched, a frame run, or a wait; false at the quit message.
bool RunMessageLoopTurn(LoopTurnHooks* hooks = nullptr);
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void OnMainWindowDestroyed();
uint32_t StartSecondTimer();
void StopSecondTimer();
void SecondTimerCallback(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t r1, uintptr_t r2);
int CrashDumpFilter(const host::CrashInfo* info);

extern char g_className[32];
extern HWND g_mainWindow;
extern HINSTANCE g_instance;
extern uint32_t g_timerId;

// The single-instance lock's fixed name.
constexpr const char* INSTANCE_LOCK_NAME = "QuorvalenOne";
