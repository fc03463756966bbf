/*
 * Turns the relative motion reported by the host backend into a cursor position kept within 0..799
 * and 0..599. OpenMouse seeds the cursor from the system position and has to succeed before
 * acquiring or polling does anything. Each successful read replaces mouseState, from which
 * PollMouse updates the cursor and the wheel value.
 */
#include "platform/dinput.h"
#include "host/backend.h"
#include "host/mouse.h"

namespace {
// A failed read leaves the target untouched, so mouseState keeps its previous contents.
bool ReadState(DIMOUSESTATE* out) {
    host::MouseState s;
    if (!host::ActiveBackend().ReadMouse(&s)) return false;
    out->lX = s.dx;
    out->lY = s.dy;
    out->lZ = s.wheel;
    for (int i = 0; i < 4; ++i) out->rgbButtons[i] = s.buttons[i];
    return true;
}
}  // namespace

DXC_dinput::DXC_dinput() : mouseState{}, directInput(0), mouseDevice(0), cursorX(0), cursorY(0), wheelDelta(0) {}

DXC_dinput::~DXC_dinput() {
    if (mouseDevice) host::ActiveBackend().UnacquireMouse();
    mouseDevice = 0;
    directInput = 0;
}

int DXC_dinput::OpenMouse(HWND, HINSTANCE) {
    int x = 0, y = 0;
    host::ActiveBackend().GetCursorPos(&x, &y);
    cursorX = static_cast<int16_t>(x);
    cursorY = static_cast<int16_t>(y);
    directInput = 1;
    if (!host::ActiveBackend().OpenMouse()) return 0;
    mouseDevice = 1;
    // A failed first read does not fail the opening: the mouse is acquired here and the next poll
    // reads it.
    if (!ReadState(&mouseState)) host::ActiveBackend().AcquireMouse();
    return 1;
}

void DXC_dinput::SetMouseAcquired(int on) {
    if (!mouseDevice) return;
    if (on == 1) {
        host::ActiveBackend().AcquireMouse();
        ReadState(&mouseState);
    } else {
        host::ActiveBackend().UnacquireMouse();
    }
}

void DXC_dinput::PollMouse(int16_t* x, int16_t* y, int16_t* wheel, uint8_t* left, uint8_t* right) {
    if (!mouseDevice || !ReadState(&mouseState)) {
        if (mouseDevice) host::ActiveBackend().AcquireMouse();
        return;
    }
    cursorX = static_cast<int16_t>(cursorX + mouseState.lX);
    cursorY = static_cast<int16_t>(cursorY + mouseState.lY);
    // New wheel motion replaces the stored value instead of adding to it, and a poll without
    // motion reports the old value again.
    if (mouseState.lZ != 0) wheelDelta = static_cast<int16_t>(mouseState.lZ);
    *wheel = wheelDelta;
    // Motion beyond an edge is dropped: 795 plus 10 is stored as 799, and a following -1 gives 798
    // at once.
    if (cursorX < 0) cursorX = 0;
    if (cursorY < 0) cursorY = 0;
    if (cursorX > 799) cursorX = 799;
    if (cursorY > 599) cursorY = 599;
    *x = cursorX;
    *y = cursorY;
    *left = mouseState.rgbButtons[0];
    *right = mouseState.rgbButtons[1];
}
