// The main menu, the log-in and new-account screens, the version-mismatch and quit screens.
#include "core/game.h"

void CGame::Screen_MainMenu() {}
void CGame::Screen_Quit() {}
void CGame::Screen_Login() {}
void CGame::Screen_CreateAccount() {}
void CGame::Screen_VersionMismatch() {}
