// Operations of other subjects that the spell and skill dialogs call.
#pragma once

class DXC_ddraw;

// The one-pixel outline of the inclusive rectangle in the 8-bit colour (r, g, b).
void DrawRectOutline(DXC_ddraw* display, int x1, int y1, int x2, int y2, int r, int g, int b);
