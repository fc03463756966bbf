// The message queue and the one window procedure: posted, sent and fetched messages with
// Windows semantics. Posting is thread-safe; everything else runs on the program thread.
#pragma once
#include <cstdint>
#include "host/win_types.h"

namespace host {

void SetWindowProc(WNDPROC proc);

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message that joins the queue at the loop's next idle turn (a peek that finds the queue
// empty), so that a stream of messages that each post the next cannot keep frames from running.
void PostMessageWhenIdle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// How many times the loop has found its queue empty.
uint64_t IdleTurns();
void PostQuitMessage(int exitCode);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Peeks without removing when remove is false. Pumps the window system first.
BOOL PeekMessage(MSG* msg, bool remove);
// Blocks until a message arrives; returns 0 for WM_QUIT.
BOOL GetMessage(MSG* msg);
// Blocks until a message is waiting (window-system events and socket readiness wake it).
void WaitMessage();
// Key messages produce WM_CHAR for printable keys and for Backspace, Tab, Enter and Esc.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Removes every waiting message with this number and wParam (the events of a closed socket).
int RemovePostedMessages(UINT message, WPARAM wParam);

// Number of messages waiting (tests).
int PendingMessageCount();
// Drops every waiting message (tests).
void ClearMessages();

}  // namespace host
