// The key handlers on the pre-game side: focus, Enter and Esc flags, arrows, held modifiers and
// the system keys, driven through the message loop and the window procedure as the window
// system reports keys.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include "core/entry.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window.h"
#include "kit/game_fixture.h"
#include "kit/key_input.h"

namespace {

using qvtest::PressKey;
using qvtest::ReleaseKey;
using qvtest::TapKey;
using qvtest::TapKeyWith;

// Fixture whose cases start in login mode with a main window open. A case injects keys with the
// helpers of qvtest, lets them run through to the game, and reads the result from the game's
// public fields.
class KeyboardTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        OpenMainWindow();
        game->SetGameMode(MODE_LOGIN);
    }
    // A text input on a buffer of the test, as a screen's form field would have it.
    void BeginInput() {
        // Several cases call BeginInput once per loop round. Zeroing the buffer first means that a
        // later check of the text sees only what this round's keys typed.
        std::memset(field, 0, sizeof field);
        game->BeginTextInput(260, 222, 11, field);
    }
    // A member and not a local of BeginInput, because the game keeps pointing at it (inputTarget)
    // after BeginInput has returned.
    char field[16] = {};
};

// The modes that a case runs in and whether a text input is active.
struct Situation {
    int8_t mode;
    bool input;
};
// In-game mode is listed both with and without an input, because F10 must act in the one and not
// in the other.
constexpr Situation kSituations[] = {
    {MODE_MAIN_MENU, false}, {MODE_LOGIN, true}, {MODE_SELECT_CHARACTER, false},
    {MODE_CREATE_CHARACTER, true}, {MODE_IN_GAME, false}, {MODE_IN_GAME, true},
};

// std::to_string promotes the int8_t to int, so the mode prints as a number. Streamed directly it
// would print as a character, which is why other cases wrap it in int().
std::string Describe(const Situation& s) {
    return "mode " + std::to_string(s.mode) + (s.input ? " with input" : " without input");
}

TEST_F(KeyboardTest, TabMovesTheFocusWithWrapInEveryMode) {
    // The focus counts from 1 to count. From 3 of 3, Tab wraps to 1; from 1 of 3, Shift+Tab wraps
    // to 3; with a count of 1 it stays on 1.
    struct Case {
        uint8_t count;
        int8_t from;
        bool shift;
        int8_t to;
    } cases[] = {
        {3, 3, false, 1}, {3, 1, true, 3}, {3, 1, false, 2}, {3, 2, true, 1},
        {6, 6, false, 1}, {6, 1, true, 6}, {6, 4, true, 3},  {1, 1, false, 1},
    };
    for (const Situation& s : kSituations) {
        for (const Case& c : cases) {
            game->SetGameMode(s.mode);
            // Ends an input left by the previous round; otherwise a situation without input would
            // run with one.
            game->inputActive = 0;
            if (s.input) BeginInput();
            game->menuFocusCount = c.count;
            game->menuFocus = c.from;
            if (c.shift) {
                TapKeyWith(VK_SHIFT, VK_TAB);
            } else {
                TapKey(VK_TAB);
            }
            EXPECT_EQ(game->menuFocus, c.to) << Describe(s) << ", " << int(c.from) << " of " << int(c.count)
                                             << (c.shift ? " with Shift" : "");
            // Shift is up again after the tap. A flag left at 1 would turn the next round's plain
            // Tab backwards.
            EXPECT_EQ(game->shiftHeld, 0);
            // The Tab character is taken by the input line, never typed into it.
            if (s.input) {
                EXPECT_STREQ(field, "");
            }
        }
    }
}

