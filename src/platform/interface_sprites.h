// Drawing helpers shared by the screens, dialogs and overlays.
#pragma once

class DXC_ddraw;

// Blends the inclusive rectangle of the back buffer toward the colour (8-bit components) by
// alpha / 256; alpha 0 or less changes nothing, above 255 counts as 255. Cut to the screen.
void BlendFillRect(DXC_ddraw* display, int x1, int y1, int x2, int y2, int r, int g, int b, int alpha);
