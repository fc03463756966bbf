// Operations and tables of later subjects that the in-game frame uses; placeholders until their
// subjects land.
#include "core/in_game_targets.h"
#include "core/game.h"
#include "host/clock.h"
#include "world/map_data.h"

uint8_t monsterHpPercent[OBJECT_TABLE_SIZE];
uint32_t monsterHpTime[OBJECT_TABLE_SIZE];
uint16_t objectOwnerType[OBJECT_TABLE_SIZE];
char serverBannerText[SERVER_BANNER_SIZE];
uint32_t serverBannerTime;
uint32_t timedEffectExpiry[TIMED_EFFECT_TYPES];
int16_t timedEffectLevel[TIMED_EFFECT_TYPES];

void CGame::ProcessMouseCommands(int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t) {}
void CGame::DrawFloatingTexts() {}

// An empty window: nothing steps, and a change is reported once more than 40 ms passed since
// the last one.
int CMapData::AdvanceAnimations(const char*, int, int) {
    static uint32_t activityClock;
    static bool activityClockSet;
    const uint32_t now = host::timeGetTime();
    if (!activityClockSet) {
        activityClock = now;
        activityClockSet = true;
    }
    if (now - activityClock > 40) {
        activityClock = now;
        return -1;
    }
    return 0;
}
