// Floating texts and event lines on screen.
#include "core/game.h"

void CGame::DrawEventLines(uint32_t) {}
void CGame::DrawFloatingText(int, int, int, int) {}
