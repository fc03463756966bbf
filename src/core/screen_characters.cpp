// The character select screen with its drawer, and the in-use and delete questions over it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "core/char_info.h"
#include "core/game.h"
#include "core/lobby_text.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "platform/mouse_interface.h"
#include "platform/sprite.h"

namespace {

// Shows the account's character slots and turns keys and clicks into a mode change or a login
// request. Screen_SelectCharacter handles keys, draws through DrawSelectCharacter and then polls
// the buttons; the delete and in-use questions, run by RunCharacterQuestion, draw the same picture
// darkened behind their box. The selected slot is menuFocus 1..4, read as charSlots[menuFocus -
// 1], where null is an empty slot. loginRequestArg carries the slot number from the select screen
// into the delete question, and the kind of request when a character enters the game.
constexpr RECT SELECT_BUTTONS[9] = {
    {180, 110, 290, 310}, {291, 110, 401, 310}, {402, 110, 511, 310}, {512, 110, 622, 310},  // slots 1..4
    {440, 343, 625, 375}, {440, 376, 625, 405}, {440, 406, 625, 435}, {440, 436, 625, 465},  // Start..Change
    {440, 466, 625, 495},                                                                      // Back
};

struct HelpLine {
    int y;
    const char* text;
};

// Help of the five buttons, by the band of the mouse's y: lit frame and lines.
struct ButtonHelp {
    // Both ends of the band are inclusive. A button with fewer than four lines leaves null texts
    // at the end, which drawLines skips.
    int top, bottom, litFrame;
    HelpLine lines[4];
};
// The bands meet without overlapping, as 375 ends one and 376 starts the next, so one mouse
// position finds at most one button.
constexpr ButtonHelp BUTTON_HELP[5] = {
    {343, 375, 56, {{365, "Log in with the selected character."}, {380, "You can log in by clicking the button"},
                    {395, "or pressing the enter after selecting"}, {410, "character."}}},
    {376, 405, 57, {{380, "Make a new character."}}},
    {406, 435, 58, {{350, "Delete the selected character. Deleted"}, {365, "characters cannot be recovered."}}},
    {436, 465, 59, {{380, "Change the account password."}}},
    {466, 495, 60, {{380, "Back to the main menu."}}},
};

// The line counts of this table and the two below are written out as 5, 6 and 4 in
// DrawSelectCharacter; adding or removing a line means changing the count there as well.
constexpr HelpLine HELP_NO_CHARACTER[] = {
    {350, "There is no character in this account."}, {365, "Each account can have 4 character at"},
    {380, "most. You can make a new character by"},  {395, "clicking the NEW CHARACTER button or"},
    {410, "the left blank slot."},
};
constexpr HelpLine HELP_SOME_CHARACTERS[] = {
    {350, "You can start game by clicking START"}, {365, "button, and make a new character."},
    {380, "If you want to delete a character,"},   {395, "press the DELETE CHARACTER button"},
    {410, "after you select a character which"},   {425, "you want to delete."},
};
constexpr HelpLine HELP_FULL_ACCOUNT[] = {
    {365, "You can start game by clicking START"},
    {380, "button. If you want to delete a chara-"},
    {395, "cter, press the DELETE CHARACTER button"},
    {410, "after you select a character."},
};

// Display names of the worlds "WS1" to "WS16".
const char* WorldDisplayName(const char* code) {
    // The null at index 0 lets the world number index the table directly.
    static const char* const NAMES[17] = {
        nullptr,        "VORHALL Server", "GLIMMERTON Server", "3rd Server",  "4th Server",  "5th Server",
        "6th Server",   "7th Server",     "8th Server",        "9th Server",  "10th Server", "11th Server",
        "12th Server",  "13th Server",    "14th Server",       "15th Server", "16th Server",
    };
    if (code[0] != 'W' || code[1] != 'S') return nullptr;
    // The whole code is compared, so "WS10" does not match "WS1", and "WS01" or "WS17" finds
    // nothing and gives null.
    for (int n = 1; n <= 16; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "WS%d", n);
        if (std::strcmp(code, name) == 0) return NAMES[n];
    }
    return nullptr;
}

// A name with a space marks an entry that is neither drawn with its figure nor allowed to enter
// the game.
bool HasBlank(const char* text) { return std::strchr(text, ' ') != nullptr; }

}  // namespace

// ---- Select screen ----

