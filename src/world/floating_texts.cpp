// Chat history and floating texts.
#include "core/game.h"

void CGame::ExpireFloatingTexts() {}
