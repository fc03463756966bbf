// Drawing operations the figure drawers call whose own drawing lands with the captions, auras and
// focus marker; empty until then.
#include "core/game.h"

void CGame::DrawFocusMarker(int, int, int) {}
void CGame::DrawTargetEllipse(int, int) {}
void CGame::DrawMonsterCaption(int16_t, int16_t) {}
void CGame::DrawPlayerCaption(int16_t, int16_t) {}
void CGame::DrawStatusAuras(int16_t, int16_t, uint32_t) {}
void CGame::DrawFrontAura(int16_t, int16_t, uint32_t) {}
void CGame::DrawCompanionAngel(int, int, int, int8_t, uint32_t) {}
void CGame::AdjustWeaponGlare(int, int, int&) {}
