// Shared set-up of the world-drawing tests: the lobby fixture's game on the headless host with
// its display, sprites written by the pack writer and a cleared back buffer.
#pragma once
#include "core/lobby_fixture.h"

class RenderTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        game->display.ClearBackBuffer();
    }
    // Number of pixels of the rectangle that are not black.
    int CountLit(int x1, int y1, int x2, int y2) const { return CountOther(x1, y1, x2, y2, 0); }
    // The topmost row of the rectangle with a lit pixel, -1 when none.
    int TopLitRow(int x1, int y1, int x2, int y2) const {
        for (int y = y1; y <= y2; ++y) {
            if (CountLit(x1, y, x2, y) > 0) return y;
        }
        return -1;
    }
};
