// The main menu, the log-in screen, the version-mismatch and quit screens.
#include <cstring>
#include "core/entry.h"
#include "core/game.h"
#include "core/lobby_text.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "host/window.h"
#include "platform/mouse_interface.h"
#include "platform/sprite.h"

namespace {

// Top of the three main-menu entries; all span x 464..628 and are 21 pixels high.
constexpr int MENU_ENTRY_TOP[3] = {237, 275, 314};

}  // namespace

// Runs the screens before and after play: the main menu, the log-in form and the two closing
// screens. Each is called once per frame and sets up its buttons and input flags while screenStep
// is 0. Keys, hovering and clicks all meet in menuFocus, whose numbers follow the order in which
// the button rectangles are added, so that order must not change alone. A handler that leaves its
// screen returns at once, without presenting the frame. DrawLoginScreen only draws, which lets
// other screens use it as a backdrop.
void CGame::Screen_MainMenu() {
    dropNoAskCount = 0;
    dropNoAsk = 0;
    // The menu takes no Esc; one released here must not reach the screen opened next.
    escPressed = 0;
    if (screenStep == 0) {
        // This is the picture of the loading screen, which is no longer needed. Deleting a null
        // pointer does nothing, so coming back to the menu is harmless once the pointer is
        // cleared.
        delete sprites[51];
        sprites[51] = nullptr;
        FinishTextInput();
        ReplaceLobbyButtons();
        for (int top : MENU_ENTRY_TOP) lobbyButtons.tracker->AddButtonRect(464, top, 628, top + 21);
        mouseInput.cursorX = 400;
        mouseInput.cursorY = 240;
        menuFocus = 1;
        menuFocusCount = 3;
        enterPressed = 0;
        menuKey = 0;
    }
    if (screenStep < 100) ++screenStep;
    display.ClearBackBuffer();
    DrawInterfaceSprite(52, 80, 60, 0, 1, 0);
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    // Hovering is applied before the keys, so a key still moves the focus for the rest of this
    // call; a mouse resting on an entry takes it back in the next one.
    if (mx >= 464 && mx <= 628) {
        for (int i = 0; i < 3; ++i) {
            if (my >= MENU_ENTRY_TOP[i] && my <= MENU_ENTRY_TOP[i] + 21) menuFocus = static_cast<int8_t>(i + 1);
        }
    }
    if (menuFocus >= 1 && menuFocus <= 3) {
        DrawInterfaceSprite(52, 464, MENU_ENTRY_TOP[menuFocus - 1], menuFocus, 0, 0);
    }
    DrawLobbyCursor(mx, my, 0);
    MoveLobbyFocusVertically();
    menuKey = 0;

    // Carries out the focused entry for both Enter and the click. True means the mode has changed
    // and the caller must return; false means the focus is on none of the three entries.
    auto act = [this]() {
        switch (menuFocus) {
            case 1: LeaveLobbyScreen(MODE_SELECT_WORLD); return true;
            case 2: DropLobbyButtons(); ResetLobbyFocus(); SetGameMode(MODE_CREATE_ACCOUNT); return true;
            case 3: LeaveLobbyScreen(MODE_QUIT); return true;
            default: return false;
        }
    };
    if (enterPressed) {
        enterPressed = 0;
        PlayClickSound();
        if (act()) return;
    }
    DrawVersionNumber();
    int button = PollLobbyButtons(mx, my, left);
    if (button >= 1 && button <= 3) {
        // The clicked entry becomes the focus first, because act chooses by menuFocus.
        menuFocus = static_cast<int8_t>(button);
        PlayClickSound();
        if (act()) return;
    }
    PresentLobbyFrame();
}

// ---- Log-in screen ----

namespace {

// Opens text input for focus 1 or 2 at the same place where DrawLoginScreen shows the unfocused
// text. For the two buttons, 3 and 4, it does nothing.
void StartField(CGame& g, int focus) {
    if (focus == 1) g.BeginTextInput(260, 222, 11, g.loginAccountInput);
    if (focus == 2) g.BeginTextInput(260, 245, 11, g.loginPasswordInput);
}

}  // namespace

