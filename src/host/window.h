// The one main window.
#pragma once
#include "host/win_types.h"

namespace host {

constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
int GetSystemMetrics(int index);

HWND CreateMainWindow(const char* title, int x, int y, int width, int height);
// Sends WM_DESTROY to the window procedure, then removes the window.
void DestroyWindow(HWND window);
bool IsWindowAlive();
// The main window while it exists, else null.
HWND MainWindow();
// Hides the system cursor over the window (every screen draws its own).
void HideSystemCursor();

}  // namespace host
