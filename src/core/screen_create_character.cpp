// The create-character screen: name, look and starting stats, the walking figure and the portrait.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/game_monitor.h"
#include "core/lobby_text.h"
#include "core/message_ids.h"
#include "host/clock.h"
#include "host/random.h"
#include "platform/mouse_interface.h"
#include "platform/sprite.h"
#include "render/character_draw.h"

namespace {

// Lets the player name a new character, choose its look and share out its stats, then sends the
// create request. Each call of Screen_CreateCharacter handles focus and Escape, has
// DrawCreateCharacterForm draw the form and judge whether it can be sent, and then acts on a
// clicked button. RandomizeNewCharacter must run before the screen opens, since setup derives the
// spare points from the stats. Stats and spare points together stay at STAT_TOTAL from then on.
// The form passes the look on through drawObject, which the portrait unpacks again.
constexpr int STAT_MIN = 10;
constexpr int STAT_MAX = 14;
constexpr int STAT_TOTAL = 70;

// Buttons 1..28: the name field, the look's down/up pairs, the stats' up/down pairs, then
// Create, Cancel, Warrior, Mage and Priest.
constexpr RECT CREATE_BUTTONS[28] = {
    {149, 170, 359, 187},
    {316, 216, 337, 229}, {339, 216, 360, 229}, {316, 231, 337, 244}, {339, 231, 360, 244},
    {316, 246, 337, 259}, {339, 246, 360, 259}, {316, 261, 337, 274}, {339, 261, 360, 274},
    {316, 276, 337, 289}, {339, 276, 360, 289},
    {316, 336, 337, 349}, {339, 336, 360, 349}, {316, 351, 337, 364}, {339, 351, 360, 364},
    {316, 366, 337, 379}, {339, 366, 360, 379}, {316, 381, 337, 394}, {339, 381, 360, 394},
    {316, 396, 337, 409}, {339, 396, 360, 409}, {316, 411, 337, 424}, {339, 411, 360, 424},
    {464, 505, 536, 520}, {580, 505, 652, 520}, {140, 505, 212, 520}, {225, 505, 297, 520}, {310, 505, 382, 520},
};

// The class presets (STR, VIT, DEX, INT, MAG, CHR) of Warrior, Mage and Priest.
constexpr int8_t PRESETS[3][6] = {{14, 12, 14, 10, 10, 10}, {10, 12, 10, 14, 14, 10}, {14, 10, 10, 10, 12, 14}};

// The order is that of newCharStats and of the presets: index 0 is Strength and 5 is Charisma. The
// y tables below use the same index.
constexpr const char* STAT_LABELS[6] = {"Strength", "Vitality", "Dexterity", "Intelligence", "Magic", "Charisma"};
constexpr int STAT_LABEL_Y[6] = {335, 352, 369, 386, 403, 420};
constexpr int STAT_VALUE_Y[6] = {337, 353, 369, 385, 401, 417};

// The bounds are inclusive. Lines that are not given are null, and DrawHelpLines skips them.
struct HoverHelp {
    int left, top, right, bottom;
    const char* lines[5];
};
constexpr HoverHelp HOVER_HELP[] = {
    {22, 170, 359, 187, {"Enter a character name."}},
    {133, 216, 373, 229, {"Select character's gender."}},
    {133, 231, 373, 244, {"Select character's skin."}},
    {133, 246, 373, 259, {"Select character's hairstyle."}},
    {133, 261, 373, 274, {"Select character's hair color."}},
    {133, 276, 373, 289, {"Select the color of underwear."}},
    {149, 336, 352, 349,
     {"Determine your character's initial", "strength assigned. As STR is", "increased, character's maximum",
      "HP and maximum stamina increases.", "You can equip heavier weapons and shields."}},
    {149, 351, 352, 364,
     {"Determine your character's initial", "vitality assigned. As VIT is", "increased, the max. HP greatly",
      "increases as the recovery amount.", "Physical damage absorption slightly increases."}},
    {149, 366, 352, 379,
     {"Determine your character's initial", "dexterity assigned. As DEX is", "increased, evasion from physical hits",
      "(defense ratio) and hit probability increases."}},
    {149, 381, 352, 394,
     {"Determine your character's initial", "intelligence assigned. As INT is",
      "increased, more magic can be learned,", "casting probability and maximum MP increases."}},
    {149, 396, 352, 409,
     {"Determine your character's initial", "magic assigned. As MAG is", "increased, magical resistance increases",
      "as well as maximum MP and MP recovery."}},
    {149, 411, 352, 424,
     {"Determine your character's initial", "charisma assigned. If CHR is increased",
      "to a certain amount, you can form a", "guild. Cost of item purchase is reduced."}},
};

// The vertical range 505..520 is the same for all five, so the caller tests it once before the
// loop.
struct ButtonHover {
    int left, right, focus;
    const char* line;  // null: the Create button's own help
};
// The focus is the button number less 22: Create, button 24, has 2 and Priest, button 28, has 6.
// The click code relies on the same rule.
constexpr ButtonHover BUTTON_HOVER[] = {
    {464, 536, 2, nullptr},
    {580, 652, 3, "Return to the main selecting menu."},
    {140, 212, 4, "Sets stats for a basic Warrior"},
    {225, 297, 5, "Sets stats for a basic Mage"},
    {310, 382, 6, "Sets stats for a basic Priest"},
};

// Leaving the range at one end lands on the other, however far the value went: hair style 7 + 1
// gives 0, gender 1 - 1 gives 2. The sum arrives as an int and is tested before it is narrowed.
int8_t Wrap(int value, int low, int high) {
    if (value < low) return static_cast<int8_t>(high);
    if (value > high) return static_cast<int8_t>(low);
    return static_cast<int8_t>(value);
}

// The pointer carries no length, so count must not exceed the caller's array. Lines are 16 pixels
// apart, which puts a fifth at y 469.
void DrawHelpLines(CGame& g, const char* const* lines, int count) {
    for (int i = 0; i < count; ++i) {
        if (lines[i]) g.DrawUiTextCentred(450, 660, 405 + 16 * i, lines[i], 0, 0, 0);
    }
}

}  // namespace

