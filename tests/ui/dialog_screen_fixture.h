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
    void Step(int x, int y, bool left) {
        Host().mouse.Move(x - game->mouseInput.cursorX, y - game->mouseInput.cursorY);
        Host().mouse.SetButton(0, left);
        Host().mouse.SetButton(1, false);
        int16_t mx = 0, my = 0, wheel = 0;
        uint8_t l = 0, r = 0;
        game->mouseInput.PollMouse(&mx, &my, &wheel, &l, &r);
        game->gameFrameTime = host::timeGetTime();
        game->HandleDialogMouse(mx, my, l, r, 0);
    }
    void ClickIn(int id, int cx, int cy) {
        const int x = game->dialogs[id].x + cx, y = game->dialogs[id].y + cy;
        Step(x, y, true);
        Step(x, y, false);
        host::AdvanceClock(1000);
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

