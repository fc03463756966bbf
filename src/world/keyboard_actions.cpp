// The in-game actions of the key map: Ctrl shortcuts, the logout cancel, the special ability,
// potions, whisper partners and targets, the sound cycle and the help menu.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "platform/msg.h"
#include "platform/sound_buffer.h"
#include "platform/str_tok.h"
#include "render/character_draw.h"

namespace {

// Turns keys pressed during play into changed client flags, requests to the server and lines in
// the event list. HandleCtrlLetterKey is the dispatcher: it flips simple modes itself and hands
// dialogs, sound and whisper work to the other methods. The ability and potion keys send their
// request first and then change a local flag, which makes the next press take a refusing branch.
// Whisper addressing ends in one of two ways: "/to name" is sent at once, or it is written to
// chatInput and the chat line is opened for the player. In the second case FinishTextInput has to
// run before chatInput is written.
constexpr int8_t LINE_KIND = 10;
constexpr int RAIN_LOOP_SOUND = 38;
constexpr int POTION_SPRITE = 6;
// Pixels per row of the chat log; AddressWhisperTarget divides the cursor's height by it to find
// the line.
constexpr int CHAT_ROW_HEIGHT = 13;

void Line(CGame& game, const char* text) { game.PushEventLine(text, LINE_KIND, 1); }

// The wait texts of the special abilities, by kind: below a minute in seconds, else in minutes.
struct AbilityWaitText {
    int kind;
    const char* seconds;
    const char* minutes;
};
// The kinds are not contiguous (1 to 5, then 50 to 52), so the table is searched by kind and
// cannot be indexed. Only the first "%d" of a text is replaced.
constexpr AbilityWaitText kAbilityWaitTexts[] = {
    {1, "Ability that decreases enemy's HP by 50%: Can be used after %d sec",
     "Ability that decreases enemy's HP by 50%: Can be used after %d minutes"},
    {2, "Ability that freezes enemy: Can be used after %d sec",
     "Ability that freezes enemy: Can be used after %d minutes"},
    {3, "Ability that paralyzes enemy: Can be used after %d sec",
     "Ability that paralyzes enemy: Can be used after %d minutes"},
    {4, "Ability that kills enemy at one time: Can be used after %d sec",
     "Ability that kills enemy at one time: Can be used after %d minutes"},
    {5, "Ability that earns same HP as you decrease enemy's HP: Can use after %dSec",
     "Ability that earns same HP as you decrease enemy's HP: Can use after %dMin"},
    {50, "Ability that exhausts enemy's weapon: Can be used after %d sec",
     "Ability that exhausts enemy's weapon: Can be used after %d minutes"},
    {51, "Ability that protects from physical attack: Can be used after %d sec",
     "Ability that protects from physical attack: Can be used after %d minutes"},
    {52, "Ability that makes character untouchable: Can be used after %d sec",
     "Ability that makes character untouchable: Can be used after %d minutes"},
};

// Fills the one "%d" of a text with the value; every other character, '%' included, is kept as
// it stands, so a text like "50%:" needs no escaping.
void FormatWithNumber(char* out, size_t size, const char* text, int value) {
    // The text is passed as an argument, never as the format itself. For "Can be used after %d
    // sec" and 42, the part before the mark is copied, 42 is printed, and mark + 2 skips the two
    // characters of "%d" to go on with " sec".
    const char* mark = std::strstr(text, "%d");
    if (!mark) {
        std::snprintf(out, size, "%s", text);
        return;
    }
    std::snprintf(out, size, "%.*s%d%s", static_cast<int>(mark - text), text, value, mark + 2);
}

// Sends the chat text "/to <name>", the name taken on at most nameSize bytes.
void SendWhisperTo(CGame& game, const char* name, size_t nameSize) {
    char text[128];
    // strnlen and the precision together stop the read at nameSize, so a name that fills its array
    // without a terminating zero is still handled.
    std::snprintf(text, sizeof text, "/to %.*s", static_cast<int>(strnlen(name, nameSize)), name);
    game.SendRequest(MSG_CHAT, 0, 0, 0, 0, 0, text, 0);
}

// The first bag slot holding a free potion of the frame.
int FindPotion(const CGame& game, int frame) {
    // Slots are tried in ascending order and -1 means none. A slot flagged in itemInUse is passed
    // over, so a potion already requested is not chosen again.
    for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
        const CItem* item = game.bagItems[i];
        if (item && game.itemInUse[i] == 0 && item->sprite == POTION_SPRITE && item->frame == frame) return i;
    }
    return -1;
}

}  // namespace

void CGame::ToggleDialog(int id) {
    // Dialog 0 is refused as well as ids outside the table, before the id is used as an index.
    if (id <= 0 || id >= DIALOG_COUNT) return;
    if (dialogEnabled[id]) {
        CloseDialog(id);
    } else {
        OpenDialog(id, 0, 0, 0, nullptr);
    }
}

