/*
 * Keeps the one main window as a static HostWindow whose alive flag tells whether it exists, and
 * leaves the real window and screen size to the active backend.
 */
#include "host/window.h"
#include "host/backend.h"
#include "host/messages.h"

struct HostWindow {
    bool alive = false;
};

namespace host {
namespace {
HostWindow g_window;
}

int GetSystemMetrics(int index) {
    int w = 0, h = 0;
    ActiveBackend().ScreenMetrics(&w, &h);
    if (index == SM_CXFULLSCREEN) return w;
    if (index == SM_CYFULLSCREEN) return h;
    return 0;
}

HWND CreateMainWindow(const char* title, int x, int y, int width, int height) {
    if (!ActiveBackend().CreateMainWindow(title, x, y, width, height)) return nullptr;
    g_window.alive = true;
    return &g_window;
}

void DestroyWindow(HWND window) {
    if (!window || !window->alive) return;
    // Sent before alive is cleared, so MainWindow still returns the window while the message is
    // handled.
    SendMessage(window, WM_DESTROY, 0, 0);
    window->alive = false;
    ActiveBackend().DestroyMainWindow();
}

bool IsWindowAlive() { return g_window.alive; }

HWND MainWindow() { return g_window.alive ? &g_window : nullptr; }

void HideSystemCursor() {}

}  // namespace host
