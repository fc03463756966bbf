/*
 * Turns SDL's window system events into the Windows messages and virtual-key codes the program
 * works with. Init has to succeed before a window is created. PumpEvents and WaitEvents then pass
 * SDL events to HandleEvent, which posts messages to MainWindow() or, for the mouse, gathers
 * presses and wheel movement in members until they are read. Text is UTF-8 on SDL's side and code
 * page 949 on the program's, so it is converted on the way through.
 */
#include "host/backend_sdl.h"
#include <SDL.h>
#include <cstdio>
#include <string>
#include "host/codepage.h"
#include "host/ime.h"
#include "host/display.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window.h"

namespace host {

SdlBackend::~SdlBackend() {
    // The window has to go while the video subsystem still runs, so this comes before the quit.
    DestroyMainWindow();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Init() {
    // Must be set before the subsystems start: otherwise SDL takes over SIGINT and SIGTERM and
    // turns them into SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Kept as a copy, because SDL's own error text is overwritten by later errors.
        initError_ = SDL_GetError();
        return false;
    }
    initialised_ = true;
    wakeEvent_ = SDL_RegisterEvents(1);
    return true;
}

bool SdlBackend::CreateMainWindow(const char* title, int x, int y, int width, int height) {
    window_ = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window_) return false;
    SDL_ShowCursor(SDL_DISABLE);
    // Without text input started, SDL sends no SDL_TEXTINPUT events and typed characters would not
    // arrive.
    SDL_StartTextInput();
    return true;
}

void SdlBackend::DestroyMainWindow() {
    // The renderer belongs to the window, so it is destroyed first. With no window the rest does
    // nothing, which lets the destructor call this again.
    DestroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void SdlBackend::ScreenMetrics(int* width, int* height) const {
    // The preset 800 x 600 stands when neither query can fill in the rectangle.
    SDL_Rect usable{0, 0, 800, 600};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    *width = usable.w;
    *height = usable.h;
}

void SdlBackend::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(&event);
}

void SdlBackend::WaitEvents(int timeoutMs) {
    SDL_Event event;
    // Handles one event at most; others stay queued for the next call or for PumpEvents. On a
    // timeout nothing is handled.
    if (SDL_WaitEventTimeout(&event, timeoutMs)) HandleEvent(&event);
}

void SdlBackend::Wake() {
    SDL_Event event{};
    // HandleEvent has no case for this type, so the event's one effect is to end a wait in
    // WaitEvents.
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

void SdlBackend::ShowMessageBox(const char* text, const char* caption, UINT flags) {
    // Goes to stderr first, in the caller's own bytes, so the message is on record even if no box
    // can be shown.
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    std::string utf8Text = Cp949ToUtf8(text ? text : "");
    std::string utf8Caption = Cp949ToUtf8(caption ? caption : "");
    Uint32 kind = (flags & MB_ICONERROR) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(kind, utf8Caption.c_str(), utf8Text.c_str(), window_);
}

static LPARAM KeyLParam(const SDL_KeyboardEvent& key, bool up) {
    // Packs lParam as Windows does: repeat count 1 in the low word, scan code (SDL's numbering)
    // from bit 16, bit 30 for a key that was already down, bit 31 for a release. With scan code 4,
    // a first press gives 0x00040001 and the release 0xC0040001.
    LPARAM l = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
    if (key.keysym.mod & KMOD_ALT) l |= KF_ALTDOWN_BIT;
    if (key.repeat || up) l |= static_cast<LPARAM>(1) << 30;
    if (up) l |= static_cast<LPARAM>(1) << 31;
    return l;
}

void SdlBackend::HandleEvent(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    HWND window = MainWindow();
    switch (event.type) {
        case SDL_QUIT:
            PostMessage(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) PostMessage(window, WM_CLOSE, 0, 0);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focusEvent_ = true;
                PostMessage(window, WM_ACTIVATEAPP, 1, 0);
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focusEvent_ = false;
                // Leaving exclusive full screen takes the screen surfaces away, as on Windows.
                if (fullScreen_) LoseSurfaces(true);
                // Releases that happen while another window has the focus are not reported here,
                // so a key held now would otherwise stay down.
                ClearKeyStates();
                PostMessage(window, WM_ACTIVATEAPP, 0, 0);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool up = event.type == SDL_KEYUP;
            int vk = VirtualKeyFromSdl(event.key.keysym.sym);
            // A key without a virtual-key code changes no key state and posts no message.
            if (!vk) break;
            SetKeyDown(vk, !up);
            // The key itself is checked too, as the modifier bits may no longer hold Alt when Alt
            // is released. Alt+Enter thus arrives as WM_SYSKEYDOWN with VK_RETURN.
            bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
            UINT message = (alt || vk == VK_F10) ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
            PostMessage(window, message, static_cast<WPARAM>(vk), KeyLParam(event.key, up));
            break;
        }
        case SDL_TEXTEDITING:
            PostImeComposition(Utf8ToCp949(event.edit.text));
            break;
        case SDL_TEXTINPUT:
            PostTypedText(Utf8ToCp949(event.text.text));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Remembers the press even if the button is released before the next read.
            if (mouseAcquired_) pressedSinceRead_ |= MouseButtonBit(event.button.button);
            break;
        case SDL_MOUSEWHEEL:
            if (mouseAcquired_) {
                // A flipped wheel reports its direction reversed, so the sign is turned back. Two
                // notches away from the user add 2 * 120 = 240.
                int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                wheelPending_ += notches * WHEEL_DELTA;
            }
            break;
        default:
            break;
    }
}

int VirtualKeyFromSdl(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 has its own case below. Keypad 3 gives
    // VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD3.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        // Left and right modifiers share one general code, so callers cannot tell them apart.
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_PERIOD: return VK_DECIMAL;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDLK_SCROLLLOCK: return VK_SCROLL;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
    }
}

}  // namespace host
