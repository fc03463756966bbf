// The city hall dialog: which menu rows are offered and which act, the requests of its pages,
// the hero items by side and gender, and the travel list.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "ui/destination_list.h"
#include "ui/pages_fixture.h"

namespace {

// Drives the city hall dialog by setting fields of the game and the page in the box's mode, then
// calling the draw and click functions directly. What follows is read from the back buffer, the
// page and the messages sent. The fixture opens the dialog at (X, Y), and its helpers turn offsets
// inside the dialog into screen positions. Sent hands over the waiting messages and empties the
// record, so a count covers what was sent since the previous call.
constexpr int X = 417, Y = 117;
// The menu test tells an unavailable row from an available one by kGrey and kInk alone, so both
// must equal the colours the dialog draws with.
constexpr COLORREF kGrey = RGB(65, 65, 65);
constexpr COLORREF kInk = RGB(4, 0, 50);
constexpr COLORREF kText = RGB(55, 25, 25);

class CityHallTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        OpenAt(DLG_CITY_HALL, 0, X, Y);
        Reset();
    }
    // A citizen of the first town at level 50 in civilian mode, with nothing to collect.
    void Reset() {
        Box(DLG_CITY_HALL).mode = 0;
        game->isCitizen = 1;
        game->townSide = 1;
        game->level = 50;
        game->isHunter = 1;
        game->pkCount = game->rewardGold = game->enemyKills = game->contribution = 0;
        game->questType = 0;
        game->crusadeMode = 0;
        game->teleportListCount = 0;
        // Throws away what opening the dialog or an earlier case has sent, so that a test counts
        // its own requests.
        Sent();
    }
    int Page() { return Box(DLG_CITY_HALL).mode; }
    void Click(int dx, int dy) { game->DlgBoxClick_CityHallDlg(X + dx, Y + dy); }
    // Aims 10 below the top of the row: row 5 starts at 70 + 125 = 195 and is clicked at 205.
    void ClickRow(int row) { Click(120, 70 + 25 * row + 10); }
    void Draw(int mx = 0, int my = 0) {
        ClearBack();
        game->DlgBoxDraw_CityHallDlg(mx, my);
    }
    // The texts stand in menu order, because row both picks the text and gives its height: row 2
    // is looked for at 70 + 50 = 120.
    bool RowIn(int row, COLORREF c) {
        static const char* const kRows[] = {"Citizenship request.",    "Take the Prize Gold.",   "Take the HERO's items.",
                                            "Cancel the Quest.",       "Change the play mode.",  "Travel to other places.",
                                            "Change the part of total war."};
        return ShowsCentred(DLG_CITY_HALL, 70 + 25 * row, kRows[row], c);
    }
};

// Rows drawn grey may still act, and rows drawn available may not: both as the menu has it.
TEST_F(CityHallTest, MenuRowsDrawnAndActing) {
    // The look of a row and its action are separate columns because they differ in some cases: 150
    // kills with contribution 5 draw row 2 grey, yet the click opens page 7. The set functions
    // capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*set)(CGame&);
        int row;
        bool drawnAvailable;
        int page;  // after a click; 0 when it does nothing
    } cases[] = {
        {"citizen asks citizenship", [](CGame&) {}, 0, false, 0},
        {"traveller asks citizenship", [](CGame& g) { g.isCitizen = 0; }, 0, true, 1},
        {"no prize gold", [](CGame&) {}, 1, false, 0},
        {"prize gold", [](CGame& g) { g.rewardGold = 1; }, 1, true, 5},
        {"kills without contribution", [](CGame& g) { g.enemyKills = 150; g.contribution = 5; }, 2, false, 7},
        {"kills and contribution", [](CGame& g) { g.enemyKills = 100; g.contribution = 10; }, 2, true, 7},
        {"no quest", [](CGame&) {}, 3, false, 0},
        {"a quest", [](CGame& g) { g.questType = 1; }, 3, true, 8},
        {"level 100 combatant", [](CGame& g) { g.level = 100; g.isHunter = 0; }, 4, false, 9},
        {"level 101 combatant", [](CGame& g) { g.level = 101; g.isHunter = 0; }, 4, false, 0},
        {"criminal", [](CGame& g) { g.pkCount = 1; }, 4, false, 0},
        {"civilian", [](CGame&) {}, 4, true, 9},
        {"travel in a crusade", [](CGame& g) { g.crusadeMode = 1; }, 5, false, 10},
        {"travel", [](CGame&) {}, 5, true, 10},
    };
    for (const Case& c : cases) {
        // A case changes fields and may leave the menu page, so the next one must start from the
        // common state again.
        Reset();
        c.set(*game);
        // Drawn before the click, since the click may turn to another page and the menu rows would
        // be gone.
        Draw();
        EXPECT_EQ(RowIn(c.row, kInk), c.drawnAvailable) << c.what;
        // Looking for the other colour as well makes a row that is not drawn at all fail, instead
        // of passing as unavailable.
        EXPECT_EQ(RowIn(c.row, kGrey), !c.drawnAvailable) << c.what;
        ClickRow(c.row);
        EXPECT_EQ(Page(), c.page) << c.what;
    }
}

