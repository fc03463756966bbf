// The crusade duty dialogs: the duties offered and chosen, the commander's pages and strategic
// map, the constructor's buildings and the soldier's teleport, and the structure refresh.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "ui/pages_fixture.h"

namespace {

// Exercises the crusade duty dialogs through their draw and click functions and checks the pixels,
// pages, banners and requests that result. Duty puts a dialog on a chosen page, and DrawDuty and
// ClickDuty pick the function by its id. The dialogs work on state they share in the game: the
// teleport and building points, the structures and the time of the last refresh. Sent empties the
// record as it returns it, so a count covers what came after the previous call.
constexpr int X = 100, Y = 80;

class CrusadeDialogsTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        PutSprite(72, 44, 4, 4);
        game->isCitizen = 1;
        game->townSide = 1;
        game->crusadeMode = 1;
        // An x of -1 stands for a point not yet set; the refusals of the teleport and building
        // pages depend on it.
        game->warTeleportX = game->warBuildX = -1;
        std::strcpy(game->mapName, "torvale");
        // Starts the refresh interval now, so that drawing a dialog does not slip a structure
        // request among the messages a test counts.
        game->crusadeRefreshTime = game->frameTime;
        // Gives the refusals recognisable texts, so that a test can tell from the banner which one
        // was shown.
        for (int k = 14; k <= 16; ++k) SetMessage(k, ("refusal " + std::to_string(k)).c_str());
        Sent();
    }
    // Opens the dialog first and sets the page afterwards, so a test can start on a page without
    // clicking its way there.
    CDialogBox& Duty(int id, int page) {
        CDialogBox& box = OpenAt(id, 0, X, Y);
        box.mode = static_cast<int8_t>(page);
        return box;
    }
    std::string Banner() const { return game->topMessage; }
    // An id other than the commander's or constructor's goes to the soldier's dialog.
    void DrawDuty(int id, int mx, int my) {
        if (id == DLG_COMMANDER) game->DlgBoxDraw_CommanderDlg(mx, my);
        else if (id == DLG_CONSTRUCTOR) game->DlgBoxDraw_ConstructorDlg(mx, my);
        else game->DlgBoxDraw_SoldierDlg(mx, my);
    }
    void ClickDuty(int id, int mx, int my) {
        if (id == DLG_COMMANDER) game->DlgBoxClick_CommanderDlg(mx, my);
        else if (id == DLG_CONSTRUCTOR) game->DlgBoxClick_ConstructorDlg(mx, my);
        else game->DlgBoxClick_SoldierDlg(mx, my);
    }
};

