// The in-game key map: each action driven by real key presses through the message loop and the
// window procedure, with the requests read back from the game connection.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/entry.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "host/clock.h"
#include "host/keys.h"
#include "host/messages.h"
#include "kit/fake_sockets.h"
#include "kit/game_fixture.h"
#include "kit/key_input.h"
#include "platform/msg.h"
#include "platform/sound_buffer.h"
#include "render/character_draw.h"

namespace {

using qvtest::PressKey;
using qvtest::ReleaseKey;
using qvtest::TapKey;
using qvtest::TapKeyWith;

// One request the client sent: its message id, command and payload.
struct Request {
    // The id is the little-endian number in payload bytes 0 to 3 and the command the one in bytes
    // 4 and 5. Sent() fills both, and the payload keeps the whole frame, so offsets in the tests
    // count from its first byte.
    uint32_t id;
    uint16_t command;
    std::vector<uint8_t> payload;
    // Reads four bytes at the offset, lowest byte first: the loop starts at the top byte and
    // shifts it up, so 05 01 00 00 gives 0x0105. Bytes past the end of the payload count as zero,
    // so a short frame gives a wrong number in a check and not a read out of range.
    uint32_t U32(size_t at) const {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | (at + i < payload.size() ? payload[at + i] : 0);
        return v;
    }
    // Chat text starts at byte 21, after the header fields. A payload of 21 bytes or less has no
    // text and gives an empty string. The text runs to its first zero byte, so the payload has to
    // carry its terminator.
    std::string ChatText() const {
        if (payload.size() <= 21) return "";
        return std::string(reinterpret_cast<const char*>(payload.data()) + 21);
    }
};

// The fixture puts the game in game mode on a fake connection. A test sets the state, taps keys,
// then compares the game's fields, the lower event list and the requests from Sent(). Fields
// changed by one case stay for the next, so loops reset what they depend on.
class InGameKeysTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        OpenMainWindow();
        game->SetGameMode(MODE_IN_GAME);
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Drops what was sent while the connection was opened, so the first Sent() of a test holds
        // nothing but the requests of its own keys.
        sockets.ClearSent(game->gameSocket->socketHandle);
        std::strcpy(game->playerName, "Hero");
        // The player has to be alive: with 0 hp the potion keys send nothing.
        game->hp = 30;
        // -1 means that no logout is counting down. Any other value would let Esc stop a countdown
        // and add its line.
        game->logoutCountdown = -1;
    }
    // Takes the frames sent since the last call and clears them, so two calls in a row give the
    // requests once and then an empty list. Tests rely on this when they tap a key, read the
    // request, and then check that a second tap sent nothing.
    std::vector<Request> Sent() {
        std::vector<Request> out;
        for (const kit::SentFrame& f : sockets.SentFrames(game->gameSocket->socketHandle)) {
            // The payload has to be in place before the id is read, since U32() works on the
            // request's own copy.
            Request r{0, 0, f.payload};
            r.id = r.U32(0);
            // The command needs six bytes; a shorter frame gets command 0. The shift binds tighter
            // than the or, so byte 5 becomes the high half.
            r.command = static_cast<uint16_t>(f.payload.size() >= 6 ? f.payload[4] | f.payload[5] << 8 : 0);
            out.push_back(r);
        }
        sockets.ClearSent(game->gameSocket->socketHandle);
        return out;
    }
    // The newest line of the lower event list, and the one before it.
    std::string LastLine(int back = 0) const { return game->bottomEventLines[EVENT_LINES_PER_LIST - 1 - back].text; }
    // Blanks the whole list, so that LastLine() gives "" until a key adds a line with text.
    void ClearLines() { std::memset(game->bottomEventLines, 0, sizeof game->bottomEventLines); }
    // Stores a new item in the bag through a plain pointer. An item already in the slot is not
    // deleted, so the slot must be empty; the potion test frees the bag before it fills it again.
    void PutItem(int slot, int sprite, int frame) {
        auto* item = new CItem;
        item->sprite = static_cast<int16_t>(sprite);
        item->frame = static_cast<int16_t>(frame);
        game->bagItems[slot] = item;
    }
    // Names each partner after its slot, slot 3 being "name3", so the text in the chat line tells
    // which entry the cursor chose.
    void SetWhisperNames(std::initializer_list<int> slots) {
        for (int i : slots) game->whisperNames[i] = new CMsg(0, ("name" + std::to_string(i)).c_str(), 0);
    }
    // Starts a text input that writes into the fixture's own buffer. A key that wrongly opens the
    // chat line shows up as a changed input target, and typed characters land where the test can
    // read them.
    void BeginForeignInput() { game->BeginTextInput(10, 10, 16, foreign); }

    kit::FakeSockets sockets;
    char foreign[16] = {};
};

