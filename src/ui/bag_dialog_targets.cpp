// Operations of later subjects that the bag and character dialogs call; empty until built.
#include "core/game.h"

int CGame::ShouldConfirmDrop(const char*) { return 1; }
