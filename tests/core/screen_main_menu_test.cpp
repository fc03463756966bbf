// The main menu, log-in, quit and version-mismatch screens: their keys, buttons, pictures, time
// limits and next modes, and the request the log-in parks for the login server.
#include "core/message_ids.h"
#include "host/sockets.h"
#include "host/window.h"
#include "lobby_fixture.h"

namespace {

class MainMenuTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);          // cursors
        PutSprite(52, 4, 40, 20); // menu picture and its three lit entries
        EnterMode(MODE_MAIN_MENU);
    }
};

TEST_F(MainMenuTest, FirstFrameSetsUpTheMenu) {
    // Filled so that the menu's first frame has a picture to free.
    PutSprite(51, 2);
    game->dropNoAsk = 1;
    game->dropNoAskCount = 3;
    Frame();
    EXPECT_EQ(game->sprites[51], nullptr);
    EXPECT_EQ(game->mouseInput.cursorX, 400);
    EXPECT_EQ(game->mouseInput.cursorY, 240);
    EXPECT_EQ(game->menuFocus, 1);
    EXPECT_EQ(game->menuFocusCount, 3);
    EXPECT_EQ(game->dropNoAsk, 0);
    EXPECT_EQ(game->dropNoAskCount, 0);
    EXPECT_TRUE(Shows(52, 0, 80, 60));
    // The 40 by 20 picture starts at 464, 237, so this is its last pixel, at 503, 256.
    EXPECT_TRUE(Shows(52, 1, 464 + 39, 237 + 19));  // the lit first entry
    EXPECT_TRUE(Shows(0, 0, 400, 240));             // the cursor
}

TEST_F(MainMenuTest, ArrowsWrapAndEnterOpensTheEntry) {
    // Arrows 1 and 3 are Up and Down. From entry 1, three times Down goes to 2, 3 and back to 1,
    // and a single Up wraps straight to 3.
    struct Case {
        std::vector<int> arrows;
        int8_t mode;
    } cases[] = {
        {{}, MODE_LOGIN},
        {{3}, MODE_CREATE_ACCOUNT},
        {{3, 3}, MODE_QUIT},
        {{1}, MODE_QUIT},
        {{3, 3, 3}, MODE_LOGIN},
        {{2, 4}, MODE_LOGIN},  // Left and Right do nothing
    };
    for (const Case& c : cases) {
        EnterMode(MODE_MAIN_MENU);
        game->menuFocus = 2;  // the menu starts on its first entry whatever was focused
        Frame();
        for (int a : c.arrows) {
            PressArrow(a);
            Frame();
        }
        EXPECT_EQ(game->menuKey, 0);
        PressEnter();
        Frame();
        EXPECT_EQ(game->gameMode, c.mode) << c.arrows.size();
        // The menu uses up the key; an Enter left set could be taken by the screen it has just
        // opened.
        EXPECT_EQ(game->enterPressed, 0);
    }
    EXPECT_STREQ(game->worldName, "WS1");
}

TEST_F(MainMenuTest, HoverFocusesAnEntryAndAClickOpensIt) {
    Frame();
    // The second entry's picture starts at y 275, so y 280 lies on it.
    MouseTo(500, 280);
    EXPECT_EQ(game->menuFocus, 2);
    EXPECT_TRUE(Shows(52, 2, 464, 275));
    MouseTo(500, 305);  // between two entries: the focus stays
    EXPECT_EQ(game->menuFocus, 2);
    Click(700, 320);  // outside every entry
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    Click(470, 320);
    EXPECT_EQ(game->gameMode, MODE_QUIT);
}

TEST_F(MainMenuTest, EscOnTheMenuDoesNotReachTheNextScreen) {
    Frame();
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    PressEnter();
    Frame();
    ASSERT_EQ(game->gameMode, MODE_LOGIN);
    // Log-in answers Esc by going back to the menu, so an Esc kept from the menu would show within
    // these frames.
    Frames(2);
    EXPECT_EQ(game->gameMode, MODE_LOGIN);
}

TEST_F(MainMenuTest, VersionMarkReads351InGrey) {
    PutSprite(27, 20, 3, 3);
    Frame();
    // Additive light over black, raised by the grey's channel units (17, 35, 17), at most full.
    auto lit = [](int slot, int frame) {
        // Splits a 5-6-5 pixel into its channels and caps the sums at 31, 63 and 31: a red of 20
        // becomes 37 and is cut to 31.
        uint16_t c = Colour(slot, frame);
        int r = std::min((c >> 11) + 17, 31), g = std::min(((c >> 5) & 63) + 35, 63), b = std::min((c & 31) + 17, 31);
        return static_cast<uint16_t>((r << 11) | (g << 5) | b);
    };
    EXPECT_EQ(Pixel(94, 523), lit(27, 19));
    // A digit's frame is its character code less 42, so '3', code 51, is frame 9. Frame 18 stands
    // between the 3 and the 5.
    EXPECT_EQ(Pixel(116, 523), lit(27, '3' - 42));
    EXPECT_EQ(Pixel(122, 523), lit(27, 18));
    EXPECT_EQ(Pixel(126, 523), lit(27, '5' - 42));
    EXPECT_EQ(Pixel(132, 523), lit(27, '1' - 42));
}