// Each key starts with the input closed and old text in the buffer. The exact match on the typed
// text therefore also proves that opening wipes the old line. The arrow keys open it too but type
// nothing, so they leave it empty.
TEST_F(InGameKeysTest, TypingKeysOpenTheChatLineWithTheirCharacter) {
    struct Case {
        int key;
        const char* typed;
    } cases[] = {
        {'H', "h"}, {'7', "7"}, {VK_SPACE, " "}, {VK_NUMPAD0 + 4, "4"}, {VK_OEM_2, "/"}, {VK_UP, ""}, {VK_LEFT, ""},
    };
    for (const Case& c : cases) {
        // The last case left the chat line open. Were it still open, the key would go into it as
        // typed text and not open it anew.
        game->inputActive = 0;
        std::strcpy(game->chatInput, "old line");
        TapKey(c.key);
        EXPECT_EQ(game->inputActive, 1) << "key " << c.key;
        EXPECT_EQ(game->inputTarget, game->chatInput);
        EXPECT_EQ(game->inputX, 10);
        EXPECT_EQ(game->inputY, 532);
        EXPECT_EQ(game->inputMaxLength, 64);
        EXPECT_STREQ(game->chatInput, c.typed) << "key " << c.key;
    }
}

TEST_F(InGameKeysTest, KeysThatNeverOpenTheChatLine) {
    // Keys of the ignore list, keys under Alt, and any key while another input is active.
    for (int key : {VK_TAB, VK_RETURN, VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_INSERT, VK_DELETE, VK_LWIN, VK_RWIN,
                    VK_MULTIPLY, VK_ADD, VK_SEPARATOR, VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE, VK_F1, VK_F6, VK_F12,
                    VK_NUMLOCK, VK_SCROLL}) {
        // Only the key-down is sent, because several of these keys act on release: End, for one,
        // reopens the last chat line.
        PressKey(key);
        EXPECT_EQ(game->inputActive, 0) << "key " << key;
        // Release without the key-up actions: the test looks at the key-down only.
        host::SetKeyDown(key, false);
    }
    TapKeyWith(VK_MENU, 'H');
    EXPECT_EQ(game->inputActive, 0);
    // A plain key-down while the host reports Alt down (as AltGr may) opens nothing either.
    host::SetKeyDown(VK_MENU, true);
    host::PostMessage(g_mainWindow, WM_KEYDOWN, 'H', 1);
    qvtest::PumpMessages();
    host::SetKeyDown(VK_MENU, false);
    EXPECT_EQ(game->inputActive, 0);
    // With another input active the character goes to that input: its buffer receives "h" and the
    // target stays the same.
    BeginForeignInput();
    TapKey('H');
    EXPECT_EQ(game->inputTarget, foreign);
    EXPECT_STREQ(foreign, "h");
}

// The page index is the digit less one, so 1 opens page 0 and 9 opens page 8; 0 stands for the
// tenth page, index 9.
TEST_F(InGameKeysTest, CtrlDigitsOpenTheSpellBookOnTheirPage) {
    struct Case {
        int key;
        int page;
    } cases[] = {{'1', 0}, {'5', 4}, {'9', 8}, {'0', 9}};
    for (const Case& c : cases) {
        // Closes the book left open by the case before, so that the enabled flag comes from this
        // key press.
        game->CloseDialog(DLG_MAGIC);
        TapKeyWith(VK_CONTROL, c.key);
        EXPECT_EQ(game->dialogEnabled[DLG_MAGIC], 1) << "key " << c.key;
        EXPECT_EQ(game->dialogs[DLG_MAGIC].view, c.page) << "key " << c.key;
        EXPECT_EQ(game->inputActive, 0);
    }
    // Ctrl with another key does nothing, and before the game Ctrl + digit does nothing.
    TapKeyWith(VK_CONTROL, 'Q');
    EXPECT_EQ(game->inputActive, 0);
    // The last digit case left the book open. It must be closed here, or the check after the mode
    // change could not tell a refused key from an accepted one.
    game->CloseDialog(DLG_MAGIC);
    game->SetGameMode(MODE_SELECT_CHARACTER);
    TapKeyWith(VK_CONTROL, '3');
    EXPECT_EQ(game->dialogEnabled[DLG_MAGIC], 0);
}