// The ranges must agree with the Wrap calls of the create screen: gender and skin count from 1,
// the other three from 0. Every stat starts at the minimum, which leaves 70 - 60 = 10 points to
// give out.
void CGame::RandomizeNewCharacter() {
    newCharGender = static_cast<int8_t>(host::rand() % 2 + 1);
    newCharSkin = static_cast<int8_t>(host::rand() % 3 + 1);
    newCharHairStyle = static_cast<int8_t>(host::rand() % 8);
    newCharHairColour = static_cast<int8_t>(host::rand() % 16);
    newCharUnderwear = static_cast<int8_t>(host::rand() % 8);
    for (int8_t& stat : newCharStats) stat = STAT_MIN;
}

// Tries the word list at each character of the name, so a listed word is found in the middle as
// well as at the start. Without a monitor or a name it answers 0.
int CGame::IsForbiddenName(const char* name) {
    if (!gameMonitor || !name) return 0;
    char work[500];
    CopyLobbyText(work, name);
    const int length = static_cast<int>(std::strlen(work));
    for (int i = 0; i < length; ++i) {
        if (gameMonitor->StartsWithWord(work + i)) return 1;
        // A byte from 0x80 up is taken as the first of a two-byte character, and its second byte
        // is stepped over so that no match starts halfway through. The cast is needed because a
        // signed char would be negative here and never reach 0x80.
        if (static_cast<unsigned char>(work[i]) >= 0x80) ++i;
    }
    return 0;
}

