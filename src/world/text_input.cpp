// The text-input line and the IME messages.
#include "core/game.h"

int CGame::HandleImeMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