// Each field is expected to start at 0 and go to 1 and back. After that two refused presses must
// leave it at 0, one while typing and one before the game. A null text means that the toggle
// writes no line, which after ClearLines() reads as "".
TEST_F(InGameKeysTest, CtrlTogglesWithTheirLines) {
    struct Case {
        int key;
        int CGame::*field;
        const char* on;
        const char* off;
    } cases[] = {
        {'A', &CGame::autoAttack, "Auto Attack Mode has been enabled.", "Auto Attack Mode has been disabled."},
        {'R', &CGame::runMode, "Converted to running mode.", "Converted to walking mode."},
        {'W', &CGame::transparentDialogs, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ClearLines();
        TapKeyWith(VK_CONTROL, c.key);
        EXPECT_EQ(game->*c.field, 1) << "key " << c.key;
        EXPECT_EQ(LastLine(), c.on ? c.on : "") << "key " << c.key;
        TapKeyWith(VK_CONTROL, c.key);
        EXPECT_EQ(game->*c.field, 0) << "key " << c.key;
        EXPECT_EQ(LastLine(), c.off ? c.off : "") << "key " << c.key;
        // Not while typing, and not before the game.
        BeginForeignInput();
        TapKeyWith(VK_CONTROL, c.key);
        EXPECT_EQ(game->*c.field, 0) << "key " << c.key << " with input";
        // Ends the input first, so that the next press is refused on account of the game mode
        // alone.
        game->FinishTextInput();
        game->SetGameMode(MODE_LOGIN);
        TapKeyWith(VK_CONTROL, c.key);
        EXPECT_EQ(game->*c.field, 0) << "key " << c.key << " before the game";
        game->SetGameMode(MODE_IN_GAME);
    }
}

// The level starts at its highest value, 2, so the first press wraps to 0. The four presses go 2,
// 0, 1, 2, 0, and the last value agrees with the last line, Low.
TEST_F(InGameKeysTest, CtrlDCyclesTheDetailLevel) {
    game->detailLevel = 2;
    for (const char* expected : {"Detail Level : Low", "Detail Level : Medium", "Detail Level : High",
                                 "Detail Level : Low"}) {
        TapKeyWith(VK_CONTROL, 'D');
        EXPECT_EQ(LastLine(), expected);
    }
    EXPECT_EQ(game->detailLevel, 0);
}

TEST_F(InGameKeysTest, DialogKeysToggleTheirDialogs) {
    struct Case {
        int modifier;  // 0 none
        int key;
        int dialog;
        bool withInput;  // also acts while a text input is active
    } cases[] = {
        {0, VK_F5, DLG_CHARACTER, true},       {0, VK_F6, DLG_INVENTORY, true},
        {0, VK_F7, DLG_MAGIC, true},           {0, VK_F8, DLG_SKILL_LIST, true},
        {0, VK_F9, DLG_CHAT_LOG, true},        {0, VK_F12, DLG_SYSTEM_MENU, false},
        {0, VK_F1, DLG_HELP_MENU, false},      {VK_CONTROL, 'X', DLG_SYSTEM_MENU, false},
        {VK_CONTROL, 'M', DLG_GUIDE_MAP, true}, {VK_CONTROL, 'H', DLG_HELP_MENU, false},
    };
    // Modifier 0 means a plain tap; otherwise the modifier is held around the key.
    auto press = [](const Case& c) {
        if (c.modifier) {
            TapKeyWith(c.modifier, c.key);
        } else {
            TapKey(c.key);
        }
    };
    for (const Case& c : cases) {
        for (bool input : {false, true}) {
            // Resets the input and the dialog, since the round with input leaves the foreign input
            // active and the next case must start without one.
            game->inputActive = 0;
            game->CloseDialog(c.dialog);
            if (input) BeginForeignInput();
            // A key acts when no input is active, or when its dialog allows it during typing. The
            // first press then opens the dialog and the second closes it. A refused key leaves it
            // closed both times, which is why the second check expects 0 in either case.
            bool acts = !input || c.withInput;
            press(c);
            EXPECT_EQ(game->dialogEnabled[c.dialog], acts ? 1 : 0) << "key " << c.key << (input ? " with input" : "");
            press(c);
            EXPECT_EQ(game->dialogEnabled[c.dialog], 0) << "key " << c.key << (input ? " with input" : "");
        }
    }
}

// Both dialogs are open beforehand, so one press of F1 has to close the pair and not just the help
// menu.
TEST_F(InGameKeysTest, TheHelpKeyClosesTheTextDialogWithTheHelpMenu) {
    game->OpenDialog(DLG_HELP_MENU, 0, 0, 0, nullptr);
    game->OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    TapKey(VK_F1);
    EXPECT_EQ(game->dialogEnabled[DLG_HELP_MENU], 0);
    EXPECT_EQ(game->dialogEnabled[DLG_TEXT], 0);
}

// In game each key sends exactly one command frame. The first Sent() has emptied the list, so the
// second one covers the press in login mode alone.
TEST_F(InGameKeysTest, CommandKeysSendTheirRequestsOnlyInGame) {
    struct Case {
        int key;
        uint16_t command;
    } cases[] = {{VK_TAB, CMD_TOGGLE_COMBAT_MODE}, {VK_HOME, CMD_HOME_KEY}};
    for (const Case& c : cases) {
        TapKey(c.key);
        std::vector<Request> sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << "key " << c.key;
        EXPECT_EQ(sent[0].id, MSG_COMMAND);
        EXPECT_EQ(sent[0].command, c.command);
        game->SetGameMode(MODE_LOGIN);
        TapKey(c.key);
        EXPECT_TRUE(Sent().empty()) << "key " << c.key << " before the game";
        game->SetGameMode(MODE_IN_GAME);
    }
}

// Esc stops a running countdown unless the logout is forced. An observer holding Shift closes the
// system menu instead and gets a countdown of 1, but one already running keeps its value, as 5
// stays 5. Without Shift an observer is treated like any other player.
TEST_F(InGameKeysTest, EscStopsALogoutCancelsTheTargetAndTheHelpMode) {
    struct Case {
        const char* name;
        int observer, shift, forced;
        int8_t countdown, countdownAfter;
        bool menuOpenAfter;
        const char* line;
    } cases[] = {
        {"running countdown", 0, 0, 0, 7, -1, true, "Logout count stopped."},
        {"forced countdown", 0, 0, 1, 7, 7, true, ""},
        {"no countdown", 0, 0, 0, -1, -1, true, ""},
        {"observer leaves", 1, 1, 0, -1, 1, false, ""},
        {"observer with a countdown", 1, 1, 0, 5, 5, false, ""},
        {"observer without Shift", 1, 0, 0, 5, -1, true, "Logout count stopped."},
    };
    for (const Case& c : cases) {
        ClearLines();
        game->observerMode = c.observer;
        game->forcedLogout = c.forced;
        game->logoutCountdown = c.countdown;
        // The menu is opened for every case, so that a closed menu afterwards can be put down to
        // Esc.
        game->OpenDialog(DLG_SYSTEM_MENU, 0, 0, 0, nullptr);
        // The help mode and the Esc flag start at the opposite of what is expected, so a key that
        // did nothing would fail the checks.
        game->helpMode = 1;
        game->escPressed = 0;
        if (c.shift) {
            TapKeyWith(VK_SHIFT, VK_ESCAPE);
        } else {
            TapKey(VK_ESCAPE);
        }
        EXPECT_EQ(game->escPressed, 1) << c.name;
        EXPECT_EQ(game->logoutCountdown, c.countdownAfter) << c.name;
        EXPECT_EQ(game->dialogEnabled[DLG_SYSTEM_MENU], c.menuOpenAfter ? 1 : 0) << c.name;
        EXPECT_EQ(LastLine(), c.line) << c.name;
        EXPECT_EQ(game->helpMode, 0) << c.name;
    }
    // The last case leaves the observer mode on and the countdown at -1. With the mode reset, the
    // line that follows comes from cancelling the target.
    game->observerMode = 0;
    game->targetMode = 1;
    TapKey(VK_ESCAPE);
    EXPECT_EQ(game->targetMode, 0);
    EXPECT_EQ(LastLine(), "Canceled");
    // Before the game Esc only sets its flag.
    game->SetGameMode(MODE_LOGIN);
    game->logoutCountdown = 7;
    game->targetMode = 1;
    TapKey(VK_ESCAPE);
    EXPECT_EQ(game->logoutCountdown, 7);
    EXPECT_EQ(game->targetMode, 1);
}

// Waiting times are cut to whole units. From 60 seconds on they show in minutes: 3700 s gives 61
// and 60 s gives 1, while 59 s stays in seconds. With 100 s to wait and 50999 ms gone, 50 whole
// seconds are taken off and 50 remain. An overdue wait shows 0. A missing kind is reported even if
// the ready flag is set, and kind 5 has its own wording.
TEST_F(InGameKeysTest, PageUpUsesOrExplainsTheSpecialAbility) {
    const uint32_t now = host::timeGetTime();
    struct Case {
        const char* name;
        int ready, kind, seconds;
        uint32_t since;  // ms since the ability was last used
        uint16_t appr4;
        const char* line;  // nullptr: the request is sent
    } cases[] = {
        {"ready", 1, 2, 0, 0, 0, nullptr},
        {"ready without kind", 1, 0, 0, 0, 0, "No item with special ability is equipped."},
        {"no kind", 0, 0, 600, 0, 0, "No item with special ability is equipped."},
        {"in use", 0, 3, 600, 0, 0x0010, "You are already using a special ability."},
        {"minutes", 0, 1, 3700, 0, 0, "Ability that decreases enemy's HP by 50%: Can be used after 61 minutes"},
        {"seconds", 0, 2, 100, 50999, 0, "Ability that freezes enemy: Can be used after 50 sec"},
        {"a minute", 0, 4, 60, 0, 0, "Ability that kills enemy at one time: Can be used after 1 minutes"},
        {"overdue", 0, 5, 10, 20000, 0, "Ability that earns same HP as you decrease enemy's HP: Can use after 0Sec"},
        {"kind 5 minutes", 0, 5, 7200, 0, 0,
         "Ability that earns same HP as you decrease enemy's HP: Can use after 120Min"},
        {"kind 50", 0, 50, 59, 0, 0, "Ability that exhausts enemy's weapon: Can be used after 59 sec"},
        {"kind 51", 0, 51, 120, 0, 0, "Ability that protects from physical attack: Can be used after 2 minutes"},
        {"kind 52", 0, 52, 5, 0, 0, "Ability that makes character untouchable: Can be used after 5 sec"},
        {"kind 3", 0, 3, 30, 0, 0, "Ability that paralyzes enemy: Can be used after 30 sec"},
        {"unknown kind", 0, 7, 30, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ClearLines();
        // The marker tells two outcomes apart. If it is still the last line, the key wrote
        // nothing, as when the request is sent. If the last line is "", the key added an empty
        // line, as it does for the unknown kind 7.
        std::strcpy(game->bottomEventLines[EVENT_LINES_PER_LIST - 1].text, "marker");
        game->specialAbilityReady = c.ready;
        game->specialAbilityType = c.kind;
        game->specialAbilitySeconds = c.seconds;
        game->specialAbilityTime = now - c.since;
        // The fourth appearance word carries the state of an ability in use. With 0x0010 set the
        // player is told so, although the remaining time of 600 s would otherwise give a waiting
        // message.
        game->playerAppr[3] = static_cast<int16_t>(c.appr4);
        TapKey(VK_PRIOR);
        std::vector<Request> sent = Sent();
        if (!c.line) {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0].id, MSG_COMMAND);
            EXPECT_EQ(sent[0].command, CMD_USE_SPECIAL_ABILITY);
            // Sending the request clears the ready flag, so a second press would not send it
            // again.
            EXPECT_EQ(game->specialAbilityReady, 0);
            EXPECT_EQ(LastLine(), "marker") << c.name;
        } else {
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(LastLine(), c.line) << c.name;
        }
    }
    // Only in game and with no input.
    game->specialAbilityReady = 1;
    game->specialAbilityType = 2;
    BeginForeignInput();
    TapKey(VK_PRIOR);
    game->FinishTextInput();
    game->SetGameMode(MODE_LOGIN);
    TapKey(VK_PRIOR);
    EXPECT_TRUE(Sent().empty());
    // The refused presses must not use up the ability, so the flag is still set.
    EXPECT_EQ(game->specialAbilityReady, 1);
}

