// The handlers of each dialog, reached by id through the dialog routes; empty until each
// dialog family gets its own file.
#include "core/game.h"

void CGame::DlgBoxDraw_FishingDlg(int, int) {}
void CGame::DlgBoxClick_FishingDlg(int, int) {}
void CGame::DlgBoxDraw_CrusadeRoleDlg(int, int) {}
void CGame::DlgBoxClick_CrusadeRoleDlg(int, int) {}
void CGame::DlgBoxDraw_ItemUpgradeDlg(int, int) {}
void CGame::DlgBoxClick_ItemUpgradeDlg(int, int) {}
void CGame::DlgBoxDrop_ItemUpgradeDlg() {}
void CGame::DlgBoxDraw_CommanderDlg(int, int) {}
void CGame::DlgBoxClick_CommanderDlg(int, int) {}
void CGame::DlgBoxDraw_ConstructorDlg(int, int) {}
void CGame::DlgBoxClick_ConstructorDlg(int, int) {}
void CGame::DlgBoxDraw_SoldierDlg(int, int) {}
void CGame::DlgBoxClick_SoldierDlg(int, int) {}
void CGame::DlgBoxDraw_SlateCombineDlg(int, int) {}
void CGame::DlgBoxClick_SlateCombineDlg(int, int) {}
void CGame::DlgBoxDrop_SlateCombineDlg() {}
void CGame::DlgBoxDraw_ItemFusionDlg(int, int) {}
void CGame::DlgBoxClick_ItemFusionDlg(int, int) {}
void CGame::DlgBoxDrop_ItemFusionDlg(int) {}

// Operations of later subjects that the dialog manager calls.
