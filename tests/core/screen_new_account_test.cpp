// The new-account screen: its fields, the error code that lights Create, Clear, Cancel and the
// request it parks, and the submitted form behind the progress screens.
#include "core/message_ids.h"
#include "lobby_fixture.h"

namespace {

class NewAccountTest : public LobbyTest {
protected:
    // The sprites are in place before the mode is entered, and one frame is run here, so every
    // test begins with the screen's first frame already drawn and the account field taking input.
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);
        PutSprite(54, 1, 40, 40);
        PutSprite(71, 30, 8, 8);
        EnterMode(MODE_CREATE_ACCOUNT);
        Frame();
    }
    struct Field {
        char* buffer;
        size_t size;
    };
    // The sizes are taken from the array members here, because sizeof on the returned pointer
    // would give only the pointer's size. Field 6 falls under default, as would a number outside
    // 1..6.
    Field FieldOf(int n) {
        switch (n) {
            case 1: return {game->newAccountInput, sizeof game->newAccountInput};
            case 2: return {game->newPasswordInput, sizeof game->newPasswordInput};
            case 3: return {game->newConfirmInput, sizeof game->newConfirmInput};
            case 4: return {game->accountEmail, sizeof game->accountEmail};
            case 5: return {game->newQuizInput, sizeof game->newQuizInput};
            default: return {game->newAnswerInput, sizeof game->newAnswerInput};
        }
    }
    // Focuses field n (1..6), empties it and types into it.
    void Fill(int field, const std::string& text) {
        game->menuFocus = static_cast<int8_t>(field);
        // The frame lets the screen point its text input at the newly focused buffer. Typing
        // before it would still go to the previous field.
        Frame();
        Field f = FieldOf(field);
        std::memset(f.buffer, 0, f.size);
        Type(text);
    }
    void FillAll() {
        Fill(1, "hero7");
        Fill(2, "secret1");
        Fill(3, "secret1");
        Fill(4, "me@host.org");
        Fill(5, "my first pet");
        Fill(6, "rex");
    }
    // Lit is picture 25 at the spot where the first frame shows 24. The call moves the focus to 7,
    // Create, and leaves it there, so a test that needs another focus must set it again.
    bool CreateLit() {
        game->menuFocus = 7;
        Frame();
        return Shows(71, 25, 377, 458);
    }
};

TEST_F(NewAccountTest, FirstFrameStartsOnTheAccountField) {
    EXPECT_EQ(game->menuFocus, 1);
    EXPECT_EQ(game->menuFocusCount, 9);
    EXPECT_EQ(game->inputActive, 1);
    EXPECT_EQ(game->inputTarget, game->newAccountInput);
    EXPECT_TRUE(Shows(54, 0, 80, 60));
    EXPECT_TRUE(Shows(71, 24, 377, 458));
    EXPECT_TRUE(Shows(71, 26, 472, 458));
    EXPECT_TRUE(Shows(71, 16, 568, 458));
}

TEST_F(NewAccountTest, FieldLimits) {
    // Each text is longer than its field allows, and the excess is dropped: 12 characters become
    // 10, 40 become 30, 50 become 43 and 30 become 18.
    Fill(1, "abcdefghijkl");
    Fill(4, std::string(40, 'e'));
    Fill(5, std::string(50, 'q'));
    Fill(6, std::string(30, 'a'));
    EXPECT_EQ(std::string(game->newAccountInput), "abcdefghij");
    EXPECT_EQ(std::string(game->accountEmail).size(), 30u);
    EXPECT_EQ(std::string(game->newQuizInput).size(), 43u);
    EXPECT_EQ(std::string(game->newAnswerInput).size(), 18u);
}