// The frame decides before the slot. Insert searches the whole bag for frame 1 and then for frame
// 2, so frame 1 in slot 7 wins over frame 2 in slot 0. Delete does the same with frames 3 and 4.
// Within a frame the lowest slot that is not in use is taken, and if none is left nothing is sent.
TEST_F(InGameKeysTest, PotionKeysUseTheFirstFreePotionOfTheFirstFrame) {
    struct Case {
        const char* name;
        int key;
        std::vector<std::pair<int, int>> items;  // (slot, frame) of potions of sprite 6
        std::vector<int> inUse;
        int expectedSlot;  // -1 none
    } cases[] = {
        {"frame 1 in a later slot", VK_INSERT, {{0, 2}, {7, 1}}, {}, 7},
        {"only frame 2", VK_INSERT, {{3, 2}, {9, 2}}, {}, 3},
        {"in use skipped", VK_INSERT, {{1, 1}, {2, 1}}, {1}, 2},
        {"all in use", VK_INSERT, {{1, 1}, {2, 2}}, {1, 2}, -1},
        {"mana frame 3", VK_DELETE, {{0, 4}, {49, 3}}, {}, 49},
        {"mana frame 4", VK_DELETE, {{0, 1}, {5, 4}}, {}, 5},
        {"no mana potion", VK_DELETE, {{0, 1}, {1, 2}}, {}, -1},
    };
    for (const Case& c : cases) {
        // The items of the last case are freed and their slots set to null before PutItem() fills
        // the bag, since it overwrites pointers without deleting.
        for (CItem*& item : game->bagItems) {
            delete item;
            item = nullptr;
        }
        std::memset(game->itemInUse, 0, sizeof game->itemInUse);
        // A successful use leaves this flag set, and while it is set the potion keys refuse, so
        // each case has to clear it.
        game->itemUsePending = 0;
        for (auto [slot, frame] : c.items) PutItem(slot, 6, frame);
        for (int slot : c.inUse) game->itemInUse[slot] = 1;
        TapKey(c.key);
        std::vector<Request> sent = Sent();
        if (c.expectedSlot < 0) {
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(game->itemUsePending, 0) << c.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].id, MSG_COMMAND);
        EXPECT_EQ(sent[0].command, CMD_USE_ITEM);
        // The slot number is the 32-bit value at byte 11 of the request. The client also marks
        // that slot as in use and sets the pending flag at once, without waiting for an answer.
        EXPECT_EQ(sent[0].U32(11), static_cast<uint32_t>(c.expectedSlot)) << c.name;
        EXPECT_EQ(game->itemInUse[c.expectedSlot], 1) << c.name;
        EXPECT_EQ(game->itemUsePending, 1) << c.name;
    }
}

