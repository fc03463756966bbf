// One character of the account's list.
#include "core/char_info.h"
#include <cstring>

// A new object has gender 0, the mark of an entry without a character, and empty texts.
CCharInfo::CCharInfo()
    : skin(0), gender(0), appr{}, stats{}, level(0), experience(0), apprColour(0), logoutYear(0), logoutMonth(0),
      logoutDay(0), logoutHour(0), logoutMinute(0) {
    std::memset(name, 0, sizeof name);
    std::memset(mapName, 0, sizeof mapName);
}
