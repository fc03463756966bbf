// The start-up sequence.
#include "core/game.h"

int CGame::StartUp(HWND, HINSTANCE, const char*) { return 1; }
