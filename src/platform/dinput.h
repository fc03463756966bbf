// The mouse device.
#pragma once

class DXC_dinput {
public:
    virtual ~DXC_dinput() = default;
    // Acquires (1) or releases (0) the mouse; nothing before the device exists.
    void SetMouseAcquired(int acquire) { acquired = acquire; }

    int acquired = 0;
};
