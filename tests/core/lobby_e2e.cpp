// The whole client from start-up on the demo data against the test servers: loading, the main
// menu, logging in with a wrong and a right password, and a new account.
#include <gtest/gtest.h>
#include "client_flow.h"
#include "core/char_info.h"
#include "core/entry.h"
#include "host/messages.h"
#include "host/window.h"

namespace {

using namespace e2e;

class LobbyE2E : public ClientFlowTest {};

TEST_F(LobbyE2E, LoadingDrawsItsBarStepByStepAndOpensTheMainMenu) {
    ASSERT_TRUE(Launch());
    EXPECT_EQ(Mode(), MODE_LOADING);
    // The first turn takes the window's activation; frames run from then on.
    ASSERT_TRUE(RunUntil([&] { return game->windowActive == 1; }, {1, 16, 2000}));
    const int presentsBefore = Host().presentCount;
    int frames = 0;
    while (Mode() == MODE_LOADING && frames < 40) {
        RunFrames(1);
        ++frames;
        // Frame k shows the picture and the bar as it stood before step k: 4k pixels wide,
        // clipped by the bar sprite's own width.
        const int drawn = (frames - 1) * 4;
        EXPECT_TRUE(Shows(51, 0, at::kPicture)) << "frame " << frames;
        const int shown = drawn < 32 ? drawn : 32;
        if (shown > 0) {
            EXPECT_TRUE(Shows(51, 1, 552 + shown - 1, 510)) << "frame " << frames;
        }
        EXPECT_FALSE(Shows(51, 1, 552 + shown, 510)) << "frame " << frames;
    }
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(Host().presentCount - presentsBefore, 26);
    EXPECT_EQ(Mode(), MODE_MAIN_MENU);
    EXPECT_TRUE(Host().MessageBoxes().empty());

    // The main menu's first frame: its picture, entry 1 lit, the loading picture gone.
    RunFrames(1);
    EXPECT_TRUE(Shows(52, 0, at::kPicture));
    EXPECT_TRUE(Shows(52, 1, 470, 245));
    EXPECT_EQ(game->sprites[51], nullptr);
}

TEST_F(LobbyE2E, LoadingGoesOnInTheBackgroundAndTheMenuShowsOnActivation) {
    ASSERT_TRUE(Launch());
    host::ClearMessages();  // the window's activation never comes
    ASSERT_TRUE(RunUntilMode(MODE_MAIN_MENU, 26));
    EXPECT_EQ(Host().presentCount, 0);
    EXPECT_EQ(game->windowActive, 0);
    host::PostMessage(g_mainWindow, WM_ACTIVATEAPP, 1, 0);
    RunFrames(1);
    EXPECT_EQ(Host().presentCount, 1);
    EXPECT_TRUE(Shows(52, 0, at::kPicture));
}

TEST_F(LobbyE2E, TheMainMenuLightsTheEntryUnderTheMouse) {
    ASSERT_TRUE(StartAtMainMenu());
    MouseTo(at::kMenuNewAccount);
    EXPECT_TRUE(Shows(52, 2, 470, 280));
    EXPECT_FALSE(Shows(52, 1, 470, 245));
    MouseTo(at::kMenuQuit);
    EXPECT_TRUE(Shows(52, 3, 470, 318));
    // Between two entries the focus stays where it was.
    MouseTo(540, 268);
    EXPECT_TRUE(Shows(52, 3, 470, 318));
    EXPECT_TRUE(LoginRequestIds().empty());
}

TEST_F(LobbyE2E, AWrongPasswordShowsItsReplyBoxAndOkReturnsToTheMainMenu) {
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, "wrong");
    EXPECT_EQ(ReplyCode(), "11");
    // The box and its OK button over the darkened log-in screen.
    EXPECT_TRUE(Shows(63, 2, at::kBox));
    EXPECT_TRUE(Shows(71, 0, 455, 308));
    EXPECT_TRUE(ShowsDarkened(53, 0, at::kPicture));
    MouseTo(at::kReplyOk);
    EXPECT_TRUE(Shows(71, 1, 455, 308));
    Click(at::kReplyOk);
    EXPECT_TRUE(Screen(MODE_MAIN_MENU));
    EXPECT_TRUE(Shows(52, 0, at::kPicture));
    EXPECT_EQ(LoginRequestIds(), std::vector<uint32_t>{MSG_LOGIN});
    EXPECT_EQ(game->loginSocket, nullptr);
}

TEST_F(LobbyE2E, RefusedLogInsShowTheirCodesAndReturnToTheMainMenu) {
    login.AddAccount("locked", "secret12");
    login.BlockAccount("locked", 2031, 4, 5);
    ASSERT_TRUE(StartAtMainMenu());
    const struct {
        const char* account;
        const char* code;
    } cases[] = {{"nobody", "12"}, {"locked", "7H"}};
    for (const auto& c : cases) {
        SubmitLogIn(c.account, "secret12");
        EXPECT_EQ(ReplyCode(), c.code) << c.account;
        EXPECT_TRUE(ShowsDarkened(53, 0, at::kPicture)) << c.account;
        Click(at::kReplyOk);
        ASSERT_TRUE(Screen(MODE_MAIN_MENU)) << c.account;
    }
    EXPECT_EQ(game->blockDate[0], 2031);
    EXPECT_EQ(game->blockDate[2], 5);
}