TEST_F(CityHallTest, TravelAsksForTheListAndSendsTheChosenDestination) {
    // The travel row is drawn grey in a crusade, so this also covers a grey row whose click sends
    // its request.
    game->crusadeMode = 1;
    ClickRow(5);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_TRAVEL_LIST_REQUEST);
    // A count of -1 means the list has been asked for and has not arrived; 0 is an answer without
    // destinations. The page words the two differently.
    EXPECT_EQ(game->teleportListCount, -1);
    Draw();
    EXPECT_TRUE(ShowsCentred(DLG_CITY_HALL, 125, "Now it's searching for possible area", kText));
    EXPECT_TRUE(ShowsCentred(DLG_CITY_HALL, 175, "Please wait for a moment.", kText));
    game->teleportListCount = 0;
    Draw();
    EXPECT_EQ(TextIn(DLG_CITY_HALL, 125, kText), 0);
    EXPECT_TRUE(ShowsCentred(DLG_CITY_HALL, 175, "There is no area that you can teleport.", kText));
    Click(100, 100);
    EXPECT_TRUE(Sent().empty());

    game->teleportListCount = 2;
    game->teleportList[0] = {71, "centrevale", 0, 0, 500};
    game->teleportList[1] = {72, "huntzone1", 0, 0, 900};
    // The cursor at 120 lies on the second destination, which starts at 116. That one is expected
    // in white and the other in yellow.
    Draw(X + 100, Y + 120);
    char first[48], second[48];
    // The expected names come from the same function as the list uses, so the test does not depend
    // on how a map name is spelled out.
    ui::DestinationMapName(*game, game->teleportList[0], first, sizeof first);
    ui::DestinationMapName(*game, game->teleportList[1], second, sizeof second);
    EXPECT_TRUE(ShowsCentred(DLG_CITY_HALL, 100, (std::string(first) + "  -  500").c_str(), RGB(250, 250, 0)));
    EXPECT_TRUE(ShowsCentred(DLG_CITY_HALL, 116, (std::string(second) + "  -  900").c_str(), RGB(255, 255, 255)));
    // The rows are 16 apart, so 116 + 15 = 131 still belongs to the second one. The request must
    // then carry its id, 72, and not its index.
    Click(100, 116 + 15);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_TRAVEL_REQUEST);
    EXPECT_EQ(sent[0].U32(6), 72u);
    EXPECT_FALSE(IsOpen(DLG_CITY_HALL));
}

TEST_F(CityHallTest, ConfirmAndBackOfTheTextPages) {
    struct Case {
        int page;
        uint32_t id;
        uint16_t command;
        int afterConfirm;
    } cases[] = {
        {1, MSG_CITIZENSHIP_REQUEST, 0x0F14, 2},
        {5, MSG_COMMAND, CMD_TAKE_PRIZE_GOLD, 0},
        {8, MSG_COMMAND, CMD_CANCEL_QUEST, 0},
        {9, MSG_COMMAND, CMD_CHANGE_PLAY_MODE, 0},
    };
    for (const Case& c : cases) {
        Box(DLG_CITY_HALL).mode = static_cast<int8_t>(c.page);
        Draw(X + 30, Y + 292);
        EXPECT_TRUE(Shows(71, 19, X + 30, Y + 292)) << c.page;
        EXPECT_TRUE(Shows(71, 2, X + 154, Y + 292)) << c.page;
        // The far end of the confirm button, 74 right of and 20 below the corner where its picture
        // was found; it must still act.
        Click(104, 312);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.page;
        EXPECT_EQ(sent[0].id, c.id);
        EXPECT_EQ(sent[0].command, c.command);
        EXPECT_EQ(Page(), c.afterConfirm);
        // Confirming has left the page, so it is set again before the back button is tried.
        Box(DLG_CITY_HALL).mode = static_cast<int8_t>(c.page);
        Click(154, 292);
        EXPECT_EQ(Page(), 0);
        EXPECT_TRUE(Sent().empty());
    }
    // The close button of the result pages takes the lower edge as outside.
    Box(DLG_CITY_HALL).mode = 3;
    Click(160, 292);
    EXPECT_EQ(Page(), 3);
    Click(160, 300);
    EXPECT_EQ(Page(), 0);
}

TEST_F(CityHallTest, HeroItemsBySideAndGender) {
    PutCharacter(2, "Hero", 2);
    game->menuFocus = 2;
    game->townSide = 0;
    game->enemyKills = 150;
    game->contribution = 5;
    Box(DLG_CITY_HALL).mode = 7;
    Draw();
    // The leggings need contribution 15.
    EXPECT_TRUE(ShowsCentred(DLG_CITY_HALL, 275, "Hero's Leggings (EK 150 - Contrib 15)", kGrey));
    // Grey does not stop the choice: with contribution 5 the leggings still open the confirm page,
    // where v[0] keeps the item id and heroItemLabel the text of the row.
    Click(40, 275 + 15);  // the lower edge still selects
    EXPECT_EQ(Page(), 11);
    EXPECT_EQ(Box(DLG_CITY_HALL).v[0], 426);
    EXPECT_STREQ(game->heroItemLabel, "Hero's Leggings (EK 150 - Contrib 15)");
    // Back from the confirm page leads to the item list, not to the menu as on the text pages.
    Click(154, 292);
    EXPECT_EQ(Page(), 7);
    Click(40, 95);
    EXPECT_EQ(Box(DLG_CITY_HALL).v[0], 401);  // the cape is the same for both genders
    Click(30, 292);
    auto sent = Sent();
    // Nothing was taken from the record since the fixture was set up, so a size of one also shows
    // that choosing items and going back send nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_TAKE_HERO_ITEM);
    EXPECT_EQ(sent[0].Value(2), 401);
    EXPECT_EQ(Page(), 0);
}

}  // namespace
