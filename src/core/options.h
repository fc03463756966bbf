// Program-wide option values read from the options file at construction.
#pragma once
#include <cstdint>

extern int optDisplayMode;  // 0 full screen, 1 borderless, 2 window
extern int optSmoothing;
extern int optModernFont;
extern int optHpBars;
extern int optTargetBar;
extern int optTargetCircle;
extern int optEffectTimers;
extern int optMinimapIcons;
extern int optGrid;
extern int optShowFps;
// Asks the next frame to rebuild the display.
extern int displayChangePending;
// 0 until set, 1 day, 2 night.
extern uint8_t dayNightMode;
