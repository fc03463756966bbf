// Weather: rain and snow particles.
#include "core/game.h"

void CGame::DrawWeather() {}
void CGame::StepWeather() {}
void CGame::SetWeather(int, int) {}
