// The screens of a request under way and of its outcome: their backdrops, Esc delays, time
// limits, messages and next modes.
#include "core/command_line.h"
#include "core/message_ids.h"
#include "lobby_fixture.h"
#include "platform/sound_buffer.h"

namespace {

// Tests set a response code and a mode through Start, move the clock with Advance and let Frame
// act on it. What was drawn is judged by single pixels or by comparing bands of the screen with a
// reference.
class ProgressTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);
        PutSprite(63, 3, 320, 150);  // the message box, frame 2 at (242, 185)
        PutSprite(71, 30, 8, 8);
        for (int slot : {53, 54, 57, 58}) PutSprite(slot, 1, 100, 100);  // the possible backdrops
    }
    // The code is stored before the mode is entered. Clearing the whole buffer matters because
    // replies are told apart by the second character: going from "3X" to "" would otherwise leave
    // the "X" behind. The text must fit logResponseCode, as strcpy does not check; the notice test
    // passes a whole sentence through it.
    void Start(int8_t mode, const char* code) {
        std::memset(game->logResponseCode, 0, sizeof game->logResponseCode);
        std::strcpy(game->logResponseCode, code);
        EnterMode(mode);
    }
    // Halves each channel of a 5-6-5 colour; the mask clears the bits shifted in from the channel
    // above. Full red 0xF800 becomes 0x7C00 and then 0x7800, which is 31 turned into 15.
    static uint16_t Darkened(uint16_t c) { return static_cast<uint16_t>((c >> 1) & 0x7BEF); }
    // The darkened backdrop picture under (100, 100), or 0 for none.
    int Backdrop() const {
        // The first match wins, so the four test pictures need colours that still differ after
        // halving.
        for (int slot : {53, 54, 57, 58}) {
            if (Pixel(100, 100) == Darkened(Colour(slot, 0))) return slot;
        }
        // A black pixel means no backdrop. Anything else yields -1, which no test expects, so an
        // undarkened or foreign picture fails.
        return Pixel(100, 100) == 0 ? 0 : -1;
    }
    // The rows of a text line at y between x1 and x2 (clear of the lines above and below), and the
    // same with only the box and that one line drawn.
    std::vector<uint16_t> Band(int x1, int x2, int y) const { return Capture(x1, y + 1, x2, y + 12); }
    // This draws over the back buffer. The real screen has to be captured before it, and another
    // Frame is needed before the screen can be examined again.
    std::vector<uint16_t> Reference(int left, int right, int y, const char* text) {
        game->display.ClearBackBuffer();
        game->DrawInterfaceSprite(63, 242, 185, 2, 0, 0);
        game->DrawUiTextCentred(left, right, y, text, 0, 0, 0);
        return Band(left, right, y);
    }
};

TEST_F(ProgressTest, ConnectingShowsTheRequestingScreenDarkened) {
    struct Case {
        // In these cases the first character names the requesting screen: 3 and 4 share picture
        // 57, while 5 and 9 have none.
        const char* code;
        int backdrop;
    } cases[] = {{"00", 54}, {"11", 53}, {"22", 58}, {"33", 57}, {"41", 57}, {"55", 0}, {"9x", 0}};
    for (const Case& c : cases) {
        Start(MODE_CONNECTING, c.code);
        Frame();
        EXPECT_EQ(Backdrop(), c.backdrop) << c.code;
        EXPECT_TRUE(Shows(63, 2, 242, 185));
        EXPECT_EQ(game->hideLobbyCursor, 0);
    }
}

TEST_F(ProgressTest, ConnectingEscWorksOnlyAfterOneSecond) {
    Start(MODE_CONNECTING, "11");
    // Both connections are opened so that the end of the test can show that leaving with Esc drops
    // each of them.
    game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
    game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
    PressEsc();  // an Esc from before is dropped
    Frame();
    // At 900 ms the key is refused but still used up. At 1100 ms nothing happens by itself, and
    // only a fresh press leaves the screen.
    Advance(900);
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->escPressed, 0);
    Advance(200);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CONNECTING);  // consumed: it must be pressed again
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
    EXPECT_EQ(game->loginSocket, nullptr);
    EXPECT_EQ(game->gameSocket, nullptr);
}

