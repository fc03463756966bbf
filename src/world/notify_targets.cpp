// Handlers of the notices of neighbouring subjects that the notification dispatcher calls, kept
// here with empty bodies until their own subjects give them a file each.
#include "core/game.h"

// Quests, crafting, fishing and slates
