// The system mouse as a relative device: motion since the last read, the wheel in units of
// WHEEL_DELTA per notch and four button bytes (0x80 while held), readable only while acquired.
#pragma once
#include <cstdint>

namespace host {

constexpr int WHEEL_DELTA = 120;

struct MouseState {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    uint8_t buttons[4] = {};
};

// The headless mouse, driven by tests. Input made while it is not acquired is lost, as with an
// exclusive device that another window holds.
struct HeadlessMouse {
    // Test controls
    bool openFails = false;
    bool acquireFails = false;
    int cursorX = 0;  // the system cursor position reported at open
    int cursorY = 0;
    void Move(int dx, int dy);
    void TurnWheel(int notches);
    void SetButton(int button, bool down);
    // Another window takes the mouse: reads fail until it is acquired again.
    void Lose();
    bool Acquired() const { return acquired_; }
    int acquireCount = 0;

    // Back-end side
    bool Acquire();
    void Unacquire();
    bool Read(MouseState* state);

private:
    bool acquired_ = false;
    MouseState pending_;
};

}  // namespace host