void CGame::Screen_CreateCharacter() {
    const uint32_t now = host::timeGetTime();
    if (screenStep == 0) {
        ReplaceLobbyButtons();
        for (const RECT& r : CREATE_BUTTONS) lobbyButtons.tracker->AddButtonRect(r.left, r.top, r.right, r.bottom);
        lobbyPrevFocus = 1;
        menuFocus = 1;
        // The name is 1, followed by Create, Cancel and the three presets; the look and stat
        // arrows never take the focus.
        menuFocusCount = 6;
        enterPressed = 0;
        escPressed = 0;
        menuKey = 0;
        int sum = 0;
        for (int8_t stat : newCharStats) sum += stat;
        // Worked out from the stats and not assumed, so it is right for whatever values they hold
        // on entry.
        newCharPointsLeft = STAT_TOTAL - sum;
        previewStepTime = now;
        BeginTextInput(277, 170, 11, newCharNameInput);
        ClearTextInput();
    }
    if (screenStep < 100) ++screenStep;
    MoveLobbyFocusVertically();
    menuKey = 0;
    // Only the name takes text, so moving off it closes the input and coming back opens it again
    // on the same buffer.
    if (menuFocus != lobbyPrevFocus) {
        FinishTextInput();
        if (menuFocus == 1) BeginTextInput(277, 170, 11, newCharNameInput);
        lobbyPrevFocus = menuFocus;
    }
    // Cleared so that a press does not carry over to the next screen.
    enterPressed = 0;  // Enter does nothing here
    if (escPressed) {
        escPressed = 0;
        LeaveLobbyScreen(MODE_SELECT_CHARACTER);
        return;
    }

    int mx, my, left;
    PollLobbyMouse(&mx, &my, &left);
    // Judged before the buttons are polled, so a click on Create acts on the same answer that the
    // drawn button showed.
    const int valid = DrawCreateCharacterForm(newCharNameInput, mx, my, newCharPointsLeft);
    StepLobbyFigure(now);
    DrawVersionNumber();
    DrawLobbyCursor(mx, my, 0);

    const int button = PollLobbyButtons(mx, my, left);
    if (button) {
        PlayClickSound();
        // A click on Create, Cancel or a preset without the focus only takes the focus.
        if (button >= 24 && menuFocus != button - 22) {
            // Hovering below also sets the focus, so a button already under the mouse normally
            // acts on the first click. This return skips the frame's help and presenting.
            menuFocus = static_cast<int8_t>(button - 22);
            return;
        }
        if (button == 1) {
            menuFocus = 1;
        } else if (button <= 11) {
            // Even numbers step down and odd ones up, two buttons to a row: button 9 gives (9 - 2)
            // / 2 = 3, hair colour, with step 1.
            const int step = button % 2 == 0 ? -1 : 1;
            switch ((button - 2) / 2) {
                case 0: newCharGender = Wrap(newCharGender + step, 1, 2); break;
                case 1: newCharSkin = Wrap(newCharSkin + step, 1, 3); break;
                case 2: newCharHairStyle = Wrap(newCharHairStyle + step, 0, 7); break;
                case 3: newCharHairColour = Wrap(newCharHairColour + step, 0, 15); break;
                default: newCharUnderwear = Wrap(newCharUnderwear + step, 0, 7); break;
            }
        } else if (button <= 23) {
            // Button 17 gives (17 - 12) / 2 = 2, Dexterity. Here the even button raises the stat,
            // the reverse of the look rows above.
            int8_t& stat = newCharStats[(button - 12) / 2];
            if (button % 2 == 0) {  // up
                // A point moves between the stat and the pool in either direction, so their sum
                // does not change; at a limit or with an empty pool the click has no effect.
                if (newCharPointsLeft > 0 && stat < STAT_MAX) {
                    ++stat;
                    --newCharPointsLeft;
                }
            } else if (stat > STAT_MIN) {
                --stat;
                ++newCharPointsLeft;
            }
        } else if (button == 24) {
            // When the form is not valid the click only makes its sound, and the help shown on
            // hover gives the reason.
            if (valid) {
                CopyLobbyText(playerName, newCharNameInput);
                BeginLoginRequest(MSG_CREATE_CHARACTER, "22");
                return;
            }
        } else if (button == 25) {
            LeaveLobbyScreen(MODE_SELECT_CHARACTER);
            return;
        } else {
            // Button 26 is the first preset. Each row adds up to 70, as in 14 + 12 + 14 + 10 + 10
            // + 10, which is why the points left can be set to 0 without a new sum; a changed row
            // must keep that total.
            std::memcpy(newCharStats, PRESETS[button - 26], sizeof newCharStats);
            newCharPointsLeft = 0;
        }
    }

    for (const HoverHelp& h : HOVER_HELP) {
        if (mx >= h.left && mx <= h.right && my >= h.top && my <= h.bottom) DrawHelpLines(*this, h.lines, 5);
    }
    if (my >= 505 && my <= 520) {
        for (const ButtonHover& b : BUTTON_HOVER) {
            if (mx < b.left || mx > b.right) continue;
            // The form is already drawn by now, so the button lights on the next call. Hovering
            // also takes the focus from the name, which ends its text input then.
            menuFocus = static_cast<int8_t>(b.focus);
            if (b.line) {
                DrawHelpLines(*this, &b.line, 1);
                continue;
            }
            // Only Create gets this far. The first condition that fails picks the message, and the
            // conditions are those of valid in DrawCreateCharacterForm, so a change to one needs
            // the same change in the other.
            if (!newCharNameInput[0]) {
                const char* lines[] = {"Please enter a character name."};
                DrawHelpLines(*this, lines, 1);
            } else if (newCharPointsLeft > 0) {
                const char* lines[] = {"You need to select your character class."};
                DrawHelpLines(*this, lines, 1);
            } else if (!misc.IsAlphanumeric(newCharNameInput)) {
                const char* lines[] = {"Cannot use special characters ", "in your character's name. Please",
                                       "type another name."};
                DrawHelpLines(*this, lines, 3);
            } else if (IsForbiddenName(newCharNameInput)) {
                const char* lines[] = {"The character's name is not appropriate.", "Please retry with another name."};
                DrawHelpLines(*this, lines, 2);
            } else {
                const char* lines[] = {"Create with the character", "with the above settings."};
                DrawHelpLines(*this, lines, 2);
            }
        }
    }
    PresentLobbyFrame();
}

