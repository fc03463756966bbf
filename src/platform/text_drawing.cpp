// Text drawing of the interface.
#include "core/game.h"

void CGame::DrawUiTextCentred(int, int, int, const char*, uint8_t, uint8_t, uint8_t) {}

void CGame::DrawBitmapTextInFont(int, int, const char*, int16_t, int16_t, int16_t, int, int) {}
