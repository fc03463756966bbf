// Operations and tables of later subjects that the in-game frame uses; placeholders until their
// subjects land.
#include "core/in_game_targets.h"
#include "core/game.h"

uint8_t monsterHpPercent[OBJECT_TABLE_SIZE];
uint32_t monsterHpTime[OBJECT_TABLE_SIZE];
uint16_t objectOwnerType[OBJECT_TABLE_SIZE];
char serverBannerText[SERVER_BANNER_SIZE];
uint32_t serverBannerTime;
uint32_t timedEffectExpiry[TIMED_EFFECT_TYPES];
int16_t timedEffectLevel[TIMED_EFFECT_TYPES];

void CGame::DrawFloatingTexts() {}