TEST_F(CrusadeDialogsTest, RoleOffersTheDutiesOfTheGuildRank) {
    // Rank 0 is offered Commander alone, rank 2 Soldier and Constructor, and -1 Soldier alone. The
    // duties are sent as 1 for soldier, 2 for constructor and 3 for commander.
    struct Case {
        int rank;
        bool constructor;
        int duty;  // sent by a click on the first row
        const char* first;
    } cases[] = {{0, false, 3, "Commander"}, {2, true, 1, "Soldier"}, {-1, false, 1, "Soldier"}};
    for (const Case& c : cases) {
        game->guildRank = c.rank;
        game->OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
        CDialogBox& box = Box(DLG_CRUSADE_ROLE);
        EXPECT_EQ(box.x, 440);
        ClearBack();
        game->DlgBoxDraw_CrusadeRoleDlg(0, 0);
        EXPECT_TRUE(ShowsCentred(DLG_CRUSADE_ROLE, 150, c.first, RGB(4, 0, 50), 24, 246)) << c.rank;
        if (c.constructor) {
            EXPECT_TRUE(ShowsCentred(DLG_CRUSADE_ROLE, 175, "Constructor", RGB(4, 0, 50), 24, 246));
        } else {
            EXPECT_EQ(TextIn(DLG_CRUSADE_ROLE, 175, RGB(4, 0, 50)), 0) << c.rank;
        }
        // Clicks the second row for each rank. Where no Constructor is drawn, the click must send
        // nothing.
        game->DlgBoxClick_CrusadeRoleDlg(box.x + 100, box.y + 175 + 5);
        if (c.constructor) {
            auto sent = Sent();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Value(2), 2);
            // Choosing a duty ends the dialog, so it is opened again for the click on the first
            // row.
            game->OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
        }
        EXPECT_TRUE(Sent().empty());
        game->DlgBoxClick_CrusadeRoleDlg(box.x + 100, box.y + 150 + 5);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.rank;
        EXPECT_EQ(sent[0].command, CMD_CRUSADE_DUTY);
        EXPECT_EQ(sent[0].Value(2), c.duty);
        EXPECT_FALSE(IsOpen(DLG_CRUSADE_ROLE));
    }
    // Not for the dead; a player who lost citizenship closes it with any click.
    game->hp = 0;
    game->OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
    EXPECT_FALSE(IsOpen(DLG_CRUSADE_ROLE));
    game->hp = 30;
    game->OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
    game->isCitizen = 0;
    // The point lies outside the dialog, which shows that the position does not matter once
    // citizenship is lost.
    game->DlgBoxClick_CrusadeRoleDlg(0, 0);
    EXPECT_FALSE(IsOpen(DLG_CRUSADE_ROLE));
}

TEST_F(CrusadeDialogsTest, GivenDutyPageLeavesTheTextWindowWhereItWas) {
    game->crusadeDuty = 2;
    game->OpenDialog(DLG_CRUSADE_ROLE, 2, 2, 0, nullptr);
    CDialogBox& box = Box(DLG_CRUSADE_ROLE);
    constexpr uint16_t kGround = 0x4208;  // grey, so that black text shows
    FillBack(kGround);
    game->DlgBoxDraw_CrusadeRoleDlg(box.x + 100, box.y + 165);
    EXPECT_TRUE(ShowsCentred(DLG_CRUSADE_ROLE, 160, "Click here.", RGB(255, 255, 255), 24, 246, kGround));
    EXPECT_TRUE(ShowsCentred(DLG_CRUSADE_ROLE, 125, "will be Constructor.", RGB(0, 0, 0), 24, 246, kGround));
    game->OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    // A scroll position of 3 serves as a marker: loading the page anew would lose it.
    Box(DLG_TEXT).view = 3;
    // Puts the role dialog back on top, so that the later check of the top dialog proves the click
    // raised the text window.
    game->OpenDialog(DLG_CRUSADE_ROLE, 0, 0, 0, nullptr);
    game->DlgBoxClick_CrusadeRoleDlg(box.x + 100, box.y + 165);
    EXPECT_TRUE(IsOpen(DLG_CRUSADE_ROLE));
    EXPECT_EQ(Box(DLG_TEXT).view, 3);  // brought forward, not reloaded
    EXPECT_EQ(game->GetTopDialog(), DLG_TEXT);
    // A right press does not close it; its close button does.
    game->gameFrameTime = 100000;
    game->OpenDialog(DLG_CRUSADE_ROLE, 0, 0, 0, nullptr);
    EXPECT_EQ(game->DialogMouseDown(box.x + 50, box.y + 50, 2), 1);
    EXPECT_TRUE(IsOpen(DLG_CRUSADE_ROLE));
    game->DlgBoxClick_CrusadeRoleDlg(box.x + 228, box.y + 311);
    EXPECT_FALSE(IsOpen(DLG_CRUSADE_ROLE));
}

