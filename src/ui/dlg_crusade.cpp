// The crusade duty dialogs and war banners.
#include <cstdio>
#include "core/game.h"
#include "core/message_ids.h"

// Asks for the war structures of the central map; the answer is a structure-list notice.
void CGame::RequestCrusadeStructures(int value) {
    SendRequest(MSG_COMMAND, CMD_CRUSADE_STRUCTURES, 0, value, 0, 0, "centrevale", 0);
}

// The war notices on the top banner: a line of the game message list for some seconds.
void CGame::Notify_CrusadeNotice(int kind) {
    struct Banner {
        int line, seconds;
    };
    static constexpr Banner BANNERS[] = {{0, 5}, {10, 10}, {91, 5}, {11, 10}};
    if (kind < 1 || kind > 4) return;
    ShowTopBanner(GameMessageLine(BANNERS[kind - 1].line), BANNERS[kind - 1].seconds);
}

void CGame::Notify_CrusadeLocationNotice(int kind) {
    if (kind == 1) {
        ShowTopBanner(GameMessageLine(18), 5);
    } else if (kind == 2) {
        char banner[128];
        std::snprintf(banner, sizeof banner, "%s XY(%d, %d)", GameMessageLine(19), warBuildX, warBuildY);
        ShowTopBanner(banner, 5);
    } else if (kind == 3 || kind == 4) {
        ShowTopBanner(GameMessageLine(20), 5);
    }
}
