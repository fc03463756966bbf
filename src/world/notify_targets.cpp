// Handlers of the notices of neighbouring subjects that the notification dispatcher calls, kept
// here with empty bodies until their own subjects give them a file each.
#include "core/game.h"


// Bag items
void CGame::Notify_ItemAcquired(const uint8_t*, int) {}
void CGame::Notify_ItemBought(const uint8_t*, int) {}
void CGame::Notify_ItemWornOut(const uint8_t*, int) {}
void CGame::Notify_ItemStored(const uint8_t*, int) {}
void CGame::Notify_ItemGivenToNpc(const uint8_t*, int) {}
void CGame::Notify_ItemDropped(const uint8_t*, int) {}
void CGame::Notify_ItemConsumed(const uint8_t*, int) {}
void CGame::Notify_ItemCountUpdate(const uint8_t*, int) {}
void CGame::Notify_SellRefused(const uint8_t*, int) {}
void CGame::Notify_SellQuote(const uint8_t*, int) {}
void CGame::Notify_RepairRefused(const uint8_t*, int) {}
void CGame::Notify_RepairQuote(const uint8_t*, int) {}
void CGame::Notify_RepairDone(const uint8_t*, int) {}
void CGame::Notify_BagPositions(const uint8_t*, int) {}
void CGame::Notify_EquipReleased(const uint8_t*, int) {}
void CGame::Notify_GiveFailedDropped(const uint8_t*, int) {}
void CGame::Notify_ItemGivenToPlayer(const uint8_t*, int) {}
void CGame::Notify_ItemsThrownAway(const uint8_t*, int) {}
void CGame::Notify_ItemDyed(const uint8_t*, int) {}
void CGame::Notify_ItemUpgradeResult(const uint8_t*, int) {}
void CGame::Notify_ItemUpgradePossible(const uint8_t*, int) {}
void CGame::Notify_ItemRecordSet(const uint8_t*, int) {}
void CGame::Notify_ItemUpgradeFailed(const uint8_t*, int) {}
void CGame::Notify_ReleaseRefused(const uint8_t*, int) {}
void CGame::Notify_RepairAllResult(const uint8_t*, int) {}

// Magic, skills and special abilities
void CGame::Notify_SpellLearned(const uint8_t*, int) {}
void CGame::Notify_SpellLearnFailed(const uint8_t*, int) {}
void CGame::Notify_SkillLearned(const uint8_t*, int) {}
void CGame::Notify_SkillMasteryChanged(const uint8_t*, int) {}
void CGame::Notify_EffectStarted(const uint8_t*, int) {}
void CGame::Notify_EffectEnded(const uint8_t*, int) {}
void CGame::Notify_SkillUseResult(const uint8_t*, int) {}
void CGame::Notify_SkillInUse(const uint8_t*, int) {}
void CGame::Notify_SpecialAbilityReady(const uint8_t*, int) {}
void CGame::Notify_SpecialAbilityStatus(const uint8_t*, int) {}
void CGame::Notify_MagicSkillTables(const uint8_t*, int) {}
void CGame::Notify_TimedEffect(const uint8_t*, int) {}
void CGame::Notify_SkillProgress(const uint8_t*, int) {}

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

