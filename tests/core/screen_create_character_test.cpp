// The create-character screen: the look and stat buttons with their limits, the presets, the
// focus-taking buttons, the name checks, the figure and portrait, and the request it parks.
#include "core/game_monitor.h"
#include "core/message_ids.h"
#include "platform/msg.h"
#include "lobby_fixture.h"
#include "render/character_draw.h"

namespace {

class CreateCharacterTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PutSprite(0, 9);
        PutSprite(58, 1, 40, 40);
        PutSprite(71, 70, 8, 8);
        game->newCharGender = 1;
        game->newCharSkin = 1;
        for (int8_t& s : game->newCharStats) s = 10;
        EnterMode(MODE_CREATE_CHARACTER);
        Frame();
    }
    // Button centres of the look (down, up) and stat (up, down) pairs.
    static int LookY(int row) { return 222 + 15 * row; }
    static int StatY(int row) { return 342 + 15 * row; }
    // The look's pairs are (down, up), the stats' pairs (up, down).
    void LookDown(int row) { Click(326, LookY(row)); }
    void LookUp(int row) { Click(349, LookY(row)); }
    void StatUp(int row) { Click(326, StatY(row)); }
    void StatDown(int row) { Click(349, StatY(row)); }
    int Sum() const {
        int sum = 0;
        for (int8_t s : game->newCharStats) sum += s;
        return sum;
    }
};

TEST_F(CreateCharacterTest, FirstFrameCountsThePointsAndStartsTheName) {
    EXPECT_EQ(game->newCharPointsLeft, 10);
    EXPECT_EQ(game->menuFocus, 1);
    EXPECT_EQ(game->menuFocusCount, 6);
    EXPECT_EQ(game->inputTarget, game->newCharNameInput);
    EXPECT_TRUE(Shows(58, 0, 100, 80));
    Type("Aldric12345");
    EXPECT_STREQ(game->newCharNameInput, "Aldric1234");
}

TEST_F(CreateCharacterTest, LookButtonsWrap) {
    LookDown(0);
    EXPECT_EQ(game->newCharGender, 2);
    LookUp(0);
    EXPECT_EQ(game->newCharGender, 1);
    LookDown(1);
    EXPECT_EQ(game->newCharSkin, 3);
    game->newCharHairColour = 15;
    LookUp(3);
    EXPECT_EQ(game->newCharHairColour, 0);
    LookDown(3);
    EXPECT_EQ(game->newCharHairColour, 15);
    game->newCharHairStyle = 7;
    LookUp(2);
    EXPECT_EQ(game->newCharHairStyle, 0);
    game->newCharUnderwear = 0;
    LookDown(4);
    EXPECT_EQ(game->newCharUnderwear, 7);
}

TEST_F(CreateCharacterTest, StatsStayWithinTenToFourteenAndThePoints) {
    for (int i = 0; i < 6; ++i) StatUp(0);
    EXPECT_EQ(game->newCharStats[0], 14);  // not above 14 though points are left
    EXPECT_EQ(game->newCharPointsLeft, 6);
    StatDown(1);
    EXPECT_EQ(game->newCharStats[1], 10);  // not below 10
    for (int i = 0; i < 4; ++i) StatUp(2);
    for (int i = 0; i < 4; ++i) StatUp(3);
    EXPECT_EQ(game->newCharPointsLeft, 0);
    EXPECT_EQ(game->newCharStats[3], 12);
    StatUp(5);
    EXPECT_EQ(game->newCharStats[5], 10);  // no points left
    StatDown(0);
    EXPECT_EQ(game->newCharStats[0], 13);
    EXPECT_EQ(game->newCharPointsLeft, 1);
    EXPECT_EQ(Sum() + game->newCharPointsLeft, 70);
}

