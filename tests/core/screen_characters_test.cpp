// The character select screen, the in-use and delete questions over it and the change-password
// screen: their keys, buttons, pictures and next modes, and the requests they park.
#include "core/message_ids.h"
#include "lobby_fixture.h"
#include "platform/interface_sprites.h"

namespace {

// Drives the screens around the character slots one frame at a time: a test fills slots and
// sprites, enters a mode, feeds keys or clicks, then checks the focus, the next mode, the pixels
// and the request left for the login server. A picture is recognised by looking for its sprite
// frame at the expected position. The focus doubles as the chosen slot and is kept when the select
// screen is entered, so a test can set it beforehand, and Delete takes its slot from it.
// ChangePasswordTest builds on the same set-up and then enters its own screen.
class SelectTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);
        PutSprite(57, 1, 640, 480);
        PutSprite(71, 70, 8, 8);
        PutSprite(63, 8, 320, 150);
        std::strcpy(game->worldName, "WS1");
    }
    void Enter() {
        EnterMode(MODE_SELECT_CHARACTER);
        Frame();
    }
    // The rows of the help text between x 178 and 437 around y.
    std::vector<uint16_t> TextBand(int y) const { return Capture(178, y + 1, 437, y + 12); }
    // The same band with only the background and one centred line drawn.
    std::vector<uint16_t> ReferenceBand(int y, const char* text) {
        // Draws over the back buffer, so the screen needs another frame before its own pixels can
        // be read again.
        game->display.ClearBackBuffer();
        game->DrawInterfaceSprite(57, 80, 60, 0, 0, 0);
        game->DrawUiTextCentred(178, 437, y, text, 0, 0, 0);
        return TextBand(y);
    }
};

TEST_F(SelectTest, FirstFrameResetsTheSessionAndKeepsTheSlot) {
    game->menuFocus = 3;
    game->inputActive = 1;
    Enter();
    EXPECT_EQ(dayNightMode, 1);
    EXPECT_EQ(game->inputActive, 0);  // the session was reset
    EXPECT_EQ(game->menuFocus, 3);
    EXPECT_EQ(game->menuFocusCount, 4);
    EXPECT_TRUE(Shows(71, 61, 183, 114));
    // The boxes stand 109 apart from x 183, so slot 3, two steps on, has its box at 183 + 218 =
    // 401.
    EXPECT_TRUE(Shows(71, 62, 183 + 218, 114));  // the selected box
    // 9 is outside the four slots, so the first frame puts the focus on slot 1, while the valid 3
    // above was kept.
    game->menuFocus = 9;
    Enter();
    EXPECT_EQ(game->menuFocus, 1);
}

TEST_F(SelectTest, RightAndLeftWrapOverTheFourSlots) {
    Enter();
    // Pairs of an arrow and the slot expected after it, applied one after another. Right (2) goes
    // from 1 through 4 and back to 1, Left (4) goes from 1 to 4 and then 3, and Up (1) and Down
    // (3) leave 3 alone.
    const int cases[][2] = {{2, 2}, {2, 3}, {2, 4}, {2, 1}, {4, 4}, {4, 3}, {1, 3}, {3, 3}};
    for (const auto& c : cases) {
        PressArrow(c[0]);
        Frame();
        EXPECT_EQ(game->menuFocus, c[1]);
    }
}

TEST_F(SelectTest, EnterByKindOfSlot) {
    PutCharacter(1, "Hero");
    // The 0 makes an entry that takes the slot but holds no character; Enter on it neither starts
    // the game nor opens the form for a new one.
    PutCharacter(2, "Empty", 0);
    CCharInfo* hero = game->charSlots[0];
    hero->level = 31;
    std::strcpy(hero->mapName, "kessra");
    game->charCount = 2;

    Enter();
    game->menuFocus = 2;
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);  // an entry without a character

    game->menuFocus = 3;
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);  // no entry: a new character
    for (int8_t stat : game->newCharStats) EXPECT_EQ(stat, 10);
    EXPECT_GE(game->newCharGender, 1);
    EXPECT_LE(game->newCharGender, 2);

    Enter();
    game->menuFocus = 1;
    PressEnter();
    Frame();
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_ENTER_GAME);
    EXPECT_EQ(game->loginRequestArg, LOGREQ_ENTER_GAME);
    EXPECT_EQ(Code(), "33");
    // Name, map and level are taken from the slot when the request is parked, before any reply has
    // come.
    EXPECT_STREQ(game->playerName, "Hero");
    EXPECT_STREQ(game->mapName, "kessra");
    EXPECT_EQ(game->level, 31);
}

TEST_F(SelectTest, ANameWithABlankNeverEnters) {
    PutCharacter(1, "He ro");
    Enter();
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    // No connection is opened either: the name is refused before a request is made.
    EXPECT_EQ(game->loginSocket, nullptr);
    Click(500, 360);  // Start
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
}

