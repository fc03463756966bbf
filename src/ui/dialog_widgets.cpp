// Pixel widgets of the panel-style dialogs.
#include "ui/dialog_widgets.h"
#include "platform/ddraw.h"

namespace {

constexpr int SWITCH_WIDTH = 30;
constexpr int SWITCH_HEIGHT = 12;
constexpr int KNOB_WIDTH = 10;

// Coordinates far off the screen are held to a range the plotter still skips, so that narrowing
// them to 16 bits never brings them back onto the screen.
int16_t Held(int v) { return static_cast<int16_t>(v < -1 ? -1 : v > 10000 ? 10000 : v); }

void Plot(DXC_ddraw& display, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    display.PlotPixel(Held(x), Held(y), r, g, b);
}

}  // namespace

void DrawRectOutline(DXC_ddraw& display, int x1, int y1, int x2, int y2, uint8_t r, uint8_t g, uint8_t b) {
    for (int x = x1; x <= x2; ++x) {
        Plot(display, x, y1, r, g, b);
        Plot(display, x, y2, r, g, b);
    }
    for (int y = y1; y <= y2; ++y) {
        Plot(display, x1, y, r, g, b);
        Plot(display, x2, y, r, g, b);
    }
}

void DrawToggleSwitch(DXC_ddraw& display, int x, int y, int on) {
    for (int row = 0; row < SWITCH_HEIGHT; ++row) {
        for (int col = 0; col < SWITCH_WIDTH; ++col) {
            const bool border = row == 0 || row == SWITCH_HEIGHT - 1 || col == 0 || col == SWITCH_WIDTH - 1;
            if (border) Plot(display, x + col, y + row, 25, 15, 8);
            else if (on) Plot(display, x + col, y + row, 225, 170, 70);
            else Plot(display, x + col, y + row, 70, 55, 45);
        }
    }
    const int knobLeft = on ? x + 18 : x + 2;
    for (int row = 2; row <= 9; ++row) {
        for (int col = 0; col < KNOB_WIDTH; ++col) Plot(display, knobLeft + col, y + row, 245, 235, 215);
    }
}