// The three refusals are tried one after the other, each with the earlier cause removed. Sent() is
// read once at the end and so covers all the presses. Slot 0 must not be marked as in use by any
// of them.
TEST_F(InGameKeysTest, PotionKeysRefuseWhileAnItemIsPendingExchangingOrDead) {
    PutItem(0, 6, 1);
    PutItem(1, 6, 3);
    PutItem(2, 7, 1);  // another sprite is no potion
    game->itemUsePending = 1;
    TapKey(VK_INSERT);
    EXPECT_EQ(LastLine(), "You can use after the usage of the other item.");
    game->itemUsePending = 0;
    game->OpenDialog(DLG_EXCHANGE, 0, 0, 0, nullptr);
    TapKey(VK_DELETE);
    EXPECT_EQ(LastLine(), "You can't use a potion while exchanging.");
    game->CloseDialog(DLG_EXCHANGE);
    game->hp = 0;
    TapKey(VK_INSERT);
    TapKey(VK_DELETE);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(game->itemInUse[0], 0);
}

// Up adds one to the cursor and Down takes one off, on release of the key. With partners 0 and 1
// the values wrap: from 5 Up passes the end and gives 0, Down goes below zero and gives 1, and Up
// from 1 gives 0 again.
TEST_F(InGameKeysTest, UpAndDownStepThroughTheWhisperPartners) {
    SetWhisperNames({0, 1});
    struct Step {
        int key;
        int cursor;
    } steps[] = {{VK_UP, 0}, {VK_DOWN, 1}, {VK_DOWN, 0}, {VK_UP, 1}, {VK_UP, 0}};
    game->whisperCursor = 5;
    for (const Step& s : steps) {
        // The step before opened the chat line, so it is closed here to let this release open it
        // again.
        game->inputActive = 0;
        ReleaseKey(s.key);
        EXPECT_EQ(game->whisperCursor, s.cursor);
        EXPECT_EQ(std::string(game->chatInput), "/to name" + std::to_string(s.cursor));
        EXPECT_EQ(game->inputActive, 1);
        EXPECT_EQ(game->inputTarget, game->chatInput);
    }
    // The arrows still set the menu key.
    EXPECT_EQ(game->menuKey, 1);
}