TEST_F(CrusadeDialogsTest, CommanderRecallsWhatThePointsPay) {
    CDialogBox& box = Duty(DLG_COMMANDER, 0);
    game->DlgBoxClick_CommanderDlg(X + 125, Y + 345);
    ASSERT_EQ(box.mode, 3);
    // v[12] holds the mode for recalled units: 0 on entering the page and 1 after the click on
    // hold.
    EXPECT_EQ(box.v[12], 0);
    game->DlgBoxClick_CommanderDlg(X + 100, Y + 165);  // hold mode
    EXPECT_EQ(box.v[12], 1);
    // 1500 points lie between the two prices: enough for the catapult, too few for the golem.
    game->constructionPoints = 1500;
    ClearBack();
    game->DlgBoxDraw_CommanderDlg(X + 175, Y + 230);
    EXPECT_TRUE(Shows(72, 29, X + 171, Y + 221));  // the catapult lights
    game->DlgBoxDraw_CommanderDlg(X + 25, Y + 230);
    EXPECT_TRUE(Shows(72, 6, X + 21, Y + 221));  // the golem does not
    game->DlgBoxClick_CommanderDlg(X + 25, Y + 230);
    EXPECT_TRUE(Sent().empty());
    game->DlgBoxClick_CommanderDlg(X + 175, Y + 230);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_SUMMON);
    EXPECT_EQ(sent[0].Value(2), 51);
    EXPECT_EQ(sent[0].Value(3), 1);
    // The last value repeats the hold mode chosen above.
    EXPECT_EQ(sent[0].Value(4), 1);
    EXPECT_FALSE(IsOpen(DLG_COMMANDER));
}

