/*
 * Gathers the mouse input that a test makes and hands it over as one state per read, with
 * acquisition deciding whether motion and wheel count.
 */
#include "host/mouse.h"

namespace host {

void HeadlessMouse::Move(int dx, int dy) {
    if (!acquired_) return;
    pending_.dx += dx;
    pending_.dy += dy;
}

void HeadlessMouse::TurnWheel(int notches) {
    if (acquired_) pending_.wheel += notches * WHEEL_DELTA;
}

void HeadlessMouse::SetButton(int button, bool down) {
    // Unlike motion, button state is kept even while the mouse is not acquired.
    if (button >= 0 && button < 4) pending_.buttons[button] = down ? 0x80 : 0;
}

void HeadlessMouse::Lose() { acquired_ = false; }

bool HeadlessMouse::Acquire() {
    if (acquireFails) return false;
    ++acquireCount;
    // Only a fresh acquire drops unread motion; repeating it while acquired keeps it.
    if (!acquired_) pending_.dx = pending_.dy = pending_.wheel = 0;
    acquired_ = true;
    return true;
}

void HeadlessMouse::Unacquire() { acquired_ = false; }

bool HeadlessMouse::Read(MouseState* state) {
    if (!acquired_) return false;
    *state = pending_;
    pending_.dx = pending_.dy = pending_.wheel = 0;
    return true;
}

}  // namespace host
