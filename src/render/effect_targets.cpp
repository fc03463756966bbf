// Operations the effects call whose own subjects have not landed yet, with empty bodies.
#include "core/game.h"

void CGame::RequestScreenShake(int16_t, int32_t) {}
