// Pixel widgets of the panel-style dialogs: one-pixel outlines and on/off switches.
#pragma once
#include <cstdint>

class DXC_ddraw;

// The outline of the inclusive rectangle (x1, y1)..(x2, y2) in the 8-bit colour (r, g, b);
// pixels off the screen are skipped by the plotter.
void DrawRectOutline(DXC_ddraw& display, int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b);
// A 30 x 12 switch at (x, y) with its knob on the right when on, on the left when off.
void DrawToggleSwitch(DXC_ddraw& display, int x, int y, int on);
