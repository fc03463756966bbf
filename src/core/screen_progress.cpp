// The screens of a request under way and of its outcome: connecting, connected and waiting,
// waiting for a response, connection lost, the one-line notice and the login-server reply box.
#include <cstdio>
#include <cstring>
#include "core/command_line.h"
#include "core/game.h"
#include "core/lobby_text.h"
#include "host/clock.h"
#include "platform/mouse_interface.h"
#include "platform/sound_buffer.h"

namespace {

// Shows how a server request is going and what came of it, then moves on to the next mode. The
// waiting screens measure time from lastActivityTime and let Esc give up only after a delay.
// logResponseCode ties the steps together: its first character picks the backdrop and the mode
// that follows a reply, its second picks the message. The waiting and reply screens read that
// first character through separate switches, as the same digit can mean different things before
// and after the answer. The connection-lost and notice screens leave by themselves after a fixed
// time.
constexpr int WAITING_CURSOR_FRAME = 8;
constexpr int RAIN_LOOP_SOUND = 38;

// The connecting and connected screens differ in their Esc delay and their title.
void RunConnectionProgress(CGame& g, uint32_t escDelay, bool connected) {
    const uint32_t now = host::timeGetTime();
    if (g.screenStep == 0) {
        g.enterPressed = 0;
        g.escPressed = 0;
        g.previewStepTime = now;
    }
    if (g.screenStep < 100) ++g.screenStep;
    // Time since the last activity, not since the screen opened. The unsigned difference also
    // holds across a wrap of the millisecond clock.
    const uint32_t elapsed = now - g.lastActivityTime;
    if (g.escPressed) {
        g.escPressed = 0;
        // An early Esc is swallowed, not kept for later: the flag is already cleared, so the
        // player has to press again after the delay. Either way this call ends without presenting
        // a picture.
        if (elapsed > escDelay) {
            g.SetGameMode(MODE_MAIN_MENU);
            g.DeleteConnections();
        }
        return;
    }
    g.StepLobbyFigure(now);
    g.display.ClearBackBuffer();
    // DrawLoginScreen checks this flag before it draws a cursor. It is reset right after the
    // backdrop, because the real cursor is drawn over the box at the end.
    g.hideLobbyCursor = 1;
    g.DrawRequestBackdrop(g.logResponseCode[0]);
    g.hideLobbyCursor = 0;
    // Dims the old form so the message box stands out; it must come after the backdrop and before
    // the box.
    g.display.DarkenRect(0, 0, 799, 599);
    g.DrawInterfaceSprite(63, 242, 185, 2, 0, 0);
    if (connected) {
        g.DrawBitmapText(279, 250, "Connected. Waiting for response...", 7, 0, 0);
    } else {
        char title[64];
        // Whole seconds, rounded down and padded to three places: 12345 ms shows as " 12Sec".
        std::snprintf(title, sizeof title, "Connecting to Server... %3dSec", static_cast<int>(elapsed / 1000));
        g.DrawBitmapText(287, 250, title, 7, 0, 0);
    }
    // The Esc hint appears after 7 seconds on both screens, although the connecting screen already
    // accepts Esc after 1 second.
    if (elapsed > 7000) {
        g.DrawUiTextCentred(260, 543, 285, "Press ESC key during long time of no", 0, 0, 0);
        g.DrawUiTextCentred(260, 543, 300, "connection and return to the main menu.", 0, 0, 0);
    } else {
        g.DrawUiTextCentred(260, 543, 285, "  Connecting to server. Please wait...", 0, 0, 0);
    }
    g.DrawVersionNumber();
    int mx, my, left;
    g.PollLobbyMouse(&mx, &my, &left);
    g.DrawLobbyCursor(mx, my, WAITING_CURSOR_FRAME);
    g.PresentLobbyFrame();
}

// Tests for sound and for the buffer first, so it can be called when either is absent.
void StopRainLoop(CGame& g) {
    if (g.soundAvailable && g.effectSounds[RAIN_LOOP_SOUND]) g.effectSounds[RAIN_LOOP_SOUND]->Stop();
}

}  // namespace

