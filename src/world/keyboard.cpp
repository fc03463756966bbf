// The four key handlers: held modifiers, the Enter and Esc flags and the arrows of the pre-game
// screens, and the key map of the game (its actions live in keyboard_actions.cpp).
#include "core/game.h"
#include "core/message_ids.h"
#include "host/keys.h"

namespace {

// Position and length of the chat line.
constexpr int32_t CHAT_LINE_X = 10;
constexpr int32_t CHAT_LINE_Y = 532;
constexpr uint8_t CHAT_LINE_LENGTH = 64;

// Keys whose key-down does nothing: they act on key up, or not at all. Print Screen is among
// them because the window system, like Windows, may report its key-down, which must not open
// the chat line.
bool IsKeyDownIgnored(WPARAM key) {
    switch (key) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_INSERT:
        case VK_DELETE:
        case VK_LWIN:
        case VK_RWIN:
        case VK_MULTIPLY:
        case VK_ADD:
        case VK_SEPARATOR:
        case VK_SUBTRACT:
        case VK_DECIMAL:
        case VK_DIVIDE:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_SNAPSHOT:
            return true;
        default:
            return key >= static_cast<WPARAM>(VK_F1) && key <= static_cast<WPARAM>(VK_F12);
    }
}

// Shift and Ctrl keep their held flags in every handler; true when the key was one of them.
bool TrackModifier(CGame& game, WPARAM key, int down) {
    if (key == static_cast<WPARAM>(VK_SHIFT)) {
        game.shiftHeld = down;
        return true;
    }
    if (key == static_cast<WPARAM>(VK_CONTROL)) {
        game.ctrlHeld = down;
        return true;
    }
    return false;
}

bool AltDown() { return (host::GetAsyncKeyState(VK_MENU) & 0x8000) != 0; }

// Tab and Shift + Tab: the focused item of a pre-game screen, 1-based with wrap-around.
void MoveMenuFocus(CGame& game) {
    if (game.shiftHeld) {
        --game.menuFocus;
        if (game.menuFocus < 1) game.menuFocus = static_cast<int8_t>(game.menuFocusCount);
    } else {
        ++game.menuFocus;
        if (game.menuFocus > game.menuFocusCount) game.menuFocus = 1;
    }
}

// A text the player is typing into a dialog: the dialog is open in mode 1 and top-most.
bool DialogInputTyped(CGame& game, int id) {
    return game.dialogEnabled[id] && game.dialogs[id].mode == 1 && game.GetTopDialog() == id;
}

}  // namespace

void CGame::OpenChatLine() { BeginTextInput(CHAT_LINE_X, CHAT_LINE_Y, CHAT_LINE_LENGTH, chatInput); }

void CGame::HandleKeyDown(WPARAM key) {
    if (TrackModifier(*this, key, 1)) return;
    if (IsKeyDownIgnored(key) || gameMode != MODE_IN_GAME) return;
    if (ctrlHeld) {
        // Ctrl + 1..9 open the spell book on pages 0..8, Ctrl + 0 on page 9.
        if (key >= '0' && key <= '9') {
            OpenDialog(DLG_MAGIC, 0, 0, 0, nullptr);
            dialogs[DLG_MAGIC].view = static_cast<int16_t>(key == '0' ? 9 : key - '1');
        }
        return;
    }
    // A typing key opens the chat line; its character follows as the next message.
    if (inputActive || AltDown()) return;
    OpenChatLine();
    ClearTextInput();
}

void CGame::HandleKeyUp(WPARAM key) {
    const bool inGame = gameMode == MODE_IN_GAME;
    const bool noInput = inputActive == 0;
    if (TrackModifier(*this, key, 0)) return;
    if (ctrlHeld && key >= 'A' && key <= 'Z') {
        HandleCtrlLetterKey(key);
        return;
    }
    switch (key) {
        case VK_TAB:
            MoveMenuFocus(*this);
            if (inGame) SendRequest(MSG_COMMAND, CMD_TOGGLE_COMBAT_MODE, 0, 0, 0, 0, nullptr, 0);
            break;
        case VK_RETURN:
            enterPressed = 1;
            break;
        case VK_ESCAPE:
            escPressed = 1;
            if (inGame) CancelInGameOnEscape();
            break;
        case VK_PRIOR:
            if (inGame && noInput) UseSpecialAbilityKey();
            break;
        case VK_END:
            if (noInput && !DialogInputTyped(*this, DLG_GUILD_HALL) && !DialogInputTyped(*this, DLG_QUANTITY)) {
                RepeatLastChatLine();
            }
            break;
        case VK_HOME:
            if (inGame) SendRequest(MSG_COMMAND, CMD_HOME_KEY, 0, 0, 0, 0, nullptr, 0);
            break;
        case VK_LEFT:
            menuKey = 4;
            break;
        case VK_RIGHT:
            menuKey = 2;
            break;
        case VK_UP:
            menuKey = 1;
            if (inGame) StepWhisperPartner(1);
            break;
        case VK_DOWN:
            menuKey = 3;
            if (inGame) StepWhisperPartner(0);
            break;
        case VK_SNAPSHOT:
            SaveScreenshot();
            break;
        case VK_INSERT:
            if (hp > 0) UsePotionKey(1, 2);
            break;
        case VK_DELETE:
            if (hp > 0) UsePotionKey(3, 4);
            break;
        case VK_ADD:
            if (noInput) guideMapZoomed = 1;
            break;
        case VK_SUBTRACT:
            if (noInput) guideMapZoomed = 0;
            break;
        case VK_F1:
            if (noInput) ToggleHelpMenu();
            break;
        case VK_F2:
            UseHotkeySlot(1);
            break;
        case VK_F3:
            UseHotkeySlot(2);
            break;
        case VK_F4:
            if (inGame) BeginSpellCast(lastSpell);
            break;
        case VK_F5:
            ToggleDialog(DLG_CHARACTER);
            break;
        case VK_F6:
            ToggleDialog(DLG_INVENTORY);
            break;
        case VK_F7:
            ToggleDialog(DLG_MAGIC);
            break;
        case VK_F8:
            ToggleDialog(DLG_SKILL_LIST);
            break;
        case VK_F9:
            ToggleDialog(DLG_CHAT_LOG);
            break;
        case VK_F11:
            if (shiftHeld) {
                transparentDialogs = !transparentDialogs;
            } else if (dialogEnabled[DLG_SERVER_PANEL]) {
                CloseDialog(DLG_SERVER_PANEL);
            } else if (inGame && noInput) {
                SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, "/glory", 0);
            }
            break;
        case VK_F12:
            if (noInput) ToggleDialog(DLG_SYSTEM_MENU);
            break;
        default:
            break;
    }
}

void CGame::HandleSysKeyDown(WPARAM key) {
    if (TrackModifier(*this, key, 1)) return;
    if (key == static_cast<WPARAM>(VK_RETURN)) enterPressed = 1;
}

void CGame::HandleSysKeyUp(WPARAM key) {
    if (TrackModifier(*this, key, 0)) return;
    switch (key) {
        case VK_RETURN:
            // Alt + Enter: the display is made anew once the chat command has allowed it.
            enterPressed = 0;
            if (screenToggleAllowed == 1) {
                groundCacheDirty = 1;
                display.RebuildDisplay();
            }
            break;
        case VK_ESCAPE:
            escPressed = 0;
            break;
        case VK_F10:
            if (gameMode == MODE_IN_GAME && inputActive == 0) ToggleDialog(DLG_SETTINGS);
            break;
        default:
            break;
    }
}