// Each case replaces one field of an otherwise valid form, then checks that neither a click nor
// Enter on Create leaves the screen.
TEST_F(NewAccountTest, CreateLightsOnlyWithoutAnError) {
    struct Case {
        int field;
        std::string text;  // replaces the field's valid text
    } cases[] = {
        {1, ""}, {2, ""}, {3, ""}, {4, "a@b.c"}, {4, "nobody.at.home"}, {1, "he ro"}, {2, "sec ret"},
        {5, ""}, {6, ""}, {3, "secret2"},
    };
    FillAll();
    EXPECT_TRUE(CreateLit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Fill(c.field, c.text);
        // The confirmation follows the password "sec ret", so that its blank is what refuses the
        // form and not a mismatch between the two.
        if (c.field == 2 && !c.text.empty()) Fill(3, c.text);
        EXPECT_FALSE(CreateLit()) << c.text;
        Click(400, 468);  // Create does nothing
        EXPECT_EQ(game->gameMode, MODE_CREATE_ACCOUNT);
        // The focus is on Create by now, so this Enter tries to submit instead of stepping to the
        // next field.
        PressEnter();
        Frame();
        EXPECT_EQ(game->gameMode, MODE_CREATE_ACCOUNT);
        // The whole form is made valid again, otherwise the fault of this case would hide whether
        // the next one is noticed.
        FillAll();
    }
}

TEST_F(NewAccountTest, CreateParksTheRequestWithTheQuizBlanksTurned) {
    FillAll();
    Click(400, 468);
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_CREATE_ACCOUNT);
    EXPECT_EQ(Code(), "00");
    EXPECT_STREQ(game->accountName, "hero7");
    EXPECT_STREQ(game->accountPassword, "secret1");
    // Only the parked copy has its blanks replaced by underscores: "my first pet" is typed into
    // newQuizInput and "my_first_pet" is read from accountQuiz.
    EXPECT_STREQ(game->accountQuiz, "my_first_pet");
    EXPECT_STREQ(game->accountAnswer, "rex");
    EXPECT_STREQ(game->accountEmail, "me@host.org");
    EXPECT_STREQ(game->accountCodeText, "-");
    EXPECT_EQ(LoginPort(), 2848);
}

TEST_F(NewAccountTest, EnterWalksTheFieldsAndCreates) {
    FillAll();
    // FillAll ends with the focus on field 6, so the walk has to be put back at the start. Six
    // presses then lead from 1 to 7, and the seventh activates Create.
    game->menuFocus = 1;
    Frame();
    for (int focus = 2; focus <= 7; ++focus) {
        PressEnter();
        Frame();
        EXPECT_EQ(game->menuFocus, focus);
    }
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CONNECTING);
}

TEST_F(NewAccountTest, ClearEmptiesTheFormButKeepsTheFocus) {
    FillAll();
    game->menuFocus = 4;
    Frame();
    MouseTo(500, 470);  // hovering Clear takes the focus
    EXPECT_EQ(game->menuFocus, 8);
    Click(500, 468);
    EXPECT_EQ(game->newAccountInput[0], 0);
    EXPECT_EQ(game->newPasswordInput[0], 0);
    EXPECT_EQ(game->newQuizInput[0], 0);
    EXPECT_EQ(game->accountEmail[0], 0);
    EXPECT_EQ(game->menuFocus, 8);
    game->menuFocus = 4;
    Frame();
    Type("x@y");
    EXPECT_STREQ(game->accountEmail, "x@y");
}

TEST_F(NewAccountTest, CancelAndEscLeadToTheMainMenu) {
    Click(600, 468);
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    // The mode is entered anew for each way out: the Cancel button, Esc, and Enter with the focus
    // on 9.
    EnterMode(MODE_CREATE_ACCOUNT);
    Frame();
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    EnterMode(MODE_CREATE_ACCOUNT);
    Frame();
    game->menuFocus = 9;
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

TEST_F(NewAccountTest, TheSubmittedFormIsTheBackdropWhileConnecting) {
    FillAll();
    Click(400, 468);
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    PutSprite(63, 3, 10, 10);
    Frame();
    // The new-account picture, darkened once.
    const uint16_t c = Colour(54, 0);
    // The shift halves the three colour channels of a 5-6-5 pixel and the mask removes the bits
    // that slide into a neighbour. White 0xFFFF gives 0x7BEF; darkened twice it would be 0x39E7,
    // so the test also catches a repeated darkening.
    EXPECT_EQ(Pixel(85, 65), static_cast<uint16_t>((c >> 1) & 0x7BEF));
}

}  // namespace
