// The war report pages.
#include "core/game.h"

void CGame::Notify_StrikeDamageReport(const char*, int, int, int, int, const int*) {}
void CGame::Notify_HolyWarResult(int) {}
