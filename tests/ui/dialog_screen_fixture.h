// A fixture for the dialogs that draw frames, buttons and text: test sprites in the frame and
// button slots, a cleared back buffer, colour counts and clicks through the dialog mouse.
#pragma once
#include <gtest/gtest.h>
#include "core/in_game_fixture.h"
#include "platform/msg.h"

class DialogScreenTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        PutSprite(61, 8, 4, 4);
        PutSprite(71, 42, 4, 4);
        PutSprite(70, 23, 4, 4);
        PutSprite(63, 3, 4, 4);
    }
    static void Fill(CMsg** lines, int count, const char* text = "line") {
        for (int i = 0; i < MAX_TEXT_LINES; ++i) {
            delete lines[i];
            lines[i] = i < count ? new CMsg(0, text, 0) : nullptr;
        }
    }
    void ClearBack() {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0;
        }
    }
    int CountColour(int x1, int y1, int x2, int y2, uint16_t colour) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
        }
        return n;
    }
    CDialogBox& Box(int id) { return game->dialogs[id]; }
};

