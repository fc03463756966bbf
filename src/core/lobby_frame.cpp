// What every lobby screen shares: its hot rectangles, the mouse poll, the cursor, the click sound,
// the presentation, the walk of the lobby figures, the version mark and the way a screen parks a
// request for the login server.
#include <cstring>
#include "core/char_info.h"
#include "core/entry.h"
#include "core/game.h"
#include "core/xsocket.h"
#include "host/display.h"
#include "platform/mouse_interface.h"
#include "platform/sprite.h"

// LobbyButtons owns its tracker, so code that deletes it early must also null the pointer or it
// would be freed twice.
CGame::LobbyButtons::~LobbyButtons() { delete tracker; }

// Works with or without an existing tracker, since deleting null does nothing; the previous
// screen's rectangles go with the old tracker.
void CGame::ReplaceLobbyButtons() {
    delete lobbyButtons.tracker;
    lobbyButtons.tracker = new CMouseInterface;
}

void CGame::DropLobbyButtons() {
    delete lobbyButtons.tracker;
    lobbyButtons.tracker = nullptr;
}

void CGame::LeaveLobbyScreen(int8_t mode) {
    DropLobbyButtons();
    SetGameMode(mode);
}

// Gives the button number only when the tracker reports state 2; any other state, or no tracker at
// all, gives 0, so callers can treat 0 as nothing pressed.
int CGame::PollLobbyButtons(int mouseX, int mouseY, int leftDown) {
    if (!lobbyButtons.tracker) return 0;
    uint8_t state = 0;
    int button = lobbyButtons.tracker->PollButtons(mouseX, mouseY, leftDown != 0, &state);
    return state == 2 ? button : 0;
}

void CGame::PollLobbyMouse(int* x, int* y, int* leftDown) {
    // A failed read leaves the outputs alone: the frame keeps the last cursor and button.
    int16_t mx = mouseInput.cursorX, my = mouseInput.cursorY, wheel = mouseInput.wheelDelta;
    uint8_t left = mouseInput.mouseState.rgbButtons[0], right = mouseInput.mouseState.rgbButtons[1];
    mouseInput.PollMouse(&mx, &my, &wheel, &left, &right);
    *x = mx;
    *y = my;
    *leftDown = left != 0;
}

void CGame::MoveLobbyFocusVertically() {
    // The focus runs from 1 to menuFocusCount and wraps: with a count of 3, key 1 takes focus 1 to
    // 0 and then to 3, while key 3 takes 3 to 4 and then back to 1.
    if (menuKey == 1) {
        if (--menuFocus < 1) menuFocus = static_cast<int8_t>(menuFocusCount);
    } else if (menuKey == 3) {
        if (++menuFocus > menuFocusCount) menuFocus = 1;
    }
}

void CGame::PlayClickSound() { PlaySoundEffect('E', 14, 5, 0); }

void CGame::DrawLobbyCursor(int x, int y, int frame) { DrawInterfaceSprite(0, x, y, frame, 0, 0); }

void CGame::PresentLobbyFrame() {
    if (display.PresentFrame() == host::DDERR_SURFACELOST) RestoreLostSprites();
}

// Advances at most one frame per call, once more than 100 ms have passed; lost time is not caught
// up. The unsigned subtraction stays right when the clock wraps. Eight frames make a cycle, and
// after the cycle counter passes 8 it restarts at 1 and the figure turns to the next direction, so
// a full turn stays within directions 1 to 8.
void CGame::StepLobbyFigure(uint32_t now) {
    if (now - previewStepTime > 100) {
        ++previewFrame;
        previewStepTime = now;
    }
    if (previewFrame >= 8) {
        previewFrame = 0;
        ++previewCycle;
    }
    if (previewCycle > 8) {
        previewCycle = 1;
        ++previewDirection;
    }
    if (previewDirection > 8 || previewDirection < 1) previewDirection = 1;
}

void CGame::DeleteConnections() {
    delete gameSocket;
    gameSocket = nullptr;
    delete loginSocket;
    loginSocket = nullptr;
}

// Only parks the request: messageId is stored in pendingLoginRequest and nothing is sent here. The
// code must hold at least two characters, because exactly two are copied.
void CGame::BeginLoginRequest(uint32_t messageId, const char* code) {
    // A connection left over from an abandoned request is closed first.
    delete loginSocket;
    loginSocket = new XSocket(g_mainWindow);
    loginSocket->Connect(loginServerAddress, loginServerPort, WM_USER_LOGSOCKETEVENT);
    loginSocket->AllocateBuffers();
    SetGameMode(MODE_CONNECTING);
    pendingLoginRequest = messageId;
    std::memset(logResponseCode, 0, sizeof logResponseCode);
    std::memcpy(logResponseCode, code, 2);
    DropLobbyButtons();
}

void CGame::ResetLobbyFocus() { menuFocus = 1; }

void CGame::FillLobbyFigure(const CCharInfo* entry) {
    // Gender 1 maps skins 1 to 3 onto owner types 1 to 3, and any other gender maps them onto 4 to
    // 6: gender 2 with skin 3 gives 4 + 3 - 1 = 6.
    drawObject.ownerType = static_cast<int16_t>((entry->gender == 1 ? 1 : 4) + entry->skin - 1);
    drawObject.action = 1;
    drawObject.dir = previewDirection;
    drawObject.frame = previewFrame;
    for (int i = 0; i < 4; ++i) drawObject.appr[i] = entry->appr[i];
    drawObject.colour = entry->apprColour;
    std::memset(drawObject.name, 0, sizeof drawObject.name);
    std::memcpy(drawObject.name, entry->name, 10);
    drawObject.chatIndex = 0;
}

void CGame::DrawVersionNumber() {
    uint16_t r = 0, g = 0, b = 0;
    // The sprite blits need the grey split for the display's pixel format, whereas the digit calls
    // take the plain 140s.
    misc.SplitColour(display.pixelFormat, RGB(140, 140, 140), &r, &g, &b);
    if (CSprite* mark = sprites[27]) mark->Blit_AdditiveTinted(94, 523, 19, r, g, b, frameTime);
    DrawBitmapDigits(116, 523, "3", 140, 140, 140);
    if (CSprite* mark = sprites[27]) mark->Blit_AdditiveTinted(122, 523, 18, r, g, b, frameTime);
    DrawBitmapDigits(126, 523, "51", 140, 140, 140);
}
