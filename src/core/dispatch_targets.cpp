// Handlers that the game-message dispatcher and the request builder call, kept here with empty
// bodies until their own subjects give them a file each.
#include "core/game.h"

void CGame::OnChatLine(const uint8_t*, int) {}
void CGame::OnMapEntry(const uint8_t*, int) {}
void CGame::OnWarehouseWithdrawal(const uint8_t*, int) {}
void CGame::OnTravelDestinations(const uint8_t*, int) {}
void CGame::OnTravelRefused(const uint8_t*, int) {}
void CGame::DispatchNotify(const uint8_t*, int) {}
void CGame::OnObjectMotion(const uint8_t*, int) {}
void CGame::OnObjectEnterLeave(const uint8_t*, int) {}
void CGame::OnWorldEvent(const uint8_t*, int) {}
void CGame::OnInventoryData(const uint8_t*, int) {}
void CGame::OnPlayerProfile(const uint8_t*, int) {}
void CGame::OnCitizenshipReply(const uint8_t*, int) {}
void CGame::OnCellObjectEvent(const uint8_t*, int) {}
void CGame::OnArenaBookingReply(const uint8_t*, int) {}
void CGame::OnNewsText(const uint8_t*, int) {}
void CGame::OnObserverMove(const uint8_t*, int) {}
