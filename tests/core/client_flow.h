// Steps through the lobby screens of the whole client for the end-to-end scenarios: where the
// buttons and fields of each screen are, and the usual ways from one screen to the next.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "core/message_ids.h"
#include "kit/client_harness.h"

namespace e2e {

// A point inside a hot rectangle of a screen.
struct Point {
    int x, y;
};

namespace at {
// Main menu entries: log in, new account, quit.
constexpr Point kMenuLogin{540, 247}, kMenuNewAccount{540, 285}, kMenuQuit{540, 324};
// Log-in screen.
constexpr Point kLoginAccount{280, 225}, kLoginPassword{280, 252}, kLoginButton{200, 351}, kLoginCancel{370, 351};
// The OK button of the login-server reply box.
constexpr Point kReplyOk{480, 312};
// Character select: the four slots and the five buttons.
constexpr Point kSlot[4] = {{235, 210}, {346, 210}, {456, 210}, {567, 210}};
constexpr Point kStart{530, 359}, kNew{530, 390}, kDelete{530, 420}, kChangePassword{530, 450}, kBack{530, 480};
// Create character.
constexpr Point kCharName{250, 178}, kWarrior{176, 512}, kMage{261, 512}, kCreate{500, 512}, kCharCancel{616, 512};
// The Yes and No buttons of the in-use and delete questions.
constexpr Point kYes{317, 314}, kNo{487, 314};
// Change password: the four fields, OK and Cancel.
constexpr Point kPwAccount{440, 219}, kPwOld{440, 243}, kPwNew{440, 267}, kPwRepeat{440, 291}, kPwOk{314, 390},
    kPwCancel{487, 390};
// New account: the six fields, Create, Clear, Cancel.
constexpr Point kNaAccount{515, 150}, kNaPassword{515, 171}, kNaConfirm{515, 194}, kNaEmail{510, 271},
    kNaQuiz{510, 310}, kNaAnswer{510, 347}, kNaCreate{412, 468}, kNaClear{507, 468}, kNaCancel{603, 468};
// Inside the message box (slot 63 frame 2 at (242, 185)) and inside the top-left of the pictures
// drawn at (80, 60) (where the select screen's buttons, slot 71 frame 55, and the create form's
// overlay, slot 71 frame 69, lie over their pictures).
constexpr Point kBox{250, 195}, kPicture{90, 70};
}  // namespace at

class ClientFlowTest : public kit::ClientTest {
protected:
    void Click(Point p) { ClientTest::Click(p.x, p.y); }
    void MouseTo(Point p) { ClientTest::MouseTo(p.x, p.y); }
    using ClientTest::Click;
    using ClientTest::MouseTo;
    // A click on a text field, then the frame in which the screen moves the input to it.
    void ClickField(Point p) {
        Click(p);
        RunFrames(1);
    }

    // Waits (frames on the clock) for the mode, then runs the screen's first frame.
    bool Screen(int8_t mode, int maxFrames = 2000) {
        if (!RunUntilMode(mode, maxFrames)) return false;
        RunFrames(1);
        return Mode() == mode;
    }
    // Waits for the server to bring the mode, then runs the screen's first frame.
    bool ServerScreen(int8_t mode, int wallMs = 5000) {
        if (!AwaitMode(mode, wallMs)) return false;
        RunFrames(1);
        return Mode() == mode;
    }

    // Start-up and loading, up to the drawn main menu.
    bool StartAtMainMenu() { return Launch() && Screen(MODE_MAIN_MENU, 200); }

    // From the main menu: the log-in screen with account and password typed, then Login.
    void SubmitLogIn(const std::string& account, const std::string& password) {
        Click(at::kMenuLogin);
        ASSERT_TRUE(Screen(MODE_LOGIN));
        Type(account);  // the account field has the input from the screen's first frame
        ClickField(at::kLoginPassword);
        Type(password);
        Click(at::kLoginButton);
    }
    // From the main menu to the character list of the account.
    void LogIn(const std::string& account = kAccount, const std::string& password = kPassword) {
        SubmitLogIn(account, password);
        ASSERT_TRUE(ServerScreen(MODE_SELECT_CHARACTER)) << "mode " << int(Mode());
    }
    // Fills the new-account form from its first field on.
    void FillNewAccount(const char* account, const char* password, const char* email, const char* quiz,
                          const char* answer) {
        Type(account);
        ClickField(at::kNaPassword);
        Type(password);
        ClickField(at::kNaConfirm);
        Type(password);
        ClickField(at::kNaEmail);
        Type(email);
        ClickField(at::kNaQuiz);
        Type(quiz);
        ClickField(at::kNaAnswer);
        Type(answer);
    }
    // Fills the change-password form from its old-password field on.
    void FillPasswordChange(const char* old, const char* next) {
        Type(old);
        ClickField(at::kPwNew);
        Type(next);
        ClickField(at::kPwRepeat);
        Type(next);
    }
    // Waits for the reply box of a request and reads its code.
    std::string ReplyCode() {
        EXPECT_TRUE(ServerScreen(MODE_LOGIN_REPLY)) << "mode " << int(Mode());
        return std::string(game->logResponseCode, 2);
    }

    // The picture at (80, 60) darkened n times by the screens drawn over it.
    static uint16_t Darkened(uint16_t colour, int times = 1) {
        for (int i = 0; i < times; ++i) colour = static_cast<uint16_t>((colour >> 1) & 0x7BEF);
        return colour;
    }
    bool ShowsDarkened(int slot, int frame, Point p, int times = 1) const {
        return Pixel(p.x, p.y) == Darkened(Colour(slot, frame), times);
    }
    bool Shows(int slot, int frame, Point p) const { return ClientTest::Shows(slot, frame, p.x, p.y); }
    using ClientTest::Shows;
};

}  // namespace e2e
