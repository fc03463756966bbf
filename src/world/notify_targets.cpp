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



// Quests, crafting, fishing and slates
void CGame::Notify_FishingStarted(const uint8_t*, int) {}
void CGame::Notify_FishingOdds(const uint8_t*, int) {}
void CGame::Notify_FishingSuccess(const uint8_t*, int) {}
void CGame::Notify_FishingFailed(const uint8_t*, int) {}
void CGame::Notify_FishingInterrupted(const uint8_t*, int) {}
void CGame::Notify_QuestOffer(const uint8_t*, int) {}
void CGame::Notify_QuestState(const uint8_t*, int) {}
void CGame::Notify_QuestCancelled(const uint8_t*, int) {}
void CGame::Notify_QuestCompleted(const uint8_t*, int) {}
void CGame::Notify_QuestOutcome(const uint8_t*, int) {}
void CGame::Notify_ManufactureSuccess(const uint8_t*, int) {}
void CGame::Notify_ManufactureFailed(const uint8_t*, int) {}
void CGame::Notify_SlateInvincible(const uint8_t*, int) {}
void CGame::Notify_SlateMana(const uint8_t*, int) {}
void CGame::Notify_SlateExperience(const uint8_t*, int) {}
void CGame::Notify_SlateEffectEnded(const uint8_t*, int) {}
void CGame::Notify_SlateBerserk(const uint8_t*, int) {}
void CGame::Notify_CraftSuccess(const uint8_t*, int) {}
void CGame::Notify_CraftFailed(const uint8_t*, int) {}
