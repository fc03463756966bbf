// The crusade duty dialogs and war banners.
#include "core/game.h"

void CGame::RequestCrusadeStructures(int) {}
void CGame::Notify_CrusadeNotice(int) {}
void CGame::Notify_CrusadeLocationNotice(int) {}
