// The in-game frame: the mouse, the Enter key, the world, the dialogs and overlays, the
// countdowns, the presentation, then the advance of the world. A frame draws and presents only
// after a change of the world; otherwise the last picture stays on screen.
#include <cstdio>
#include "core/command_line.h"
#include "core/game.h"
#include "core/in_game_frame.h"
#include "core/message_ids.h"
#include "core/options.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "host/random.h"
#include "platform/sound_buffer.h"
#include "world/map_data.h"

// Runs one pass of the playing screen per call and lets the outcome of one pass decide how much
// the next one does. Screen_InGame draws from the state the previous call left, then advances the
// map and the effects and stores the outcome in lastAnimationResult: 0 makes the next call skip
// the world drawing and the presentation, another value makes it draw. The start value -1
// therefore gets the first picture out. viewX and viewY may be shaken during a frame and are put
// back before they are eased. RunInGameCountdowns can end the frame early, through LeaveWorld when
// the logout runs out.
int32_t lastAnimationResult = -1;
uint32_t lastChatSendTime;
int32_t frameCounter;

namespace {

constexpr uint8_t SCREEN_STEP_MAX = 20;
constexpr int8_t LINE_KIND = 10;
constexpr int RAIN_LOOP_SOUND = 38;
constexpr uint32_t COUNTDOWN_STEP_MS = 1000;
constexpr uint32_t OBSERVER_STEP_MS = 25;
constexpr int GLARE_PULSE_MAX = 25;
constexpr uint32_t COLOUR_WHITE = 0xFFFFFF;

// A shake offset of s - 2 * (r mod s): within -s..s.
int ShakeOffset(int s) { return s - 2 * (host::rand() % s); }

void CountdownLine(CGame& game, const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    game.PushEventLine(text, LINE_KIND, 1);
}

// The cell under a screen position: (origin + position - 17) / 32 + 1, rounding toward zero.
int16_t CellUnder(int origin, int position) { return static_cast<int16_t>((origin + position - 17) / 32 + 1); }

}  // namespace

// The socket is deleted and its pointer cleared before the mode changes, so a later test or delete
// of gameSocket meets null. A pending Esc is dropped here too, or the next screen could act on it.
void CGame::LeaveWorld(int8_t nextMode) {
    delete gameSocket;
    gameSocket = nullptr;
    escPressed = 0;
    PlaySoundEffect('E', 14, 5, 0);
    if (soundAvailable) {
        if (effectSounds[RAIN_LOOP_SOUND]) effectSounds[RAIN_LOOP_SOUND]->Stop();
        if (musicEnabled == 1 && musicBuffer) musicBuffer->Stop();
    }
    SetGameMode(nextMode);
}

// Returns 0 when the caller must end the frame and 1 when it goes on. A negative countdown is
// idle, a positive one loses one per elapsed second, and zero fires. The unsigned difference of
// the two times stays right when the millisecond clock wraps.
int CGame::RunInGameCountdowns(uint32_t now) {
    if (logoutCountdown > 0 && now - logoutTickTime > COUNTDOWN_STEP_MS) {
        --logoutCountdown;
        logoutTickTime = now;
        CountdownLine(*this, "Logging out...%d", logoutCountdown);
    }
    // Tested apart from the tick above, so the step from 1 to 0 prints its line and fires in the
    // same call. A restart that is due in the same frame is not reached.
    if (logoutCountdown == 0) {
        LeaveWorld(commandTokens[0][0] != 0 ? MODE_QUIT : MODE_MAIN_MENU);
        return 0;
    }
    if (restartCountdown > 0 && now - restartTickTime > COUNTDOWN_STEP_MS) {
        --restartCountdown;
        restartTickTime = now;
        CountdownLine(*this, "Restarting game...%d", restartCountdown);
    }
    if (restartCountdown == 0) {
        // Back to idle before the request goes out; left at 0, it would be sent again on each
        // later frame.
        restartCountdown = -1;
        SendRequest(MSG_RESTART, 0, 0, 0, 0, 0, nullptr, 0);
        return 0;
    }
    return 1;
}

