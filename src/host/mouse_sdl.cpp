// The SDL mouse: relative mode while acquired, so motion arrives as raw deltas and the system
// cursor stays hidden inside the window.
#include <SDL.h>
#include "host/backend_sdl.h"

namespace host {

uint8_t MouseButtonBit(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        case SDL_BUTTON_X1: return 8;
        default: return 0;
    }
}

bool SdlBackend::HasInputFocus() const {
    return window_ && (focusEvent_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS));
}

void SdlBackend::GetCursorPos(int* x, int* y) { SDL_GetGlobalMouseState(x, y); }

bool SdlBackend::AcquireMouse() {
    if (!HasInputFocus()) return false;
    if (!mouseAcquired_) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
        int dx, dy;
        SDL_GetRelativeMouseState(&dx, &dy);  // motion from before the acquire is not reported
        wheelPending_ = 0;
        pressedSinceRead_ = 0;
        mouseAcquired_ = true;
    }
    return true;
}

void SdlBackend::UnacquireMouse() {
    if (!mouseAcquired_) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    mouseAcquired_ = false;
}

bool SdlBackend::ReadMouse(MouseState* state) {
    if (!mouseAcquired_) return false;
    if (!HasInputFocus()) {
        // Another window took the mouse.
        UnacquireMouse();
        return false;
    }
    int dx = 0, dy = 0;
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    *state = MouseState{};
    state->dx = dx;
    state->dy = dy;
    state->wheel = wheelPending_;
    wheelPending_ = 0;
    uint8_t held = pressedSinceRead_;
    pressedSinceRead_ = 0;
    if (buttons & SDL_BUTTON_LMASK) held |= 1;
    if (buttons & SDL_BUTTON_RMASK) held |= 2;
    if (buttons & SDL_BUTTON_MMASK) held |= 4;
    if (buttons & SDL_BUTTON_X1MASK) held |= 8;
    for (int i = 0; i < 4; ++i) state->buttons[i] = (held >> i) & 1 ? 0x80 : 0;
    return true;
}

}  // namespace host