// ---- Log-in ----

class LoginTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);
        PutSprite(53, 5, 30, 12);
        // One frame from MODE_SELECT_WORLD is enough to have the log-in form ready for typing.
        EnterMode(MODE_SELECT_WORLD);
        Frame();
    }
};

TEST_F(LoginTest, TypedTextFillsTheFocusedFieldAndEnterMovesOn) {
    EXPECT_EQ(game->menuFocus, 1);
    EXPECT_EQ(game->menuFocusCount, 4);
    Type("hero7");
    PressEnter();
    Frame();
    EXPECT_EQ(game->menuFocus, 2);
    Frame();  // the password field takes the input
    Type("se cret");
    EXPECT_STREQ(game->loginAccountInput, "hero7");
    EXPECT_STREQ(game->loginPasswordInput, "se cret");
    // Seven characters are already in, so the first three of these ten fit and the rest are
    // dropped.
    Type("0123456789");  // ten characters fit a field
    EXPECT_STREQ(game->loginPasswordInput, "se cret012");
}

TEST_F(LoginTest, EnterLogsInOnlyWithBothTexts) {
    Type("hero");
    PressEnter();
    Frame();
    Frame();
    PressEnter();  // empty password: nothing
    Frame();
    EXPECT_EQ(game->gameMode, MODE_LOGIN);
    Type("pw");
    PressEnter();
    Frame();
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_LOGIN);
    EXPECT_EQ(Code(), "11");
    // Past its two characters the code buffer must be zero, so that nothing of an earlier reply
    // remains in it.
    for (size_t i = 2; i < sizeof game->logResponseCode; ++i) ASSERT_EQ(game->logResponseCode[i], 0);
    EXPECT_STREQ(game->accountName, "hero");
    EXPECT_STREQ(game->accountPassword, "pw");
    ASSERT_NE(game->loginSocket, nullptr);
    EXPECT_EQ(LoginAddress(), "127.0.0.1");
    EXPECT_EQ(LoginPort(), 2848);
    EXPECT_EQ(game->lobbyButtons.tracker, nullptr);
}

TEST_F(LoginTest, LoginButtonLightsOnlyForValidTextsButLogsInWithAnyTwo) {
    Type("my hero");
    PressEnter();
    Frame();
    Frame();
    Type("pw");
    MouseTo(200, 350);
    EXPECT_EQ(game->menuFocus, 3);
    // One more frame draws the button with the focus already on it, so the missing light comes
    // from the blank and not from a late hover.
    Frame();
    EXPECT_FALSE(Shows(53, 3, 160, 342));  // a blank in the account: not lit
    Click(200, 350);
    EXPECT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_STREQ(game->accountName, "my hero");
}

TEST_F(LoginTest, LitLoginButtonAndPanelFade) {
    Type("hero");
    // The focus is set directly here, and the frame after it lets the password field take the
    // input before typing.
    game->menuFocus = 2;
    Frame();
    Type("pw");
    game->menuFocus = 3;
    Frame();
    EXPECT_TRUE(Shows(53, 3, 160, 342));
    // The panel fades in: nothing before step 15, dim from 15 to 20, solid after.
    EnterMode(MODE_LOGIN);
    for (int step = 1; step <= 22; ++step) {
        Frame();
        // A pixel in mid-fade is neither black nor the panel's full colour, so these two tests
        // together tell the three stages apart.
        const bool solid = Shows(53, 2, 119 + 5, 181 + 5);
        const bool dark = Pixel(119 + 5, 181 + 5) == 0;
        if (step < 15) {
            EXPECT_TRUE(dark) << step;
        }
        if (step >= 15 && step <= 20) {
            EXPECT_FALSE(solid || dark) << step;
        }
        if (step > 20) {
            EXPECT_TRUE(solid) << step;
        }
    }
}

