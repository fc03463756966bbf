// Handlers of the notices of neighbouring subjects that the notification dispatcher calls, kept
// here with empty bodies until their own subjects give them a file each.
#include "core/game.h"


// Guild, party, exchange and other players
void CGame::Notify_GuildJoinApproved(const uint8_t*, int) {}
void CGame::Notify_GuildJoinRefused(const uint8_t*, int) {}
void CGame::Notify_GuildLeaveApproved(const uint8_t*, int) {}
void CGame::Notify_GuildLeaveRefused(const uint8_t*, int) {}
void CGame::Notify_GuildJoinRequest(const uint8_t*, int) {}
void CGame::Notify_GuildLeaveRequest(const uint8_t*, int) {}
void CGame::Notify_GuildDissolved(const uint8_t*, int) {}
void CGame::Notify_GuildFull(const uint8_t*, int) {}
void CGame::Notify_GuildMemberJoined(const uint8_t*, int) {}
void CGame::Notify_GuildMemberLeft(const uint8_t*, int) {}
void CGame::Notify_ChatBan(const uint8_t*, int) {}
void CGame::Notify_EvaluationRefused(const uint8_t*, int) {}
void CGame::Notify_Evaluation(const uint8_t*, int) {}
void CGame::Notify_ExchangeOpened(const uint8_t*, int) {}
void CGame::Notify_ExchangeItemAdded(const uint8_t*, int) {}
void CGame::Notify_ExchangeCancelled(const uint8_t*, int) {}
void CGame::Notify_ExchangeDone(const uint8_t*, int) {}
void CGame::Notify_PartyDialogState(const uint8_t*, int) {}
void CGame::Notify_PartyInvitation(const uint8_t*, int) {}
void CGame::Notify_PartyStatus(const uint8_t*, int) {}
void CGame::Notify_GuildNameInfo(const uint8_t*, int) {}
void CGame::Notify_PlayerLocation(int, const uint8_t*, int) {}
void CGame::Notify_WhisperTarget(int, const uint8_t*, int) {}

// War events
void CGame::Notify_EnergySphereDropped(const uint8_t*, int) {}
void CGame::Notify_EnergySphereGoal(const uint8_t*, int) {}
void CGame::Notify_CrusadeState(const uint8_t*, int) {}
void CGame::Notify_MoveRestricted(const uint8_t*, int) {}
void CGame::Notify_MeteorStrike(const uint8_t*, int) {}
void CGame::Notify_CrusadePoints(const uint8_t*, int) {}
void CGame::Notify_CrusadeLocations(const uint8_t*, int) {}
void CGame::Notify_PortalPosition(const uint8_t*, int) {}
void CGame::Notify_PortalRemoved(const uint8_t*, int) {}
void CGame::Notify_HolyWarValues(const uint8_t*, int) {}
void CGame::Notify_CrusadeStructures(const uint8_t*, int, int) {}

