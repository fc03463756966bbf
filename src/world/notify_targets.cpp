// Handlers of the notices of neighbouring subjects that the notification dispatcher calls, kept
// here with empty bodies until their own subjects give them a file each.
#include "core/game.h"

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
