/*
 * Gives the program-wide option values their storage and their starting value of zero.
 */
#include "core/options.h"

int optDisplayMode = 0;
int optSmoothing = 0;
int optModernFont = 0;
int optHpBars = 0;
int optTargetBar = 0;
int optTargetCircle = 0;
int optEffectTimers = 0;
int optMinimapIcons = 0;
int optGrid = 0;
int optShowFps = 0;
int displayChangePending = 0;
uint8_t dayNightMode = 0;