void CGame::Screen_SelectCharacter() {
    const uint32_t now = host::timeGetTime();
    if (screenStep == 0) {
        dayNightMode = 1;
        ResetSession();
        ReplaceLobbyButtons();
        for (const RECT& r : SELECT_BUTTONS) lobbyButtons.tracker->AddButtonRect(r.left, r.top, r.right, r.bottom);
        menuFocusCount = 4;
        // The password and create forms let the focus run to 6, so a 5 or 6 left over from them
        // goes back to slot 1, while 1..4 is kept.
        if (menuFocus < 1 || menuFocus > 4) menuFocus = 1;
        menuKey = 0;
        enterPressed = 0;
        escPressed = 0;
        previewStepTime = now;
    }
    if (screenStep < 100) ++screenStep;
    // The selection goes round: code 2 moves from slot 4 to 1, code 4 from slot 1 to 4.
    if (menuKey == 2) {
        if (++menuFocus > 4) menuFocus = 1;
    } else if (menuKey == 4) {
        if (--menuFocus < 1) menuFocus = 4;
    }
    menuKey = 0;
    if (escPressed) {
        escPressed = 0;
        LeaveLobbyScreen(MODE_MAIN_MENU);
        return;
    }

    // The stats must be reset before the mode changes, because the create screen's setup works out
    // the points left from them.
    auto newCharacter = [this]() {
        DropLobbyButtons();
        RandomizeNewCharacter();
        SetGameMode(MODE_CREATE_CHARACTER);
    };
    // Returns false, with no request begun, when the name has a space; the caller then stays on
    // this screen. loginRequestArg is set after BeginLoginRequest, as in the in-use question; keep
    // that order unless the call is known to leave the field alone.
    auto enterGame = [this](const CCharInfo* entry) {
        CopyLobbyText(playerName, entry->name);
        level = entry->level;
        if (HasBlank(playerName)) return false;
        if (sprites[53]) sprites[53]->ReleaseSurface();
        if (sprites[52]) sprites[52]->ReleaseSurface();
        BeginLoginRequest(MSG_ENTER_GAME, "33");
        loginRequestArg = LOGREQ_ENTER_GAME;
        CopyLobbyText(mapName, entry->mapName);
        return true;
    };
    // Enter, or a second click on the selected slot; true when the screen was left.
    auto choose = [&]() {
        // A focus outside 1..4 is treated like an empty slot, which leads to the create screen.
        const CCharInfo* entry = menuFocus >= 1 && menuFocus <= 4 ? charSlots[menuFocus - 1] : nullptr;
        if (!entry) {
            newCharacter();
            return true;
        }
        // An entry with gender 0 fills its slot but cannot be played, so choosing it does nothing.
        if (entry->gender == 0) return false;
        return enterGame(entry);
    };

    if (enterPressed) {
        enterPressed = 0;
        PlayClickSound();
        // Once the mode has changed or a request has begun, the rest of this frame must not be
        // drawn or polled.
        if (choose()) return;
    }
    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    DrawSelectCharacter(0, 0, mx, my, 0);
    StepLobbyFigure(now);
    DrawVersionNumber();
    DrawLobbyCursor(mx, my, 0);

    int button = PollLobbyButtons(mx, my, left);
    if (button) {
        PlayClickSound();
        // Taken before the switch can move the focus, so Start and Delete act on the slot that was
        // selected when the click came.
        const CCharInfo* selected = menuFocus >= 1 && menuFocus <= 4 ? charSlots[menuFocus - 1] : nullptr;
        switch (button) {
            case 1: case 2: case 3: case 4:
                if (button == menuFocus) {
                    if (choose()) return;
                } else {
                    menuFocus = static_cast<int8_t>(button);
                }
                break;
            case 5:
                // Unlike a second click on a slot, Start on an empty slot does nothing and does
                // not open the create screen.
                if (selected && selected->gender != 0 && enterGame(selected)) return;
                break;
            case 6:
                if (charCount < 4) {
                    newCharacter();
                    return;
                }
                break;
            case 7:
                // Gender is not tested here, so an entry that cannot be played can still be
                // deleted. The question screen reads the 1-based number back: focus 3 is stored as
                // 3 and finds charSlots[2].
                if (selected) {
                    LeaveLobbyScreen(MODE_DELETE_CHARACTER);
                    loginRequestArg = static_cast<uint16_t>(menuFocus);
                    return;
                }
                break;
            case 8:
                LeaveLobbyScreen(MODE_CHANGE_PASSWORD);
                return;
            case 9:
                LeaveLobbyScreen(MODE_MAIN_MENU);
                return;
            default: break;
        }
    }
    PresentLobbyFrame();
}

