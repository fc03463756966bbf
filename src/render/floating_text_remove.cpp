// Removing the floating texts of one object.
#include "core/game.h"
#include "platform/msg.h"

void CGame::RemoveFloatingTexts(int objectId) {
    for (int i = 1; i < MAX_FLOATING_TEXTS; ++i) {
        if (floatingTexts[i] && floatingTexts[i]->objectId == objectId) {
            delete floatingTexts[i];
            floatingTexts[i] = nullptr;
        }
    }
}
