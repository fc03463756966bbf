// Handlers that the game-message dispatcher and the request builder call, kept here with empty
// bodies until their own subjects give them a file each.
#include "core/game.h"

void CGame::OnChatLine(const char*, int) {}
void CGame::OnMapEntry(const char*, int) {}
void CGame::OnWarehouseWithdrawal(const char*, int) {}
void CGame::OnTravelDestinations(const char*, int) {}
void CGame::OnTravelRefused(const char*, int) {}
void CGame::DispatchNotify(const char*, int) {}
void CGame::OnMotionReply(const char*, int) {}
void CGame::OnObjectMotion(const char*, int) {}
void CGame::OnObjectEnterLeave(const char*, int) {}
void CGame::OnWorldEvent(const char*, int) {}
void CGame::OnInventoryData(const char*, int) {}
void CGame::OnPlayerProfile(const char*, int) {}
void CGame::OnCitizenshipReply(const char*, int) {}
void CGame::OnCellObjectEvent(const char*, int) {}
void CGame::OnArenaBookingReply(const char*, int) {}
void CGame::OnNewsText(const char*, int) {}
void CGame::OnObserverMove(const char*, int) {}
int CGame::HandleChatCommand(const char*) { return 0; }