// Each key is checked at both edges: the key-down must leave all three fields at 0, and the key-up
// must set the one that belongs to the key and leave the other two alone.
TEST_F(KeyboardTest, EnterEscAndArrowsSetTheScreenFlagsOnKeyUp) {
    struct Case {
        int key;
        int enter, esc;
        uint8_t menuKey;
    } cases[] = {
        {VK_RETURN, 1, 0, 0}, {VK_ESCAPE, 0, 1, 0}, {VK_UP, 0, 0, 1},
        {VK_RIGHT, 0, 0, 2},  {VK_DOWN, 0, 0, 3},   {VK_LEFT, 0, 0, 4},
    };
    for (const Situation& s : kSituations) {
        for (const Case& c : cases) {
            game->SetGameMode(s.mode);
            game->inputActive = 0;
            if (s.input) BeginInput();
            // Cleared for each key, since a flag left by the Enter row would fail the Esc row,
            // which expects enterPressed to be 0.
            game->enterPressed = game->escPressed = 0;
            game->menuKey = 0;
            PressKey(c.key);
            EXPECT_EQ(game->enterPressed, 0) << Describe(s) << ", key " << c.key << " down";
            EXPECT_EQ(game->escPressed, 0) << Describe(s) << ", key " << c.key << " down";
            EXPECT_EQ(game->menuKey, 0) << Describe(s) << ", key " << c.key << " down";
            ReleaseKey(c.key);
            EXPECT_EQ(game->enterPressed, c.enter) << Describe(s) << ", key " << c.key;
            EXPECT_EQ(game->escPressed, c.esc) << Describe(s) << ", key " << c.key;
            EXPECT_EQ(game->menuKey, c.menuKey) << Describe(s) << ", key " << c.key;
        }
    }
}

TEST_F(KeyboardTest, ShiftAndCtrlAreHeldBetweenDownAndUpAlsoUnderAlt) {
    struct Case {
        int key;
        // A pointer to member lets one loop check shiftHeld and ctrlHeld; game->*c.held reads
        // whichever the row names.
        int CGame::*held;
        bool underAlt;
    } cases[] = {
        {VK_SHIFT, &CGame::shiftHeld, false},
        {VK_CONTROL, &CGame::ctrlHeld, false},
        {VK_SHIFT, &CGame::shiftHeld, true},
        {VK_CONTROL, &CGame::ctrlHeld, true},
    };
    for (int8_t mode : {MODE_LOGIN, MODE_IN_GAME}) {
        game->SetGameMode(mode);
        for (const Case& c : cases) {
            // Alt goes down before the modifier and comes up after it, so both edges of the
            // modifier fall under Alt.
            if (c.underAlt) PressKey(VK_MENU);
            PressKey(c.key);
            EXPECT_EQ(game->*c.held, 1) << "key " << c.key << (c.underAlt ? " under Alt" : "");
            // Held keys repeat their key-down; the flag stays.
            PressKey(c.key);
            EXPECT_EQ(game->*c.held, 1);
            ReleaseKey(c.key);
            EXPECT_EQ(game->*c.held, 0) << "key " << c.key << (c.underAlt ? " under Alt" : "");
            if (c.underAlt) ReleaseKey(VK_MENU);
        }
    }
    // Held modifiers alone never open the chat line in game.
    EXPECT_EQ(game->inputActive, 0);
}