// Draws the whole form and returns 1 when the character can be created. It also overwrites the
// shared drawObject, from which the portrait and the walking figure are drawn.
int CGame::DrawCreateCharacterForm(const char* name, int mouseX, int mouseY, int pointsLeft) {
    display.ClearBackBuffer();
    DrawInterfaceSprite(58, 80, 60, 0, 1, 0);
    DrawInterfaceSprite(71, 80, 60, 69, 1, 0);
    DrawUiTextCentred(144, 362, 150, "Enter a character name.", 5, 5, 5);
    DrawUiTextCentred(137, 271, 170, "Character Name", 5, 5, 5);
    if (menuFocus != 1) DrawUiText(277, 172, name, RGB(25, 35, 25));
    DrawUiTextCentred(144, 362, 200, "Select character's gender.", 5, 5, 5);
    constexpr const char* LOOK_LABELS[5] = {"Gender", "Skin Color", "Hair Style", "Hair Color", "Underwear Color"};
    for (int i = 0; i < 5; ++i) DrawUiText(180, 220 + 15 * i, LOOK_LABELS[i], RGB(5, 5, 5));
    for (int i = 0; i < 6; ++i) {
        DrawUiText(180, STAT_LABEL_Y[i], STAT_LABELS[i], RGB(5, 5, 5));
        char value[8];
        std::snprintf(value, sizeof value, "%d", static_cast<int>(newCharStats[i]));
        DrawUiText(284, STAT_VALUE_Y[i], value, RGB(25, 35, 25));
    }
    // The cheap tests come first, so the word search runs only for a name that has passed the
    // others.
    const int valid = pointsLeft <= 0 && name[0] && misc.IsAlphanumeric(name) && !IsForbiddenName(name) ? 1 : 0;
    DrawInterfaceSprite(71, 464, 505, valid && menuFocus == 2 ? 25 : 24, 0, 0);
    DrawInterfaceSprite(71, 580, 505, menuFocus == 3 ? 17 : 16, 0, 0);
    DrawInterfaceSprite(71, 140, 505, menuFocus == 4 ? 68 : 67, 0, 0);
    DrawInterfaceSprite(71, 225, 505, menuFocus == 5 ? 66 : 65, 0, 0);
    DrawInterfaceSprite(71, 310, 505, menuFocus == 6 ? 64 : 63, 0, 0);
    DrawTextInput(0);

    // Gender 1 gives types 1..3 and gender 2 gives 4..6, by skin: gender 2 with skin 3 is 4 + 3 -
    // 1 = 6.
    drawObject.ownerType = static_cast<int16_t>((newCharGender == 1 ? 1 : 4) + newCharSkin - 1);
    drawObject.action = 1;
    drawObject.dir = previewDirection;
    // Underwear takes the low four bits, hair colour the next four and hair style those above:
    // style 5, colour 10 and underwear 3 make 0x5A3. The largest choice, 0x7F7, still fits the
    // signed field.
    drawObject.appr[0] = static_cast<int16_t>((newCharHairStyle << 8) | (newCharHairColour << 4) | newCharUnderwear);
    drawObject.appr[1] = drawObject.appr[2] = drawObject.appr[3] = 0;
    // A new character wears no dyes; the colour word of the last figure drawn must not show.
    drawObject.colour = 0;
    CopyLobbyText(drawObject.name, playerName);
    drawObject.frame = previewFrame;
    drawObject.chatIndex = 0;
    // Reads the type and look from drawObject, so it has to follow the assignments above.
    DrawNewCharacterPortrait();
    DrawCharacterPreview(80, 60, 580, 234, 0, frameTime, mouseX, mouseY);

    // Dexterity and Charisma are left out because no derived value uses them. Halves round down.
    // With every stat at 10 the results are 30 + 5 + 2 = 37 hit points, 20 + 5 + 2 = 27 mana and
    // 22 stamina.
    const int str = newCharStats[0], vit = newCharStats[1], intl = newCharStats[3], mag = newCharStats[4];
    const struct {
        const char* label;
        int y;
        int value;
    } derived[3] = {
        {"Hit Point", 252, vit * 3 + str / 2 + 2},
        {"Mana Point", 268, mag * 2 + intl / 2 + 2},
        {"Staminar Point", 284, str * 2 + 2},
    };
    for (const auto& d : derived) {
        char value[12];
        std::snprintf(value, sizeof value, "%d", d.value);
        DrawUiText(525, d.y, d.label, RGB(5, 5, 5));
        DrawUiText(630, d.y, value, RGB(25, 35, 25));
    }
    return valid;
}