TEST_F(ProgressTest, ConnectedAndWaitingEscWaitsSevenSeconds) {
    for (int8_t mode : {MODE_CONNECTED_WAITING, MODE_WAITING_RESPONSE}) {
        Start(mode, "11");
        game->loginSocket = kit::OpenReadyConnection(WM_USER_LOGSOCKETEVENT);
        Frame();
        // The limit is exclusive: Esc at exactly 7000 ms is ignored, and one millisecond later it
        // works.
        Advance(7000);
        PressEsc();
        Frame();
        EXPECT_EQ(game->gameMode, mode);
        Advance(1);
        PressEsc();
        Frame();
        EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
        EXPECT_EQ(game->loginSocket, nullptr);
    }
}

TEST_F(ProgressTest, LinesTellAboutEscAfterSevenSeconds) {
    // Code "55" has no backdrop, so the compared rows hold just the box and the text, which is all
    // that Reference can redraw.
    Start(MODE_CONNECTING, "55");
    Frame();
    EXPECT_EQ(Band(260, 543, 285), Reference(260, 543, 285, "  Connecting to server. Please wait..."));
    Advance(7001);
    Frame();
    EXPECT_EQ(Band(260, 543, 285), Reference(260, 543, 285, "Press ESC key during long time of no"));
    // The reference for the first line has replaced the picture, so the screen is drawn again
    // before its second line is compared.
    Frame();
    EXPECT_EQ(Band(260, 543, 300), Reference(260, 543, 300, "connection and return to the main menu."));

    Start(MODE_WAITING_RESPONSE, "11");
    Frame();
    EXPECT_EQ(Backdrop(), 0);  // no backdrop while waiting for the world
    Advance(7001);
    Frame();
    EXPECT_EQ(Band(254, 547, 280), Reference(254, 547, 280, "Press ESC key during long time of no"));
}

TEST_F(ProgressTest, MessagesFromEitherServerRestartTheCount) {
    Start(MODE_CONNECTED_WAITING, "11");
    Frame();
    Advance(6000);
    // The wait is counted from this time. At the Esc 12000 ms have passed since the start but only
    // 6000 since the message, which is below the 7000 ms limit.
    game->lastActivityTime = host::timeGetTime();  // a complete message arrived
    Advance(6000);
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CONNECTED_WAITING);
}

TEST_F(ProgressTest, ConnectionLostLeadsOnAfterFiveSeconds) {
    Start(MODE_CONNECTION_LOST, "");
    Frame();
    EXPECT_TRUE(Shows(63, 2, 242, 185));
    // Exactly 5000 ms still keeps the screen, and 5001 ms ends it.
    Advance(5000);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CONNECTION_LOST);
    PressEsc();  // no key is handled
    Advance(1);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);

    // With a first command token present, a lost connection ends the program instead of returning
    // to the main menu.
    std::strcpy(commandTokens[0], "launcher");
    Start(MODE_CONNECTION_LOST, "");
    Frame();
    Advance(5001);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_QUIT);
    // The token is emptied again so that tests run later in the same process do not take the
    // quitting path.
    commandTokens[0][0] = 0;
}

TEST_F(ProgressTest, NoticeShowsItsTextForOneAndAHalfSeconds) {
    // The notice text travels in logResponseCode, the same buffer that holds the short codes
    // elsewhere.
    Start(MODE_NOTICE, "Not existing character!");
    Frame();
    // The picture is kept before the back buffer is cleared and the expected text is drawn at the
    // same place.
    auto shown = Capture(10, 10, 300, 26);
    game->display.ClearBackBuffer();
    game->DrawUiTextStyled(10, 10, "Not existing character!", RGB(255, 155, 155), 0, 1, 0);
    EXPECT_EQ(shown, Capture(10, 10, 300, 26));
    Advance(1500);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_NOTICE);
    Advance(1);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_MAIN_MENU);
}

// ---- Reply box ----