// Redraws the form the request came from, chosen by the first character of the code. The zero
// arguments stand for a mouse that is not there, and 60000 puts the log-in form past its fade-in.
void CGame::DrawRequestBackdrop(char screen) {
    switch (screen) {
        case '0': DrawLoginBox(); break;
        case '1': DrawLoginScreen(accountName, accountPassword, 0, 0, 60000); break;
        case '2': DrawCreateCharacterForm(playerName, 0, 0, 0); break;
        case '3': DrawSelectCharacter(0, 0, 0, 0, 0); break;
        case '4': DrawSelectCharacter(0, 0, 0, 0, 1); break;
        default: break;  // a server transfer ("55") and anything else: black
    }
}

// Esc works after 1 second here, but only after 7 seconds once the connection stands.
void CGame::Screen_Connecting() { RunConnectionProgress(*this, 1000, false); }

void CGame::Screen_ConnectedWaiting() { RunConnectionProgress(*this, 7000, true); }

void CGame::Screen_WaitingResponse() {
    const uint32_t now = host::timeGetTime();
    if (screenStep == 0) {
        enterPressed = 0;
        escPressed = 0;
    }
    if (screenStep < 100) ++screenStep;
    const uint32_t elapsed = now - lastActivityTime;
    if (escPressed) {
        escPressed = 0;
        // The same 7 seconds as the hint below, so the text appears when the key starts to work.
        if (elapsed > 7000) {
            SetGameMode(MODE_MAIN_MENU);
            DeleteConnections();
        }
        return;
    }
    display.ClearBackBuffer();
    DrawInterfaceSprite(63, 242, 185, 2, 0, 0);
    char title[64];
    std::snprintf(title, sizeof title, "Waiting for response... %dsec", static_cast<int>(elapsed / 1000));
    DrawBitmapText(296, 250, title, 7, 0, 0);
    if (elapsed > 7000) {
        DrawUiTextCentred(254, 547, 280, "Press ESC key during long time of no", 0, 0, 0);
        DrawUiTextCentred(254, 547, 295, "connection and return to the main menu.", 0, 0, 0);
    } else {
        DrawUiTextCentred(254, 547, 285, "  Connecting to server. Please wait...", 0, 0, 0);
    }
    DrawVersionNumber();
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    DrawLobbyCursor(mx, my, WAITING_CURSOR_FRAME);
    PresentLobbyFrame();
}

// Stops the looping sounds once on entry, then shows the box until 5 seconds have passed since the
// last activity. No key or click shortens it.
void CGame::Screen_ConnectionLost() {
    if (screenStep == 0) {
        if (soundAvailable) {
            StopRainLoop(*this);
            if (musicEnabled && musicBuffer) musicBuffer->Stop();
        }
    }
    if (screenStep < 100) ++screenStep;
    display.ClearBackBuffer();
    DrawInterfaceSprite(63, 242, 185, 2, 0, 0);
    DrawBitmapText(306, 240, "Connection Lost!", 7, 0, 0);
    DrawUiText(302, 270, "Connection Lost!", 0);
    DrawVersionNumber();
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    DrawLobbyCursor(mx, my, 0);
    PresentLobbyFrame();
    if (host::timeGetTime() - lastActivityTime > 5000) {
        // A first command-line token means the program ends here and does not return to the menu,
        // the same choice as after an in-game logout.
        SetGameMode(commandTokens[0][0] ? MODE_QUIT : MODE_MAIN_MENU);
    }
}

void CGame::Screen_Notice() {
    display.ClearBackBuffer();
    // Sized like the source, so the copy has room for as much text as the member can hold.
    char text[sizeof logResponseCode];
    CopyLobbyText(text, logResponseCode);
    DrawUiTextStyled(10, 10, text, RGB(255, 155, 155), 0, 1, 0);
    DrawVersionNumber();
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    DrawLobbyCursor(mx, my, 0);
    PresentLobbyFrame();
    // Measured with frameTime, where the other screens here read the clock afresh. The notice goes
    // away after 1.5 seconds.
    if (frameTime - lastActivityTime > 1500) SetGameMode(MODE_MAIN_MENU);
}

// ---- Login-server reply box ----

