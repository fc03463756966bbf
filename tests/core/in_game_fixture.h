// Shared set-up of the in-game frame tests: the lobby fixture's game object with a map model, a
// ready game connection and the in-game mode; helpers that paint a background where the ground
// would be, run frames with or without a change of the world, and read the requests sent.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "core/command_line.h"
#include "core/in_game_frame.h"
#include "core/in_game_targets.h"
#include "core/options.h"
#include "kit/ready_connection.h"
#include "kit/sent_request.h"
#include "lobby_fixture.h"
#include "world/map_data.h"

class InGameTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        game->mapData = new CMapData(game);
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        sockets.ClearSent(game->gameSocket->socketHandle);
        std::strcpy(game->playerName, "Hero");
        game->logoutCountdown = -1;
        game->restartCountdown = -1;
        game->torvaleBuildings = game->kessraBuildings = game->torvaleFlags = game->kessraFlags = -1;
        game->gateX = game->gateY = -1;
        game->mapIndex = -1;
        game->glareRising = 1;
        for (CSellEntry& e : game->sellList) e.bagIndex = -1;
        for (CExchangeSlot& s : game->exchangeSlots) s.sprite = -1;
        ClearProgramWideState();
        EnterMode(MODE_IN_GAME);
    }
    void TearDown() override {
        ClearProgramWideState();
        LobbyTest::TearDown();
    }
    static void ClearProgramWideState() {
        lastAnimationResult = -1;
        lastChatSendTime = 0;
        frameCounter = 0;
        std::memset(monsterHpPercent, 0, sizeof monsterHpPercent);
        std::memset(monsterHpTime, 0, sizeof monsterHpTime);
        std::memset(objectOwnerType, 0, sizeof objectOwnerType);
        std::memset(serverBannerText, 0, sizeof serverBannerText);
        serverBannerTime = 0;
        std::memset(timedEffectExpiry, 0, sizeof timedEffectExpiry);
        std::memset(timedEffectLevel, 0, sizeof timedEffectLevel);
        std::memset(commandTokens, 0, sizeof commandTokens);
        optTargetBar = 0;
        optEffectTimers = 0;
    }

    // Frames past the fade-in, each one drawn.
    void SettleIn() {
        for (int i = 0; i < 6; ++i) DrawnFrame();
    }
    // A frame that follows a change of the world (drawn), or none (not drawn).
    void DrawnFrame() {
        lastAnimationResult = -1;
        Frame();
    }
    void UndrawnFrame() {
        lastAnimationResult = 0;
        Frame();
    }
    // What the ground would have drawn: the whole back buffer in one colour, and the ground
    // cache of the current view cell in the same colour, so the ground pass draws it again.
    void FillBack(uint16_t colour) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = colour;
        }
        FillGround(colour);
    }
    void FillGround(uint16_t colour) {
        host::Surface* ground = game->display.groundSurface;
        for (int y = 0; ground && y < ground->Height(); ++y) {
            for (int x = 0; x < ground->Width(); ++x) ground->Pixels()[y * ground->PitchPixels() + x] = colour;
        }
        game->groundCacheDirty = 0;
        game->groundCacheX = static_cast<int16_t>(game->viewX - 32 * game->mapData->pivotX) / 32;
        game->groundCacheY = static_cast<int16_t>(game->viewY - 32 * game->mapData->pivotY) / 32;
    }
    int Presented() { return Host().presentCount; }
    uint16_t Shown(int x, int y) { return Host().LastFramePixel(x, y); }
    static uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); }
    // The colour a pixel of colour c has after one DarkenRect.
    uint16_t Darkened(uint16_t c, int times = 1) {
        uint16_t& p = game->display.backBufferPixels[599 * game->display.pitchPixels + 799];
        const uint16_t keep = p;
        p = c;
        for (int i = 0; i < times; ++i) game->display.DarkenRect(799, 599, 799, 599);
        const uint16_t out = p;
        p = keep;
        return out;
    }

    using Request = qvtest::SentRequest;
    std::vector<Request> Sent() { return qvtest::TakeSentRequests(sockets, game->gameSocket); }
    std::string LowerLine(int back = 0) const {
        return game->bottomEventLines[EVENT_LINES_PER_LIST - 1 - back].text;
    }
    // One frame of the dialog press protocol with the cursor moved to (x, y) first.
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
    // A click at a point relative to a dialog; the clock moves on so that no two clicks pair up
    // into a double click.
    void ClickIn(int id, int cx, int cy) {
        const int x = game->dialogs[id].x + cx, y = game->dialogs[id].y + cy;
        Step(x, y, true);
        Step(x, y, false);
        host::AdvanceClock(1000);
    }
};
