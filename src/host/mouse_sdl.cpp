// The SDL mouse: relative mode while acquired, so motion arrives as raw deltas and the system
// cursor stays hidden inside the window.
#include <SDL.h>
#include "host/backend_sdl.h"

namespace host {

void SdlBackend::GetCursorPos(int* x, int* y) { SDL_GetGlobalMouseState(x, y); }

bool SdlBackend::AcquireMouse() {
    if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) return false;
    if (!mouseAcquired_) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
        int dx, dy;
        SDL_GetRelativeMouseState(&dx, &dy);  // motion from before the acquire is not reported
        wheelPending_ = 0;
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
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) {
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
    state->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    state->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    state->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
    state->buttons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    return true;
}

}  // namespace host
