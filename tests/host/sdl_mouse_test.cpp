// The SDL back end's mouse, driven by SDL events injected into its queue (dummy video driver).
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include "host/backend_sdl.h"
#include "host/messages.h"

namespace {

class SdlMouseTest : public ::testing::Test {
protected:
    // The order counts: the focus event needs the window's id, and it is pumped before the mouse
    // is acquired.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(backend.Init());
        ASSERT_TRUE(backend.CreateMainWindow("mouse", 0, 0, 800, 600));
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        focus.window.windowID = SDL_GetWindowID(backend.Window());
        Push(focus);
        ASSERT_TRUE(backend.AcquireMouse());
    }
    void TearDown() override { host::ClearMessages(); }

    void Push(SDL_Event event) {
        SDL_PushEvent(&event);
        backend.PumpEvents();
    }
    // Only queues the event, unlike Push, so that a press and its release can be handled by one
    // later pump.
    void Button(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.windowID = SDL_GetWindowID(backend.Window());
        SDL_PushEvent(&e);
    }
    host::MouseState Read() {
        host::MouseState state;
        EXPECT_TRUE(backend.ReadMouse(&state));
        return state;
    }

    host::SdlBackend backend;
};

// Both events are handled before the first read, when the button is already up again. The press
// must still show as 0x80 for exactly one read. The Read at the start takes whatever was pending.
TEST_F(SdlMouseTest, TapBetweenTwoReadsReadsDownThenUp) {
    Read();
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    backend.PumpEvents();
    EXPECT_EQ(Read().buttons[0], 0x80);
    EXPECT_EQ(Read().buttons[0], 0);

    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    backend.PumpEvents();
    host::MouseState right = Read();
    EXPECT_EQ(right.buttons[0], 0);
    EXPECT_EQ(right.buttons[1], 0x80);
    EXPECT_EQ(Read().buttons[1], 0);
}

// The events are pumped before the mouse is acquired again. Pumped afterwards, they would count as
// a normal tap and the test would prove nothing.
TEST_F(SdlMouseTest, PressWhileNotAcquiredIsNotLatched) {
    backend.UnacquireMouse();
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    backend.PumpEvents();
    ASSERT_TRUE(backend.AcquireMouse());
    EXPECT_EQ(Read().buttons[0], 0);
}

TEST_F(SdlMouseTest, WheelKeepsItsUnitsPerNotch) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.wheel.windowID = SDL_GetWindowID(backend.Window());
    Push(wheel);
    // Two notches add up to twice WHEEL_DELTA, and reading takes the movement, so the next read
    // finds 0.
    EXPECT_EQ(Read().wheel, 2 * host::WHEEL_DELTA);
    EXPECT_EQ(Read().wheel, 0);
}

}  // namespace