void CGame::Screen_InGame() {
    const uint32_t now = host::timeGetTime();
    if (screenStep == 0) {
        display.ClearBackBuffer();
        stallCheckTime = housekeepingTime = crusadePromptTime = fpsTime = now;
        if (musicEnabled) PlayMapMusic();
    }
    // Counted before the fade-in tests below, so the first frame already sees 1. The cap keeps the
    // small counter from wrapping to 0, which would run the set-up again.
    if (screenStep < SCREEN_STEP_MAX) ++screenStep;

    int16_t mx = mouseInput.cursorX, my = mouseInput.cursorY, wheel = mouseInput.wheelDelta;
    uint8_t left = mouseInput.mouseState.rgbButtons[0], right = mouseInput.mouseState.rgbButtons[1];
    mouseInput.PollMouse(&mx, &my, &wheel, &left, &right);
    gameFrameTime = host::timeGetTime();

    if (enterPressed == 1) {
        enterPressed = 0;
        if (!HandleInGameEnter(mx, my)) return;
    }

    // Read once here because lastAnimationResult is overwritten further down, while the whole
    // frame has to follow one decision.
    const bool draw = lastAnimationResult != 0;
    const int16_t restViewX = viewX, restViewY = viewY;
    // The test for a positive shake also protects ShakeOffset from a modulo by zero. A shake of 3
    // moves each axis by 3, 1 or -1, and the strength drops by one per drawn frame.
    if (screenShake > 0 && draw) {
        viewX = static_cast<int16_t>(viewX + ShakeOffset(screenShake));
        viewY = static_cast<int16_t>(viewY + ShakeOffset(screenShake));
        --screenShake;
    }

    const int16_t px = mapData ? mapData->pivotX : 0;
    const int16_t py = mapData ? mapData->pivotY : 0;
    // The view becomes a pixel distance from the map pivot, then a cell and a remainder. With
    // viewX 1000 and pivot 20, relX is 360, which gives cell 11 and offset 8. Both operators round
    // toward zero, so -40 gives cell -1 and offset -8, and cell * 32 + offset still restores the
    // distance.
    const int16_t relX = static_cast<int16_t>(viewX - 32 * px);
    const int16_t relY = static_cast<int16_t>(viewY - 32 * py);
    const int16_t viewCellX = static_cast<int16_t>(relX / 32), offsetX = static_cast<int16_t>(relX % 32);
    const int16_t viewCellY = static_cast<int16_t>(relY / 32), offsetY = static_cast<int16_t>(relY % 32);

    if (draw) {
        DrawGround(viewCellX, offsetX, viewCellY, offsetY);
        DrawEffectLights();
        DrawWorldObjects(px, py, viewCellX, viewCellY, offsetX, offsetY, mx, my);
        DrawEffectSprites();
        DrawWeather();
        DrawFloatingTexts();
        StepWeather();
        // Decorations blend additively: drawn on a frame that is not presented they would pile
        // up on the kept picture.
        DrawMapDecorations();
        DrawDialogs(mx, my, wheel, left);
        DrawStatusOverlays(optTargetBar ? GetFocusedObjectId() : 0, now);
        if (inputActive) {
            const bool dialogInput = (dialogEnabled[DLG_GUILD_HALL] && dialogs[DLG_GUILD_HALL].mode == 1) ||
                                     (dialogEnabled[DLG_QUANTITY] && dialogs[DLG_QUANTITY].mode == 1);
            if (!dialogInput) display.DarkenRect(0, 531, 799, 549);
            DrawTextInput(0);
        }
        DrawEventLines(gameFrameTime);
        DrawHeldItem(mx, my);
    }
    SpawnMapEffects();
    if (draw) DrawHolyWarCounts();
    DrawTopBanner();

    if (!RunInGameCountdowns(now)) {
        // A frame that ends here keeps no shake in the view.
        viewX = restViewX;
        viewY = restViewY;
        return;
    }

    // Fade-in: a quarter of the brightness in the first frame, half in the next four.
    if (screenStep < 6) display.DarkenRect(0, 0, 799, 599);
    if (screenStep < 2) display.DarkenRect(0, 0, 799, 599);
    if (observerMode == 1) {
        display.PlotPixel(mx, my, 255, 255, 255);
        display.PlotPixel(static_cast<int16_t>(mx + 1), my, 255, 255, 255);
        display.PlotPixel(static_cast<int16_t>(mx - 1), my, 255, 255, 255);
        display.PlotPixel(mx, static_cast<int16_t>(my + 1), 255, 255, 255);
        display.PlotPixel(mx, static_cast<int16_t>(my - 1), 255, 255, 255);
    } else {
        DrawInterfaceSprite(0, mx, my, cursorFrame, 0, 0);
    }
    if (draw) ++frameCounter;
    if (now - fpsTime >= 1000) {
        // The span is at least 1000 here, so the division cannot meet zero. Only drawn frames are
        // counted: 45 of them in 1500 ms give 30.
        const int64_t span = static_cast<int64_t>(now - fpsTime);
        const int64_t rate = static_cast<int64_t>(frameCounter) * 1000 / span;
        fps = static_cast<int16_t>(rate < 0 ? 0 : rate);
        fpsTime = now;
        frameCounter = 0;
    }
    if (draw) {
        if (showFps) {
            char text[32];
            std::snprintf(text, sizeof text, "fps : %d", fps);
            DrawUiText(10, 100, text, COLOUR_WHITE);
        }
        PresentLobbyFrame();
    }

    lastAnimationResult = mapData ? mapData->AdvanceAnimations(playerName, viewX, viewY) : 0;
    // A changed effect needs a redraw even when the map stood still. -1 asks for one without
    // starting the view easing and the glare step, which need a positive result.
    if (UpdateEffects() == 1 && lastAnimationResult == 0) lastAnimationResult = -1;
    if (lastAnimationResult == 2) {
        commandReady = 1;
        lastMotionTime = 0;
    }
    // Rebuilds the view origin this frame was drawn with, shake included, so the cell under the
    // mouse matches the picture. An origin of 1000 and a mouse x of 400 give 1383 / 32 + 1 = 44.
    const int frameX = px * 32 + viewCellX * 32 + offsetX;
    const int frameY = py * 32 + viewCellY * 32 + offsetY;
    ProcessMouseCommands(mx, my, CellUnder(frameX, mx), CellUnder(frameY, my), left, right);
    // The shake is taken out before EaseViewOrigin runs; otherwise the random offset would stay in
    // the view and add up.
    viewX = restViewX;
    viewY = restViewY;
    if (lastAnimationResult > 0) EaseViewOrigin();
    // The observer's view moves on its own timer, also while nothing on the map changes, so the
    // next draw has to be forced with -1.
    if (observerMode && now - observerStepTime > OBSERVER_STEP_MS) {
        observerStepTime = now;
        EaseViewOrigin();
        lastAnimationResult = -1;
    }
    if (lastAnimationResult > 0) {
        if (glareRising) {
            // The pulse swings between 0 and 25. The step that would pass an end is clamped and
            // only turns the direction, so each end value lasts two steps.
            if (++glarePulse > GLARE_PULSE_MAX) {
                glarePulse = GLARE_PULSE_MAX;
                glareRising = 0;
            }
        } else if (--glarePulse < 0) {
            glarePulse = 0;
            glareRising = 1;
        }
    }
}
