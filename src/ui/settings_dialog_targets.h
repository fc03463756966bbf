// The server panel's contents, filled by the panel notification. Stand-ins until the
// notification tables land; they then come from there with the same names and types.
#pragma once
#include <cstdint>

constexpr int INFO_PANEL_LINES = 22;

extern char infoPanelTitle[64];
extern int32_t infoPanelLineCount;
extern uint8_t infoPanelLineKind[INFO_PANEL_LINES];
extern char infoPanelLabel[INFO_PANEL_LINES][24];   // the chat command a click sends; empty = none
extern char infoPanelValue[INFO_PANEL_LINES][100];  // the text shown
