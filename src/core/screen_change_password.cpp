// The change-password screen over the character select screen.
#include <cstring>
#include "core/game.h"
#include "core/lobby_text.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "platform/mouse_interface.h"

namespace {

// Runs the password form one step per call: while screenStep is 0 the call also registers the hot
// rectangles and resets the inputs, and each call handles keys first, then draws, then polls the
// mouse. PASSWORD_FIELDS serves hit areas, text entry and drawing alike, so menuFocus and button
// numbers 1..4 name the same row, with 5 and 6 for OK and Cancel. A focus change closes the open
// text input and starts one on the buffer PasswordBuffer picks. An accepted form is copied into
// the account and password fields before BeginLoginRequest starts the request.
struct PasswordField {
    RECT hot;
    const char* label;
    int y;
};

// Fields 1..4 (labels at x 286, inputs at x 394 with the label's y), then OK and Cancel.
constexpr PasswordField PASSWORD_FIELDS[4] = {
    {{380, 208, 505, 230}, "Account", 215},
    {{380, 232, 505, 254}, "Password", 239},
    {{380, 256, 505, 278}, "New-Pass", 263},
    {{380, 280, 505, 302}, "Pass-Confirm", 287},
};
// The hover test at the end of the screen and the two button draws repeat these coordinates as
// literals, so a moved button must change in all three places.
constexpr RECT PASSWORD_BUTTONS[2] = {{277, 380, 351, 400}, {450, 380, 524, 400}};

char* PasswordBuffer(CGame& g, int field) {
    switch (field) {
        case 1: return g.changeAccountInput;
        case 2: return g.changeOldInput;
        case 3: return g.changeNewInput;
        case 4: return g.changeRepeatInput;
        default: return nullptr;
    }
}

// Focus 5 and 6 are buttons, so no input starts for them; the range test also guards the field - 1
// index and keeps PasswordBuffer's null away from BeginTextInput.
void StartPasswordField(CGame& g, int field) {
    if (field >= 1 && field <= 4) g.BeginTextInput(394, PASSWORD_FIELDS[field - 1].y, 11, PasswordBuffer(g, field));
}

// What the request needs.
bool OkRule(CGame& g) {
    return g.changeOldInput[0] && g.misc.HasNoSpace(g.changeOldInput) && g.misc.IsAlphanumeric(g.changeNewInput) &&
           g.misc.IsAlphanumeric(g.changeRepeatInput) && g.changeNewInput[0] &&
           std::strncmp(g.changeNewInput, g.changeRepeatInput, 10) == 0;
}

// What lights the OK button.
bool LitRule(CGame& g) {
    // Affects drawing only: it picks frame 21 over 20 while the focus is on OK. Whether the
    // request is sent rests on OkRule, for Enter and click alike.
    return g.changeOldInput[0] && g.misc.HasNoSpace(g.changeOldInput) &&
           std::strncmp(g.changeNewInput, g.changeRepeatInput, 10) == 0 && g.changeAccountInput[0] &&
           g.misc.HasNoSpace(g.changeAccountInput) && std::strlen(g.changeNewInput) >= 8 &&
           std::strncmp(g.changeNewInput, g.changeOldInput, 10) != 0;
}

}  // namespace