TEST_F(CreateCharacterTest, PresetsTakeTheFocusFirstThenSetTheStats) {
    struct Case {
        int x, focus;
        int8_t stats[6];
    } cases[] = {{170, 4, {14, 12, 14, 10, 10, 10}}, {260, 5, {10, 12, 10, 14, 14, 10}},
                 {340, 6, {14, 10, 10, 10, 12, 14}}};
    for (const Case& c : cases) {
        // The hover gives a button the focus; without it a click only takes the focus.
        Host().mouse.Move(c.x - game->mouseInput.cursorX, 512 - game->mouseInput.cursorY);
        Host().mouse.SetButton(0, true);
        Frame();
        Host().mouse.SetButton(0, false);
        game->menuFocus = 1;
        const int8_t before = game->newCharStats[0];
        Frame();
        EXPECT_EQ(game->menuFocus, c.focus);
        EXPECT_EQ(game->newCharStats[0], before);
        Click(c.x, 512);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(game->newCharStats[i], c.stats[i]) << c.x;
        EXPECT_EQ(game->newCharPointsLeft, 0);
    }
}

TEST_F(CreateCharacterTest, CreateNeedsAValidForm) {
    Click(500, 512);  // empty name, points left
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);
    game->menuFocus = 1;
    Frame();
    Type("Hero_1");
    Click(170, 512);  // Warrior
    Click(500, 512);
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);  // a special character
    EXPECT_FALSE(Shows(71, 25, 464, 505));
    std::strcpy(game->newCharNameInput, "Hero1");
    Frame();
    EXPECT_TRUE(Shows(71, 25, 464, 505));
    Click(500, 512);
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    EXPECT_EQ(game->pendingLoginRequest, MSG_CREATE_CHARACTER);
    EXPECT_EQ(Code(), "22");
    EXPECT_STREQ(game->playerName, "Hero1");
}

TEST_F(CreateCharacterTest, CancelAndEscReturnToTheSelectScreen) {
    Click(600, 512);
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    // Moved onto Cancel and pressed before a frame showed the cursor there: that frame's hover
    // gives Cancel the focus before the release, so one click is enough.
    EnterMode(MODE_CREATE_CHARACTER);
    Frame();
    Host().mouse.Move(600 - game->mouseInput.cursorX, 512 - game->mouseInput.cursorY);
    Host().mouse.SetButton(0, true);
    Frame();
    Host().mouse.SetButton(0, false);
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
    // On its edge row Cancel lights (the hover takes the edges) while a click there is no click.
    EnterMode(MODE_CREATE_CHARACTER);
    Frame();
    Click(600, 505);
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);
    EXPECT_EQ(game->menuFocus, 3);
    EnterMode(MODE_CREATE_CHARACTER);
    Frame();
    PressEnter();  // nothing
    Frame();
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);
    PressEsc();
    Frame();
    EXPECT_EQ(game->gameMode, MODE_SELECT_CHARACTER);
}

TEST_F(CreateCharacterTest, ARefusedRequestReturnsWithTheLookAndAnEmptyName) {
    game->newCharHairStyle = 5;
    Click(340, 512);
    std::strcpy(game->newCharNameInput, "Taken");
    Click(500, 512);
    ASSERT_EQ(game->gameMode, MODE_CONNECTING);
    std::memset(game->logResponseCode, 0, sizeof game->logResponseCode);
    std::strcpy(game->logResponseCode, "29");
    EnterMode(MODE_LOGIN_REPLY);
    Frame();
    PressEnter();
    Frame();
    ASSERT_EQ(game->gameMode, MODE_CREATE_CHARACTER);
    Frame();
    EXPECT_EQ(game->newCharNameInput[0], 0);
    EXPECT_EQ(game->newCharHairStyle, 5);
    EXPECT_EQ(game->newCharStats[5], 14);
    EXPECT_EQ(game->newCharPointsLeft, 0);
}