TEST_F(InGameKeysTest, WhisperCursorWithoutPartnersStaysAtZeroAndOpensNothing) {
    game->whisperCursor = 5;
    ReleaseKey(VK_DOWN);
    EXPECT_EQ(game->whisperCursor, 0);
    EXPECT_EQ(game->inputActive, 0);
    // A gap in the list: the highest set entry bounds the cursor, an empty one opens nothing.
    SetWhisperNames({0, 3});
    // The cursor is at 0, so Down wraps to the highest set entry, 3. The next Down gives 2, which
    // has no name: the cursor still moves, but no line opens.
    ReleaseKey(VK_DOWN);
    EXPECT_EQ(game->whisperCursor, 3);
    EXPECT_STREQ(game->chatInput, "/to name3");
    game->inputActive = 0;
    // Clears the text from entry 3, so that the empty line below shows that the gap wrote nothing.
    std::memset(game->chatInput, 0, sizeof game->chatInput);
    ReleaseKey(VK_DOWN);
    EXPECT_EQ(game->whisperCursor, 2);
    EXPECT_EQ(game->inputActive, 0);
    EXPECT_STREQ(game->chatInput, "");
}

// Three presses make a round: music off, then sound off, then both on again with two lines, the
// music line first. Turning the music off also has to drop the music buffer, which is why the test
// gives the game one.
TEST_F(InGameKeysTest, CtrlSCyclesMusicAndSound) {
    game->soundAvailable = 1;
    game->musicEnabled = 1;
    game->soundEnabled = 1;
    game->musicBuffer = new CSoundBuffer(nullptr, "music\\torvale.wav", 0);
    TapKeyWith(VK_CONTROL, 'S');
    EXPECT_EQ(LastLine(), "Music Off");
    EXPECT_EQ(game->musicEnabled, 0);
    EXPECT_EQ(game->musicBuffer, nullptr);
    TapKeyWith(VK_CONTROL, 'S');
    EXPECT_EQ(LastLine(), "Sound Off");
    EXPECT_EQ(game->soundEnabled, 0);
    TapKeyWith(VK_CONTROL, 'S');
    EXPECT_EQ(LastLine(1), "Music On");
    EXPECT_EQ(LastLine(), "Sound On");
    EXPECT_EQ(game->musicEnabled, 1);
    EXPECT_EQ(game->soundEnabled, 1);
    // Without a sound device the cycle stops at silence.
    game->soundAvailable = 0;
    // Both are on at this point, so two presses reach silence. The third must change neither flag,
    // as there is no device to turn on.
    TapKeyWith(VK_CONTROL, 'S');
    TapKeyWith(VK_CONTROL, 'S');
    ClearLines();
    TapKeyWith(VK_CONTROL, 'S');
    EXPECT_EQ(LastLine(), "");
    EXPECT_EQ(game->musicEnabled, 0);
    EXPECT_EQ(game->soundEnabled, 0);
}