TEST_F(LobbyE2E, AnotherServerVersionShowsTheMismatchScreenAndAClickEndsTheProgram) {
    login.SetVersion(3, 50);
    ASSERT_TRUE(StartAtMainMenu());
    SubmitLogIn(kAccount, kPassword);
    ASSERT_TRUE(ServerScreen(MODE_VERSION_MISMATCH));
    EXPECT_EQ(game->charCount, 1) << "the list is stored first";
    // The closing picture at (0, 0) (slot 55, coloured for slot 54 by the demo data, as
    // "New-Dialog" sprite 2 stands in there too) and the box at (162, 125).
    EXPECT_TRUE(Shows(54, 0, 10, 10));
    EXPECT_TRUE(Shows(63, 2, 170, 130));
    Click(400, 450);
    EXPECT_FALSE(host::IsWindowAlive());
    EXPECT_EQ(Mode(), MODE_TERMINATED);
}

TEST_F(LobbyE2E, TheRightPasswordBringsTheCharacterList) {
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    EXPECT_TRUE(Shows(71, 55, at::kPicture));
    // Slot 1's box is the selected one.
    EXPECT_TRUE(Shows(71, 62, 190, 120));
    EXPECT_TRUE(Shows(71, 61, 299, 120));
    ASSERT_EQ(game->charCount, 1);
    ASSERT_NE(game->charSlots[0], nullptr);
    EXPECT_STREQ(game->charSlots[0]->name, kCharacter);
    EXPECT_STREQ(game->accountName, kAccount);
    // The one character walks in slot 1; slot 2 stays empty.
    EXPECT_NE(Pixel(240, 211), 0);
    EXPECT_EQ(Pixel(349, 211), 0);
    EXPECT_EQ(LoginRequestIds(), std::vector<uint32_t>{MSG_LOGIN});
    EXPECT_EQ(game->loginSocket, nullptr);
}

TEST_F(LobbyE2E, TheKeyboardAloneLogsInAndEscReturnsToTheMainMenu) {
    ASSERT_TRUE(StartAtMainMenu());
    PressKey(VK_RETURN);  // entry 1 has the focus
    ASSERT_TRUE(Screen(MODE_LOGIN));
    Type(kAccount);
    PressKey(VK_RETURN);  // to the password field
    RunFrames(1);
    EXPECT_EQ(game->menuFocus, 2);
    Type(kPassword);
    PressKey(VK_RETURN);
    ASSERT_TRUE(ServerScreen(MODE_SELECT_CHARACTER)) << "mode " << int(Mode());
    EXPECT_STREQ(game->accountPassword, kPassword);
    PressKey(VK_RIGHT);
    RunFrames(1);
    EXPECT_EQ(game->menuFocus, 2);
    EXPECT_TRUE(Shows(71, 62, 299, 120));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(Screen(MODE_MAIN_MENU, 5));
    // The Esc does not reach the log-in screen opened next.
    PressKey(VK_RETURN);
    ASSERT_TRUE(Screen(MODE_LOGIN));
    RunFrames(3);
    EXPECT_EQ(Mode(), MODE_LOGIN);
}

TEST_F(LobbyE2E, ANewAccountIsCreatedAndCanLogIn) {
    ASSERT_TRUE(StartAtMainMenu());
    Click(at::kMenuNewAccount);
    ASSERT_TRUE(Screen(MODE_CREATE_ACCOUNT));
    EXPECT_TRUE(Shows(54, 0, at::kPicture));
    FillNewAccount("newbie", "secret12", "new@demo.org", "my pet", "rex");
    MouseTo(at::kNaCreate);
    RunFrames(1);  // the hover gives the focus after the frame's drawing
    EXPECT_TRUE(Shows(71, 25, 382, 462)) << "Create is lit for a valid form";
    Click(at::kNaCreate);
    EXPECT_EQ(ReplyCode(), "54");
    // The submitted form behind the box.
    EXPECT_TRUE(ShowsDarkened(54, 0, at::kPicture));
    peer::LoginAccount made;
    ASSERT_TRUE(login.FindAccount("newbie", &made));
    EXPECT_EQ(made.password, "secret12");
    EXPECT_EQ(made.email, "new@demo.org");
    EXPECT_EQ(made.quiz, "my_pet");
    EXPECT_EQ(made.answer, "rex");
    Click(at::kReplyOk);
    ASSERT_TRUE(Screen(MODE_MAIN_MENU));

    LogIn("newbie", "secret12");
    EXPECT_EQ(game->charCount, 0);
    EXPECT_EQ(LoginRequestIds(), (std::vector<uint32_t>{MSG_CREATE_ACCOUNT, MSG_LOGIN}));
}

TEST_F(LobbyE2E, AnExistingAccountNameIsRefusedAndTheFormComesBackEmpty) {
    ASSERT_TRUE(StartAtMainMenu());
    Click(at::kMenuNewAccount);
    ASSERT_TRUE(Screen(MODE_CREATE_ACCOUNT));
    FillNewAccount(kAccount, "secret12", "dup@demo.org", "q", "a");
    Click(at::kNaCreate);
    EXPECT_EQ(ReplyCode(), "06");
    Click(at::kReplyOk);
    ASSERT_TRUE(Screen(MODE_CREATE_ACCOUNT));
    EXPECT_STREQ(game->newAccountInput, "");
    EXPECT_STREQ(game->accountEmail, "");
}

}  // namespace
