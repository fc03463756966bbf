// The item fusion dialog.
#include "core/game.h"

void CGame::Notify_FusionResult(int, uint32_t, int, int) {}
