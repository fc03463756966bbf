// The clickable rectangles of a pre-game screen and the press-and-release logic of its buttons.
#pragma once
#include <cstdint>
#include "host/win_types.h"

constexpr int MOUSE_INTERFACE_SLOTS = 30;

class CMouseInterface {
public:
    // Clears every slot and reads the clock.
    CMouseInterface();
    virtual ~CMouseInterface();
    CMouseInterface(const CMouseInterface&) = delete;
    CMouseInterface& operator=(const CMouseInterface&) = delete;

    // Stores the rectangle in the first free slot 1..29, whose number is the button id; nothing
    // when all are taken.
    void AddButtonRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // state: 1 pressed, 2 clicked (released inside the pressed button), 0 nothing; the result is
    // the slot concerned, or 0.
    int32_t PollButtons(int32_t x, int32_t y, bool down, uint8_t* state);

    RECT* buttonRects[MOUSE_INTERFACE_SLOTS];  // slot 0 unused, null = free
    int8_t pressedButton;
    uint32_t createdTime;
};
