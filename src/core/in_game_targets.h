// Program-wide tables that the notifications and the world pass fill and the in-game overlays
// read. Placeholders until their subjects land.
#pragma once
#include <cstdint>

constexpr int OBJECT_TABLE_SIZE = 30000;
constexpr int TIMED_EFFECT_TYPES = 64;
constexpr int SERVER_BANNER_SIZE = 256;

extern uint8_t monsterHpPercent[OBJECT_TABLE_SIZE];   // last reported hit points in percent
extern uint32_t monsterHpTime[OBJECT_TABLE_SIZE];     // time of that report, 0 none
extern uint16_t objectOwnerType[OBJECT_TABLE_SIZE];   // owner type recorded by the world pass
extern char serverBannerText[SERVER_BANNER_SIZE];
extern uint32_t serverBannerTime;                     // 0 none
extern uint32_t timedEffectExpiry[TIMED_EFFECT_TYPES];  // end time by effect type, 0 none
extern int16_t timedEffectLevel[TIMED_EFFECT_TYPES];
