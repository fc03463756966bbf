// The guild names of other characters that the caption has asked the server for: a lookup by
// name that re-uses the least recently used entry on a miss.
#include <cstring>
#include "core/game.h"
#include "world/name_field.h"

int CGame::FindGuildNameEntry(const char* name, int* index) {
    for (int i = 0; i < MAX_GUILD_NAME_CACHE; ++i) {
        if (SameCharacterName(guildNameCache[i].charName, name)) {
            guildNameCache[i].time = gameFrameTime;
            *index = i;
            return 1;
        }
    }
    int oldest = 0;
    for (int i = 1; i < MAX_GUILD_NAME_CACHE; ++i) {
        if (guildNameCache[i].time < guildNameCache[oldest].time) oldest = i;
    }
    CGuildNameCacheEntry& entry = guildNameCache[oldest];
    std::memset(entry.guildName, 0, sizeof entry.guildName);
    std::memset(entry.charName, 0, sizeof entry.charName);
    std::memcpy(entry.charName, name, strnlen(name, CHAR_NAME_FIELD));
    entry.time = gameFrameTime;
    entry.rank = -1;
    *index = oldest;
    return 0;
}