// Adds the chat log to the fixture. Its box is placed at (100, 200), and the cursor heights in the
// row test follow from that position.
class WhisperTargetTest : public InGameKeysTest {
protected:
    void SetUp() override {
        InGameKeysTest::SetUp();
        CDialogBox& log = game->dialogs[DLG_CHAT_LOG];
        log.x = 100;
        log.y = 200;
    }
    // The view is set after opening, so that the value given here is the one in force when the key
    // is pressed. It is the history index shown in the lowest row.
    void OpenLog(int view) {
        game->OpenDialog(DLG_CHAT_LOG, 0, 0, 0, nullptr);
        game->dialogs[DLG_CHAT_LOG].view = static_cast<int16_t>(view);
    }
    void Chat(int index, const char* text) { game->chatHistory[index] = new CMsg(0, text, 0); }
    // Writes the position straight into the mouse state; no mouse message is needed, as Ctrl+T
    // reads the cursor when pressed.
    void Cursor(int x, int y) {
        game->mouseInput.cursorX = static_cast<int16_t>(x);
        game->mouseInput.cursorY = static_cast<int16_t>(y);
    }
    // Empties the sent list like Sent() but keeps chat texts alone, so a request of another kind
    // would pass unnoticed here.
    std::vector<std::string> SentChats() {
        std::vector<std::string> out;
        for (const Request& r : Sent()) {
            if (r.id == MSG_CHAT) out.push_back(r.ChatText());
        }
        return out;
    }
};

// Rows are 13 pixels high and count upwards from y 339, so y 326 is row 1 and y 300 row 3. The
// entry is the view plus the row: with view 2, row 1 is entry 3, Bob. Row 2 is entry 4, which
// starts with a space, so the search moves on to entry 5, Carol.
TEST_F(WhisperTargetTest, ChatLogRowsAddressTheirSender) {
    Chat(2, "Alice: hi there");
    Chat(3, "Bob: a long line that");
    Chat(4, " goes on here");  // continuation: its sender is the entry above
    Chat(5, "Carol: x");
    OpenLog(2);
    struct Case {
        int cursorY;
        const char* sent;  // nullptr: nothing
    } cases[] = {
        {339, "/to Alice"},  // lowest row, r = 0
        {327, "/to Alice"},  // r = 0 (12 / 13)
        {326, "/to Bob"},    // r = 1
        {313, "/to Carol"},  // r = 2 is a continuation line: entry 5 instead
        {300, "/to Carol"},  // r = 3
        {235, nullptr},      // r = 8: an empty entry
    };
    for (const Case& c : cases) {
        Cursor(120, c.cursorY);
        TapKeyWith(VK_CONTROL, 'T');
        std::vector<std::string> sent = SentChats();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << "y " << c.cursorY;
            EXPECT_EQ(sent[0], c.sent) << "y " << c.cursorY;
        } else {
            EXPECT_TRUE(sent.empty()) << "y " << c.cursorY;
        }
        // With the cursor over the log, even an empty row must not fall back to opening the chat
        // line.
        EXPECT_EQ(game->inputActive, 0) << "y " << c.cursorY;
    }
}

// Two ways past the end are tried: a continuation line in entry 79 that leads on to entry 80, and
// a view of 200 that starts beyond the history. Both must end without a chat and without an open
// input.
TEST_F(WhisperTargetTest, RowsPastTheHistoryDoNothing) {
    OpenLog(79);
    Chat(79, " continued");
    Cursor(460, 339);  // right edge, lowest row: entry 79 continues into entry 80
    TapKeyWith(VK_CONTROL, 'T');
    EXPECT_TRUE(SentChats().empty());
    game->dialogs[DLG_CHAT_LOG].view = 200;
    TapKeyWith(VK_CONTROL, 'T');
    EXPECT_TRUE(SentChats().empty());
    EXPECT_EQ(game->inputActive, 0);
}

// The chat log is not opened here, so Ctrl+T looks at the character under the cursor. The
// character types 1, 3 and 6 are addressed directly. A monster, an empty spot or an active
// illusion opens the chat line on "/to " for the player to finish.
TEST_F(WhisperTargetTest, TheCharacterUnderTheCursorOrTheChatLine) {
    struct Case {
        const char* name;
        const char* focus;
        int16_t ownerType;
        int illusion, crusade;
        const char* sent;  // nullptr: the chat line opens on "/to "
    } cases[] = {
        {"a character", "Foe", 3, 0, 0, "/to Foe"},
        {"in a crusade, not an enemy", "Foe", 6, 0, 1, "/to Foe"},  // status 0: neutral
        {"a monster", "Slime", 10, 0, 0, nullptr},
        {"nothing under the cursor", "", 0, 0, 0, nullptr},
        {"under an illusion", "Foe", 3, 1, 0, nullptr},
        {"a full-length name", "ABCDEFGHIJKL", 1, 0, 0, "/to ABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        game->inputActive = 0;
        std::memset(game->chatInput, 0, sizeof game->chatInput);
        // Copies at most the size of the field and adds a zero when there is room. A name that
        // fills the field has no terminator, and the request must still carry exactly its letters.
        std::memcpy(game->focusName, c.focus, std::min(std::strlen(c.focus), sizeof game->focusName));
        if (std::strlen(c.focus) < sizeof game->focusName) game->focusName[std::strlen(c.focus)] = 0;
        game->focusOwnerType = c.ownerType;
        game->illusionActive = c.illusion;
        game->crusadeMode = c.crusade;
        TapKeyWith(VK_CONTROL, 'T');
        std::vector<std::string> sent = SentChats();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0], c.sent) << c.name;
            EXPECT_EQ(game->inputActive, 0) << c.name;
        } else {
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(game->inputActive, 1) << c.name;
            EXPECT_STREQ(game->chatInput, "/to ") << c.name;
        }
    }
}