void CGame::DrawNewCharacterPortrait() {
    const int type = drawObject.ownerType;
    // Made unsigned before masking, so a set top bit cannot spread through the wider int.
    const uint16_t look = static_cast<uint16_t>(drawObject.appr[0]);
    const int hairStyle = (look & APPR1_HAIR_STYLE) >> 8;
    const int hairColour = (look & APPR1_HAIR_COLOUR) >> 4;
    const int underwear = look & APPR1_UNDERWEAR;
    int body, hair, under, frame;
    // The type splits back into a body set and a skin: 1..3 use the set at 200 and 4..6 the one at
    // 240, with frame 0..2 for the skin. Any other type draws nothing, as the sprite numbers would
    // have no value.
    if (type >= 1 && type <= 3) {
        body = 200, hair = 218, under = 219, frame = type - 1;
    } else if (type >= 4 && type <= 6) {
        body = 240, hair = 258, under = 259, frame = type - 4;
    } else {
        return;
    }
    // The body goes first, with hair and underwear laid over it at the same point. A sprite that
    // is not loaded is left out and the others are still drawn.
    if (sprites[body]) sprites[body]->Blit_Keyed(587, 327, frame, frameTime);
    int dR = 0, dG = 0, dB = 0;
    // One hair sprite serves all colours: the style picks the frame and these offsets tint it.
    GetTintOffsets(hairColour, &dR, &dG, &dB);
    if (sprites[hair]) sprites[hair]->Blit_Tinted(587, 327, hairStyle, dR, dG, dB, frameTime);
    if (sprites[under]) sprites[under]->Blit_Keyed(587, 327, underwear, frameTime);
}
