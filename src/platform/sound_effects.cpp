// Sound effects by distance and pan.
#include "core/game.h"

void CGame::PlaySoundEffect(char, int, int, int) {}