TEST_F(KeyboardTest, TheWindowProcedureClearsCtrlWhenTheWindowIsActivatedAgain) {
    qvtest::WriteDataFiles();
    PressKey(VK_CONTROL);
    // Without this the final check would prove nothing: a flag that was never set is also 0.
    ASSERT_EQ(game->ctrlHeld, 1);
    // The release happened in another window: only the activation follows.
    host::SetKeyDown(VK_CONTROL, false);
    // The 1 is the wParam that says the application is being activated, not deactivated.
    MainWindowProc(g_mainWindow, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(game->ctrlHeld, 0);
}

TEST_F(KeyboardTest, AltEnterOnlyClearsEnterUnlessScreenToggleIsAllowed) {
    ASSERT_EQ(game->display.CreateDisplay(g_mainWindow), 1);
    for (int allowed : {0, 1}) {
        game->screenToggleAllowed = allowed;
        game->groundCacheDirty = 0;
        // placeCount is a running total, so only the difference belongs to this round.
        int placed = Host().placeCount;
        PressKey(VK_MENU);
        PressKey(VK_RETURN);
        // Under Alt the flag is already set by the key-down and the key-up clears it, the reverse
        // of a plain Enter, which sets it on key-up.
        EXPECT_EQ(game->enterPressed, 1) << "allowed " << allowed;
        ReleaseKey(VK_RETURN);
        EXPECT_EQ(game->enterPressed, 0) << "allowed " << allowed;
        ReleaseKey(VK_MENU);
        EXPECT_EQ(game->groundCacheDirty, allowed);
        // The window-mode display places the window again when it is rebuilt.
        EXPECT_EQ(Host().placeCount - placed, allowed) << "allowed " << allowed;
    }
}

TEST_F(KeyboardTest, EscUnderAltClearsTheEscFlag) {
    // Set beforehand, so that the 0 at the end shows a real clearing. A plain Esc would leave the
    // flag at 1 on release.
    game->escPressed = 1;
    PressKey(VK_MENU);
    TapKey(VK_ESCAPE);
    ReleaseKey(VK_MENU);
    EXPECT_EQ(game->escPressed, 0);
}

TEST_F(KeyboardTest, F10TogglesTheSettingsOnlyInGameWithoutInputAndStopsThere) {
    for (const Situation& s : kSituations) {
        game->SetGameMode(s.mode);
        game->inputActive = 0;
        if (s.input) BeginInput();
        // F10 toggles, so a dialog left open by an earlier round would turn the expected results
        // round.
        game->CloseDialog(DLG_SETTINGS);
        bool acts = s.mode == MODE_IN_GAME && !s.input;
        TapKey(VK_F10);
        EXPECT_EQ(game->dialogEnabled[DLG_SETTINGS], acts ? 1 : 0) << Describe(s);
        // A second tap has to close what the first one opened; where F10 does not act, the dialog
        // stays closed through both.
        TapKey(VK_F10);
        EXPECT_EQ(game->dialogEnabled[DLG_SETTINGS], 0) << Describe(s);
    }
    // F10 never reaches the default processing (the window's system menu).
    EXPECT_EQ(MainWindowProc(g_mainWindow, WM_SYSKEYDOWN, VK_F10, 1), 0);
    EXPECT_EQ(MainWindowProc(g_mainWindow, WM_SYSKEYUP, VK_F10, 1), 0);
}

TEST_F(KeyboardTest, PrintScreenSavesAScreenshotInEveryMode) {
    ASSERT_EQ(game->display.CreateDisplay(g_mainWindow), 1);
    int expected = 0;
    for (int8_t mode : {MODE_MAIN_MENU, MODE_LOGIN, MODE_IN_GAME}) {
        game->SetGameMode(mode);
        // A tap has a down and an up, yet the file count may grow by only one, so just one of the
        // two edges may save.
        TapKey(VK_SNAPSHOT);
        ++expected;
        // Counted afresh each round against a total that goes 1, 2, 3: a screenshot that overwrote
        // the one before would leave the count too low.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/Save")) {
            if (entry.path().extension() == ".jpg") ++files;
        }
        EXPECT_EQ(files, expected) << "mode " << int(mode);
        // Its key-down opens no chat line.
        EXPECT_EQ(game->inputActive, 0) << "mode " << int(mode);
    }
}

TEST_F(KeyboardTest, TypingKeysBeforeTheGameLeaveTheInputsAlone) {
    for (int8_t mode : {MODE_MAIN_MENU, MODE_SELECT_CHARACTER, MODE_CONNECTION_LOST}) {
        game->SetGameMode(mode);
        // int{'A'} gives the characters the same type as the VK_ constants; a braced list in a
        // range-for needs one common type.
        for (int key : {int{'A'}, int{'5'}, VK_SPACE, VK_UP, VK_NUMPAD0 + 3}) {
            PressKey(key);
            EXPECT_EQ(game->inputActive, 0) << "mode " << int(mode) << ", key " << key;
            ReleaseKey(key);
        }
    }
    // A form field keeps its text input and gets the typed characters.
    BeginInput();
    // 'H' is the key code of the letter key, not the typed character. With no Shift held the field
    // receives a small letter.
    TapKey('H');
    TapKey('I');
    EXPECT_STREQ(field, "hi");
    EXPECT_EQ(game->inputTarget, field);
}

}  // namespace
