// Mouse input on the dialogs: the route table, hit tests, left and right presses, the press
// protocol with clicks, double clicks and drags driven by the scripted mouse, item drops and the
// drawing pass.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "core/lobby_fixture.h"
#include "platform/sprite.h"
#include "ui/dialog_mouse.h"
#include "ui/dialog_routes.h"

namespace {

// Most tests drive whole frames through Step, so polling, hit testing and the press state run
// together. Tests of a single stage call DialogMouseDown or a Dispatch method directly and set the
// drag fields by hand where a stage expects them. The left button state seen here is 0 when idle,
// 1 after a press outside the dialogs, 2 while a dialog is pressed and 3 while dragging.
class DialogInputTest : public LobbyTest {
protected:
    // The base set-up runs first because the other two lines use the game object. The frame time
    // starts on the host clock, which the tests move by hand with AdvanceClock.
    void SetUp() override {
        LobbyTest::SetUp();
        game->PlacePanelDialogs();
        game->gameFrameTime = host::timeGetTime();
    }
    void Open(int id, int mode = 0) { game->OpenDialog(id, static_cast<int8_t>(mode), 0, 0, nullptr); }
    // Writes the position straight into the dialog. The tests call it before Open and rely on
    // opening to keep these coordinates.
    void Place(int id, int x, int y) {
        game->dialogs[id].x = static_cast<int16_t>(x);
        game->dialogs[id].y = static_cast<int16_t>(y);
    }
    // One frame of the press protocol: the buttons as given, the cursor moved to (x, y) first.
    int Step(int x, int y, bool left, bool right = false, int heldGoesToWorld = 0) {
        // Move takes a distance, not a position, so the current cursor is subtracted: going from
        // (500, 200) to (504, 200) moves by (4, 0).
        Host().mouse.Move(x - game->mouseInput.cursorX, y - game->mouseInput.cursorY);
        Host().mouse.SetButton(0, left);
        Host().mouse.SetButton(1, right);
        int16_t mx = 0, my = 0, wheel = 0;
        uint8_t l = 0, r = 0;
        game->mouseInput.PollMouse(&mx, &my, &wheel, &l, &r);
        // The frame time is read anew in each step, so an AdvanceClock between two steps is what
        // the 300 ms limits measure.
        game->gameFrameTime = host::timeGetTime();
        // The polled wheel value is not passed on; the tests look at mouseInput.wheelDelta
        // instead.
        return game->HandleDialogMouse(mx, my, l, r, heldGoesToWorld);
    }
    // Pressed and released at (x, y); the wheel memory shows whether the release was a click
    // (which clears it) or a double click (which does not).
    bool ReleaseWasClick(int x, int y) {
        Step(x, y, true);
        // The marker is planted between press and release, so a cleared value can only come from
        // the release step.
        game->mouseInput.wheelDelta = 120;
        Step(x, y, false);
        return game->mouseInput.wheelDelta == 0;
    }
};

// The handler kinds of every dialog: drawer arguments (- none, 0 none given, c cursor, w wheel,
// b button, a both), click, double click, drop (- none, 0 none given, c cursor, x cursor x) and
// press handler.
TEST_F(DialogInputTest, RouteTableFollowsTheHandlerTable) {
    struct Row {
        int id;
        char draw;
        bool click, dblClick;
        char drop;
        bool press, drags;
        RightPress right;
    };
    using RP = RightPress;
    // Row 9, for example, reads: drawn with the button argument, no click handler, a double click
    // handler, no drop, no press handler, can be dragged, closed by a right press. Ids left out of
    // the table are probed separately below.
    const Row rows[] = {
        {1, 'c', true, true, '0', true, true, RP::Closes},        {2, 'c', true, true, 'c', true, true, RP::Closes},
        {3, 'w', true, false, '-', false, true, RP::Closes},      {4, 'c', true, false, '-', false, true, RP::Closes},
        {5, '-', true, false, '-', false, true, RP::Stays},       {6, 'c', true, false, '-', false, true, RP::Stays},
        {7, 'c', true, false, '-', false, true, RP::Closes},      {8, 'c', true, false, '-', false, true, RP::Stays},
        {9, 'b', false, true, '-', false, true, RP::Closes},      {10, 'a', false, false, '-', false, true, RP::Closes},
        {11, 'a', true, false, '-', false, true, RP::Closes},     {12, 'c', true, false, '-', false, true, RP::Stays},
        {13, 'c', true, false, '-', false, true, RP::Closes},     {14, 'a', true, false, 'c', false, true, RP::Closes},
        {15, 'a', true, false, '-', false, true, RP::Closes},     {16, 'w', true, false, '-', false, true, RP::Closes},
        {17, '0', false, false, '-', false, true, RP::Closes},    {18, 'a', true, false, '-', false, true, RP::Closes},
        {19, 'b', true, false, '-', false, true, RP::Closes},     {20, 'c', true, false, '-', false, true, RP::Closes},
        {21, 'b', true, false, '-', false, true, RP::Closes},     {22, '0', false, false, '-', false, true, RP::Closes},
        {23, 'c', true, false, '-', false, true, RP::StaysFromMode3}, {24, 'c', true, false, '-', false, true, RP::Stays},
        {25, 'c', true, false, '-', false, true, RP::Closes},     {26, 'a', true, false, '0', true, true, RP::Closes},
        {27, 'c', true, false, 'c', false, true, RP::Stays},      {28, 'c', true, false, '-', false, true, RP::Closes},
        {29, '0', false, false, '-', false, true, RP::Closes},    {30, 'c', true, false, 'c', false, true, RP::Closes},
        {31, 'c', true, false, 'c', false, true, RP::Closes},     {32, 'c', true, false, '-', false, true, RP::StaysInModes1And3},
        {33, 'c', true, false, '-', false, true, RP::Stays},      {34, 'c', true, false, '0', false, true, RP::ClosesOnlyInMode2},
        {35, 'c', true, false, '-', false, true, RP::Closes},     {36, 'c', true, false, '-', false, true, RP::Closes},
        {37, 'c', true, false, '-', false, true, RP::Closes},     {38, 'c', true, false, '-', false, true, RP::Closes},
        {39, '-', false, false, '-', false, false, RP::Closes},   {40, 'c', true, false, '0', false, true, RP::Closes},
        {41, 'c', true, false, '-', false, true, RP::Closes},     {42, 'c', true, false, '-', false, true, RP::Closes},
        {50, 'c', true, false, '-', false, true, RP::Closes},     {51, 'c', true, false, '-', false, true, RP::Closes},
        {55, 'c', true, false, '-', false, false, RP::Closes},    {56, 'c', true, false, 'x', false, false, RP::Closes},
        {57, 'c', true, false, '-', false, false, RP::Closes},
    };
    // The letters are indexed by the variant's alternative number, so their order must match the
    // order of alternatives in DialogDrawer: index 0 gives '-', index 3 gives 'w'. Reordering the
    // variant without this string makes the rows fail. The drop string below works the same way.
    auto drawKind = [](const DialogDrawer& d) { return "-0cwba"[d.index()]; };
    auto dropKind = [](const DialogDropper& d) { return "-0cx"[d.index()]; };
    for (const Row& r : rows) {
        const DialogRoute& route = DialogRouteFor(r.id);
        // Compares the route's own id with the one asked for, which catches a row stored in the
        // wrong place even when its handlers happen to look alike.
        EXPECT_EQ(route.id, r.id);
        EXPECT_EQ(drawKind(route.draw), r.draw) << r.id;
        EXPECT_EQ(route.click != nullptr, r.click) << r.id;
        EXPECT_EQ(route.dblClick != nullptr, r.dblClick) << r.id;
        EXPECT_EQ(dropKind(route.drop), r.drop) << r.id;
        EXPECT_EQ(route.press != nullptr, r.press) << r.id;
        EXPECT_EQ(route.drags, r.drags) << r.id;
        EXPECT_EQ(route.rightPress, r.right) << r.id;
    }
    // Gaps between the ids and values out of range, such as -1 and 255, must still yield a usable
    // route: one with an empty drawer, no click handler and no dragging.
    for (int id : {0, 43, 49, 52, 54, 58, 60, 61, -1, 255}) {
        const DialogRoute& route = DialogRouteFor(id);
        EXPECT_EQ(route.draw.index(), 0u) << id;
        EXPECT_EQ(route.click, nullptr) << id;
        EXPECT_FALSE(route.drags) << id;
    }
    // The handlers are the dialogs' own.
    EXPECT_EQ(std::get<DrawWithWheel>(DialogRouteFor(3).draw).handler, &CGame::DlgBoxDraw_MagicDlg);
    EXPECT_EQ(DialogRouteFor(26).click, &CGame::DlgBoxClick_SkillDlg);
    EXPECT_EQ(DialogRouteFor(26).press, &CGame::DlgBoxPress_SkillDlg);
    // std::get throws when the variant holds another alternative, so this line checks the kind of
    // drop as well as the handler.
    EXPECT_EQ(std::get<DropAtCursorX>(DialogRouteFor(56).drop).handler, &CGame::DlgBoxDrop_ItemFusionDlg);
    EXPECT_EQ(std::get<DrawPlain>(DialogRouteFor(29).draw).handler, &CGame::DlgBoxDraw_GaugePanelDlg);
    EXPECT_EQ(DialogRouteFor(9).dblClick, &CGame::DlgBoxDblClick_GuideMapDlg);
}

// A left press counts on the border too, while clicks and double clicks need a point strictly
// inside. Here the dialog spans x 417 to 675 and y 117 to 456, so (675, 456) can be pressed but
// not clicked, and (674, 455) is the last pixel that can be clicked.
TEST_F(DialogInputTest, PressOnTheEdgeIsTakenButItsReleaseIsNoClick) {
    Open(DLG_CITY_HALL);  // 417, 117, 258 x 339
    EXPECT_EQ(game->DialogMouseDown(417 + 258, 117 + 339, 1), 1);
    EXPECT_EQ(game->dragKind, 1);
    EXPECT_EQ(game->dragId, DLG_CITY_HALL);
    EXPECT_EQ(game->pressX, 675);
    // The grab offset is the press point minus the dialog's corner: 675 - 417 = 258 and 456 - 117
    // = 339.
    EXPECT_EQ(game->grabOffsetX, 258);
    EXPECT_EQ(game->grabOffsetY, 339);
    EXPECT_EQ(game->DispatchDialogClick(417 + 258, 117 + 339), 0);
    EXPECT_EQ(game->DispatchDialogClick(417 + 257, 117 + 338), 1);
    EXPECT_EQ(game->DispatchDialogDblClick(417, 200), 0);
    EXPECT_EQ(game->DispatchDialogDblClick(418, 200), 1);  // no handler, still a dialog
    // One pixel left of the border, so even the wider press test misses.
    EXPECT_EQ(game->DialogMouseDown(416, 200, 1), 0);
    EXPECT_EQ(game->DialogMouseDown(500, 200, 3), 0);  // no such button
}

TEST_F(DialogInputTest, TheLastPressedOrOpenedDialogAndThePanelsWin) {
    Open(DLG_GUILD_HALL);  // same rectangle as the city hall
    Open(DLG_CITY_HALL);
    // The point lies in both dialogs, so only the order of opening decides.
    EXPECT_EQ(game->DialogMouseDown(500, 200, 1), 1);
    EXPECT_EQ(game->dragId, DLG_CITY_HALL);
    // The guide map under the icon bar: the bar is hit first.
    Place(DLG_GUIDE_MAP, 0, 500);
    Open(DLG_GUIDE_MAP);
    // The map reaches from y 500 to 628 and the bar starts at 548, so (50, 560) is on both. The
    // map was opened later and still loses.
    EXPECT_EQ(game->DialogMouseDown(50, 560, 1), 1);
    EXPECT_EQ(game->dragId, DLG_ICON_PANEL);
    // A press on the bar makes it the top dialog until another is pressed or opened.
    EXPECT_EQ(game->GetTopDialog(), DLG_ICON_PANEL);
    // Slot 59 of the order is the top end, the one GetTopDialog agrees with.
    EXPECT_EQ(game->dialogOrder[59], DLG_ICON_PANEL);
    Open(DLG_GUILD_HALL);
    EXPECT_EQ(game->GetTopDialog(), DLG_GUILD_HALL);
    // The gauge panel is still hit while its flag is cleared.
    game->CloseDialog(DLG_GAUGE_PANEL);
    EXPECT_EQ(game->DialogMouseDown(10, 440, 1), 1);
    EXPECT_EQ(game->dragId, DLG_GAUGE_PANEL);
}

TEST_F(DialogInputTest, PressingSomeDialogsEndsTheChatLine) {
    struct Case {
        int id;
        bool ends;
    } cases[] = {{DLG_INVENTORY, true}, {DLG_CHARACTER, true}, {DLG_MAGIC, false},
                 {DLG_SKILL_LIST, false}, {DLG_SYSTEM_MENU, false}, {DLG_EXCHANGE_CONFIRM, false}};
    for (const Case& c : cases) {
        Open(c.id);
        const CDialogBox& box = game->dialogs[c.id];
        // Started again for every row, because a press in an earlier row may have ended the entry.
        game->BeginTextInput(10, 400, 64, game->chatInput);
        EXPECT_EQ(game->DialogMouseDown(box.x + 5, box.y + 5, 1), 1) << c.id;
        EXPECT_EQ(game->inputActive, c.ends ? 0 : 1) << c.id;
        game->CloseDialog(c.id);
    }
}

// A press in a scroll strip returns -1, sets scrollGrab and starts no drag; elsewhere on the
// dialog it returns 1 and sets dragKind to 1. The points sit on the strip limits: dialog 10 takes
// x 340 but not 339, and dialog 19 takes y 122 to 155 but neither 121 nor 156. Dialog 11 is tried
// in two modes, as its strip does not count in mode 1.
TEST_F(DialogInputTest, ScrollStripsHoldThePressInsteadOfADrag) {
    struct Case {
        int id, mode, x, y;  // the point relative to the dialog
        bool inStrip;
    } cases[] = {
        {10, 0, 340, 22, true},  {10, 0, 360, 138, true}, {10, 0, 339, 50, false}, {11, 0, 250, 330, true},
        {11, 1, 250, 100, false}, {14, 0, 240, 40, true},  {14, 0, 250, 321, false}, {15, 0, 258, 320, true},
        {18, 0, 245, 100, true},  {21, 0, 245, 100, true}, {19, 0, 126, 122, true},  {19, 0, 238, 155, true},
        {19, 0, 200, 121, false}, {19, 0, 200, 156, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.x << "," << c.y);
        Open(c.id);
        CDialogBox& box = game->dialogs[c.id];
        box.mode = static_cast<int8_t>(c.mode);
        // Both fields outlive a row. An ordinary press, such as the one at (339, 50), leaves
        // dragKind at 1, which would spoil the zero expected from a strip press in the next row.
        box.scrollGrab = 0;
        game->dragKind = 0;
        EXPECT_EQ(game->DialogMouseDown(box.x + c.x, box.y + c.y, 1), c.inStrip ? -1 : 1);
        EXPECT_EQ(box.scrollGrab, c.inStrip ? 1 : 0);
        EXPECT_EQ(game->dragKind, c.inStrip ? 0 : 1);
        // While the bar is held every press on the dialog stays with it.
        box.scrollGrab = 1;
        // The point (5, 5) is far from every strip listed, so the -1 comes from the held bar
        // alone.
        EXPECT_EQ(game->DialogMouseDown(box.x + 5, box.y + 5, 1), -1);
        box.scrollGrab = 0;
        game->CloseDialog(c.id);
    }
}

// A press on these dialogs is taken and brings them to the top, but it must also reset the drag
// fields. If old values stayed, moving the mouse would drag the dialog they name.
TEST_F(DialogInputTest, DialogsThatNeverDrag) {
    for (int id : {DLG_NPC_CONTEXT, DLG_SETTINGS, DLG_ITEM_FUSION, DLG_SERVER_PANEL}) {
        Open(id);
        // Left by a click on another dialog, which ends with the drag state set.
        game->dragKind = 1;
        game->dragId = DLG_CITY_HALL;
        const CDialogBox& box = game->dialogs[id];
        EXPECT_EQ(game->DialogMouseDown(box.x + 5, box.y + 5, 1), 1) << id;
        EXPECT_EQ(game->dragKind, 0) << id;
        EXPECT_EQ(game->dragId, 0) << id;
        EXPECT_EQ(game->GetTopDialog(), id);
        game->CloseDialog(id);
    }
}

TEST_F(DialogInputTest, PressOnAFixedDialogAfterAClickMovesNoOtherDialog) {
    Open(DLG_CITY_HALL);
    const CDialogBox& hall = game->dialogs[DLG_CITY_HALL];
    const int hallX = hall.x, hallY = hall.y;
    Step(hallX + 20, hallY + 20, true);
    Step(hallX + 20, hallY + 20, false);  // a click: the drag state stays set
    Open(DLG_SETTINGS);
    const CDialogBox& fixed = game->dialogs[DLG_SETTINGS];
    const int x = fixed.x + 5, y = fixed.y + 5;
    // The press has to miss the hall. Otherwise a moved hall could be blamed on the new press and
    // not on drag state left by the click, so the test stops here if the layout ever makes the two
    // overlap.
    ASSERT_FALSE(x >= hallX && x < hallX + hall.width && y >= hallY && y < hallY + hall.height);
    Step(x, y, true);
    // Two held frames are needed: the first one past the 3 pixel limit would only start a drag,
    // and the second would move the dialog.
    Step(x + 30, y + 30, true);
    Step(x + 60, y + 60, true);
    Step(x + 60, y + 60, false);
    EXPECT_EQ(hall.x, hallX);
    EXPECT_EQ(hall.y, hallY);
}

TEST_F(DialogInputTest, RightPressClosesByDialogAndMode) {
    // Rules that depend on the mode are tried on both sides: the item upgrade closes in mode 2 but
    // not in 0 or 5, sell and repair closes in 2 but not in 3 or 5, and the party dialog closes in
    // 2 and 8 but not in 1 or 3.
    struct Case {
        int id, mode;
        bool closes;
    } cases[] = {{DLG_CITY_HALL, 0, true}, {DLG_SPARE_NOTICE, 0, false}, {DLG_BATTLE_AREA, 0, false},
                 {DLG_GUILD_NOTICE, 0, false}, {DLG_LEVEL_UP, 0, false},   {DLG_FISHING, 0, false},
                 {DLG_EXCHANGE, 0, false},     {DLG_CRUSADE_ROLE, 0, false}, {DLG_ITEM_UPGRADE, 0, false},
                 {DLG_ITEM_UPGRADE, 5, false}, {DLG_ITEM_UPGRADE, 2, true},
                 {DLG_SELL_REPAIR, 2, true},   {DLG_SELL_REPAIR, 3, false}, {DLG_SELL_REPAIR, 5, false},
                 {DLG_PARTY, 1, false},        {DLG_PARTY, 3, false},       {DLG_PARTY, 2, true},
                 {DLG_PARTY, 8, true},         {DLG_SETTINGS, 0, true},     {DLG_QUANTITY, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " mode " << c.mode);
        game->hp = 1;
        game->isCitizen = 1;
        Open(c.id);
        CDialogBox& box = game->dialogs[c.id];
        box.mode = static_cast<int8_t>(c.mode);
        // Right presses on dialogs count only once every 300 ms, so without this step the rows
        // after the first would be refused as too soon.
        host::AdvanceClock(300);
        game->gameFrameTime = host::timeGetTime();
        EXPECT_EQ(game->DialogMouseDown(box.x + 1, box.y + 1, 2), 1);
        EXPECT_EQ(game->dialogEnabled[c.id], c.closes ? 0 : 1);
        // The time is stamped even when the dialog stays open, so a press that closes nothing also
        // starts the 300 ms wait.
        EXPECT_EQ(game->lastDialogRightPress, game->gameFrameTime);
        game->dialogs[c.id].mode = 0;
        game->CloseDialog(c.id);
    }
    // The border is not the dialog's; outside every dialog the press is not used.
    Open(DLG_CITY_HALL);
    // Waiting out the limit first makes sure that the refusal below comes from the border and not
    // from the timing.
    host::AdvanceClock(300);
    game->gameFrameTime = host::timeGetTime();
    EXPECT_EQ(game->DialogMouseDown(417, 200, 2), 0);
    EXPECT_EQ(game->dialogEnabled[DLG_CITY_HALL], 1);
}

// The right button stays down across these steps, so each frame counts as another press once the
// wait is over. The dialogs share the point (500, 200) and close from the top down, last opened
// first.
TEST_F(DialogInputTest, RightHeldClosesStackedDialogsOneEvery300Ms) {
    for (int id : {DLG_CITY_HALL, DLG_GUILD_HALL, DLG_SKILL_LIST}) Open(id);
    host::AdvanceClock(1000);
    EXPECT_EQ(Step(500, 200, false, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->dialogEnabled[DLG_SKILL_LIST], 0);
    host::AdvanceClock(299);
    EXPECT_EQ(Step(500, 200, false, true), DIALOG_MOUSE_WORLD);  // too soon: the world gets it
    EXPECT_EQ(game->dialogEnabled[DLG_GUILD_HALL], 1);
    // 299 + 1 = 300 ms since the press that closed the skill list, and exactly 300 is enough. It
    // also shows that the refused press did not restart the wait.
    host::AdvanceClock(1);
    EXPECT_EQ(Step(500, 200, false, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->dialogEnabled[DLG_GUILD_HALL], 0);
    host::AdvanceClock(300);
    Step(500, 200, false, true);
    EXPECT_EQ(game->dialogEnabled[DLG_CITY_HALL], 0);
    // Over the exchange nothing closes, but the press is still used up.
    Open(DLG_EXCHANGE);
    host::AdvanceClock(300);
    EXPECT_EQ(Step(300, 200, false, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->dialogEnabled[DLG_EXCHANGE], 1);
    // Closing the icon bar clears only its flag.
    Open(DLG_ICON_PANEL);
    host::AdvanceClock(300);
    EXPECT_EQ(Step(20, 580, false, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->dialogEnabled[DLG_ICON_PANEL], 0);
    EXPECT_EQ(game->dialogOrder[59], DLG_ICON_PANEL);
    host::AdvanceClock(300);
    // The bar keeps its place in the order after its flag is cleared, so a second press is still
    // used up by it and does not reach the world.
    EXPECT_EQ(Step(20, 580, false, true), DIALOG_MOUSE_DONE);
}

TEST_F(DialogInputTest, PressOutsideAndIdleFramesGoToTheWorld) {
    EXPECT_EQ(Step(100, 100, false), DIALOG_MOUSE_WORLD);
    // Only the first frame of a press outside reports it. State 1 then marks the button as already
    // seen, so held frames return the plain world result until the release brings the state back
    // to 0.
    EXPECT_EQ(Step(100, 100, true), DIALOG_MOUSE_PRESSED_OUTSIDE);
    EXPECT_EQ(game->leftButtonState, 1);
    EXPECT_EQ(Step(100, 100, true), DIALOG_MOUSE_WORLD);
    EXPECT_EQ(game->leftButtonState, 1);
    EXPECT_EQ(Step(100, 100, false), DIALOG_MOUSE_WORLD);
    EXPECT_EQ(game->leftButtonState, 0);
    // A held scroll bar keeps the state idle and repeats the press every frame.
    Open(DLG_CHAT_LOG);
    const CDialogBox& log = game->dialogs[DLG_CHAT_LOG];
    EXPECT_EQ(Step(log.x + 350, log.y + 50, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->leftButtonState, 0);
    // With the state left at 0, this held frame is treated as a new press, which is how the bar
    // can follow the cursor.
    EXPECT_EQ(Step(log.x + 350, log.y + 80, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(log.scrollGrab, 1);
    // A value outside the known states falls through to the world result instead of being handled
    // as a press.
    game->leftButtonState = 7;
    EXPECT_EQ(Step(100, 100, true), DIALOG_MOUSE_WORLD);
}

// A release is a double click when it comes less than 300 ms after the last one on the very same
// pixel; otherwise it is a click.
TEST_F(DialogInputTest, ReleasesAreClicksOrDoubleClicks) {
    Open(DLG_CITY_HALL);
    EXPECT_TRUE(ReleaseWasClick(500, 200));
    EXPECT_EQ(game->lastClickX, 500);
    EXPECT_EQ(game->lastClickY, 200);
    EXPECT_EQ(game->lastClickTime, host::timeGetTime());
    host::AdvanceClock(299);
    EXPECT_FALSE(ReleaseWasClick(500, 200));  // a double click
    // This release is 598 ms after the first click but 299 after the double click, so a double
    // click must store its time as well.
    host::AdvanceClock(299);
    EXPECT_FALSE(ReleaseWasClick(500, 200));  // counted from the last release
    // Exactly 300 ms is already too late for a double click.
    host::AdvanceClock(300);
    EXPECT_TRUE(ReleaseWasClick(500, 200));
    host::AdvanceClock(10);
    EXPECT_TRUE(ReleaseWasClick(501, 200));  // another pixel
    EXPECT_EQ(game->leftButtonState, 0);
    // The stat dialogs take every release as a click.
    for (int id : {DLG_LEVEL_UP, DLG_MAJESTIC_STAT}) {
        Open(id);
        const CDialogBox& box = game->dialogs[id];
        EXPECT_TRUE(ReleaseWasClick(box.x + 20, box.y + 20)) << id;
        host::AdvanceClock(50);
        // Same pixel and only 50 ms later, which on other dialogs would be a double click.
        EXPECT_TRUE(ReleaseWasClick(box.x + 20, box.y + 20)) << id;
        game->CloseDialog(id);
    }
}

TEST_F(DialogInputTest, MovingMoreThanThreePixelsDragsTheDialog) {
    Open(DLG_CITY_HALL);
    CDialogBox& box = game->dialogs[DLG_CITY_HALL];
    EXPECT_EQ(Step(500, 200, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->leftButtonState, 2);
    EXPECT_EQ(Step(503, 197, true), DIALOG_MOUSE_HELD);  // 3 px: still a press
    EXPECT_EQ(game->leftButtonState, 2);
    // Four pixels in one direction are enough, even with no movement in the other.
    EXPECT_EQ(Step(504, 200, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->leftButtonState, 3);
    EXPECT_EQ(box.x, 417);  // the first drag frame only starts it
    // The move is measured from the press at (500, 200), not from (504, 200) where the drag began:
    // 417 + 40 = 457 and 117 + 60 = 177. The pixels spent on starting the drag are not lost.
    EXPECT_EQ(Step(540, 260, true), DIALOG_MOUSE_HELD);
    EXPECT_EQ(box.x, 457);
    EXPECT_EQ(box.y, 177);
    EXPECT_EQ(game->pressX, 540);
    game->mouseInput.wheelDelta = 120;
    EXPECT_EQ(Step(540, 260, false), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->mouseInput.wheelDelta, 120) << "the end of a drag is no click";
    EXPECT_EQ(game->leftButtonState, 0);
    EXPECT_EQ(game->dragKind, 0);
    EXPECT_EQ(game->dragId, 0);
    // A press moved within 3 px and released is a click.
    Step(540, 260, true);
    // Three pixels in both directions at once still count as no movement, since the limit applies
    // to each axis by itself.
    Step(537, 263, true);
    game->mouseInput.wheelDelta = 120;
    Step(537, 263, false);
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
}

TEST_F(DialogInputTest, OnATeleportCellHeldFramesGoToTheWorld) {
    Open(DLG_CITY_HALL);
    Step(500, 200, true);
    // The cursor is 20 pixels from the press, enough for a drag, but with the flag set the state
    // stays at 2 and the drag can still start in a later frame.
    EXPECT_EQ(Step(520, 220, true, false, 1), DIALOG_MOUSE_WORLD);
    EXPECT_EQ(game->leftButtonState, 2);
    Step(520, 220, true);  // now a drag starts
    EXPECT_EQ(Step(540, 240, true, false, 1), DIALOG_MOUSE_WORLD);
    // The flag also holds back a drag that is already running, so the dialog has not followed the
    // cursor.
    EXPECT_EQ(game->dialogs[DLG_CITY_HALL].x, 417);
    Step(540, 240, false);
}

TEST_F(DialogInputTest, TheIconBarIsNeverMoved) {
    EXPECT_EQ(Step(400, 570, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->dragId, DLG_ICON_PANEL);
    // The 20 pixel move would start a drag on another dialog. Here the press is dropped and the
    // state returns to 0, not 3.
    EXPECT_EQ(Step(420, 580, true), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->leftButtonState, 0);
    EXPECT_EQ(Step(440, 590, true), DIALOG_MOUSE_DONE);  // the held button presses it again
    EXPECT_EQ(game->leftButtonState, 2);
    EXPECT_EQ(game->dialogs[DLG_ICON_PANEL].x, 0);
    EXPECT_EQ(game->dialogs[DLG_ICON_PANEL].y, 548);
}

// The screen halves meet at x 400 and y 273. A release at 399 snaps to 0 and one at 400 to 799 -
// 128 = 671; vertically 272 gives 0 and 273 gives 547 - 128 = 419. The cursor decides, not the
// map: grabbed 10 pixels in and released at (399, 272), the map's corner is at (389, 262) and its
// centre in the other half, yet it goes to (0, 0).
TEST_F(DialogInputTest, TheGuideMapSnapsToTheEdgesOfTheCursorsHalf) {
    struct Case {
        int releaseX, releaseY, x, y;
    } cases[] = {{399, 272, 0, 0}, {400, 273, 799 - 128, 547 - 128}, {100, 500, 0, 547 - 128}, {700, 10, 671, 0}};
    for (const Case& c : cases) {
        Place(DLG_GUIDE_MAP, 300, 200);
        Open(DLG_GUIDE_MAP);
        Step(310, 210, true);
        // The same point is sent twice because the first frame only starts the drag and the second
        // moves the map.
        Step(c.releaseX, c.releaseY, true);
        Step(c.releaseX, c.releaseY, true);
        Step(c.releaseX, c.releaseY, false);
        EXPECT_EQ(game->dialogs[DLG_GUIDE_MAP].x, c.x) << c.releaseX << "," << c.releaseY;
        EXPECT_EQ(game->dialogs[DLG_GUIDE_MAP].y, c.y) << c.releaseX << "," << c.releaseY;
    }
}

// While such a dialog is dragged its mode is 20 and the text entry is closed. The release restores
// mode 1 and opens the entry again with the same buffer and length at the dialog's new place.
TEST_F(DialogInputTest, TextEntriesPauseWhileDragged) {
    struct Case {
        int id, inputX, inputY, length;
        char* buffer;
    } cases[] = {{DLG_QUANTITY, 40, 57, 11, game->quantityText}, {DLG_GUILD_HALL, 75, 140, 21, game->guildName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Place(c.id, 100, 100);
        Open(c.id);
        CDialogBox& box = game->dialogs[c.id];
        box.mode = 1;
        // Started at (0, 0), so the coordinates checked at the end can only have been worked out
        // from the moved dialog.
        game->BeginTextInput(0, 0, static_cast<uint8_t>(c.length), c.buffer);
        Step(110, 110, true);
        Step(130, 140, true);
        EXPECT_EQ(box.mode, 20);
        EXPECT_EQ(game->inputActive, 0);
        Step(150, 160, true);
        Step(150, 160, false);
        EXPECT_EQ(box.mode, 1);
        EXPECT_EQ(game->inputActive, 1);
        EXPECT_EQ(game->inputTarget, c.buffer);
        // The dialog moved by (40, 50) from (100, 100) to (140, 150), so the quantity entry lands
        // at (180, 207) and the guild name at (215, 290).
        EXPECT_EQ(game->inputX, 140 + c.inputX);
        EXPECT_EQ(game->inputY, 150 + c.inputY);
        EXPECT_EQ(game->inputMaxLength, c.length);
        game->FinishTextInput();
        box.mode = 0;
        game->CloseDialog(c.id);
    }
}

TEST_F(DialogInputTest, HeldItemsDropOnTheDialogUnderTheCursorOrTheWorld) {
    Open(DLG_SELL_LIST);  // 250, 130, 258 x 339
    Open(DLG_CITY_HALL);  // 417, 117: over the sell list's right part
    // Released over a dialog: brought to the top, taken.
    game->dragKind = 2;
    game->dragId = 4;
    // The city hall starts at x 417, so (300, 200) lies on the sell list alone, which is below it
    // in the order until this drop raises it.
    EXPECT_EQ(game->DispatchDialogItemDrop(300, 200), 1);
    EXPECT_EQ(game->GetTopDialog(), DLG_SELL_LIST);
    EXPECT_EQ(game->DispatchDialogItemDrop(600, 200), 1);  // no drop handler: still taken
    EXPECT_EQ(game->GetTopDialog(), DLG_CITY_HALL);
    // Drops use the strict test as clicks do, so x 250, the sell list's left border, does not
    // count.
    EXPECT_EQ(game->DispatchDialogItemDrop(250, 200), 0);  // the border belongs to the world
    EXPECT_EQ(game->DispatchDialogItemDrop(100, 100), 0);

    // A drag of the item, released: the drop and the hand emptied.
    game->leftButtonState = 3;
    game->dragKind = 2;
    game->dragId = 4;
    EXPECT_EQ(Step(300, 200, false), DIALOG_MOUSE_DONE);
    EXPECT_EQ(game->GetTopDialog(), DLG_SELL_LIST);
    EXPECT_EQ(game->dragKind, 0);
    EXPECT_EQ(game->dragId, 0);
    EXPECT_EQ(game->leftButtonState, 0);

    // Pressed and released without moving: a click, then the drop at the same point.
    Step(600, 210, true);
    EXPECT_EQ(game->dragId, DLG_CITY_HALL);
    game->dragKind = 2;  // as the item pick of a press handler leaves it
    game->dragId = 4;
    game->mouseInput.wheelDelta = 120;
    // One release does both jobs: the click is seen in the cleared wheel and the stored position,
    // the drop in the emptied drag fields. The click must not clear the held item before the drop
    // has used it.
    Step(600, 210, false);
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
    EXPECT_EQ(game->lastClickX, 600);
    EXPECT_EQ(game->dragKind, 0);
    EXPECT_EQ(game->leftButtonState, 0);
}

TEST_F(DialogInputTest, DrawingClearsTheWheelExceptForAnObserver) {
    Open(DLG_CITY_HALL);
    game->mouseInput.wheelDelta = 120;
    game->observerMode = 1;
    game->DrawDialogs(0, 0, 120, 0);
    EXPECT_EQ(game->mouseInput.wheelDelta, 120);
    game->observerMode = 0;
    game->DrawDialogs(0, 0, 120, 0);
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
    // The id is put in the middle of the order, so the pass has to step over it and go on. Nothing
    // is compared afterwards; the test only needs the call to return.
    game->dialogOrder[5] = 200;  // an id no dialog has is skipped
    game->DrawDialogs(0, 0, 0, 0);
}

TEST_F(DialogInputTest, SpecialAttackCounterOverTheIconBar) {
    PutSprite(64, 4);
    PutSprite(30, 90, 3, 3);
    // Adds d to each channel of a 5-6-5 colour and keeps it between 1 and the channel's maximum.
    // With d = 10, pure red (31, 0, 0) becomes (31, 10, 10).
    auto tinted = [](uint16_t c, int d) {
        const int r = std::clamp((c >> 11) + d, 1, 31), g = std::clamp(((c >> 5) & 63) + d, 1, 63),
                  b = std::clamp((c & 31) + d, 1, 31);
        return static_cast<uint16_t>(r << 11 | g << 5 | b);
    };
    // The mastery has to be set for the skill of the current weapon, as that is the one the
    // counter depends on.
    const int skill = game->SkillForWeapon();
    // With no attacks left nothing is drawn. At mastery 100 the number is outlined, and the glow
    // needs Alt held as well; at 99 the number is plain even with Alt.
    struct Case {
        int attacks, mastery, alt;
        bool glow, outlined, plain;
    } cases[] = {{0, 100, 1, false, false, false},
                 {7, 100, 1, true, true, false},
                 {7, 100, 0, false, true, false},
                 {7, 99, 1, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attacks << " " << c.mastery << " " << c.alt);
        // Cleared for each row, so that a glow or digit from the row before cannot pass for a new
        // one.
        game->display.ClearBackBuffer();
        game->superAttacks = c.attacks;
        game->skillMastery[skill] = static_cast<uint8_t>(c.mastery);
        game->altHeld = c.alt;
        game->DrawDialogs(0, 0, 0, 0);
        EXPECT_EQ(Pixel(455, 560), c.glow ? Colour(64, 3) : 0);
        EXPECT_EQ(Pixel(465, 574) == 0xFFFF, c.outlined);  // the '7' in white
        // A character's frame is its code minus 33, so '7' is frame 55 - 33 = 22. Comparing the
        // result with the flag also checks that the plain digit is absent in the other rows.
        EXPECT_EQ(Pixel(465, 574) == tinted(Colour(30, '7' - 33), 10), c.plain);
    }
}

}  // namespace