TEST_F(SelectTest, ClicksOnSlotsSelectThenAct) {
    PutCharacter(1, "One");
    PutCharacter(2, "Two");
    PutCharacter(3, "Three");
    game->charCount = 3;
    Enter();
    // Slot 4's box starts at 183 + 3 * 109 = 510, so x 550 lies in it; the x 300 used below lies
    // in slot 2's box, which starts at 292.
    Click(550, 200);
    EXPECT_EQ(game->menuFocus, 4);
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    Click(550, 200);  // a second click on the empty slot opens the form
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);

    Enter();
    Click(300, 200);
    EXPECT_EQ(game->menuFocus, 2);
    Click(300, 200);
    EXPECT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_STREQ(game->playerName, "Two");
}

TEST_F(SelectTest, TheButtons) {
    PutCharacter(1, "One");
    game->charCount = 1;
    struct Case {
        int focus;
        int y;  // of a click at x 500
        int8_t mode;
    } cases[] = {
        {1, 360, MODE_CONNECTING},         {2, 360, MODE_SELECT_CHARACTER},  // Start on an empty slot
        {2, 390, MODE_CREATE_CHARACTER},   {2, 420, MODE_SELECT_CHARACTER},  // Delete needs an entry
        {1, 420, MODE_DELETE_CHARACTER},   {1, 450, MODE_CHANGE_PASSWORD},
        {1, 480, MODE_MAIN_MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Set before entering, since the first frame keeps a focus from 1 to 4 and the click then
        // acts on that slot.
        game->menuFocus = static_cast<int8_t>(c.focus);
        Enter();
        Click(500, c.y);
        EXPECT_EQ(game->gameMode, c.mode);
        // Start opens a connection; freeing it lets the next case begin without one. Deleting a
        // null pointer does nothing, so cases that open none can share this line.
        delete game->loginSocket;
        game->loginSocket = nullptr;
    }
    EXPECT_EQ(game->loginRequestArg, 1);  // the slot to delete

    for (int i = 2; i <= 4; ++i) PutCharacter(i, "More");
    game->charCount = 4;
    Enter();
    Click(500, 390);  // New with four entries
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

TEST_F(SelectTest, FiguresStandInTheirSlotsOverTheGlow) {
    PutSprite(26000, 2, 4, 4, -20, -40);                 // the glow, above the feet
    // Eight directions for each of fifteen actions make up a type's block of sprites: type 2 with
    // action 2 gives 32 groups of eight, and 3 picks the direction, so the slot is 380 + 256 + 3 =
    // 639.
    PutSprite(380 + 8 * (15 * 2 + 2) + 3, 8, 6, 6, -3, -30);  // owner type 2 walking south-east
    PutCharacter(2, "Hero", 1, 2);
    PutCharacter(3, "Ghost", 0, 2);
    game->previewFrame = 5;
    Enter();
    // The feet of slot 2, one step of 109 from the first slot's 237. The sprite offsets put the
    // figure's corner at 346 - 3 = 343 and 208 - 30 = 178, and the glow's at 326 and 168.
    const int x = 237 + 109;
    EXPECT_TRUE(Shows(380 + 8 * 32 + 3, 5, x - 3, 208 - 30));
    EXPECT_NE(Pixel(x - 20, 208 - 40), Colour(57, 0));  // the glow lit the background
    EXPECT_EQ(Pixel(x + 109 - 20, 208 - 40), Colour(57, 0));  // no glow for an empty entry
    EXPECT_EQ(game->drawObject.action, 1);
    EXPECT_EQ(game->drawObject.chatIndex, 0);
}

TEST_F(SelectTest, HelpByEntriesAndByTheButtonUnderTheMouse) {
    Enter();
    Frame();
    auto none = TextBand(350);
    EXPECT_EQ(none, ReferenceBand(350, "There is no character in this account."));
    // Added without entering again: the text follows the slots as they stand when a frame is
    // drawn.
    PutCharacter(1, "One");
    Frame();
    EXPECT_EQ(TextBand(350), ReferenceBand(350, "You can start game by clicking START"));
    for (int i = 2; i <= 4; ++i) PutCharacter(i, "More");
    Frame();
    EXPECT_EQ(TextBand(380), ReferenceBand(380, "button. If you want to delete a chara-"));
    MouseTo(500, 450);
    EXPECT_TRUE(Shows(71, 59, 80, 60));
    EXPECT_EQ(TextBand(380), ReferenceBand(380, "Change the account password."));
}

TEST_F(SelectTest, LastLogoutIsTheLatestDateAndComputedIn64Bits) {
    auto logout = [&](int slot, int year, int month, int day, int hour, int minute) {
        CCharInfo* e = game->charSlots[slot - 1];
        e->logoutYear = year, e->logoutMonth = month, e->logoutDay = day, e->logoutHour = hour,
        e->logoutMinute = minute;
    };
    for (int i = 1; i <= 3; ++i) PutCharacter(i, "C");
    // Slot 1 has the larger month, day, hour and minute but the smaller year, and loses to slot 2.
    logout(1, 2023, 12, 30, 23, 59);
    logout(2, 2024, 1, 0, 0, 0);
    logout(3, 2024, 0, 35, 7, 10);  // the same key as slot 2's date: the lower slot stays
    Enter();
    EXPECT_EQ(TextBand(485), ReferenceBand(485, "Last Logout : 2024/1/0  0 : 0"));
    // A year whose key no longer fits 32 bits is still the latest.
    logout(3, 3000, 1, 2, 3, 4);
    Frame();
    EXPECT_EQ(TextBand(485), ReferenceBand(485, "Last Logout : 3000/1/2  3 : 4"));
    for (int i = 1; i <= 3; ++i) logout(i, 0, 0, 0, 0, 0);
    Frame();
    EXPECT_EQ(TextBand(485), ReferenceBand(485, ""));
}

TEST_F(SelectTest, WorldNames) {
    // WS1 and WS2 have names of their own, while the other codes here turn their number into an
    // ordinal. WS1's name also stands in a different place from the rest.
    struct Case {
        const char* code;
        const char* name;
        int left, right, y;
    } cases[] = {
        {"WS1", "VORHALL Server", 209, 401, 516}, {"WS2", "GLIMMERTON Server", 129, 321, 456},
        {"WS3", "3rd Server", 129, 321, 456},     {"WS12", "12th Server", 129, 321, 456},
        {"WS16", "16th Server", 129, 321, 456},
    };
    for (const Case& c : cases) {
        std::strcpy(game->worldName, c.code);
        Enter();
        // Captured first, because the reference is drawn into the same back buffer.
        auto shown = Capture(c.left, c.y + 1, c.right, c.y + 12);
        game->display.ClearBackBuffer();
        game->DrawInterfaceSprite(57, 80, 60, 0, 0, 0);
        game->DrawUiTextCentred(c.left, c.right, c.y, c.name, 0, 0, 0);
        EXPECT_EQ(shown, Capture(c.left, c.y + 1, c.right, c.y + 12)) << c.code;
    }
    // The numbers just outside 1 to 16, another prefix and an empty code draw no name. The
    // rectangle spans both places a name can take, so text at either would be counted.
    for (const char* code : {"WS17", "WS0", "XS1", ""}) {
        std::strcpy(game->worldName, code);
        Enter();
        EXPECT_EQ(CountOther(129, 456, 401, 530, Colour(57, 0)), 0) << code;
    }
}

// ---- In use and delete ----

TEST_F(SelectTest, InUseDarkensOnceThenTwiceAndAnswers) {
    PutCharacter(1, "Hero");
    Enter();
    EnterMode(MODE_CHARACTER_IN_USE);
    const uint16_t c = Colour(57, 0);
    // Halves the three channels of a 5-6-5 pixel at once. The mask clears the bits that slide from
    // one channel into the next: 0xFFFF shifts to 0x7FFF and is masked to 0x7BEF, and a second
    // pass gives 0x39E7.
    const uint16_t once = (c >> 1) & 0x7BEF, twice = (once >> 1) & 0x7BEF;
    // The darkening does not build up with each frame: frames 1 to 5 show one halving, frames 6
    // and 7 show two.
    for (int frame = 1; frame <= 7; ++frame) {
        Frame();
        EXPECT_EQ(Pixel(100, 80), frame < 6 ? once : twice) << frame;
    }
    PressEnter();  // nothing
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CHARACTER_IN_USE);
    MouseTo(300, 314);
    EXPECT_TRUE(Shows(71, 19, 280, 304));
    Click(300, 314);
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_ENTER_GAME);
    // The argument is what sets this apart from an ordinary start; the request and the code are
    // the same there.
    EXPECT_EQ(game->loginRequestArg, LOGREQ_ENTER_GAME_OVERRIDE);
    EXPECT_EQ(Code(), "33");

    EnterMode(MODE_CHARACTER_IN_USE);
    Frame();
    Click(480, 314);
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    EnterMode(MODE_CHARACTER_IN_USE);
    Frame();
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
}