void CGame::Screen_ChangePassword() {
    const uint32_t now = host::timeGetTime();
    if (screenStep == 0) {
        FinishTextInput();
        ReplaceLobbyButtons();
        // The order of these calls fixes the numbers PollLobbyButtons returns, so the fields must
        // be added before the two buttons.
        for (const PasswordField& f : PASSWORD_FIELDS) {
            lobbyButtons.tracker->AddButtonRect(f.hot.left, f.hot.top, f.hot.right, f.hot.bottom);
        }
        for (const RECT& r : PASSWORD_BUTTONS) lobbyButtons.tracker->AddButtonRect(r.left, r.top, r.right, r.bottom);
        menuFocus = 2;
        menuFocusCount = 6;
        enterPressed = 0;
        escPressed = 0;
        menuKey = 0;
        // Equal to menuFocus, so the focus-change test below does not restart the input that this
        // block opens itself.
        lobbyPrevFocus = 2;
        CopyLobbyText(changeAccountInput, accountName);
        std::memset(changeOldInput, 0, sizeof changeOldInput);
        std::memset(changeNewInput, 0, sizeof changeNewInput);
        std::memset(changeRepeatInput, 0, sizeof changeRepeatInput);
        StartPasswordField(*this, 2);
        ClearTextInput();
        previewStepTime = now;
    }
    // Leaving 0 makes the setup run once per visit; stopping at 100 keeps the counter from growing
    // without end.
    if (screenStep < 100) ++screenStep;
    StepLobbyFigure(now);
    MoveLobbyFocusVertically();
    if ((menuKey == 2 || menuKey == 4) && (menuFocus == 3 || menuFocus == 4)) menuFocus = menuFocus == 3 ? 4 : 3;
    menuKey = 0;

    auto change = [this]() {
        CopyLobbyText(accountName, changeAccountInput);
        CopyLobbyText(accountPassword, changeOldInput);
        CopyLobbyText(newPassword, changeNewInput);
        CopyLobbyText(newPasswordConfirm, changeRepeatInput);
        BeginLoginRequest(MSG_CHANGE_PASSWORD, "41");
    };
    auto cancel = [this]() {
        LeaveLobbyScreen(MODE_SELECT_CHARACTER);
    };
    if (enterPressed) {
        enterPressed = 0;
        PlayClickSound();
        if (menuFocus >= 1 && menuFocus <= 4) {
            // Enter on a field moves on, from 4 to OK at 5, so one more Enter submits. The focus
            // test below swaps the text input in the same call.
            ++menuFocus;
        } else if (menuFocus == 5) {
            if (OkRule(*this)) {
                change();
                return;
            }
        } else if (menuFocus == 6) {
            cancel();
            return;
        }
    }
    if (escPressed) {
        escPressed = 0;
        LeaveLobbyScreen(MODE_MAIN_MENU);
        return;
    }
    if (menuFocus != lobbyPrevFocus) {
        FinishTextInput();
        StartPasswordField(*this, menuFocus);
        lobbyPrevFocus = menuFocus;
    }

    display.ClearBackBuffer();
    // The last argument keeps the slots behind unlit, as menuFocus counts form fields here and not
    // characters.
    DrawSelectCharacter(0, 0, 0, 0, 1);
    display.DarkenRect(0, 0, 799, 599);
    DrawInterfaceSprite(63, 233, 172, 0, 0, 0);
    DrawInterfaceSprite(70, 233, 172, 13, 0, 0);
    DrawInterfaceSprite(63, 390, 281, 7, 0, 0);
    for (const PasswordField& f : PASSWORD_FIELDS) DrawUiText(286, f.y, f.label, RGB(25, 35, 25));
    const uint32_t good = RGB(25, 35, 25), bad = RGB(55, 18, 13);
    // The focused row is skipped here and in the three tests below because DrawTextInput draws it.
    if (menuFocus != 1) {
        DrawUiText(394, 215, changeAccountInput, misc.HasNoSpace(changeAccountInput) ? good : bad);
    }
    if (menuFocus != 2) {
        DrawUiTextStyled(394, 239, changeOldInput, misc.HasNoSpace(changeOldInput) ? good : bad, 1, 2, 0);
    }
    if (menuFocus != 3) {
        DrawUiTextStyled(394, 263, changeNewInput, misc.IsAlphanumeric(changeNewInput) ? good : bad, 1, 2, 0);
    }
    if (menuFocus != 4) {
        DrawUiTextStyled(394, 287, changeRepeatInput, misc.IsAlphanumeric(changeRepeatInput) ? good : bad, 1, 2, 0);
    }
    if (menuFocus >= 1 && menuFocus <= 4) DrawTextInput(menuFocus == 1 ? 0 : 1);
    DrawUiTextCentred(233, 567, 318, "Enter your new password. Password should", 0, 0, 0);
    DrawUiTextCentred(233, 567, 333, "be at least 8 letters. The new password", 0, 0, 0);
    DrawUiTextCentred(233, 567, 348, "must be different with the previous one.", 0, 0, 0);
    DrawInterfaceSprite(71, 277, 380, LitRule(*this) && menuFocus == 5 ? 21 : 20, 0, 0);
    DrawInterfaceSprite(71, 450, 380, menuFocus == 6 ? 17 : 16, 0, 0);
    DrawVersionNumber();
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    DrawLobbyCursor(mx, my, 0);

    int button = PollLobbyButtons(mx, my, left);
    if (button) {
        PlayClickSound();
        if (button >= 1 && button <= 4) {
            menuFocus = static_cast<int8_t>(button);
        } else if (button == 5) {
            if (OkRule(*this)) {
                // A click on OK can come while a field still has the focus, so its input is ended
                // before the buffers are copied.
                FinishTextInput();
                change();
                return;
            }
        } else if (button == 6) {
            cancel();
            return;
        }
    }
    // Hovering takes the focus after the frame is drawn, so the button lights, and an open field
    // closes, on the next call.
    if (my >= 380 && my <= 400) {
        if (mx >= 277 && mx <= 351) menuFocus = 5;
        if (mx >= 450 && mx <= 524) menuFocus = 6;
    }
    PresentLobbyFrame();
}
