// The crusade duty dialogs and war banners.
#include "core/game.h"
#include "core/message_ids.h"

// Asks for the war structures of the central map; the answer is a structure-list notice.
void CGame::RequestCrusadeStructures(int value) {
    SendRequest(MSG_COMMAND, CMD_CRUSADE_STRUCTURES, 0, value, 0, 0, "centrevale", 0);
}
void CGame::Notify_CrusadeNotice(int) {}
void CGame::Notify_CrusadeLocationNotice(int) {}