TEST_F(SelectTest, DeleteAsksAboutTheSlotAndParksTheRequest) {
    PutCharacter(1, "One");
    PutCharacter(2, "Two");
    game->menuFocus = 2;
    Enter();
    Click(500, 420);
    ASSERT_EQ(game->gameMode, MODE_DELETE_CHARACTER);
    EXPECT_EQ(game->loginRequestArg, 2);
    Frame();
    EXPECT_TRUE(Shows(63, 2, 242, 185));
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);

    // The focus is not set again: slot 2 outlasts both refusals, so the request parked by Yes
    // still carries 2.
    Frame();
    Click(500, 420);
    Frame();
    Click(480, 314);  // No
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);

    Frame();
    Click(500, 420);
    Frame();
    Click(300, 314);  // Yes
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_DELETE_CHARACTER);
    EXPECT_EQ(game->loginRequestArg, 2);
    EXPECT_EQ(Code(), "33");
}

// ---- Change password ----

class ChangePasswordTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        PutSprite(70, 14, 20, 20);
        std::strcpy(game->accountName, "hero");
        EnterMode(MODE_CHANGE_PASSWORD);
        Frame();
    }
    // Replaces the text of one field, numbered by its focus from 1. The field is emptied first
    // because the account starts filled in and typing adds to what is there. The frame before
    // typing lets the newly focused field take the input.
    void Fill(int field, const char* text) {
        char* buffers[] = {game->changeAccountInput, game->changeOldInput, game->changeNewInput,
                           game->changeRepeatInput};
        std::memset(buffers[field - 1], 0, 12);
        game->menuFocus = static_cast<int8_t>(field);
        Frame();
        Type(text);
    }
};