void CGame::HandleCtrlLetterKey(WPARAM key) {
    if (gameMode != MODE_IN_GAME) return;
    // Tested before inputActive, so the guide map also toggles while the player is typing; the
    // other letters are ignored then.
    if (key == 'M') {
        ToggleDialog(DLG_GUIDE_MAP);
        return;
    }
    if (inputActive) return;
    switch (key) {
        case 'A':
            autoAttack = !autoAttack;
            Line(*this, autoAttack ? "Auto Attack Mode has been enabled." : "Auto Attack Mode has been disabled.");
            break;
        case 'D': {
            static const char* const kDetailTexts[] = {"Detail Level : Low", "Detail Level : Medium",
                                                       "Detail Level : High"};
            // Steps 0, 1, 2 and back to 0. Testing for >= 2 also brings a larger stored value back
            // to 0, which keeps the index inside the three texts.
            detailLevel = static_cast<uint8_t>(detailLevel >= 2 ? 0 : detailLevel + 1);
            Line(*this, kDetailTexts[detailLevel]);
            break;
        }
        case 'H':
            ToggleHelpMenu();
            break;
        case 'R':
            runMode = !runMode;
            Line(*this, runMode ? "Converted to running mode." : "Converted to walking mode.");
            break;
        case 'S':
            CycleSoundKey();
            break;
        case 'T':
            AddressWhisperTarget();
            break;
        case 'W':
            transparentDialogs = !transparentDialogs;
            break;
        case 'X':
            ToggleDialog(DLG_SYSTEM_MENU);
            break;
        default:
            break;
    }
}

void CGame::CancelInGameOnEscape() {
    // A logoutCountdown of -1 means that none is running. With Shift, an observer starts a
    // countdown or keeps the one already running; in every other case a running countdown is
    // stopped unless forcedLogout is set.
    if (observerMode && shiftHeld) {
        // An observer leaves at once: a countdown of one second.
        if (logoutCountdown == -1) logoutCountdown = 1;
        CloseDialog(DLG_SYSTEM_MENU);
        PlaySoundEffect('E', 14, 5, 0);
    } else if (logoutCountdown != -1 && forcedLogout == 0) {
        logoutCountdown = -1;
        Line(*this, "Logout count stopped.");
    }
    // Reached on both paths above, so a single Escape can stop the logout and cancel the
    // targeting, with one line for each.
    if (targetMode) {
        targetMode = 0;
        Line(*this, "Canceled");
    }
    helpMode = 0;
}

void CGame::RepeatLastChatLine() {
    const char first = lastChatText[0];
    // Leaves before chatInput is touched, so what it holds survives when the last text begins with
    // one of these characters.
    if (first == '!' || first == '~' || first == '^' || first == '@') return;
    // Clearing first and copying at most size - 1 bytes guarantees the terminating zero, even if
    // lastChatText fills its whole buffer.
    std::memset(chatInput, 0, sizeof chatInput);
    std::memcpy(chatInput, lastChatText, strnlen(lastChatText, sizeof chatInput - 1));
    OpenChatLine();
}

void CGame::UseSpecialAbilityKey() {
    if (specialAbilityReady == 1) {
        if (specialAbilityType != 0) {
            SendRequest(MSG_COMMAND, CMD_USE_SPECIAL_ABILITY, 0, 0, 0, 0, nullptr, 0);
            // Cleared as soon as the request is out, so a second press falls through to the checks
            // below and sends nothing.
            specialAbilityReady = 0;
        } else {
            Line(*this, "No item with special ability is equipped.");
        }
        return;
    }
    if (specialAbilityType == 0) {
        Line(*this, "No item with special ability is equipped.");
        return;
    }
    if ((static_cast<uint16_t>(playerAppr[3]) & APPR4_EFFECT) != 0) {
        Line(*this, "You are already using a special ability.");
        return;
    }
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps. The
    // difference is then taken in 64 bits so that it can go negative: 1200 seconds of waiting with
    // 1290 elapsed gives -90, shown as 0.
    const uint32_t elapsedSeconds = (host::timeGetTime() - specialAbilityTime) / 1000;
    int64_t left = static_cast<int64_t>(specialAbilitySeconds) - static_cast<int64_t>(elapsedSeconds);
    if (left < 0) left = 0;
    const int r = static_cast<int>(left);
    char text[128] = {};
    for (const AbilityWaitText& entry : kAbilityWaitTexts) {
        if (entry.kind != specialAbilityType) continue;
        // Minutes are rounded down: 59 is shown as seconds, 60 and 119 both as 1 minute. A kind
        // without a table entry leaves the zeroed text empty.
        if (r < 60) {
            FormatWithNumber(text, sizeof text, entry.seconds, r);
        } else {
            FormatWithNumber(text, sizeof text, entry.minutes, r / 60);
        }
    }
    Line(*this, text);
}

