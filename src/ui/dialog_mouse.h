// Results of CGame::HandleDialogMouse: what the mouse command processor does after the dialog
// step of a frame.
#pragma once

// The mouse work of this frame ends here.
constexpr int DIALOG_MOUSE_DONE = 0;
// The world commands follow.
constexpr int DIALOG_MOUSE_WORLD = 1;
// The left button is held on a dialog: only a walk or run in progress is carried on.
constexpr int DIALOG_MOUSE_HELD = 2;
// A new left press outside every dialog (leftButtonState is now 1): the icon-bar spot is
// tested, then the world commands follow.
constexpr int DIALOG_MOUSE_PRESSED_OUTSIDE = 3;
