// Keys reported to the program as the window system reports them: the asynchronous key state
// follows each key, and a key goes as a system-key message while Alt is down (and F10 always).
#pragma once

namespace qvtest {

// Posts the key's down or up message to the main window; nothing is dispatched yet.
void PostKeyDown(int virtualKey);
void PostKeyUp(int virtualKey);
// Runs the message loop (fetch, translate, dispatch) until no message is left.
void PumpMessages();
// The key goes down (or up) and the loop runs, as a person's separate movements.
void PressKey(int virtualKey);
void ReleaseKey(int virtualKey);
// Down and up.
void TapKey(int virtualKey);
// The key tapped while the modifier (VK_SHIFT, VK_CONTROL or VK_MENU) is held.
void TapKeyWith(int modifier, int virtualKey);

}  // namespace qvtest
