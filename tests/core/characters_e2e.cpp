// The character screens of the whole client against the test servers: creating a character (a
// forbidden name refused), selecting it and entering the game up to the map-entry request, the
// in-use question, deleting a character and changing the password.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "client_flow.h"
#include "core/char_info.h"

namespace {

using namespace e2e;

// Each test plays the user with clicks and keys, then compares up to three sides: the pictures
// drawn, the state of the game object, and the requests or accounts held by the test servers.
class CharactersE2E : public ClientFlowTest {
protected:
    // A new list selects slot 1; Start enters with it.
    void StartWithFirstCharacter() {
        EXPECT_EQ(game->menuFocus, 1);
        Click(at::kStart);
    }
    // Backspace on an empty text changes nothing, so count may be larger than the text is long.
    void Erase(int count) {
        for (int i = 0; i < count; ++i) PressKey(VK_BACK);
    }
    // Looks through the whole list on each call, since the game server has received the
    // enter-world request before this one.
    bool MapEntryRequested() {
        return AwaitServer([&] {
            for (uint32_t id : GameRequestIds()) {
                if (id == MSG_MAP_ENTRY_REQUEST) return true;
            }
            return false;
        });
    }
};

// Refused names must leave the screen and the request list unchanged; an allowed one must then
// turn up both in the client's list and in the server's account.
TEST_F(CharactersE2E, AForbiddenNameIsRefusedAndAnotherIsCreated) {
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    Click(at::kNew);
    ASSERT_TRUE(Screen(MODE_CREATE_CHARACTER));
    EXPECT_TRUE(Shows(71, 69, at::kPicture));
    // The portrait's last layer is the underwear of the random look.
    const int underwearSlot = game->newCharGender == 1 ? 219 : 259;
    EXPECT_TRUE(Shows(underwearSlot, game->newCharUnderwear, 590, 330));

    Click(at::kWarrior);  // the mouse over it gives it the focus, so one click sets the class
    for (const char* name : {"GMHero", "SirAdmin"}) {
        ClickField(at::kCharName);
        // The screen stays open after a refusal, so without this the second name would be typed
        // behind the first.
        Erase(10);
        Type(name);
        EXPECT_STREQ(game->newCharNameInput, name);
        Click(at::kCreate);
        RunFrames(3);
        EXPECT_EQ(Mode(), MODE_CREATE_CHARACTER) << name;
        // Frame 24 is the unlit Create button and 25 the lit one, which "Knight" gets below.
        EXPECT_TRUE(Shows(71, 24, 470, 510)) << name << ": Create has the focus but is not lit";
        // Still only the login on record: the client refused the name itself, without asking the
        // server.
        EXPECT_EQ(LoginRequestIds(), std::vector<uint32_t>{MSG_LOGIN}) << name;
    }

    ClickField(at::kCharName);
    Erase(10);
    Type("Knight");
    MouseTo(at::kCreate);
    RunFrames(1);  // the hover gives the focus after the frame's drawing
    EXPECT_TRUE(Shows(71, 25, 470, 510));
    Click(at::kCreate);
    EXPECT_EQ(ReplyCode(), "47");
    EXPECT_TRUE(ShowsDarkened(71, 69, at::kPicture));
    Click(at::kReplyOk);
    ASSERT_TRUE(Screen(MODE_SELECT_CHARACTER));
    ASSERT_EQ(game->charCount, 2);
    // ASSERT rather than EXPECT, because the slot is dereferenced next.
    ASSERT_NE(game->charSlots[1], nullptr);
    EXPECT_STREQ(game->charSlots[1]->name, "Knight");
    EXPECT_EQ(LoginRequestIds(), (std::vector<uint32_t>{MSG_LOGIN, MSG_CREATE_CHARACTER}));

    // Read from the test server's own store, so this checks what was sent and kept, not what the
    // client displays.
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount(kAccount, &account));
    ASSERT_EQ(account.characters.size(), 2u);
    const peer::LoginCharacter& made = account.characters[1];
    EXPECT_EQ(made.name, "Knight");
    // The six values add up to 70, which is 10 points above six tens; they follow from the click
    // on kWarrior.
    EXPECT_EQ(made.stats, (std::array<int, 6>{14, 12, 14, 10, 10, 10}));
    // The look was chosen at random, so the game's own values are the only ones to compare with.
    EXPECT_EQ(made.looks.gender, game->newCharGender);
    EXPECT_EQ(made.looks.skin, game->newCharSkin);
    EXPECT_EQ(made.looks.underwear, game->newCharUnderwear);
}

