// Program-wide tables filled by the notifications.
#include "world/notify_tables.h"

// Holds the single definition of each table declared in the header, all starting at zero because
// they have static storage duration.
uint32_t timedEffectExpiry[TIMED_EFFECT_COUNT];
int16_t timedEffectLevel[TIMED_EFFECT_COUNT];
uint8_t skillProgress[SKILL_TABLE_SIZE];
int32_t skillGainSum[SKILL_TABLE_SIZE];
uint32_t skillGainTime[SKILL_TABLE_SIZE];

// Indexed directly by object id without subtracting MONSTER_ID_FIRST, so the first 10,000 entries
// go unused and an id must stay below MONSTER_ID_END.
uint8_t monsterHpPercent[MONSTER_ID_END];
uint32_t monsterHpTime[MONSTER_ID_END];
uint16_t lastHpReportId;
uint32_t lastHpReportTime;

uint16_t spawnIconX[SPAWN_ICON_MAX];
uint16_t spawnIconY[SPAWN_ICON_MAX];
uint16_t spawnIconType[SPAWN_ICON_MAX];
int32_t spawnIconCount;
uint16_t mapLabelX[MAP_LABEL_MAX];
uint16_t mapLabelY[MAP_LABEL_MAX];
char mapLabelText[MAP_LABEL_MAX][12];
int32_t mapLabelCount;

char serverBannerText[256];
uint32_t serverBannerTime;

char infoPanelTitle[64];
int32_t infoPanelLineCount;
uint8_t infoPanelLineKind[INFO_PANEL_LINES];
char infoPanelLabel[INFO_PANEL_LINES][24];
char infoPanelValue[INFO_PANEL_LINES][100];

int32_t gloryPoints;