void CGame::Screen_Login() {
    if (screenStep == 0) {
        FinishTextInput();
        ReplaceLobbyButtons();
        // Added in focus order: account, password, log in, cancel. PollLobbyButtons results are
        // compared with the same numbers further down.
        lobbyButtons.tracker->AddButtonRect(160, 211, 417, 239);
        lobbyButtons.tracker->AddButtonRect(160, 240, 417, 265);
        lobbyButtons.tracker->AddButtonRect(160, 340, 243, 362);
        lobbyButtons.tracker->AddButtonRect(338, 340, 407, 362);
        menuFocus = 1;
        menuFocusCount = 4;
        enterPressed = 0;
        escPressed = 0;
        menuKey = 0;
        // Equal to menuFocus, so the focus-change test below does not close and reopen the field
        // that is started here.
        lobbyPrevFocus = 1;
        std::memset(loginAccountInput, 0, sizeof loginAccountInput);
        std::memset(loginPasswordInput, 0, sizeof loginPasswordInput);
        BeginTextInput(260, 222, 11, loginAccountInput);
        ClearTextInput();
    }
    if (screenStep < 100) ++screenStep;

    MoveLobbyFocusVertically();
    // The two buttons stand side by side, so menuKey 2 and 4 both swap them: 3 becomes 4 and 4
    // becomes 3. On the text fields these keys leave the focus alone.
    if ((menuKey == 2 || menuKey == 4) && (menuFocus == 3 || menuFocus == 4)) menuFocus = menuFocus == 3 ? 4 : 3;
    menuKey = 0;

    auto logIn = [this]() {
        CopyLobbyText(accountName, loginAccountInput);
        CopyLobbyText(accountPassword, loginPasswordInput);
        BeginLoginRequest(MSG_LOGIN, "11");
    };
    // Only asks that both fields have a first character. With one of them empty, Enter or a click
    // on the log-in button changes nothing and the form stays.
    const bool filled = loginAccountInput[0] && loginPasswordInput[0];

    if (enterPressed) {
        enterPressed = 0;
        PlayClickSound();
        // Enter on the account moves on to the password; on the password it acts like the log-in
        // button.
        if (menuFocus == 1) {
            menuFocus = 2;
        } else if (menuFocus == 2 || menuFocus == 3) {
            if (filled) {
                logIn();
                return;
            }
        } else if (menuFocus == 4) {
            LeaveLobbyScreen(MODE_MAIN_MENU);
            return;
        }
    }
    if (escPressed) {
        escPressed = 0;
        FinishTextInput();
        LeaveLobbyScreen(MODE_MAIN_MENU);
        return;
    }
    // Runs after the keys, so moving the focus ends the old field and starts the new one in the
    // same frame. A focus set by the mouse further down is picked up here on the next call.
    if (menuFocus != lobbyPrevFocus) {
        FinishTextInput();
        StartField(*this, menuFocus);
        lobbyPrevFocus = menuFocus;
    }

    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    int button = PollLobbyButtons(mx, my, left);
    if (button) {
        PlayClickSound();
        if (button == 1 || button == 2) {
            menuFocus = static_cast<int8_t>(button);
        } else if (button == 3) {
            if (filled) {
                FinishTextInput();
                logIn();
                return;
            }
        } else if (button == 4) {
            LeaveLobbyScreen(MODE_MAIN_MENU);
            return;
        }
    }
    if (my >= 340 && my <= 362) {
        if (mx >= 160 && mx <= 243) menuFocus = 3;
        if (mx >= 338 && mx <= 407) menuFocus = 4;
    }
    DrawLoginScreen(loginAccountInput, loginPasswordInput, mx, my, screenStep);
    PresentLobbyFrame();
}

