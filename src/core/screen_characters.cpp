// The character select, in-use, delete and password screens.
#include "core/game.h"

void CGame::Screen_SelectCharacter() {}
void CGame::Screen_CharacterInUse() {}
void CGame::Screen_DeleteCharacter() {}
void CGame::Screen_ChangePassword() {}