namespace {

struct ReplyLine {
    int y;  // 0: the next of 255, 270, 285
    const char* text;
};

struct ReplyMessage {
    char key;  // the second character of the code
    // Null leaves out the large heading, and titleX is then unused.
    const char* title;
    int titleX;
    const char* subtitle;  // a second title line at (276, 240), or null
    int wideLines;         // 1: lines centred between 258 and 533 instead of 278 and 533
    // Entries not given in the table are zero, so their null text marks the end of the list.
    ReplyLine lines[3];
};

// The keys are unique, which the lookup relies on: it does not stop at the first match, so of two
// equal keys the later one would win. The order of the rows has no other meaning.
constexpr ReplyMessage REPLY_MESSAGES[] = {
    {'1', "Password is not correct!", 322, nullptr, 0, {{0, "Password is not correct!"}}},
    {'2', "Not existing account!", 322, nullptr, 0, {{0, "Non-existing account!"}, {275, "Check your account ID."}}},
    {'Y', nullptr, 0, nullptr, 1, {{0, "World server is not active now."}, {0, "Try again a few minutes later."}}},
    {'5', "Can not create new account!", 310, nullptr, 0, {{0, "Cannot create new account!"}}},
    {'6', "Can not create new account!", 288, "Already existing account name.", 0,
     {{265, "Already existing account name."}, {280, "Enter another account name."}}},
    {'4', "New account created.", 310, nullptr, 0, {{0, "New account created."}, {0, "You can login with your ID."}}},
    {'8', "Can not create new character!", 310, nullptr, 0, {{0, "Cannot create new character!"}}},
    {'9', "Can not create new character!", 288, "Already existing character name.", 0,
     {{265, "Already existing character name."}, {280, "Enter another character name."}}},
    {'7', "New character created.", 310, nullptr, 0, {{0, "New character created."}}},
    {'A', "Character deleted.", 333, nullptr, 0, {{0, "Character deleted safely."}}},
    {'3', "Can not connect to game server!", 296, nullptr, 0,
     {{0, "You can't connect to game server"}, {0, "because game server isn't available."}, {0, "Try again later."}}},
    {'D', "Can not connect to game server!", 296, nullptr, 0,
     {{0, "You cannot login because of data"}, {0, "difference. Contact gamemaster."}}},
    {'G', "Can not connect to game server!", 296, nullptr, 0,
     {{0, "You cannot log in because the game server"}, {0, "is offline. Log in later."}}},
    {'Z', nullptr, 0, nullptr, 1, {{0, "Server maximum user limit."}, {0, "Try again a few minutes later."}}},
    {'J', "World Server Full", 320, nullptr, 0, {{270, "Please ! Try Other World Server"}}},
    {'X', nullptr, 0, nullptr, 0, {{0, "Account logging out."}, {0, "Try again a few minutes later."}}},
    {'B', "Password changed.", 333, nullptr, 0, {{0, "Password changed succesfully."}}},
    {'C', "Can not change password!", 288, nullptr, 0, {{0, "Cannot change password."}}},
    {'M', "Your password expired", 320, nullptr, 0, {{270, "Please! Change password"}}},
    {'H', "Connection Rejected!", 320, nullptr, 0, {}},  // lines by the block date
};

}  // namespace

// Chooses by the first character of the code where the player goes after closing the box. An empty
// code falls through to the main menu.
int8_t CGame::ReplyNextMode(const char* code) {
    switch (code[0]) {
        case '0': return MODE_CREATE_ACCOUNT;
        case '2': return MODE_CREATE_CHARACTER;
        case '3':
        case '4': return MODE_SELECT_CHARACTER;
        // The only case that needs the second character: "6C" and "6M" go to the password screen,
        // while a code such as "61" goes to the main menu.
        case '6': return code[1] == 'C' || code[1] == 'M' ? MODE_CHANGE_PASSWORD : MODE_MAIN_MENU;
        // '1', '5', '7', and a code without a next mode (the empty code of an unlisted refusal)
        default: return MODE_MAIN_MENU;
    }
}