// The mouse position only chooses the lit button and its help; callers that want neither pass a
// point outside the bands. A nonzero passwordView turns off the slot highlight. The first two
// arguments are ignored.
void CGame::DrawSelectCharacter(int, int, int mouseX, int mouseY, int passwordView) {
    const uint32_t now = host::timeGetTime();
    display.ClearBackBuffer();
    DrawInterfaceSprite(57, 80, 60, 0, 0, 0);
    DrawInterfaceSprite(71, 80, 60, 50, 0, 0);

    int entries = 0;
    int lastSlot = -1;
    int64_t lastKey = 0;
    for (int i = 0; i < MAX_CHAR_SLOTS; ++i) {
        // Slots lie 109 pixels apart, so the third has dx 218 and its frame is drawn at x 401.
        const int dx = 109 * i;
        DrawInterfaceSprite(71, 183 + dx, 114, menuFocus == i + 1 && passwordView == 0 ? 62 : 61, 0, 0);
        const CCharInfo* entry = charSlots[i];
        if (!entry) continue;
        // Counted before the gender test, so an entry that cannot be played still affects which
        // help text is shown.
        ++entries;
        // DrawCharacterPreview is given no entry, so the figure has to be filled from this one
        // first.
        FillLobbyFigure(entry);
        if (entry->gender == 0) continue;
        if (!HasBlank(entry->name)) {
            if (effectSprites[0]) effectSprites[0]->Blit_Additive100(237 + dx, 208, 1, now);
            DrawCharacterPreview(0, 0, 237 + dx, 208, 0, now, 0, 0);
            char name[12];
            CopyLobbyText(name, entry->name);
            DrawUiText(192 + dx, 240, name, RGB(51, 0, 51));
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(entry->level));
            DrawUiText(218 + dx, 256, number, RGB(51, 0, 51));
            // The result is left in textBuffer, so it must be drawn before anything else writes
            // there.
            FormatThousands(entry->experience);
            DrawUiText(218 + dx, 271, textBuffer, RGB(51, 0, 51));
        }
        // Computed in 64 bits: a large year from the server must not wrap the key.
        const int64_t key = static_cast<int64_t>(entry->logoutYear) * 1000000 +
                            static_cast<int64_t>(entry->logoutMonth) * 60000 +
                            static_cast<int64_t>(entry->logoutDay) * 1700 +
                            static_cast<int64_t>(entry->logoutHour) * 70 + entry->logoutMinute;
        // Each weight outweighs all smaller units together: 23:59 on day 1 gives 1700 + 1610 + 59
        // = 3369, below the 3400 of midnight on day 2. The latest logout therefore wins, a tie
        // keeps the earlier slot, and an entry with every part zero never counts.
        if (key > 0 && key > lastKey) {
            lastKey = key;
            lastSlot = i;
        }
    }
    // The five buttons are first drawn unlit; the hovered one is then drawn over its own picture
    // from litFrame, at the same origin.
    for (int frame = 51; frame <= 55; ++frame) DrawInterfaceSprite(71, 80, 60, frame, 0, 0);

    auto drawLines = [this](const HelpLine* lines, int count) {
        for (int i = 0; i < count; ++i) {
            if (lines[i].text) DrawUiTextCentred(178, 437, lines[i].y, lines[i].text, 0, 0, 0);
        }
    };
    const ButtonHelp* hovered = nullptr;
    if (mouseX > 440 && mouseX < 625) {
        for (const ButtonHelp& h : BUTTON_HELP) {
            if (mouseY >= h.top && mouseY <= h.bottom) hovered = &h;
        }
    }
    if (hovered) {
        DrawInterfaceSprite(71, 80, 60, hovered->litFrame, 0, 0);
        drawLines(hovered->lines, 4);
    } else if (entries == 0) {
        drawLines(HELP_NO_CHARACTER, 5);
    } else if (entries < 4) {
        drawLines(HELP_SOME_CHARACTERS, 6);
    } else {
        drawLines(HELP_FULL_ACCOUNT, 4);
    }

    // lastSlot is set only from an entry that exists, so the pointer is valid here. A year of 0
    // hides the line even if the other parts gave a key above zero.
    if (lastSlot >= 0 && charSlots[lastSlot]->logoutYear != 0) {
        const CCharInfo* e = charSlots[lastSlot];
        char line[96];
        std::snprintf(line, sizeof line, "Last Logout : %d/%d/%d  %d : %d", static_cast<int>(e->logoutYear),
                      static_cast<int>(e->logoutMonth), static_cast<int>(e->logoutDay),
                      static_cast<int>(e->logoutHour), static_cast<int>(e->logoutMinute));
        DrawUiTextCentred(178, 437, 485, line, 0, 0, 0);
    }
    // An unknown world code gives null, and no name is drawn.
    if (const char* world = WorldDisplayName(worldName)) {
        if (std::strcmp(worldName, "WS1") == 0) {
            DrawUiTextCentred(209, 401, 516, world, 0, 0, 0);
        } else {
            DrawUiTextCentred(129, 321, 456, world, 0, 0, 0);
        }
    }
}

// ---- Character in use, delete character ----