void CGame::UsePotionKey(int firstFrame, int secondFrame) {
    if (itemUsePending == 1) {
        Line(*this, "You can use after the usage of the other item.");
        return;
    }
    if (dialogEnabled[DLG_EXCHANGE]) {
        Line(*this, "You can't use a potion while exchanging.");
        return;
    }
    // The second frame is searched only when the whole bag holds no free potion of the first. If
    // both fail, the key does nothing and prints nothing.
    int slot = FindPotion(*this, firstFrame);
    if (slot < 0) slot = FindPotion(*this, secondFrame);
    if (slot < 0) return;
    SendRequest(MSG_COMMAND, CMD_USE_ITEM, 0, slot, 0, 0, nullptr, 0);
    itemInUse[slot] = 1;
    itemUsePending = 1;
}

void CGame::StepWhisperPartner(int up) {
    int last = 0;
    // Finds the highest filled slot, so gaps below it do matter to the cursor; an empty list gives
    // 0.
    for (int i = MAX_WHISPER_NAMES - 1; i >= 0; --i) {
        if (whisperNames[i]) {
            last = i;
            break;
        }
    }
    // The cursor wraps at both ends. With last = 3, up from 3 gives 4 and then 0, and down from 0
    // gives -1 and then 3. The second test in each branch catches a cursor left beyond a shortened
    // list.
    int cursor = whisperCursor + (up ? 1 : -1);
    if (up) {
        if (cursor > last) cursor = 0;
        if (cursor < 0) cursor = last;
    } else {
        if (cursor < 0) cursor = last;
        if (cursor > last) cursor = 0;
    }
    // Stored before the slot is tested, so a press that lands on a gap changes no text but the
    // next press moves past it.
    whisperCursor = static_cast<int8_t>(cursor);
    const CMsg* partner = whisperNames[cursor];
    if (!partner || !partner->text) return;
    FinishTextInput();
    std::snprintf(chatInput, sizeof chatInput, "/to %s", partner->text);
    OpenChatLine();
}

void CGame::CycleSoundKey() {
    // Each press moves one state on: music and sound, sound only, silence, then both again.
    if (musicEnabled) {
        musicEnabled = 0;
        if (soundAvailable && musicBuffer) {
            musicBuffer->Stop();
            delete musicBuffer;
            musicBuffer = nullptr;
        }
        Line(*this, "Music Off");
    } else if (soundEnabled) {
        // Clearing soundEnabled does not stop a buffer that is already playing, so this one is
        // stopped explicitly.
        if (effectSounds[RAIN_LOOP_SOUND]) effectSounds[RAIN_LOOP_SOUND]->Stop();
        soundEnabled = 0;
        Line(*this, "Sound Off");
    } else {
        if (soundAvailable) {
            musicEnabled = 1;
            Line(*this, "Music On");
            soundEnabled = 1;
            Line(*this, "Sound On");
        }
        PlayMapMusic();
    }
}

void CGame::AddressWhisperTarget() {
    // 1. A line of the chat log under the cursor: its sender.
    if (dialogEnabled[DLG_CHAT_LOG]) {
        const CDialogBox& log = dialogs[DLG_CHAT_LOG];
        const int cx = mouseInput.cursorX;
        const int cy = mouseInput.cursorY;
        if (cx >= log.x + 20 && cx <= log.x + 360 && cy >= log.y + 35 && cy <= log.y + 139) {
            // Rows are counted upwards from the bottom edge at y + 139. A cursor at y + 100 is 39
            // pixels above it, 39 / 13 = 3, so the line is log.view + 3. An empty row ends the
            // call and does not fall through to a character behind the dialog.
            int index = log.view + (log.y + 139 - cy) / CHAT_ROW_HEIGHT;
            if (index < 0 || index >= MAX_CHAT_HISTORY || !chatHistory[index]) return;
            // A line that begins with a blank continues the line above it.
            if (chatHistory[index]->text && chatHistory[index]->text[0] == ' ') ++index;
            // The bounds are tested again because the step above may have moved index to
            // MAX_CHAT_HISTORY.
            if (index >= MAX_CHAT_HISTORY || !chatHistory[index] || !chatHistory[index]->text) return;
            CStrTok tokens(chatHistory[index]->text, ":");
            const char* sender = tokens.NextToken();
            if (sender) SendWhisperTo(*this, sender, sizeof tokens.token);
            return;
        }
    }
    // 2. A character under the cursor that may be addressed.
    if (focusName[0] != 0 && focusOwnerType < 7 && illusionActive == 0 &&
        (crusadeMode == 0 || RelationTo(focusStatus) >= 0)) {
        SendWhisperTo(*this, focusName, sizeof focusName);
        return;
    }
    // 3. The chat line, for the player to type the name.
    FinishTextInput();
    std::snprintf(chatInput, sizeof chatInput, "/to ");
    OpenChatLine();
}

void CGame::ToggleHelpMenu() {
    // Closing also closes DLG_TEXT, while opening leaves that dialog alone.
    if (dialogEnabled[DLG_HELP_MENU]) {
        CloseDialog(DLG_HELP_MENU);
        CloseDialog(DLG_TEXT);
    } else {
        OpenDialog(DLG_HELP_MENU, 0, 0, 0, nullptr);
    }
}
