/*
 * Keeps up to 29 rectangles as numbered buttons and turns polled mouse states into presses and
 * clicks. A poll with the button down remembers the slot hit, and a later poll with it up inside
 * that same slot reports the click and forgets it.
 */
#include "platform/mouse_interface.h"
#include "host/clock.h"

namespace {
bool StrictlyInside(const RECT* r, int32_t x, int32_t y) {
    // The edges do not count: a rectangle from 10 to 20 is hit at 11 to 19. An empty slot is never
    // hit.
    return r && r->left < x && x < r->right && r->top < y && y < r->bottom;
}
}  // namespace

CMouseInterface::CMouseInterface() : buttonRects{}, pressedButton(0), createdTime(host::timeGetTime()) {}

CMouseInterface::~CMouseInterface() {
    for (int i = 1; i < MOUSE_INTERFACE_SLOTS; ++i) delete buttonRects[i];
}

void CMouseInterface::AddButtonRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int i = 1; i < MOUSE_INTERFACE_SLOTS; ++i) {
        if (buttonRects[i]) continue;
        buttonRects[i] = new RECT{left, top, right, bottom};
        return;
    }
}

int32_t CMouseInterface::PollButtons(int32_t x, int32_t y, bool down, uint8_t* state) {
    uint8_t result = 0;
    int32_t slot = 0;
    if (down) {
        // Where rectangles overlap, the lowest slot wins.
        for (int i = 1; i < MOUSE_INTERFACE_SLOTS; ++i) {
            if (StrictlyInside(buttonRects[i], x, y)) {
                pressedButton = static_cast<int8_t>(i);
                result = 1;
                slot = i;
                break;
            }
        }
    } else if (pressedButton > 0 && StrictlyInside(buttonRects[pressedButton], x, y)) {
        slot = pressedButton;
        pressedButton = 0;
        result = 2;
    }
    if (state) *state = result;
    return slot;
}
