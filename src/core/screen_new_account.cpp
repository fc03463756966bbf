// The new-account screen and the submitted form drawn behind the progress and reply screens.
#include <cstring>
#include "core/game.h"
#include "core/lobby_text.h"
#include "core/message_ids.h"
#include "platform/mouse_interface.h"

namespace {

// Collects a new account's data in six text fields, checks the form on every frame and sends it
// once no check fails. One numbering ties it together: fields 1..6 and buttons 7..9 serve as table
// order, button number, menuFocus and argument of FieldBuffer. AccountFormError gives the code
// that both picks the help text and blocks the Create button. On success the inputs are copied to
// the account members, which BeginLoginRequest needs filled beforehand and which DrawLoginBox
// shows afterwards.
struct AccountField {
    // The area that selects the field when clicked; it covers the label as well as the input.
    RECT hot;
    const char* label;
    int labelX, labelY;
    int inputX, inputY;
    // Handed to BeginTextInput as the limit for this field.
    uint8_t maxLength;
};

// Fields 1..6, then the Create, Clear and Cancel buttons (7..9).
constexpr AccountField ACCOUNT_FIELDS[6] = {
    {{390, 140, 640, 160}, "Account:", 457, 144, 507, 144, 11},
    {{390, 161, 638, 182}, "Password:", 452, 166, 507, 166, 11},
    {{390, 183, 638, 205}, "(confirm)", 452, 189, 507, 189, 11},
    {{380, 252, 640, 291}, "eMail:", 351, 275, 391, 275, 31},
    {{380, 292, 640, 328}, "Quiz:", 356, 313, 391, 313, 44},
    {{380, 329, 640, 366}, "Answer:", 346, 351, 391, 351, 19},
};
// In the order of focus 7, 8 and 9. The areas that light a button under the mouse are tested
// separately at the end of Screen_CreateAccount, so moving a button means changing both.
constexpr RECT ACCOUNT_BUTTONS[3] = {{377, 459, 447, 477}, {472, 459, 542, 477}, {568, 459, 638, 477}};

// Help lines by focus (1..6, 8, 9) and, for the Create button, by error code.
struct HelpLines {
    // A focus number in FIELD_HELP, but a result of AccountFormError in CREATE_HELP.
    int key;
    const char* lines[3];
};
// Has no entry for 7, because the Create button takes its text from CREATE_HELP.
constexpr HelpLines FIELD_HELP[] = {
    {1, {"Enter your account ID.", "( Only letters and numbers )", nullptr}},
    {2, {"Enter your account password.", nullptr, nullptr}},
    {3, {"Confirm the password.", nullptr, nullptr}},
    {4, {"Enter your E-mail address.", "You should enter a correct E-mail address", "to confirm the account owner."}},
    {5, {"Enter the secret question, so you can", "recover the password if you forget it.", nullptr}},
    {6, {"Answer the question.", nullptr, nullptr}},
    {8, {"Clear all.", nullptr, nullptr}},
    {9, {"Back to main menu.", nullptr, nullptr}},
};
// Each code that AccountFormError can return needs an entry here, or the Create button shows no
// help for it.
constexpr HelpLines CREATE_HELP[] = {
    {0, {"Create an account with your input.", nullptr, nullptr}},
    {1, {"Please insert the account name.", nullptr, nullptr}},
    {2, {"Please insert the password.", nullptr, nullptr}},
    {3, {"Please confirm the password.", nullptr, nullptr}},
    {5, {"Please enter the E-Mail address.", nullptr, nullptr}},
    {6, {"The account has special characters.", nullptr, nullptr}},
    {7, {"The password has special characters.", "Please enter a new password.", nullptr}},
    {9, {"Password and pass-confirm missmatch.", "Please enter your password and pass-", "confirm to be the same."}},
    {10, {"Please enter the Quiz.", nullptr, nullptr}},
    {11, {"Please enter the Answer.", nullptr, nullptr}},
};

// Returns a pointer into the table itself, or null for an unknown key, which the caller must test.
template <std::size_t N>
const HelpLines* FindHelp(const HelpLines (&table)[N], int key) {
    for (const HelpLines& h : table) {
        if (h.key == key) return &h;
    }
    return nullptr;
}

char* FieldBuffer(CGame& g, int field) {
    switch (field) {
        case 1: return g.newAccountInput;
        case 2: return g.newPasswordInput;
        case 3: return g.newConfirmInput;
        // The address is typed straight into the member that is submitted, so unlike the other
        // fields it needs no copy before sending.
        case 4: return g.accountEmail;
        case 5: return g.newQuizInput;
        case 6: return g.newAnswerInput;
        default: return nullptr;
    }
}

// The buttons 7..9 have no text input; the range test also keeps the table index within 0..5.
void StartAccountField(CGame& g, int field) {
    if (field < 1 || field > 6) return;
    const AccountField& f = ACCOUNT_FIELDS[field - 1];
    g.BeginTextInput(f.inputX, f.inputY, f.maxLength, FieldBuffer(g, field));
}

// The first failing check of the form, 0 when it may be sent.
int AccountFormError(CGame& g) {
    // The order decides which message is shown. With an empty form the account name is asked for
    // first, and a mismatch of the passwords (9) is reported only after every other check has
    // passed.
    if (!g.newAccountInput[0]) return 1;
    if (!g.newPasswordInput[0]) return 2;
    if (!g.newConfirmInput[0]) return 3;
    if (!g.misc.LooksLikeEmail(g.accountEmail)) return 5;
    if (!g.misc.IsAlphanumeric(g.newAccountInput)) return 6;
    if (!g.misc.IsAlphanumeric(g.newPasswordInput)) return 7;
    // Tests the copy and not the input, so the copy must be refreshed before this function is
    // called.
    if (!g.newQuizCopy[0]) return 10;
    if (!g.newAnswerInput[0]) return 11;
    if (std::strncmp(g.newPasswordInput, g.newConfirmInput, 10) != 0) return 9;
    return 0;
}

// Clears the copies along with the inputs, so no quiz or code text of an earlier attempt survives.
// It runs on entry and for the Clear button.
void ClearAccountForm(CGame& g) {
    std::memset(g.newAccountInput, 0, sizeof g.newAccountInput);
    std::memset(g.newPasswordInput, 0, sizeof g.newPasswordInput);
    std::memset(g.newConfirmInput, 0, sizeof g.newConfirmInput);
    std::memset(g.newQuizInput, 0, sizeof g.newQuizInput);
    std::memset(g.newQuizCopy, 0, sizeof g.newQuizCopy);
    std::memset(g.newAnswerInput, 0, sizeof g.newAnswerInput);
    std::memset(g.accountEmail, 0, sizeof g.accountEmail);
    std::memset(g.accountCodeText, 0, sizeof g.accountCodeText);
}

// Draws a field that does not have the focus, greenish when its check passes and reddish when it
// fails. Password fields go through DrawUiTextStyled, the others through the shadowed text.
void DrawValidated(CGame& g, int x, int y, const char* text, bool ok, int masked) {
    if (masked) {
        g.DrawUiTextStyled(x, y, text, ok ? RGB(100, 200, 100) : RGB(200, 100, 100), 1, 1, 0);
    } else if (ok) {
        g.DrawUiTextShadowed(x, y, text, 100, 200, 100);
    } else {
        g.DrawUiTextShadowed(x, y, text, 200, 100, 100);
    }
}

}  // namespace

