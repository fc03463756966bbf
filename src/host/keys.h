// Asynchronous key state, kept by the back ends as key messages are generated.
#pragma once
#include <cstdint>

namespace host {

// Bit 0x8000 set while the key is down (Windows GetAsyncKeyState).
int16_t GetAsyncKeyState(int virtualKey);
void SetKeyDown(int virtualKey, bool down);
void ClearKeyStates();

// The character a key gives on a US layout, 0 when it gives none.
char CharForKey(int virtualKey, bool shift);

}  // namespace host