// Follows the change of servers: the login server gets the login and the enter request, then the
// game server gets the enter-world and map-entry requests, in that order.
TEST_F(CharactersE2E, TheSelectedCharacterEntersTheGameUpToTheMapEntryRequest) {
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    StartWithFirstCharacter();
    ASSERT_TRUE(MapEntryRequested());
    EXPECT_TRUE(AwaitMode(MODE_WAITING_RESPONSE));
    RunFrames(1);
    // The waiting screen: the box on a cleared screen.
    EXPECT_TRUE(Shows(63, 2, at::kBox));
    EXPECT_EQ(Pixel(at::kPicture.x, at::kPicture.y), 0);

    EXPECT_EQ(LoginRequestIds(), (std::vector<uint32_t>{MSG_LOGIN, MSG_ENTER_GAME}));
    EXPECT_EQ(login.Requests()[1].command, LOGREQ_ENTER_GAME);
    const auto requests = gameServer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].msgId, MSG_ENTER_WORLD);
    EXPECT_EQ(requests[1].msgId, MSG_MAP_ENTRY_REQUEST);
    // More than 16 bytes means at least 11 from offset 6 on: room for ten characters and the
    // closing zero of the name read there.
    ASSERT_GT(requests[0].payload.size(), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(requests[0].payload.data()) + 6), kCharacter);
    EXPECT_STREQ(game->playerName, kCharacter);
    EXPECT_EQ(game->level, 3);
    // By now the login connection is gone and only the game connection remains.
    EXPECT_EQ(game->loginSocket, nullptr);
    EXPECT_NE(game->gameSocket, nullptr);
}

TEST_F(CharactersE2E, ACharacterInUseAsksFirstAndYesEntersAnyway) {
    // Set before the login, so that the first attempt to enter already meets it.
    login.SetCharacterInUse(kCharacter, true);
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    StartWithFirstCharacter();
    ASSERT_TRUE(ServerScreen(MODE_CHARACTER_IN_USE));
    EXPECT_TRUE(Shows(63, 2, at::kBox.x, 200));
    EXPECT_TRUE(ShowsDarkened(71, 55, at::kPicture));
    // From the sixth frame the select screen is darkened twice.
    RunFrames(6);
    EXPECT_TRUE(ShowsDarkened(71, 55, at::kPicture, 2));
    Click(at::kYes);
    ASSERT_TRUE(MapEntryRequested());
    const auto requests = login.Requests();
    // The login, the first attempt and the one sent by Yes. Both attempts ask to enter the game;
    // the command tells the override from the plain request.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].command, LOGREQ_ENTER_GAME);
    EXPECT_EQ(requests[2].msgId, MSG_ENTER_GAME);
    EXPECT_EQ(requests[2].command, LOGREQ_ENTER_GAME_OVERRIDE);
}

TEST_F(CharactersE2E, ARefusedEnterWorldShowsTheFullServerBoxOverTheSelectScreen) {
    // The refusal is set on the game server, so it comes only after the login server has let the
    // character through.
    gameServer.SetFull(true);
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    StartWithFirstCharacter();
    EXPECT_EQ(ReplyCode(), "3J");
    EXPECT_TRUE(ShowsDarkened(71, 55, at::kPicture));
    Click(at::kReplyOk);
    EXPECT_TRUE(Screen(MODE_SELECT_CHARACTER));
    EXPECT_EQ(game->menuFocus, 1) << "the selected slot is kept";
}