void CGame::Screen_CreateAccount() {
    if (screenStep == 0) {
        ReplaceLobbyButtons();
        for (const AccountField& f : ACCOUNT_FIELDS) {
            lobbyButtons.tracker->AddButtonRect(f.hot.left, f.hot.top, f.hot.right, f.hot.bottom);
        }
        for (const RECT& r : ACCOUNT_BUTTONS) lobbyButtons.tracker->AddButtonRect(r.left, r.top, r.right, r.bottom);
        menuFocus = 1;
        menuFocusCount = 9;
        enterPressed = 0;
        escPressed = 0;
        menuKey = 0;
        // Matches the first focus, so the field opened below is not restarted in this same call.
        lobbyPrevFocus = 1;
        ClearAccountForm(*this);
        StartAccountField(*this, 1);
        ClearTextInput();
    }
    if (screenStep < 100) ++screenStep;
    MoveLobbyFocusVertically();
    menuKey = 0;
    if (escPressed) {
        escPressed = 0;
        LeaveLobbyScreen(MODE_MAIN_MENU);
        return;
    }
    // Text input follows the focus: the old field is ended before the next one starts, and on a
    // button none is started.
    if (menuFocus != lobbyPrevFocus) {
        FinishTextInput();
        StartAccountField(*this, menuFocus);
        lobbyPrevFocus = menuFocus;
    }

    display.ClearBackBuffer();
    DrawInterfaceSprite(54, 80, 60, 0, 1, 0);
    for (const AccountField& f : ACCOUNT_FIELDS) DrawUiText(f.labelX, f.labelY, f.label, RGB(100, 100, 200));
    if (menuFocus >= 1 && menuFocus <= 6) DrawTextInput(menuFocus == 2 || menuFocus == 3 ? 1 : 0);
    if (menuFocus != 1) DrawValidated(*this, 507, 144, newAccountInput, misc.IsAlphanumeric(newAccountInput), 0);
    if (menuFocus != 2) DrawValidated(*this, 507, 166, newPasswordInput, misc.IsAlphanumeric(newPasswordInput), 1);
    if (menuFocus != 3) {
        // The confirmation has no rule of its own; it turns green when its first 10 characters
        // match the password, the same test the form check uses.
        DrawValidated(*this, 507, 189, newConfirmInput, std::strncmp(newPasswordInput, newConfirmInput, 10) == 0, 1);
    }
    if (menuFocus != 4) DrawValidated(*this, 391, 275, accountEmail, misc.LooksLikeEmail(accountEmail), 0);
    if (menuFocus != 5) DrawValidated(*this, 391, 313, newQuizInput, true, 0);
    if (menuFocus != 6) DrawValidated(*this, 391, 351, newAnswerInput, true, 0);

    // The quiz is sent with underscores for spaces, so "my pet" becomes "my_pet", while the input
    // keeps what the player typed. This has to come before the form check, which reads the copy.
    CopyLobbyText(newQuizCopy, newQuizInput);
    misc.ReplaceChar(newQuizCopy, ' ', '_');
    // Worked out once per frame, before Enter and the click are handled; both use this result.
    const int error = AccountFormError(*this);

    const HelpLines* help = menuFocus == 7 ? FindHelp(CREATE_HELP, error) : FindHelp(FIELD_HELP, menuFocus);
    if (help) {
        for (int i = 0; i < 3; ++i) {
            // Lines sit 15 pixels apart, at 390, 405 and 420. Null entries are skipped.
            if (help->lines[i]) DrawUiTextCentred(370, 655, 390 + 15 * i, help->lines[i], 0, 0, 0);
        }
    }
    DrawInterfaceSprite(71, 377, 458, error == 0 && menuFocus == 7 ? 25 : 24, 0, 0);
    DrawInterfaceSprite(71, 472, 458, menuFocus == 8 ? 27 : 26, 0, 0);
    DrawInterfaceSprite(71, 568, 458, menuFocus == 9 ? 17 : 16, 0, 0);
    DrawVersionNumber();
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    DrawLobbyCursor(mx, my, 0);

    // Fills the account members before the request starts. The quiz comes from the copy with
    // underscores.
    auto create = [this]() {
        CopyLobbyText(accountName, newAccountInput);
        CopyLobbyText(accountPassword, newPasswordInput);
        CopyLobbyText(accountQuiz, newQuizCopy);
        CopyLobbyText(accountAnswer, newAnswerInput);
        CopyLobbyText(accountCodeText, "-");
        BeginLoginRequest(MSG_CREATE_ACCOUNT, "00");
    };
    // The buttons' effect, shared by Enter and the click; true when the screen was left.
    auto press = [&](int item) {
        if (item == 7) {
            // With an error the button does nothing, and the help text already names the reason.
            if (error == 0) {
                create();
                return true;
            }
        } else if (item == 8) {
            ClearAccountForm(*this);
        } else if (item == 9) {
            LeaveLobbyScreen(MODE_MAIN_MENU);
            return true;
        }
        return false;
    };
    if (enterPressed) {
        enterPressed = 0;
        PlayClickSound();
        if (menuFocus >= 1 && menuFocus <= 6) {
            // Enter walks down the form; from the answer, field 6, it reaches the Create button,
            // where the next Enter submits.
            ++menuFocus;
        } else if (press(menuFocus)) {
            return;
        }
    }
    int button = PollLobbyButtons(mx, my, left);
    if (button) {
        PlayClickSound();
        if (button >= 1 && button <= 6) {
            menuFocus = static_cast<int8_t>(button);
        } else if (press(button)) {
            return;
        }
    }
    if (my >= 456 && my <= 477) {
        if (mx >= 377 && mx <= 450) menuFocus = 7;
        if (mx >= 472 && mx <= 545) menuFocus = 8;
        if (mx >= 568 && mx <= 641) menuFocus = 9;
    }
    PresentLobbyFrame();
}

// Shows the submitted values, not the live inputs, over the same background sprite as the form.
// The password appears on two rows, the second in the place of the confirmation.
void CGame::DrawLoginBox() {
    display.ClearBackBuffer();
    DrawInterfaceSprite(54, 80, 60, 0, 1, 0);
    DrawUiTextShadowed(409, 170, accountName, 200, 200, 200);
    DrawUiTextStyled(409, 185, accountPassword, RGB(200, 200, 200), 1, 1, 0);
    DrawUiTextStyled(409, 200, accountPassword, RGB(200, 200, 200), 1, 1, 0);
    DrawUiTextShadowed(380, 278, accountCodeText, 200, 200, 200);
    DrawUiTextShadowed(274, 317, accountEmail, 200, 200, 200);
}
