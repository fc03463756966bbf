// The mouse device: the system mouse read as relative motion, with the program's own cursor
// position clamped to the 800 x 600 screen and a wheel value that stays until a reader takes it.
#pragma once
#include <cstdint>
#include "host/win_types.h"

// The mouse state of one read: motion, wheel (120 per notch) and four buttons (non-zero = held).
struct DIMOUSESTATE {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    uint8_t rgbButtons[4];
};

class DXC_dinput {
public:
    DXC_dinput();
    virtual ~DXC_dinput();

    // Opens the system mouse; 1, or 0 when it cannot be set up.
    int OpenMouse(HWND window, HINSTANCE instance);
    // 1: acquires the mouse and reads it once, dropping the motion; any other value releases it.
    // Nothing before the device is open.
    void SetMouseAcquired(int on);
    // Once per frame: moves the cursor by the motion since the last poll and reports it with the
    // wheel value and the two buttons. A failed read re-acquires and leaves every output as it was.
    void PollMouse(int16_t* x, int16_t* y, int16_t* wheel, uint8_t* left, uint8_t* right);

    DIMOUSESTATE mouseState;
    int directInput;  // 1 once the input system is open
    int mouseDevice;  // 1 once the system mouse is open
    int16_t cursorX;
    int16_t cursorY;
    int16_t wheelDelta;
};