TEST_F(CrusadeDialogsTest, CommanderPlacesPointsOnTheMap) {
    CDialogBox& box = Duty(DLG_COMMANDER, 1);
    // The top left corner of the map picture, which starts at (15, 60). It would be cell 0, but
    // the point sent is held at 30, away from the edge of the map.
    game->DlgBoxClick_CommanderDlg(X + 15, Y + 60);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_SET_TELEPORT);
    EXPECT_EQ(sent[0].Value(2), 30);
    EXPECT_EQ(sent[0].Value(3), 30);
    EXPECT_EQ(sent[0].Text(), "centrevale");
    // Setting a point is followed by a request for the structures, and the dialog returns to its
    // first page.
    EXPECT_EQ(sent[1].command, CMD_CRUSADE_STRUCTURES);
    EXPECT_EQ(box.mode, 0);
    box.mode = 4;
    // Near the far corner. At 279 by 280 pixels for 524 cells, offsets 278 and 272 would give
    // cells 522 and 509; both are held at 494, which is 524 - 30.
    game->DlgBoxClick_CommanderDlg(X + 293, Y + 332);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_SET_BUILD_SITE);
    EXPECT_EQ(sent[0].Value(2), 494);
    EXPECT_EQ(sent[0].Value(3), 494);

    // Teleport refused without a point and with the point on the player's own map.
    box.mode = 0;
    game->DlgBoxClick_CommanderDlg(X + 75, Y + 345);
    EXPECT_EQ(Banner(), "refusal 15");
    // With a point set, the first refusal no longer applies, and the one for the player's own map
    // is reached.
    game->warTeleportX = 100;
    std::strcpy(game->warTeleportMap, "torvale");
    game->DlgBoxClick_CommanderDlg(X + 75, Y + 345);
    EXPECT_EQ(Banner(), "refusal 16");
    EXPECT_EQ(box.mode, 0);
    std::strcpy(game->warTeleportMap, "centrevale");
    game->DlgBoxClick_CommanderDlg(X + 75, Y + 345);
    ASSERT_EQ(box.mode, 2);
    // The same spot has another meaning on page 2: there it sends the teleport. The count of one
    // below also shows that the two refusals sent nothing.
    game->DlgBoxClick_CommanderDlg(X + 75, Y + 345);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_TELEPORT);
    EXPECT_FALSE(IsOpen(DLG_COMMANDER));

    // Once the crusade has ended no click acts in any duty dialog.
    game->crusadeMode = 0;
    // Each turn opens one dialog on page 0 and sends a click to all three, so neither the open
    // dialog nor the closed ones may act.
    for (int id : {DLG_COMMANDER, DLG_CONSTRUCTOR, DLG_SOLDIER}) {
        Duty(id, 0);
        game->DlgBoxClick_CommanderDlg(X + 25, Y + 345);
        game->DlgBoxClick_ConstructorDlg(X + 75, Y + 345);
        game->DlgBoxClick_SoldierDlg(X + 25, Y + 345);
        EXPECT_EQ(Box(id).mode, 0);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CrusadeDialogsTest, StrategicMapAndTheStructureRefresh) {
    std::strcpy(game->crusadeStructureMap, "centrevale");
    // The first two numbers are the cell of the structure. The second entry is the building that
    // the commander's map shows and the soldier's does not.
    game->crusadeStructures[0] = {262, 262, 42, 0};
    game->crusadeStructures[1] = {100, 400, 38, 1};
    std::strcpy(game->mapName, "centrevale");
    game->playerX = 400;
    game->playerY = 100;
    Duty(DLG_SOLDIER, 0);
    ClearBack();
    game->DlgBoxDraw_SoldierDlg(0, 0);
    // Cells are scaled to the 279 by 280 picture and cut to whole pixels. 262 is half of 524, so
    // it gives 139 across and 140 down, which is the point (254, 280) on the screen.
    const int sx = X + 15 + int(262 * 279.0 / 524), sy = Y + 60 + int(262 * 280.0 / 524);
    EXPECT_TRUE(Shows(72, 40, sx + 1, sy + 1));
    EXPECT_TRUE(Shows(72, 43, X + 15 + int(400 * 279.0 / 524) + 1, Y + 60 + int(100 * 280.0 / 524) + 1));
    // The soldier draws no buildings; the commander does.
    const int bx = X + 15 + int(100 * 279.0 / 524) + 1, by = Y + 60 + int(400 * 280.0 / 524) + 1;
    // Kept from the soldier's map, to be compared with the same pixel on the commander's.
    const uint16_t under = Pixel(bx, by);
    EXPECT_TRUE(Sent().empty());

    // One past the interval of 10000, so the next draw is due to ask for the structures. The
    // commander's draw sends two requests where the soldier's sends one.
    game->frameTime += 10001;
    Duty(DLG_COMMANDER, 0);
    ClearBack();
    game->DlgBoxDraw_CommanderDlg(0, 0);
    EXPECT_NE(Pixel(bx, by), under);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Value(2), 3);
    EXPECT_EQ(sent[1].Value(2), 1);
    game->DlgBoxDraw_CommanderDlg(0, 0);
    // The time of the last request is shared: the commander's draw set it, and the soldier's waits
    // for it. Exactly 10000 later is still too early; one more is enough.
    game->frameTime += 10000;
    game->DlgBoxDraw_SoldierDlg(0, 0);
    EXPECT_TRUE(Sent().empty());
    game->frameTime += 1;
    game->DlgBoxDraw_SoldierDlg(0, 0);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(CrusadeDialogsTest, ConstructorBuildsAndSoldierTeleports) {
    CDialogBox& box = Duty(DLG_CONSTRUCTOR, 0);
    game->DlgBoxClick_ConstructorDlg(X + 25, Y + 345);
    EXPECT_EQ(Banner(), "refusal 14");
    EXPECT_EQ(box.mode, 0);
    game->warBuildX = 200;
    // The constructor has no choice of mode in this test. The value is set in the commander's box,
    // and the summon request below is expected to carry it.
    game->dialogs[DLG_COMMANDER].v[12] = 1;
    game->DlgBoxClick_ConstructorDlg(X + 25, Y + 345);
    ASSERT_EQ(box.mode, 1);
    game->DlgBoxClick_ConstructorDlg(X + 75, Y + 240);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_SUMMON);
    EXPECT_EQ(sent[0].Value(2), 39);
    EXPECT_EQ(sent[0].Value(4), 1);
    EXPECT_FALSE(IsOpen(DLG_CONSTRUCTOR));

    CDialogBox& soldier = Duty(DLG_SOLDIER, 0);
    // SetUp has put the player in torvale, so a point in centrevale passes both teleport checks.
    game->warTeleportX = 50;
    std::strcpy(game->warTeleportMap, "centrevale");
    game->DlgBoxClick_SoldierDlg(X + 25, Y + 345);
    ASSERT_EQ(soldier.mode, 1);
    game->DlgBoxClick_SoldierDlg(X + 116, Y + 392);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_CRUSADE_TELEPORT);
    EXPECT_FALSE(IsOpen(DLG_SOLDIER));
}

