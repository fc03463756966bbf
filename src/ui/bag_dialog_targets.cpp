// Operations of later subjects that the bag and character dialogs call; empty until built.
#include "core/game.h"

int CGame::LookUpObjectAt(int, int, char* name, int16_t*, uint32_t*, uint16_t*) {
    if (name) name[0] = 0;
    return 0;
}

int CGame::ShouldConfirmDrop(const char*) { return 1; }