namespace {

// Selects the backdrop, the texts and the request; keys, button places and the way back are
// shared.
enum class Question { InUse, Delete };

}  // namespace

static void RunCharacterQuestion(CGame& g, Question kind) {
    const uint32_t now = host::timeGetTime();
    if (g.screenStep == 0) {
        g.ReplaceLobbyButtons();
        g.lobbyButtons.tracker->AddButtonRect(280, 304, 354, 324);
        g.lobbyButtons.tracker->AddButtonRect(450, 304, 524, 324);
        g.enterPressed = 0;
        g.escPressed = 0;
        g.menuKey = 0;
        g.previewStepTime = now;
        // Inside the setup block, so the sound plays once and not on every call.
        g.PlaySoundEffect('E', 25, 0, 0);
    }
    if (g.screenStep < 100) ++g.screenStep;
    // Dropped on each call, so a press made here does not stay set for the screen that follows.
    g.enterPressed = 0;  // Enter does nothing here
    if (g.escPressed) {
        g.escPressed = 0;
        g.LeaveLobbyScreen(MODE_SELECT_CHARACTER);
        return;
    }
    int mx, my, left;
    g.PollLobbyMouse(&mx, &my, &left);
    if (kind == Question::InUse) {
        g.DrawSelectCharacter(0, 0, 0, 0, 0);
    } else {
        // The point 500, 70 is within the buttons' x range but above the first band at 343, so no
        // button is lit and the general help shows.
        g.DrawSelectCharacter(0, 0, 500, 70, 0);
    }
    g.display.DarkenRect(0, 0, 799, 599);
    // The setup call ends with screenStep at 1, so the second, deeper darkening begins with the
    // sixth call.
    if (g.screenStep >= 6) g.display.DarkenRect(0, 0, 799, 599);
    if (kind == Question::InUse) {
        g.DrawInterfaceSprite(63, 242, 190, 2, 0, 0);
        g.DrawBitmapText(338, 220, "Character on Use", 7, 0, 0);
        g.DrawUiTextCentred(258, 533, 255, "Character in Use", 0, 0, 0);
        g.DrawUiTextCentred(258, 533, 275, "Account in use. Would you", 0, 0, 0);
    } else {
        g.DrawInterfaceSprite(63, 242, 185, 2, 0, 0);
        g.DrawBitmapText(338, 220, "Delete Character", 7, 0, 0);
        g.DrawUiText(295, 255, "Character Name", RGB(5, 5, 5));
        g.DrawUiText(415, 259, "__________", RGB(5, 5, 5));
        // The field also holds request kinds at other times, so the range and the slot pointer are
        // both checked before the name is read.
        const int slot = g.loginRequestArg;
        if (slot >= 1 && slot <= MAX_CHAR_SLOTS && g.charSlots[slot - 1]) {
            char name[12];
            CopyLobbyText(name, g.charSlots[slot - 1]->name);
            g.DrawUiText(415, 255, name, RGB(25, 35, 25));
        }
        g.DrawUiTextCentred(258, 533, 280, "Do you want to delete the character above?", 0, 0, 0);
    }
    const bool overYes = mx >= 280 && mx <= 354 && my >= 304 && my <= 324;
    const bool overNo = mx >= 450 && mx <= 524 && my >= 304 && my <= 324;
    g.DrawInterfaceSprite(71, 280, 304, overYes ? 19 : 18, 0, 0);
    g.DrawInterfaceSprite(71, 450, 304, overNo ? 3 : 2, 0, 0);
    g.StepLobbyFigure(now);

    int button = g.PollLobbyButtons(mx, my, left);
    if (button == 1) {
        g.PlayClickSound();
        // Both entering paths send the same message, and loginRequestArg tells this override from
        // a normal entry. For a delete it is not assigned here, having been given the slot by the
        // select screen.
        if (kind == Question::InUse) {
            g.BeginLoginRequest(MSG_ENTER_GAME, "33");
            g.loginRequestArg = LOGREQ_ENTER_GAME_OVERRIDE;
        } else {
            g.BeginLoginRequest(MSG_DELETE_CHARACTER, "33");
        }
        return;
    }
    // Unlike the first button, this one does not return, so the current frame is still finished
    // and presented.
    if (button == 2) {
        g.PlayClickSound();
        g.LeaveLobbyScreen(MODE_SELECT_CHARACTER);
    }
    g.DrawVersionNumber();
    g.DrawLobbyCursor(mx, my, 0);
    g.PresentLobbyFrame();
}

void CGame::Screen_CharacterInUse() { RunCharacterQuestion(*this, Question::InUse); }

// Expects loginRequestArg to hold the 1-based slot on entry; without a valid one the name line
// stays blank.
void CGame::Screen_DeleteCharacter() { RunCharacterQuestion(*this, Question::Delete); }