// Every help button opens the text window at its page, and each shows its tooltip beside the
// cursor while the cursor lies on it.
TEST_F(CrusadeDialogsTest, HelpButtonsOpenTheirPagesAndShowTheirTooltips) {
    // Each help file holds its own number, so the first line of the text window tells which one
    // was loaded.
    for (int page = 803; page <= 813; ++page) {
        qvtest::WriteTestFile("contents\\contents" + std::to_string(page) + ".txt", "page " + std::to_string(page) + "\n");
    }
    struct Case {
        int id, page;
        int help;
        const char* tooltip;
    } cases[] = {
        {DLG_COMMANDER, 0, 808, "Commander's duty help"},
        {DLG_COMMANDER, 1, 809, "Teleport location set help"},
        {DLG_COMMANDER, 2, 810, "Teleport move possibilities help"},
        {DLG_COMMANDER, 3, 811, "Warfare units recall related help"},
        {DLG_COMMANDER, 4, 812, "Construction area set related help"},
        {DLG_CONSTRUCTOR, 0, 805, "Constructor's duty help"},
        {DLG_CONSTRUCTOR, 1, 806, "Help for construction"},
        {DLG_CONSTRUCTOR, 2, 807, "Help for teleport"},
        {DLG_SOLDIER, 0, 803, "Help for soldier"},
        {DLG_SOLDIER, 1, 804, "Help for teleport"},
    };
    // The cursor on the help button; the tooltip stands 20 right of and 35 below it.
    constexpr int mx = X + 250, my = Y + 345;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " page " << c.page);
        // A text window that is already open may be brought forward without loading, so it is
        // closed to make each click load its page.
        game->CloseDialog(DLG_TEXT);
        Duty(c.id, c.page);
        ClearBack();
        DrawDuty(c.id, mx, my);
        const char* tooltip = c.tooltip;
        EXPECT_TRUE(ShowsAsDrawn([this, tooltip] { game->DrawUiTextShadowed(X + 270, Y + 380, tooltip, 255, 255, 255); }));
        ClickDuty(c.id, mx, my);
        EXPECT_TRUE(IsOpen(DLG_TEXT));
        EXPECT_EQ(TextOf(0), "page " + std::to_string(c.help));
        game->CloseDialog(c.id);
    }
    // The role dialog: its help, and the page of the duty given.
    game->CloseDialog(DLG_TEXT);
    CDialogBox& role = OpenAt(DLG_CRUSADE_ROLE, 1, X, Y);
    game->DlgBoxClick_CrusadeRoleDlg(X + 215, Y + 300);
    EXPECT_EQ(TextOf(0), "page 813");
    // The given duty leads to the same help as the first page of its own dialog: 803 for the
    // soldier, 805 for the constructor and 808 for the commander.
    for (const auto& [duty, page] : std::vector<std::pair<int, int>>{{1, 803}, {2, 805}, {3, 808}}) {
        game->CloseDialog(DLG_TEXT);
        game->crusadeDuty = duty;
        role.mode = 2;
        game->DlgBoxClick_CrusadeRoleDlg(X + 100, Y + 165);
        EXPECT_EQ(TextOf(0), "page " + std::to_string(page)) << duty;
        EXPECT_TRUE(IsOpen(DLG_CRUSADE_ROLE));
    }
}

}  // namespace