TEST_F(CreateCharacterTest, FigureAndPortraitShowTheLook) {
    game->newCharGender = 2;
    game->newCharSkin = 2;
    game->newCharHairStyle = 3;
    game->newCharHairColour = 9;
    game->newCharUnderwear = 6;
    game->drawObject.colour = 0x12345678;  // left by an earlier figure
    const int ownerType = 5;
    PutSprite(240, 3, 10, 10);  // female portrait bodies
    PutSprite(259, 8, 2, 2);    // female underwear, drawn over the body's corner
    PutSprite(SPR_BODY + 8 * (15 * ownerType + BMOTION_WALK) + 3, 8, 6, 6, 0, -40);
    game->previewFrame = 2;
    Frame();
    EXPECT_EQ(game->drawObject.ownerType, ownerType);
    EXPECT_EQ(game->drawObject.appr[0], (3 << 8) | (9 << 4) | 6);
    EXPECT_EQ(game->drawObject.colour, 0);
    EXPECT_TRUE(Shows(SPR_BODY + 8 * (15 * ownerType + BMOTION_WALK) + 3, 2, 580, 194));
    EXPECT_TRUE(Shows(240, 1, 595, 335));
    EXPECT_TRUE(Shows(259, 6, 587, 327));
}

TEST_F(CreateCharacterTest, CreateHelpSaysWhatIsMissing) {
    auto help = [&](const char* line) {
        auto shown = Capture(450, 406, 660, 417);
        game->display.ClearBackBuffer();
        game->DrawUiTextCentred(450, 660, 405, line, 0, 0, 0);
        return shown == Capture(450, 406, 660, 417);
    };
    MouseTo(500, 512);
    EXPECT_TRUE(help("Please enter a character name."));
    std::strcpy(game->newCharNameInput, "Hero");
    Frame();
    EXPECT_TRUE(help("You need to select your character class."));
    Click(170, 512);
    MouseTo(500, 512);
    EXPECT_TRUE(help("Create with the character"));
    MouseTo(600, 512);
    EXPECT_TRUE(help("Return to the main selecting menu."));
    EXPECT_EQ(game->menuFocus, 3);
}

TEST_F(CreateCharacterTest, TheFigureTurnsAfterEightWalkCycles) {
    game->previewDirection = 4;
    game->previewCycle = 0;
    game->previewFrame = 0;
    int steps = 0;
    while (game->previewDirection == 4 && steps < 1000) {
        Advance(101);
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 72);  // the first direction after start-up lasts nine cycles
    steps = 0;
    while (game->previewDirection == 5 && steps < 1000) {
        Advance(101);
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 64);
    Advance(50);
    Frame();
    EXPECT_EQ(game->previewFrame, 0);  // not before 100 ms have passed
    game->previewDirection = 8;
    game->previewCycle = 8;
    game->previewFrame = 7;
    Advance(101);
    Frame();
    EXPECT_EQ(game->previewDirection, 1);
}

TEST_F(CreateCharacterTest, RandomLookAndForbiddenNames) {
    game->RandomizeNewCharacter();
    EXPECT_GE(game->newCharSkin, 1);
    EXPECT_LE(game->newCharSkin, 3);
    EXPECT_GE(game->newCharHairColour, 0);
    EXPECT_LE(game->newCharHairColour, 15);
    for (int8_t s : game->newCharStats) EXPECT_EQ(s, 10);
    EXPECT_EQ(game->IsForbiddenName("anything"), 0);  // no list loaded

    game->gameMonitor = new CGameMonitor;
    game->gameMonitor->words[0] = new CMsg(0, "bad", 0);
    game->gameMonitor->words[1] = new CMsg(0, "\xB0\xA1", 0);
    const std::pair<const char*, int> names[] = {
        {"bad", 1}, {"verybad", 1}, {"badly", 1}, {"Bad", 0}, {"ba", 0}, {"good", 0},
        // A word is looked for at character starts only: not inside a double-byte character.
        {"\xB0\xA1x", 1}, {"x\xB0\xA1", 1}, {"\xC0\xB0\xA1", 0},
    };
    for (const auto& [name, forbidden] : names) EXPECT_EQ(game->IsForbiddenName(name), forbidden) << name;

    std::strcpy(game->newCharNameInput, "verybad1");
    Click(170, 512);
    Click(500, 512);
    EXPECT_EQ(game->gameMode, MODE_CREATE_CHARACTER);
}

}  // namespace
