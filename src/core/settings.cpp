// The options file and the registry settings.
#include "core/game.h"
#include "core/settings.h"

void CGame::ReadRegistrySettings() {}
void CGame::WriteRegistrySettings() {}
void ReadOptionsFile() {}