TEST_F(ProgressTest, ReplyCodesLeadToTheirModes) {
    // The backdrop does not always follow the first character as it does while connecting: "47"
    // shows 58 here although "41" shows 57 there, and "54" shows 54 although "55" shows none.
    struct Case {
        const char* code;
        int8_t next;
        int backdrop;
    } cases[] = {
        {"11", MODE_MAIN_MENU, 53},          {"12", MODE_MAIN_MENU, 53},
        {"1Y", MODE_MAIN_MENU, 53},          {"1a", MODE_MAIN_MENU, 53},
        {"05", MODE_CREATE_ACCOUNT, 54},     {"06", MODE_CREATE_ACCOUNT, 54},
        {"54", MODE_MAIN_MENU, 54},          {"28", MODE_CREATE_CHARACTER, 58},
        {"29", MODE_CREATE_CHARACTER, 58},   {"47", MODE_SELECT_CHARACTER, 58},
        {"3A", MODE_SELECT_CHARACTER, 57},   {"3J", MODE_SELECT_CHARACTER, 57},
        {"3X", MODE_SELECT_CHARACTER, 57},   {"6B", MODE_MAIN_MENU, 57},
        {"6C", MODE_CHANGE_PASSWORD, 57},    {"6M", MODE_CHANGE_PASSWORD, 57},
        {"7H", MODE_MAIN_MENU, 53},          {"7K", MODE_MAIN_MENU, 53},
        {"", MODE_MAIN_MENU, 0},  // an unlisted refusal leaves the code empty
    };
    for (const Case& c : cases) {
        // Every code is answered in three ways, by Enter, Esc and a click on the button, and all
        // must lead to the same mode.
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(std::string(c.code) + " " + std::to_string(how));
            Start(MODE_LOGIN_REPLY, c.code);
            Frame();
            EXPECT_EQ(Backdrop(), c.backdrop);
            if (how == 0) PressEnter();
            if (how == 1) PressEsc();
            if (how == 2) {
                // A click takes effect without a further Frame, whereas the key presses wait for
                // the next one.
                Click(480, 310);
            } else {
                Frame();
            }
            EXPECT_EQ(game->gameMode, c.next);
            // The Esc must be used up here, or the screen that follows would see it as its own.
            EXPECT_EQ(game->escPressed, 0);
        }
    }
}

TEST_F(ProgressTest, ReplyMessagesByTheSecondCharacter) {
    struct Case {
        const char* code;
        int left, y;
        const char* line;
    } cases[] = {
        {"11", 278, 255, "Password is not correct!"},
        {"12", 278, 275, "Check your account ID."},
        {"1Y", 258, 270, "Try again a few minutes later."},
        {"06", 278, 280, "Enter another account name."},
        {"54", 278, 270, "You can login with your ID."},
        {"29", 278, 265, "Already existing character name."},
        {"3A", 278, 255, "Character deleted safely."},
        {"33", 278, 285, "Try again later."},
        {"3G", 278, 255, "You cannot log in because the game server"},
        {"3Z", 258, 255, "Server maximum user limit."},
        {"3J", 278, 270, "Please ! Try Other World Server"},
        {"6B", 278, 255, "Password changed succesfully."},
        {"6M", 278, 270, "Please! Change password"},
        {"4B", 278, 255, "Password changed succesfully."},  // the same second character
        {"1a", 278, 255, ""},
    };
    // Without the backdrop pictures the rows contain only box and text, as in Reference. The slots
    // are set to null so that no pointer to a deleted sprite remains.
    for (int slot : {53, 54, 57, 58}) {
        delete game->sprites[slot];
        game->sprites[slot] = nullptr;
    }
    for (const Case& c : cases) {
        Start(MODE_LOGIN_REPLY, c.code);
        Frame();
        EXPECT_EQ(Band(c.left, 533, c.y), Reference(c.left, 533, c.y, c.line)) << c.code;
    }
}

TEST_F(ProgressTest, BlockedAccountShowsTheDateWhenThereIsOne) {
    for (int slot : {53, 54, 57, 58}) {
        delete game->sprites[slot];
        game->sprites[slot] = nullptr;
    }
    // No date has been set yet, so the box shows just the plain message.
    Start(MODE_LOGIN_REPLY, "7H");
    Frame();
    EXPECT_EQ(Band(278, 533, 255), Reference(278, 533, 255, "Account blocked."));
    // The three entries are year, month and day, in the order in which the line prints them.
    game->blockDate[0] = 2031, game->blockDate[1] = 4, game->blockDate[2] = 9;
    Start(MODE_LOGIN_REPLY, "7H");
    Frame();
    EXPECT_EQ(Band(278, 533, 270), Reference(278, 533, 270, "Block date: Until 2031Y 4M 9D"));
}

TEST_F(ProgressTest, ReplyOkLightsUnderTheMouseAndLeavesEnterForTheNextScreen) {
    Start(MODE_LOGIN_REPLY, "3J");
    Frame();
    EXPECT_TRUE(Shows(71, 0, 450, 304));
    MouseTo(450, 304);
    EXPECT_TRUE(Shows(71, 1, 456, 310));  // beside the cursor
    PressEnter();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    // Unlike Esc, Enter stays set after closing the box. The next screen clears it in its first
    // frame without acting on it, since the mode remains the same.
    EXPECT_EQ(game->enterPressed, 1);
    Frame();
    EXPECT_EQ(game->enterPressed, 0);
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
}

}  // namespace
