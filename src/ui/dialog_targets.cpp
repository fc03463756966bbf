// The handlers of each dialog, reached by id through the dialog routes; empty until each
// dialog family gets its own file.
#include "core/game.h"

void CGame::DlgBoxDraw_CrusadeRoleDlg(int, int) {}
void CGame::DlgBoxClick_CrusadeRoleDlg(int, int) {}
void CGame::DlgBoxDraw_CommanderDlg(int, int) {}
void CGame::DlgBoxClick_CommanderDlg(int, int) {}
void CGame::DlgBoxDraw_ConstructorDlg(int, int) {}
void CGame::DlgBoxClick_ConstructorDlg(int, int) {}
void CGame::DlgBoxDraw_SoldierDlg(int, int) {}
void CGame::DlgBoxClick_SoldierDlg(int, int) {}

// Operations of later subjects that the dialog manager calls.
