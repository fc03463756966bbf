// The dialog manager: opening and closing dialogs.
#include "core/game.h"

void CGame::OpenDialog(int, int8_t, int, int, const char*) {}
void CGame::CloseDialog(int) {}