// A last line that begins with !, ~, ^ or @ is not reopened, and the chat text then stays as it
// was. Other lines, the empty one included, replace it.
TEST_F(InGameKeysTest, EndReopensTheLastChatLineUnlessItWasSpecial) {
    struct Case {
        const char* last;
        bool reopens;
    } cases[] = {{"hello all", true}, {"", true}, {"!shout", false}, {"~town", false},
                 {"^guild", false},   {"@party", false}, {"#other", true}};
    for (const Case& c : cases) {
        game->inputActive = 0;
        std::strcpy(game->chatInput, "left over");
        std::memset(game->lastChatText, 0, sizeof game->lastChatText);
        std::strcpy(game->lastChatText, c.last);
        TapKey(VK_END);
        EXPECT_EQ(game->inputActive, c.reopens ? 1 : 0) << c.last;
        EXPECT_STREQ(game->chatInput, c.reopens ? c.last : "left over") << c.last;
    }
    // A 64-byte last line without a terminator is copied with room for one.
    game->inputActive = 0;
    std::memset(game->lastChatText, 'x', sizeof game->lastChatText);
    TapKey(VK_END);
    // All bytes of the source are 'x', so a length of 63 shows that the last byte of the chat line
    // was kept for the terminator.
    EXPECT_EQ(std::strlen(game->chatInput), 63u);
}

TEST_F(InGameKeysTest, EndWaitsWhileADialogTakesTypedText) {
    std::strcpy(game->lastChatText, "hello");
    for (int dialog : {DLG_GUILD_HALL, DLG_QUANTITY}) {
        // The guild name and the quantity as their dialogs hold them while typed into.
        game->OpenDialog(dialog, 1, 0, 0, nullptr);
        // Ends an input that opening the dialog may have started, so that the flag checked below
        // tells about the End key alone.
        game->FinishTextInput();
        // Mode 1 is the state in which these two dialogs take typed text, and it makes End wait.
        // The same dialog in mode 0 does not hold the key back.
        game->dialogs[dialog].mode = 1;
        TapKey(VK_END);
        EXPECT_EQ(game->inputActive, 0) << "dialog " << dialog;
        // In another mode, or under another dialog, the line reopens.
        game->dialogs[dialog].mode = 0;
        TapKey(VK_END);
        EXPECT_EQ(game->inputActive, 1) << "dialog " << dialog;
        game->inputActive = 0;
        game->CloseDialog(dialog);
    }
}

// The order of the cases matters: Shift is looked at first, then an open server panel, and the
// command is sent when neither applies. The first F11 closes the panel and sends nothing; the
// second finds it closed and sends "/glory". During a text input the key sends nothing.
TEST_F(InGameKeysTest, F11ShiftTogglesTransparencyElseClosesThePanelElseSendsGlory) {
    TapKeyWith(VK_SHIFT, VK_F11);
    EXPECT_EQ(game->transparentDialogs, 1);
    EXPECT_TRUE(Sent().empty());
    game->OpenDialog(DLG_SERVER_PANEL, 0, 0, 0, nullptr);
    TapKey(VK_F11);
    EXPECT_EQ(game->dialogEnabled[DLG_SERVER_PANEL], 0);
    EXPECT_TRUE(Sent().empty());
    TapKey(VK_F11);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_CHAT);
    EXPECT_EQ(sent[0].ChatText(), "/glory");
    BeginForeignInput();
    TapKey(VK_F11);
    EXPECT_TRUE(Sent().empty());
}

// Starts zoomed in, so minus has something to undo: 1 goes to 0 and plus brings it back to 1. With
// an input active, minus leaves the 1 alone.
TEST_F(InGameKeysTest, KeypadPlusAndMinusZoomTheGuideMapWithoutInput) {
    game->guideMapZoomed = 1;
    TapKey(VK_SUBTRACT);
    EXPECT_EQ(game->guideMapZoomed, 0);
    TapKey(VK_ADD);
    EXPECT_EQ(game->guideMapZoomed, 1);
    BeginForeignInput();
    TapKey(VK_SUBTRACT);
    EXPECT_EQ(game->guideMapZoomed, 1);
}

}  // namespace