// The texts come in as parameters because the live form passes its input buffers while the
// progress and reply screens pass the submitted copies. Those callers give a counter of 60000,
// past the fade, and mouse 0, 0, which leaves the cursor out.
void CGame::DrawLoginScreen(const char* account, const char* password, int mouseX, int mouseY, int counter) {
    display.ClearBackBuffer();
    DrawInterfaceSprite(53, 80, 60, 0, 1, 0);
    DrawVersionNumber();
    // The form panel is absent up to step 14, blended in from 15 to 20 and drawn normally from 21.
    if (counter >= 15 && counter <= 20) {
        if (sprites[53]) sprites[53]->Blit_Additive25(119, 181, 2, frameTime);
    } else if (counter > 20) {
        DrawInterfaceSprite(53, 119, 181, 2, 1, 0);
    }
    const bool accountOk = misc.IsAlphanumeric(account) != 0;
    const bool passwordOk = misc.HasNoSpace(password) != 0;
    // The focused field is left out here because DrawTextInput draws it below; drawing both would
    // put the text on screen twice.
    if (menuFocus != 1) {
        if (accountOk) {
            DrawUiTextShadowed(260, 222, account, 200, 200, 200);
        } else {
            DrawUiTextShadowed(260, 222, account, 200, 100, 100);
        }
    }
    if (menuFocus != 2) {
        DrawUiTextStyled(260, 245, password, passwordOk ? RGB(200, 200, 200) : RGB(200, 100, 100), 1, 1, 0);
    }
    // Decides only whether the log-in button lights up under the focus.
    const bool valid = account[0] && accountOk && password[0] && passwordOk;
    if (menuFocus == 1) DrawTextInput(0);
    if (menuFocus == 2) DrawTextInput(1);
    if (valid && menuFocus == 3) DrawInterfaceSprite(53, 160, 342, 3, 1, 0);
    if (menuFocus == 4) DrawInterfaceSprite(53, 336, 342, 4, 1, 0);
    if (hideLobbyCursor != 1 && mouseX != 0 && mouseY != 0) DrawLobbyCursor(mouseX, mouseY, 0);
}

// ---- Quit and version-mismatch screens ----

namespace {

// The two closing screens: one button over the whole screen; Enter, Esc or a click (and, on the
// quit screen, the 100th frame) end the program.
void RunClosingScreen(CGame& g, bool quit) {
    if (g.screenStep == 0) {
        delete g.gameSocket;
        g.gameSocket = nullptr;
        g.enterPressed = 0;
        g.escPressed = 0;
        g.ReplaceLobbyButtons();
        g.lobbyButtons.tracker->AddButtonRect(0, 0, 800, 600);
    }
    // The cap lies above 100, so the quit test for exactly 100 is met in one frame and the counter
    // then moves past it.
    if (g.screenStep < 120) ++g.screenStep;
    g.display.ClearBackBuffer();
    // The mode is set before the window is destroyed, so the game is already in MODE_TERMINATED
    // when the window goes away.
    auto end = [&g]() {
        g.LeaveLobbyScreen(MODE_TERMINATED);
        host::DestroyWindow(g_mainWindow);
    };
    if (g.enterPressed || g.escPressed) {
        g.enterPressed = 0;
        g.escPressed = 0;
        end();
        return;
    }
    if (quit) {
        g.DrawInterfaceSprite(55, 80, 60, 0, 1, 0);
        // Same blend as on the log-in screen: nothing up to step 14, blended from 15 to 20, then
        // drawn normally.
        if (g.screenStep > 20) {
            g.DrawInterfaceSprite(55, 335, 183, 1, 1, 0);
        } else if (g.screenStep >= 15) {
            if (g.sprites[55]) g.sprites[55]->Blit_Additive25(335, 183, 1, g.frameTime);
        }
        g.DrawVersionNumber();
        if (g.screenStep == 100) {
            end();
            return;
        }
    } else {
        g.DrawInterfaceSprite(55, 0, 0, 0, 1, 0);
        g.DrawInterfaceSprite(63, 162, 125, 2, 0, 0);
        g.DrawUiTextCentred(168, 474, 160, "Client program version does not match with server!", 0, 0, 0);
        g.DrawUiTextCentred(168, 474, 180, "Download recent version and try again.", 0, 0, 0);
        g.DrawUiTextCentred(168, 474, 250, g.downloadAddress, 0, 0, 0);
        g.DrawVersionNumber();
    }
    int mx, my, left;
    g.PollLobbyMouse(&mx, &my, &left);
    g.DrawLobbyCursor(mx, my, 0);
    if (g.PollLobbyButtons(mx, my, left) == 1) {
        end();
        return;
    }
    g.PresentLobbyFrame();
}

}  // namespace

void CGame::Screen_Quit() { RunClosingScreen(*this, true); }

void CGame::Screen_VersionMismatch() { RunClosingScreen(*this, false); }