TEST_F(ChangePasswordTest, StartsOnTheOldPasswordWithTheAccountFilledIn) {
    EXPECT_EQ(game->menuFocus, 2);
    EXPECT_EQ(game->menuFocusCount, 6);
    EXPECT_STREQ(game->changeAccountInput, "hero");
    EXPECT_EQ(game->inputTarget, game->changeOldInput);
    EXPECT_TRUE(Shows(70, 13, 240, 180));
}

TEST_F(ChangePasswordTest, OkRuleSendsAndLitRuleLights) {
    // Sending and lighting follow different rules. Sending needs an old password without a blank,
    // and a new one without a blank that equals its repeat. Lighting asks for at least 8 new
    // characters, a change from the old password and an account without a blank, but lets a blank
    // in the new password pass. So "newpas7", with 7 characters, is sent from an unlit button.
    struct Case {
        const char *account, *old, *fresh, *repeat;
        bool sent, lit;
    } cases[] = {
        {"hero", "old1", "newpass12", "newpass12", true, true},
        {"hero", "old1", "newpas7", "newpas7", true, false},    // shorter than 8
        {"hero", "old1", "old1", "old1", true, false},           // not different
        {"he ro", "old1", "newpass12", "newpass12", true, false}, // blank in the account
        {"hero", "", "newpass12", "newpass12", false, false},
        {"hero", "ol d", "newpass12", "newpass12", false, false},
        {"hero", "old1", "new pass", "new pass", false, true},  // lit, yet not sent
        {"hero", "old1", "newpass12", "newpass13", false, false},
        {"hero", "old1", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fresh);
        EnterMode(MODE_CHANGE_PASSWORD);
        Frame();
        Fill(1, c.account);
        Fill(2, c.old);
        Fill(3, c.fresh);
        Fill(4, c.repeat);
        // Focus 5 is OK, so the Enter below presses it instead of moving to the next field.
        game->menuFocus = 5;
        Frame();
        EXPECT_EQ(Shows(71, 21, 277, 380), c.lit);
        PressEnter();
        Frame();
        EXPECT_EQ(game->gameMode == MODE_CONNECTING, c.sent);
        if (c.sent) {
            EXPECT_EQ(game->pendingLoginRequest, MSG_CHANGE_PASSWORD);
            EXPECT_EQ(Code(), "41");
            EXPECT_STREQ(game->accountName, c.account);
            EXPECT_STREQ(game->accountPassword, c.old);
            EXPECT_STREQ(game->newPassword, c.fresh);
            EXPECT_STREQ(game->newPasswordConfirm, c.repeat);
        }
    }
}

TEST_F(ChangePasswordTest, EnterWalksTheFieldsCancelAndEsc) {
    game->menuFocus = 1;
    Frame();
    for (int focus = 2; focus <= 5; ++focus) {
        PressEnter();
        Frame();
        EXPECT_EQ(game->menuFocus, focus);
    }
    game->menuFocus = 3;
    // Arrow 4 steps back on the select screen, but here it moves on from field 3 to field 4.
    PressArrow(4);
    Frame();
    EXPECT_EQ(game->menuFocus, 4);
    // Cancel goes back to the slots, while Esc below leaves for the main menu.
    Click(480, 390);
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    EnterMode(MODE_CHANGE_PASSWORD);
    Frame();
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

}  // namespace
