// Visual effects: drawing and lights.
#include "core/game.h"

void CGame::DrawEffectLights() {}
void CGame::DrawEffectSprites() {}
