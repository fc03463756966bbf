// Program-wide tables beside the game object that the notifications fill and the overlays, the
// guide map, the skill list and the server panel read.
#pragma once
#include <cstdint>

constexpr int TIMED_EFFECT_COUNT = 64;
constexpr int SKILL_TABLE_SIZE = 60;
constexpr int MONSTER_ID_FIRST = 10000;
constexpr int MONSTER_ID_END = 30000;  // one past the last monster id
constexpr int SPAWN_ICON_MAX = 120;
constexpr int MAP_LABEL_MAX = 60;
constexpr int INFO_PANEL_LINES = 22;

// Timed magic effects by effect type: clock time of the end (0 none) and level.
extern uint32_t timedEffectExpiry[TIMED_EFFECT_COUNT];
extern int16_t timedEffectLevel[TIMED_EFFECT_COUNT];
// Per skill: percent toward the next mastery point, points of the current gain burst and the
// game frame time of the last gain.
extern uint8_t skillProgress[SKILL_TABLE_SIZE];
extern int32_t skillGainSum[SKILL_TABLE_SIZE];
extern uint32_t skillGainTime[SKILL_TABLE_SIZE];

// Monster hit-point reports by object id (entries 10,000..29,999 used); time 0 = no report.
extern uint8_t monsterHpPercent[MONSTER_ID_END];
extern uint32_t monsterHpTime[MONSTER_ID_END];
extern uint16_t lastHpReportId;
extern uint32_t lastHpReportTime;

// Guide-map icons and labels.
extern uint16_t spawnIconX[SPAWN_ICON_MAX];
extern uint16_t spawnIconY[SPAWN_ICON_MAX];
extern uint16_t spawnIconType[SPAWN_ICON_MAX];
extern int32_t spawnIconCount;
extern uint16_t mapLabelX[MAP_LABEL_MAX];
extern uint16_t mapLabelY[MAP_LABEL_MAX];
extern char mapLabelText[MAP_LABEL_MAX][12];
extern int32_t mapLabelCount;

// The last server announcement (at most 200 characters) and when it came.
extern char serverBannerText[256];
extern uint32_t serverBannerTime;

// The server panel: title, and per line a kind character, a label and a value.
extern char infoPanelTitle[64];
extern int32_t infoPanelLineCount;
extern uint8_t infoPanelLineKind[INFO_PANEL_LINES];
extern char infoPanelLabel[INFO_PANEL_LINES][24];
extern char infoPanelValue[INFO_PANEL_LINES][100];

// The player's glory total.
extern int32_t gloryPoints;
