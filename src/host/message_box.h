// Message boxes: always written to stderr; shown by the window system when it has a display;
// recorded by the headless back end.
#pragma once
#include "host/win_types.h"

namespace host {

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

}  // namespace host