TEST_F(CharactersE2E, DeletingACharacterAsksAndBringsTheShorterList) {
    peer::LoginCharacter spare;
    spare.name = "Spare";
    spare.looks.gender = 2;
    // Added before the login, so the list that arrives already holds two characters.
    login.AddCharacter(kAccount, spare);
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    ASSERT_EQ(game->charCount, 2);
    Click(at::kSlot[1]);
    Click(at::kDelete);
    ASSERT_TRUE(Screen(MODE_DELETE_CHARACTER));
    EXPECT_TRUE(Shows(63, 2, at::kBox));
    // The argument counts slots from 1: kSlot[1] is the second slot, hence 2.
    EXPECT_EQ(game->loginRequestArg, 2);
    // No returns without a request.
    Click(at::kNo);
    ASSERT_TRUE(Screen(MODE_SELECT_CHARACTER));
    EXPECT_EQ(LoginRequestIds(), std::vector<uint32_t>{MSG_LOGIN});

    // The slot is not clicked again. As "Spare" is the one deleted in the end, the selection must
    // have outlived the No.
    Click(at::kDelete);
    ASSERT_TRUE(Screen(MODE_DELETE_CHARACTER));
    MouseTo(at::kYes);
    EXPECT_TRUE(Shows(71, 19, 285, 308));
    EXPECT_TRUE(Shows(71, 2, 455, 308));
    Click(at::kYes);
    EXPECT_EQ(ReplyCode(), "3A");
    Click(at::kReplyOk);
    ASSERT_TRUE(Screen(MODE_SELECT_CHARACTER));
    EXPECT_EQ(game->charCount, 1);
    EXPECT_STREQ(game->charSlots[0]->name, kCharacter);
    // The slot behind the shortened list must be null, not a leftover pointer to the deleted
    // character.
    EXPECT_EQ(game->charSlots[1], nullptr);
    EXPECT_EQ(LoginRequestIds(), (std::vector<uint32_t>{MSG_LOGIN, MSG_DELETE_CHARACTER}));
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount(kAccount, &account));
    ASSERT_EQ(account.characters.size(), 1u);
    EXPECT_EQ(account.characters[0].name, kCharacter);
}

TEST_F(CharactersE2E, ThePasswordIsChangedAfterOneRefusalAndLogsInAfterwards) {
    ASSERT_TRUE(StartAtMainMenu());
    LogIn();
    Click(at::kChangePassword);
    ASSERT_TRUE(Screen(MODE_CHANGE_PASSWORD));
    EXPECT_TRUE(Shows(70, 13, 240, 180));
    // The account name is already filled in from the login.
    EXPECT_STREQ(game->changeAccountInput, kAccount);

    // A wrong old password: "6C" leads back to the form.
    FillPasswordChange("notmine", "newpass12");
    Click(at::kPwOk);
    EXPECT_EQ(ReplyCode(), "6C");
    Click(at::kReplyOk);
    ASSERT_TRUE(Screen(MODE_CHANGE_PASSWORD));

    // The new password is the same as in the first try, so the old password alone decides the
    // different outcome.
    FillPasswordChange(kPassword, "newpass12");
    MouseTo(at::kPwOk);
    RunFrames(1);  // the hover gives the focus after the frame's drawing
    EXPECT_TRUE(Shows(71, 21, 282, 384)) << "OK is lit";
    Click(at::kPwOk);
    EXPECT_EQ(ReplyCode(), "6B");
    Click(at::kReplyOk);
    // Success leads to the main menu rather than back to the character list, so the test has to
    // log in again.
    ASSERT_TRUE(Screen(MODE_MAIN_MENU));
    peer::LoginAccount account;
    ASSERT_TRUE(login.FindAccount(kAccount, &account));
    EXPECT_EQ(account.password, "newpass12");

    LogIn(kAccount, "newpass12");
    // Both change requests are on record: unlike a forbidden name, a wrong old password is judged
    // by the server. The last entry is the login with the new password.
    EXPECT_EQ(LoginRequestIds(),
              (std::vector<uint32_t>{MSG_LOGIN, MSG_CHANGE_PASSWORD, MSG_CHANGE_PASSWORD, MSG_LOGIN}));
}

}  // namespace