// Unlike DrawRequestBackdrop this reads the reply's code, where several digits share one form: '0'
// and '5' both show the account box, yet ReplyNextMode sends them to different screens.
void CGame::DrawReplyBackdrop(char screen) {
    switch (screen) {
        case '0':
        case '5': DrawLoginBox(); break;
        case '1':
        case '7': DrawLoginScreen(accountName, accountPassword, 0, 0, 60000); break;
        case '2':
        case '4': DrawCreateCharacterForm(playerName, 0, 0, 0); break;
        case '3': DrawSelectCharacter(0, 0, 0, 0, 0); break;
        case '6': DrawSelectCharacter(0, 0, 0, 0, 1); break;
        default: break;
    }
}

// An empty or unlisted code draws no text, and the box stays with just its button.
void CGame::DrawReplyMessage(const char* code) {
    if (!code[0]) return;
    const ReplyMessage* message = nullptr;
    for (const ReplyMessage& m : REPLY_MESSAGES) {
        if (m.key == code[1]) message = &m;
    }
    if (!message) return;
    if (message->title) DrawBitmapText(message->titleX, 225, message->title, 7, 0, 0);
    if (message->subtitle) DrawBitmapText(276, 240, message->subtitle, 7, 0, 0);
    const int left = message->wideLines ? 258 : 278;
    // The lines for a block depend on blockDate and so cannot stand in the table. A first value of
    // 0 means no date is known, and a general text is shown.
    if (message->key == 'H') {
        if (blockDate[0] == 0) {
            DrawUiTextCentred(left, 533, 255, "Account blocked.", 0, 0, 0);
            DrawUiTextCentred(left, 533, 270, "Try again later.", 0, 0, 0);
        } else {
            char line[96];
            std::snprintf(line, sizeof line, "Block date: Until %dY %dM %dD", static_cast<int>(blockDate[0]),
                          static_cast<int>(blockDate[1]), static_cast<int>(blockDate[2]));
            DrawUiTextCentred(left, 533, 255, "You can't login because account is blocked.", 0, 0, 0);
            DrawUiTextCentred(left, 533, 270, line, 0, 0, 0);
        }
        return;
    }
    // A line without its own y follows 15 pixels below the one before. Key '4' gives 255 and 270;
    // key '2' starts at 255 and then uses its fixed 275.
    int nextY = 255;
    for (const ReplyLine& line : message->lines) {
        if (!line.text) break;
        const int y = line.y ? line.y : nextY;
        DrawUiTextCentred(left, 533, y, line.text, 0, 0, 0);
        nextY = y + 15;
    }
}

// Enter, Esc and the button all lead to the mode that ReplyNextMode gives for the code, so the box
// can be closed in any of these ways with the same result.
void CGame::Screen_LoginReply() {
    const uint32_t now = host::timeGetTime();
    if (screenStep == 0) {
        ReplaceLobbyButtons();
        lobbyButtons.tracker->AddButtonRect(450, 300, 524, 320);
        enterPressed = 0;
        escPressed = 0;
        menuKey = 0;
        // Gives StepLobbyFigure a fresh start time, so the time spent on earlier screens does not
        // count.
        previewStepTime = now;
        StopRainLoop(*this);
    }
    if (screenStep < 100) ++screenStep;
    // A terminated copy of the first two characters. When the first is already the terminator the
    // second is set to zero too, so leftovers behind an empty code are not taken for a message
    // key.
    char code[3] = {logResponseCode[0], logResponseCode[0] ? logResponseCode[1] : '\0', 0};
    if (escPressed || enterPressed) {
        escPressed = 0;
        LeaveLobbyScreen(ReplyNextMode(code));
        return;
    }
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    display.ClearBackBuffer();
    DrawReplyBackdrop(code[0]);
    display.DarkenRect(0, 0, 799, 599);
    DrawInterfaceSprite(63, 242, 185, 2, 0, 0);
    const bool overOk = mx >= 450 && mx <= 524 && my >= 304 && my <= 324;
    DrawInterfaceSprite(71, 450, 304, overOk ? 1 : 0, 0, 0);
    DrawReplyMessage(code);
    // Tested after the box is drawn but before the picture is presented, so a click leaves without
    // showing this frame.
    if (PollLobbyButtons(mx, my, left) == 1) {
        LeaveLobbyScreen(ReplyNextMode(code));
        return;
    }
    StepLobbyFigure(now);
    DrawVersionNumber();
    DrawLobbyCursor(mx, my, 0);
    PresentLobbyFrame();
}