TEST_F(LoginTest, CancelEscAndTheArrows) {
    game->menuFocus = 3;
    PressArrow(2);
    Frame();
    EXPECT_EQ(game->menuFocus, 4);
    PressArrow(4);
    Frame();
    EXPECT_EQ(game->menuFocus, 3);
    PressArrow(1);
    Frame();
    EXPECT_EQ(game->menuFocus, 2);
    PressArrow(2);  // Left and Right only swap the two buttons
    Frame();
    EXPECT_EQ(game->menuFocus, 2);
    // From the password field, Up goes to 1 and then wraps to 4, where Enter presses Cancel.
    PressArrow(1);
    Frame();
    PressArrow(1);
    Frame();
    EXPECT_EQ(game->menuFocus, 4);
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);

    EnterMode(MODE_LOGIN);
    Frame();
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    EXPECT_EQ(game->inputActive, 0);

    EnterMode(MODE_LOGIN);
    Frame();
    Click(370, 350);
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

TEST_F(LoginTest, TheRequestGoesOutWhenTheConnectionIsUp) {
    Type("hero");
    game->menuFocus = 2;
    Frame();
    Type("pw");
    PressEnter();
    Frame();
    ASSERT_NE(game->loginSocket, nullptr);
    const host::SOCKET s = game->loginSocket->socketHandle;
    // The connect event comes before the write event, each with error 0 for success. After both,
    // exactly one frame has gone out.
    game->HandleLoginSocketMessage(s, host::WSAMAKESELECTREPLY(host::FD_CONNECT, 0));
    game->HandleLoginSocketMessage(s, host::WSAMAKESELECTREPLY(host::FD_WRITE, 0));
    EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
    auto frames = sockets.SentFrames(s);
    ASSERT_EQ(frames.size(), 1u);
    // Keeps the copy below from reading past a short payload; the request id is its first four
    // bytes.
    ASSERT_GE(frames[0].payload.size(), 4u);
    uint32_t id = 0;
    std::memcpy(&id, frames[0].payload.data(), 4);
    EXPECT_EQ(id, MSG_LOGIN);
}

// ---- Quit and version mismatch ----

class QuitTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);
        PutSprite(55, 2, 300, 200);
    }
    // A screen can end the program by closing the window or by setting the mode, and either
    // counts.
    bool Ended() const { return !host::IsWindowAlive() || game->gameMode == MODE_TERMINATED; }
};

TEST_F(QuitTest, EndsOnTheHundredthFrameWithThePanelFadingIn) {
    EnterMode(MODE_QUIT);
    PressEsc();  // an Esc of the screen before is dropped on the first frame
    for (int step = 1; step < 100; ++step) {
        Frame();
        ASSERT_FALSE(Ended()) << step;
        // Picture 1 is the panel and picture 0 the background at the same pixel: the background
        // shows alone through step 14, a mix from 15 to 20, and the panel from 21.
        const bool solid = Shows(55, 1, 340, 190);
        if (step < 15) {
            EXPECT_TRUE(Shows(55, 0, 340, 190)) << step;
        }
        if (step >= 15 && step <= 20) {
            EXPECT_FALSE(solid) << step;
        }
        if (step > 20) {
            EXPECT_TRUE(solid) << step;
        }
    }
    // 99 frames have passed without an end; this one reaches the limit with no further input.
    Frame();
    EXPECT_TRUE(Ended());
}

TEST_F(QuitTest, EnterEndsTheQuitScreen) {
    EnterMode(MODE_QUIT);
    Frame();
    PressEnter();
    Frame();
    EXPECT_TRUE(Ended());
}

TEST_F(QuitTest, AClickEndsTheQuitScreen) {
    EnterMode(MODE_QUIT);
    Frame();
    Click(300, 300);
    EXPECT_TRUE(Ended());
}

TEST_F(QuitTest, EscOrAClickEndsTheVersionMismatchScreen) {
    EnterMode(MODE_VERSION_MISMATCH);
    Frame();
    PressEsc();
    Frame();
    EXPECT_TRUE(Ended());
}

TEST_F(QuitTest, AClickEndsTheVersionMismatchScreen) {
    EnterMode(MODE_VERSION_MISMATCH);
    Frames(3);
    EXPECT_FALSE(Ended());
    // No button is needed: a click near the lower left corner ends the screen as well.
    Click(10, 590);
    EXPECT_TRUE(Ended());
}

TEST_F(QuitTest, VersionMismatchWaitsForTheUser) {
    PutSprite(63, 3, 40, 40);
    // Gives the screen an open game connection to drop; the pointer must be null afterwards.
    game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    EnterMode(MODE_VERSION_MISMATCH);
    // 130 frames go past the quit screen's limit of 100 and past 120, where the step count stops,
    // so running out of steps does not end this screen.
    Frames(130);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(game->gameSocket, nullptr);
    EXPECT_EQ(game->screenStep, 120);
    EXPECT_TRUE(Shows(63, 2, 162, 125));
}

}  // namespace
