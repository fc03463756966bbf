// Shared set-up of the lobby-screen tests: the game object on the headless host with its main
// window, display and mouse, the in-process sockets, sprites written by the pack writer (each
// frame a solid colour of its own), and helpers that drive frames, the mouse and typed text.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "core/char_info.h"
#include "core/entry.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "kit/fake_sockets.h"
#include "kit/game_fixture.h"
#include "platform/blend_tables.h"
#include "platform/sprite.h"
#include "sprite_pack_writer.h"

class LobbyTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        qvtest::GameTest::SetUp();
        std::filesystem::create_directory("sprites");
        MakeGame();
        OpenMainWindow();
        game->display.displayMode = 2;
        game->display.fullScreen = 0;
        ASSERT_EQ(game->display.CreateDisplay(g_mainWindow), 1);
        ASSERT_EQ(game->mouseInput.OpenMouse(g_mainWindow, nullptr), 1);
        game->mouseInput.SetMouseAcquired(1);
        game->windowActive = 1;
        FillTintTables();
        std::strcpy(game->loginServerAddress, "127.0.0.1");
        game->loginServerPort = 2848;
        game->previewDirection = 4;
        dayNightMode = 0;
    }

    // A sprite of `frames` solid frames of w x h in the slot (any of the 26,300).
    CSprite* PutSprite(int slot, int frames, int w = 6, int h = 6, int pivotX = 0, int pivotY = 0) {
        const std::string name = "t" + std::to_string(slot);
        EXPECT_TRUE(tools::WriteSpritePack("sprites\\" + name + ".pak",
                                           {tools::MakeTestSprite(slot, frames, w, h, 24, pivotX, pivotY)}));
        FILE* f = std::fopen(("sprites/" + name + ".pak").c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        CSprite* s = new CSprite(f, &game->display, name.c_str(), 0, 0);
        std::fclose(f);
        CSprite*& entry = slot < SPRITE_GENERAL_COUNT ? game->sprites[slot]
                          : slot < 26000              ? game->tileSprites[slot - 25000]
                                                      : game->effectSprites[slot - 26000];
        delete entry;
        entry = s;
        return s;
    }

    // The colour a frame of a PutSprite sprite is drawn in.
    static uint16_t Colour(int slot, int frame) { return tools::TestFrameColour565(slot, frame); }
    uint16_t Pixel(int x, int y) const {
        return game->display.backBufferPixels[static_cast<ptrdiff_t>(y) * game->display.pitchPixels + x];
    }
    bool Shows(int slot, int frame, int x, int y) const { return Pixel(x, y) == Colour(slot, frame); }
    std::vector<uint16_t> Capture(int x1, int y1, int x2, int y2) const {
        std::vector<uint16_t> out;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) out.push_back(Pixel(x, y));
        }
        return out;
    }
    // Number of pixels of the rectangle that differ from the colour.
    int CountOther(int x1, int y1, int x2, int y2, uint16_t colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) != colour;
        }
        return n;
    }

    // One frame of the current mode at the clock's time.
    void Frame() { game->RunFrame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Advance(uint32_t ms) { host::AdvanceClock(ms); }
    void EnterMode(int8_t mode) {
        game->frameTime = host::timeGetTime();
        game->SetGameMode(mode);
    }

    // The mouse is read at the next frame's poll.
    void MouseTo(int x, int y) {
        Host().mouse.Move(x - game->mouseInput.cursorX, y - game->mouseInput.cursorY);
        Frame();
    }
    // Pressed and released at (x, y) over two frames.
    void Click(int x, int y) {
        MouseTo(x, y);
        Host().mouse.SetButton(0, true);
        Frame();
        Host().mouse.SetButton(0, false);
        Frame();
    }
    // Typed characters, through the window procedure as the message loop delivers them.
    void Type(const std::string& text) {
        for (unsigned char c : text) MainWindowProc(g_mainWindow, WM_CHAR, c, 1);
    }
    // What the key handlers set on the release of Enter, Esc and the arrows (1 up .. 4 left).
    void PressEnter() { game->enterPressed = 1; }
    void PressEsc() { game->escPressed = 1; }
    void PressArrow(int code) { game->menuKey = static_cast<uint8_t>(code); }

    // One character-list entry in slot 1..4.
    CCharInfo* PutCharacter(int slot, const char* name, int gender = 1, int skin = 1) {
        CCharInfo*& entry = game->charSlots[slot - 1];
        delete entry;
        entry = new CCharInfo;
        std::strncpy(entry->name, name, 10);
        std::strcpy(entry->mapName, "torvale");
        entry->gender = static_cast<int16_t>(gender);
        entry->skin = static_cast<int16_t>(skin);
        entry->level = 7;
        entry->experience = 1234567;
        return entry;
    }

    std::string Code() const { return std::string(game->logResponseCode, 2); }
    // The address and port the current login connection went to.
    std::string LoginAddress() const {
        return game->loginSocket ? sockets.ConnectedAddress(game->loginSocket->socketHandle) : "";
    }
    int LoginPort() const { return game->loginSocket ? sockets.ConnectedPort(game->loginSocket->socketHandle) : 0; }

    kit::FakeSockets sockets;
};
