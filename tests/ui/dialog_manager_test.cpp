// Opening and closing dialogs: the draw order and the top dialog, the pull back onto the screen,
// the set-up each dialog runs when it opens and the release when it closes.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "content_writer.h"
#include "core/entry.h"
#include "core/item.h"
#include "core/message_ids.h"
#include "core/xsocket.h"
#include "kit/fake_sockets.h"
#include "kit/game_fixture.h"
#include "platform/msg.h"

namespace {

// Opens and closes dialogs on a real game object and compares the resulting order, dialog records,
// item marks and text input with tables of expected values. Slots 0 to 58 of the draw order hold
// the placed dialogs from bottom to top, and slots 59 and 60 hold the two fixed panels. Most tests
// walk a table and call Fresh() per case, because dialog records and item marks outlive a close
// and would leak into the next case. Set-up cases prepare the game before opening, release cases
// after it. DialogRequestTest adds a fake server connection, so that closing can also be judged by
// the commands it sends.
class DialogManagerTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
        game->PlacePanelDialogs();
    }
    // A new game object in place of the current one.
    void Fresh() {
        // The old game is destroyed, so a reference taken from it earlier, such as a CDialogBox&,
        // dangles after this call. Tests that use Fresh() take their references afterwards. The
        // rest repeats the game part of SetUp, so a case starts in the same state as a test does.
        delete game;
        game = nullptr;
        MakeGame();
        game->PlacePanelDialogs();
    }
    std::vector<int> Order() const {
        std::vector<int> ids;
        // The loop stops at 58 to leave out the fixed panels in 59 and 60. A zero slot counts as
        // empty and is skipped, so a hole between two dialogs does not show in the result; a test
        // that cares about exact slots must read dialogOrder itself.
        for (int i = 0; i <= 58; ++i) {
            if (game->dialogOrder[i]) ids.push_back(game->dialogOrder[i]);
        }
        return ids;
    }
    // The mode travels as an int8_t, so values outside -128 to 127 would not arrive as written. No
    // text is passed, which leaves the dialog's present text in place.
    void Open(int id, int mode = 0, int v1 = 0, int v2 = 0) { game->OpenDialog(id, static_cast<int8_t>(mode), v1, v2, nullptr); }
    // A chat line being typed, to see whether a dialog ends it.
    void TypeChat() { game->BeginTextInput(10, 400, 64, game->chatInput); }
    // The target is compared by address, not by content: the question is which buffer receives the
    // typing, and two buffers with equal text must not be confused.
    bool InputAt(const char* buffer, int x, int y, int length) const {
        return game->inputActive == 1 && game->inputTarget == buffer && game->inputX == x && game->inputY == y &&
               game->inputMaxLength == length;
    }
    void PutBagItem(int slot) {
        delete game->bagItems[slot];
        game->bagItems[slot] = new CItem;
    }
};

TEST_F(DialogManagerTest, OpenAndCloseKeepTheDrawOrder) {
    struct Step {
        char op;  // 'o' open, 'c' close
        int id;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Expected ids from bottom to top. Reopening 2 in the order {2, 3} takes it out of its old
        // place and appends it, giving {3, 2} and not {2, 3, 2}.
        std::vector<int> order;
    } cases[] = {
        {"opened last is on top", {{'o', 2}, {'o', 3}, {'o', 10}}, {2, 3, 10}},
        {"reopening brings to the top", {{'o', 2}, {'o', 3}, {'o', 2}}, {3, 2}},
        {"closing the middle closes the gap", {{'o', 2}, {'o', 3}, {'o', 10}, {'c', 3}}, {2, 10}},
        {"closing the bottom", {{'o', 2}, {'o', 3}, {'o', 10}, {'c', 2}}, {3, 10}},
        {"closing a closed dialog changes nothing", {{'o', 2}, {'c', 3}}, {2}},
        {"ids outside 1..60 are ignored", {{'o', 0}, {'o', 61}, {'o', -4}, {'c', 61}, {'c', -1}}, {}},
        {"a panel pressed is placed a second time", {{'o', 13}, {'o', 30}}, {13, 30}},
    };
    for (const Case& c : cases) {
        Fresh();
        for (const Step& s : c.steps) {
            if (s.op == 'o') Open(s.id);
            else game->CloseDialog(s.id);
        }
        EXPECT_EQ(Order(), c.order) << c.name;
        // With nothing placed, the top dialog is 0 even though the fixed panels still stand in
        // slots 59 and 60, so those two slots do not count for it.
        EXPECT_EQ(game->GetTopDialog(), c.order.empty() ? 0 : c.order.back()) << c.name;
        for (int id : c.order) EXPECT_EQ(game->dialogEnabled[id], 1) << c.name << " " << id;
        EXPECT_EQ(game->dialogOrder[59], DLG_ICON_PANEL) << c.name;
        EXPECT_EQ(game->dialogOrder[60], DLG_GAUGE_PANEL) << c.name;
    }
}

TEST_F(DialogManagerTest, ClosingAPanelLeavesItsFixedEntry) {
    Open(DLG_GUIDE_MAP);
    // The icon panel now has two entries: the fixed one in slot 59 and a second one above the
    // guide map. Closing it must remove only the second and clear the enabled flag, after which
    // the guide map is on top again.
    Open(DLG_ICON_PANEL);
    EXPECT_EQ(game->GetTopDialog(), DLG_ICON_PANEL);
    game->CloseDialog(DLG_ICON_PANEL);
    EXPECT_EQ(game->dialogEnabled[DLG_ICON_PANEL], 0);
    EXPECT_EQ(Order(), std::vector<int>{DLG_GUIDE_MAP});
    EXPECT_EQ(game->dialogOrder[59], DLG_ICON_PANEL);
    EXPECT_EQ(game->GetTopDialog(), DLG_GUIDE_MAP);
}

TEST_F(DialogManagerTest, AFullOrderMarksTheDialogOpenWithoutPlacingIt) {
    // Fills all 59 free slots directly, with id i + 1 in slot i, and sets the matching flags so
    // that both arrays agree. Id 59 ends up on top and no slot is left for 60.
    for (int i = 0; i <= 58; ++i) {
        game->dialogOrder[i] = static_cast<uint8_t>(i + 1);
        game->dialogEnabled[i + 1] = 1;
    }
    Open(60);
    EXPECT_EQ(game->dialogEnabled[60], 1);
    EXPECT_EQ(game->GetTopDialog(), 59);
    for (int i = 0; i <= 58; ++i) EXPECT_EQ(game->dialogOrder[i], i + 1);
    // Closing one makes room again.
    game->CloseDialog(5);
    // Id 5 stood in slot 4, so closing it moves 6 to 59 down one slot each, into 4 to 57. That
    // frees slot 58 for 60, which is placed now although its enabled flag was already set by the
    // first attempt.
    Open(60);
    EXPECT_EQ(game->dialogOrder[58], 60);
    EXPECT_EQ(game->dialogOrder[3], 4);
    EXPECT_EQ(game->dialogOrder[4], 6);
}

TEST_F(DialogManagerTest, AClosedDialogIsPulledBackOntoTheScreen) {
    struct Case {
        // The start position and size, then the position expected after opening. On the left and
        // at the top, at least 10 pixels must stay visible: with width 258, x = -251 shows 7 and
        // moves by 20 to -231, while x = -248 shows exactly 10 and stays. A dialog farther out
        // still gets a single step, so it can remain off the screen.
        int id, x, y, width, height, openX, openY;
    } cases[] = {
        {13, 100, 560, 258, 339, 100, 530},  // dragged low: back to 530
        {13, 100, 521, 258, 339, 100, 530},  // even from just below 520 it moves down to 530
        {13, 100, 520, 258, 339, 100, 520},
        {13, 721, 100, 258, 339, 720, 100},
        {13, -300, 100, 258, 339, -280, 100},  // only one step of 20
        {13, -251, 100, 258, 339, -231, 100},  // 7 px showing is too few
        {13, -248, 100, 258, 339, -248, 100},  // 10 px are enough
        {13, 100, -340, 258, 339, 100, -320},
        {DLG_ICON_PANEL, 900, 900, 799, 52, 900, 900},  // the icon bar is never moved
    };
    for (const Case& c : cases) {
        CDialogBox& box = game->dialogs[c.id];
        box.x = static_cast<int16_t>(c.x);
        box.y = static_cast<int16_t>(c.y);
        box.width = static_cast<int16_t>(c.width);
        box.height = static_cast<int16_t>(c.height);
        Open(c.id);
        EXPECT_EQ(box.x, c.openX) << c.x << "," << c.y;
        EXPECT_EQ(box.y, c.openY) << c.x << "," << c.y;
        // An open dialog opened again stays where it is.
        box.y = 590;
        Open(c.id);
        EXPECT_EQ(box.y, 590);
        // This test keeps one game for all rows, and most rows use dialog 13. Without the close,
        // the next row would open an already open dialog and its position would not be corrected.
        game->CloseDialog(c.id);
    }
}

TEST_F(DialogManagerTest, TextIsCopiedBoundedAndKeptWithoutOne) {
    std::string longText(300, 'x');
    game->OpenDialog(4, 0, 0, 0, longText.c_str());
    // The 300 characters are cut to 127, with the terminator after them.
    EXPECT_EQ(std::strlen(game->dialogs[4].text), 127u);
    game->OpenDialog(4, 0, 0, 0, "name");
    EXPECT_STREQ(game->dialogs[4].text, "name");  // an open dialog takes a new text too
    game->OpenDialog(4, 0, 0, 0, nullptr);
    EXPECT_STREQ(game->dialogs[4].text, "name");
}

TEST_F(DialogManagerTest, GeneralSetUps) {
    // Reset: the text input ends always; mode and view reset only for a closed dialog.
    for (int id : {1, 2, 8, 9, 10, 13, 29, 31, 35, 39, 45, 51, 55, 57}) {
        // The values 5 and 3 differ both from the reset value 0 and from the requested mode 7, so
        // the checks can tell a reset, an untouched field and a stored argument apart.
        game->dialogs[id].mode = 5;
        game->dialogs[id].view = 3;
        TypeChat();
        Open(id, 7);
        EXPECT_EQ(game->dialogs[id].mode, 0) << id;
        EXPECT_EQ(game->dialogs[id].view, 0) << id;
        EXPECT_EQ(game->inputActive, 0) << id;
        // The dialog is open now. Opening it again must leave this mode alone, so that bringing a
        // dialog to the front does not throw the player back to its first page.
        game->dialogs[id].mode = 5;
        Open(id, 7);
        EXPECT_EQ(game->dialogs[id].mode, 5) << id;
    }
    // None: mode, view and the text input are left alone.
    for (int id : {3, 15, 19, 41}) {
        game->dialogs[id].mode = 5;
        game->dialogs[id].view = 3;
        TypeChat();
        Open(id, 7);
        EXPECT_EQ(game->dialogs[id].mode, 5) << id;
        EXPECT_EQ(game->dialogs[id].view, 3) << id;
        EXPECT_EQ(game->inputActive, 1) << id;
    }
    // The mode is the bag index the dialog holds (or the warning's mode), kept while open.
    for (int id : {4, 5, 6}) {
        // For these ids the mode argument ends up in view. The second call passes 9 while the
        // dialog is open and is ignored, so the dialog goes on naming item 7.
        Open(id, 7);
        EXPECT_EQ(game->dialogs[id].view, 7) << id;
        Open(id, 9);
        EXPECT_EQ(game->dialogs[id].view, 7) << id;
    }
}

struct SetUpCase {
    const char* name;
    // Runs on a new game before the dialog opens, to set the state that the opening reads or must
    // overwrite.
    std::function<void(CGame&)> prepare;
    int id, mode, value1, value2;
    std::function<void(CGame&)> check;
};

TEST_F(DialogManagerTest, OwnSetUps) {
    // The shop list and the two text pages must exist as files in the working directory before a
    // case opens a dialog that loads them. The number is what the dialog later asks for: shop list
    // 3, text page 5, and page 500 for the sorcerer's talk.
    ASSERT_TRUE(tools::WriteShopList(".", 3, {{.name = "Dagger", .sprite = 1, .price = 10}}));
    ASSERT_TRUE(tools::WriteTextPage(".", 5, {"first", "second"}));
    ASSERT_TRUE(tools::WriteTextPage(".", 500, {"a", "b", "c"}));
    auto none = [](CGame&) {};
    const SetUpCase cases[] = {
        {"shop loads its list", none, 11, 3, 0, 0,
         [](CGame& g) {
             // A failed ASSERT leaves only this lambda, so the null pointer is not read and the
             // loop still goes on to the next case.
             ASSERT_NE(g.shopItems[0], nullptr);
             EXPECT_STREQ(g.shopItems[0]->name, "Dagger");
             EXPECT_EQ(g.dialogs[11].v[0], 3);
             EXPECT_EQ(g.dialogs[11].mode, 0);
             EXPECT_EQ(g.dialogs[11].v[2], 1);
             EXPECT_EQ(g.dialogs[11].v[17], 1);
         }},
        {"shop without a number", [](CGame& g) { g.dialogs[11].v[0] = 9; }, 11, 0, 0, 0,
         [](CGame& g) {
             // Shop number 0 loads nothing and does not overwrite the number of the last shop,
             // here 9.
             EXPECT_EQ(g.shopItems[0], nullptr);
             EXPECT_EQ(g.dialogs[11].v[0], 9);
         }},
        {"level-up beside the character window",
         [](CGame& g) {
             // The level-up dialog is placed 20 pixels right of and below the character window, so
             // 100, 50 becomes 120, 70. It also copies the free points into its own v[0], which it
             // can then count down apart from statPoints.
             g.dialogs[1].x = 100;
             g.dialogs[1].y = 50;
             g.statPoints = 4;
         },
         12, 0, 0, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[12].x, 120);
             EXPECT_EQ(g.dialogs[12].y, 70);
             EXPECT_EQ(g.dialogs[12].v[0], 4);
         }},
        {"warehouse opens the bag first", [](CGame& g) { g.dialogs[14].mode = 3; }, 14, 5, 0, 0,
         [](CGame& g) {
             // The bag goes in first and takes slot 0, so the warehouse lies above it. The
             // requested mode 5 is not used, and the old mode 3 is reset to 0.
             EXPECT_EQ(g.dialogEnabled[2], 1);
             EXPECT_EQ(g.dialogOrder[0], 2);
             EXPECT_EQ(g.dialogOrder[1], 14);
             EXPECT_EQ(g.dialogs[14].mode, 0);
         }},
        {"magic shop with magic mastery", [](CGame& g) { g.skillMastery[4] = 10; }, 16, 5, 0, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogEnabled[16], 1);
             EXPECT_EQ(g.dialogs[16].mode, 0);
         }},
        {"magic shop without magic mastery opens the sorcerer's talk", none, 16, 5, 0, 0,
         [](CGame& g) {
             // The refused shop is not enabled and the talk dialog opens in its place with page
             // 500. Its v[0] is the number of lines loaded, 3 for the page written above.
             EXPECT_EQ(g.dialogEnabled[16], 0);
             EXPECT_EQ(g.dialogEnabled[21], 1);
             EXPECT_EQ(g.dialogs[21].v[1], 500);
             EXPECT_EQ(g.dialogs[21].v[0], 3);
             EXPECT_EQ(g.GetTopDialog(), 21);
         }},
        {"text page loaded", none, 18, 5, 0, 0,
         [](CGame& g) {
             ASSERT_NE(g.textLines[1], nullptr);
             EXPECT_STREQ(g.textLines[1]->text, "second");
             EXPECT_EQ(g.dialogs[18].mode, 0);
         }},
        {"text page 0 keeps the lines", [](CGame& g) { g.textLines[0] = new CMsg(0, "mine", 0); }, 18, 0, 0, 0,
         [](CGame& g) { EXPECT_STREQ(g.textLines[0]->text, "mine"); }},
        {"npc action", [](CGame& g) { g.dialogs[11].v[3] = 8; }, 20, 5, 11, 2,
         [](CGame& g) {
             // The two values go into v[0] and v[1] in the order they are passed. Opening also
             // clears v[3] of the shop dialog, so this set-up changes another dialog's record.
             EXPECT_EQ(g.dialogs[20].mode, 5);
             EXPECT_EQ(g.dialogs[20].v[0], 11);
             EXPECT_EQ(g.dialogs[20].v[1], 2);
             EXPECT_EQ(g.dialogs[11].v[3], 0);
         }},
        {"npc talk of a missing page", none, 21, 2, 7, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[21].mode, 2);
             // Page 7 is recorded as 27. As that page cannot be loaded, the line count becomes -1
             // and not 0, yet the dialog still takes its mode.
             EXPECT_EQ(g.dialogs[21].v[1], 27);
             EXPECT_EQ(g.dialogs[21].v[0], -1);
         }},
        {"area map", none, 22, 0, 4, 6,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[22].v[0], 4);
             EXPECT_EQ(g.dialogs[22].v[1], 6);
             EXPECT_EQ(g.dialogs[22].width, 290);
             EXPECT_EQ(g.dialogs[22].height, 290);
         }},
        {"repair at the shop's place",
         [](CGame& g) {
             // Only mode 2 takes over the shop's position. The next case opens the same dialog in
             // mode 1 after moving the shop and expects x to stay at 417.
             g.dialogs[11].x = 33;
             g.dialogs[11].y = 44;
         },
         23, 2, 6, 9,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[23].x, 33);
             EXPECT_EQ(g.dialogs[23].y, 44);
             EXPECT_EQ(g.dialogs[23].mode, 2);
             EXPECT_EQ(g.dialogs[23].v[0], 6);
             EXPECT_EQ(g.dialogs[23].v[1], 9);
         }},
        {"sale where it was", [](CGame& g) { g.dialogs[11].x = 33; }, 23, 1, 6, 9,
         [](CGame& g) { EXPECT_EQ(g.dialogs[23].x, 417); }},
        {"fishing", none, 24, 1, 30, 40,
         [](CGame& g) {
             EXPECT_EQ(g.usingSkill, 1);
             EXPECT_EQ(g.dialogs[24].v[0], 30);
             EXPECT_EQ(g.dialogs[24].v[1], 40);
             EXPECT_EQ(g.dialogs[24].mode, 1);
         }},
        {"shutdown notice", none, 25, 2, 30, 40,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[25].mode, 2);
             EXPECT_EQ(g.dialogs[25].v[1], 40);
         }},
        {"quest beside the character window", none, 28, 1, 0, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[28].x, 130);
             EXPECT_EQ(g.dialogs[28].y, 110);
             EXPECT_EQ(g.dialogs[28].mode, 1);
         }},
        {"party beside the character window", none, 32, 8, 0, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[32].x, 130);
             EXPECT_EQ(g.dialogs[32].mode, 8);
         }},
        {"crusade duty for a living citizen",
         [](CGame& g) {
             // Both conditions are needed: hit points above zero and citizenship. The two cases
             // that follow each leave one of them out and expect the dialog to stay closed. x is
             // set to 0 first so that 440 can only come from the opening.
             g.hp = 5;
             g.isCitizen = 1;
             g.dialogs[33].x = 0;
         },
         33, 2, 3, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogEnabled[33], 1);
             EXPECT_EQ(g.dialogs[33].x, 440);
             EXPECT_EQ(g.dialogs[33].y, 125);
             EXPECT_EQ(g.dialogs[33].v[0], 3);
             EXPECT_EQ(g.dialogs[33].mode, 2);
         }},
        {"no crusade duty for the dead", [](CGame& g) { g.isCitizen = 1; }, 33, 2, 3, 0,
         [](CGame& g) { EXPECT_EQ(g.dialogEnabled[33], 0); }},
        {"no crusade duty for a traveller", [](CGame& g) { g.hp = 5; }, 33, 2, 3, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogEnabled[33], 0);
             // A refused dialog must not leave an entry in the order either, or GetTopDialog would
             // name a dialog that is not open.
             EXPECT_EQ(g.GetTopDialog(), 0);
         }},
        {"upgrade", [](CGame& g) { g.dialogs[34].v[14] = 5; }, 34, 1, 0, 0,
         [](CGame& g) {
             // -1 stands for no item chosen. 0 would not do, because it is a valid bag index.
             EXPECT_EQ(g.dialogs[34].v[0], -1);
             EXPECT_EQ(g.dialogs[34].v[14], 0);
             EXPECT_EQ(g.dialogs[34].mode, 1);
         }},
        {"majestic points beside the level-up dialog",
         [](CGame& g) {
             g.dialogs[12].x = 10;
             g.dialogs[12].y = 20;
             g.usingSkill = 1;
         },
         42, 3, 0, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[42].x, 20);
             EXPECT_EQ(g.dialogs[42].y, 30);
             // The requested mode 3 is dropped and the dialog starts at 0. Opening also ends a
             // skill in use, unlike fishing, which sets usingSkill.
             EXPECT_EQ(g.dialogs[42].mode, 0);
             EXPECT_EQ(g.usingSkill, 0);
         }},
        {"resurrection", [](CGame& g) { g.usingSkill = 1; }, 50, 3, 0, 0,
         [](CGame& g) {
             EXPECT_EQ(g.dialogs[50].x, 185);
             EXPECT_EQ(g.dialogs[50].y, 100);
             EXPECT_EQ(g.dialogs[50].mode, 0);
             EXPECT_EQ(g.usingSkill, 0);
         }},
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The order matters: prepare needs the new game, and the opening has to see what prepare
        // has set.
        c.prepare(*game);
        Open(c.id, c.mode, c.value1, c.value2);
        c.check(*game);
    }
}

TEST_F(DialogManagerTest, CraftingPagesByMode) {
    struct Case {
        int mode;
        // Whether the page for this mode is set up, not whether the dialog is enabled. Modes 4 and
        // 5 enable the dialog too, but leave its size, slots, mode and the other dialogs as they
        // were.
        bool opens;
        int width, height;
        // Mode 6 is the exception among the pages that are set up: it changes the size and mode
        // but keeps the item slots.
        bool slotsEmptied;
    } cases[] = {{1, true, 195, 215, true}, {2, true, 195, 215, true}, {7, true, 195, 215, true},
                 {8, true, 195, 215, true}, {3, true, 270, 381, true}, {6, true, 270, 381, false},
                 {4, false, 258, 339, false}, {5, false, 258, 339, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Fresh();
        CDialogBox& box = game->dialogs[DLG_SKILL];
        for (int i = 0; i < 6; ++i) box.v[i] = 9;
        std::memcpy(box.text, "abcdef", 7);
        // These three are opened first so that their closing can be seen. A crafting page that is
        // set up closes them; modes 4 and 5 leave them open.
        Open(DLG_QUANTITY);
        Open(DLG_NPC_ACTION);
        Open(DLG_SELL_REPAIR);
        // Both values have a second byte set, so the mode 6 check also proves the narrowing: 0x101
        // becomes 1 and 0x202 becomes 2.
        Open(DLG_SKILL, c.mode, 0x101, 0x202);
        EXPECT_EQ(game->dialogEnabled[DLG_SKILL], 1);  // the dialog opens whatever the mode
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        EXPECT_EQ(box.v[0], c.slotsEmptied ? -1 : 9);
        EXPECT_EQ(game->usingSkill, c.opens ? 1 : 0);
        EXPECT_EQ(box.mode, c.opens ? c.mode : 0);
        for (int id : {DLG_QUANTITY, DLG_NPC_ACTION, DLG_SELL_REPAIR}) EXPECT_EQ(game->dialogEnabled[id], c.opens ? 0 : 1);
        if (c.mode == 1) {
            EXPECT_EQ(box.text[0], 0);
            EXPECT_EQ(box.text[1], 'b');
        }
        if (c.mode == 7) {
            EXPECT_EQ(box.text[1], 0);
        }
        if (c.mode == 3) {
            // Mode 3 clears bytes 0, 1 and 4 and keeps c, d and f. The length 6 is given on both
            // sides because a string built without it would end at the first zero byte.
            EXPECT_EQ(std::string(box.text, 6), std::string("\0\0cd\0f", 6));
        }
        if (c.mode == 6) {
            EXPECT_EQ(box.text[2], 1);  // success and quality in the low bytes
            EXPECT_EQ(box.text[3], 2);
        }
    }
}

TEST_F(DialogManagerTest, ExchangeAndSlatesCloseTheTradeDialogs) {
    for (int id : {DLG_EXCHANGE, DLG_SLATE_COMBINE}) {
        SCOPED_TRACE(id);
        Fresh();
        // Leftovers of an earlier exchange in all slots. Opening must wipe them, or the new
        // exchange would show old offers and release their items when it closes.
        for (CExchangeSlot& s : game->exchangeSlots) {
            s.sprite = 4;
            s.bagIndex = 6;
            s.attribute = 7;
            std::strcpy(s.itemName, "Item");
        }
        std::strcpy(game->dialogs[DLG_SLATE_COMBINE].text, "slate");
        for (int other : {17, 20, 23, 26}) Open(other);
        Open(id, 1);
        for (int other : {17, 20, 23, 26}) EXPECT_EQ(game->dialogEnabled[other], 0) << other;
        EXPECT_EQ(game->dialogs[id].mode, 1);
        if (id == DLG_EXCHANGE) {
            for (const CExchangeSlot& s : game->exchangeSlots) {
                EXPECT_EQ(s.sprite, -1);
                EXPECT_EQ(s.frame, -1);
                EXPECT_EQ(s.specialValue, -1);
                EXPECT_EQ(s.attribute, 0u);
                EXPECT_EQ(s.itemName[0], 0);
                EXPECT_EQ(s.bagIndex, -1);  // the offers of an earlier exchange are forgotten
            }
        } else {
            const CDialogBox& box = game->dialogs[id];
            EXPECT_EQ(box.width, 180);
            EXPECT_EQ(box.height, 183);
            EXPECT_EQ(box.v[5], -1);
            // Only bytes 0, 1 and 4 are cleared, so "slate" keeps its a and t. The explicit length
            // is needed because of the zero bytes at the front.
            EXPECT_EQ(std::string(box.text, 5), std::string("\0\0at\0", 5));
        }
    }
}

TEST_F(DialogManagerTest, TextEntriesBeginTheirInput) {
    // The quantity entry: its value typed in, input at (x + 40, y + 57).
    CDialogBox& quantity = game->dialogs[DLG_QUANTITY];
    // A leftover longer than the new value, so that digits surviving from it would show after
    // "25".
    std::strcpy(game->quantityText, "999999");
    TypeChat();
    Open(DLG_QUANTITY, 7, 25);
    EXPECT_EQ(quantity.mode, 1);
    EXPECT_EQ(quantity.view, 7);
    EXPECT_STREQ(game->quantityText, "25");
    // The dialog stands at 80, 60, which gives 120 and 117. A length of 11 is just enough for the
    // longest int, "-2147483648".
    EXPECT_TRUE(InputAt(game->quantityText, 120, 117, 11));
    // Opened again in mode 1, the input begins again at the same place.
    TypeChat();
    // The dialog is already open, so the new view 3 and value 1 are ignored. Only the input is
    // taken back from the chat line.
    Open(DLG_QUANTITY, 3, 1);
    EXPECT_EQ(quantity.view, 7);
    EXPECT_STREQ(game->quantityText, "25");
    EXPECT_TRUE(InputAt(game->quantityText, 120, 117, 11));
    Open(DLG_QUANTITY, 3, -2147483647 - 1);  // the widest value fits the field
    // The call before this one met an open dialog, so its value was not taken. After the close,
    // the same call starts from a closed dialog and writes the number.
    game->CloseDialog(DLG_QUANTITY);
    Open(DLG_QUANTITY, 3, -2147483647 - 1);
    EXPECT_STREQ(game->quantityText, "-2147483648");

    // The guild name: only while it is being typed (mode 1).
    CDialogBox& hall = game->dialogs[DLG_GUILD_HALL];
    TypeChat();
    Open(DLG_GUILD_HALL, 1);
    // Mode 1 passed on opening is not taken over: the guild hall starts in mode 0 and the chat
    // line keeps the input. The name entry begins only when the record itself is in mode 1 and the
    // dialog is opened again.
    EXPECT_EQ(hall.mode, 0);
    EXPECT_TRUE(InputAt(game->chatInput, 10, 400, 64));
    hall.mode = 1;
    Open(DLG_GUILD_HALL);
    EXPECT_TRUE(InputAt(game->guildName, 417 + 75, 117 + 140, 21));
    EXPECT_EQ(hall.mode, 1);
}

TEST_F(DialogManagerTest, NpcActionReleasesTheItemOfItsPreviousPage) {
    game->itemInUse[7] = 1;
    Open(DLG_NPC_ACTION, 1, 7, 0);
    // The release uses the item in the record, 7, not the new argument. The record then still says
    // 7, because the 9 is not stored while the dialog is open.
    Open(DLG_NPC_ACTION, 1, 9, 0);  // brought to the top: the offered item is let go
    EXPECT_EQ(game->itemInUse[7], 0);
    EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].v[0], 7);

    game->CloseDialog(DLG_NPC_ACTION);
    // The closed record still names item 7. Opening from the closed state must not act on it, or
    // an item held by another dialog would become free.
    game->itemInUse[7] = 1;  // now held by something else
    Open(DLG_NPC_ACTION, 0, 16, 0);
    EXPECT_EQ(game->itemInUse[7], 1) << "a closed dialog holds no item";
}

struct ReleaseCase {
    const char* name;
    int id;
    // Runs after the dialog has opened, unlike in the set-up cases, because opening would reset
    // much of what is written here.
    std::function<void(CGame&)> prepare;
    std::function<void(CGame&)> check;
};

TEST_F(DialogManagerTest, ReleasesOnClose) {
    const ReleaseCase cases[] = {
        {"drop confirmation", 4, [](CGame& g) { g.dialogs[4].view = 3; },
         [](CGame& g) { EXPECT_EQ(g.itemInUse[3], 0); }},
        {"battle-area warning holds nothing", 6, [](CGame& g) { g.dialogs[6].view = 3; },
         [](CGame& g) { EXPECT_EQ(g.itemInUse[3], 1); }},
        {"guild name being typed",
         7,
         [](CGame& g) {
             g.dialogs[7].mode = 1;
             g.BeginTextInput(0, 0, 21, g.guildName);
         },
         [](CGame& g) {
             // Closing must end the typing as well as reset the mode, or keys would keep going
             // into the name of a dialog that is no longer shown.
             EXPECT_EQ(g.inputActive, 0);
             EXPECT_EQ(g.dialogs[7].mode, 0);
         }},
        {"shop", 11,
         [](CGame& g) {
             g.shopItems[139] = new CItem;
             // These fields belong to dialog 39, not to the shop. Closing the shop clears v[2] and
             // v[5] there but leaves v[6].
             g.dialogs[39].v[2] = g.dialogs[39].v[5] = g.dialogs[39].v[6] = 4;
         },
         [](CGame& g) {
             EXPECT_EQ(g.shopItems[139], nullptr);
             EXPECT_EQ(g.dialogs[39].v[2], 0);
             EXPECT_EQ(g.dialogs[39].v[5], 0);
             EXPECT_EQ(g.dialogs[39].v[6], 4);
         }},
        {"quantity", 17,
         [](CGame& g) {
             g.dialogs[17].mode = 1;
             g.dialogs[17].view = 3;
         },
         [](CGame& g) {
             EXPECT_EQ(g.itemInUse[3], 0);
             EXPECT_EQ(g.inputActive, 0);
         }},
        {"quantity while dragged", 17,
         [](CGame& g) {
             // In mode 20 the item stays marked after the close, whereas mode 1 in the case before
             // frees it. The mode therefore decides whether view names an item to release.
             g.dialogs[17].mode = 20;
             g.dialogs[17].view = 3;
         },
         [](CGame& g) { EXPECT_EQ(g.itemInUse[3], 1); }},
        {"item offered", 20,
         [](CGame& g) {
             g.dialogs[20].mode = 3;
             g.dialogs[20].v[0] = 3;
         },
         [](CGame& g) { EXPECT_EQ(g.itemInUse[3], 0); }},
        {"npc menu holds no item", 20,
         [](CGame& g) {
             // In mode 4 the 3 in v[0] is not a held item, so the mark must survive. In mode 3,
             // just above, the same field does name one.
             g.dialogs[20].mode = 4;
             g.dialogs[20].v[0] = 3;
         },
         [](CGame& g) { EXPECT_EQ(g.itemInUse[3], 1); }},
        {"fishing", 24, [](CGame& g) { g.usingSkill = 1; }, [](CGame& g) { EXPECT_EQ(g.usingSkill, 0); }},
        {"crafting", 26,
         [](CGame& g) {
             for (int i = 0; i < 6; ++i) g.dialogs[26].v[i] = -1;
             // The first and last of the six slots hold items, to show that the release walks all
             // of them. The -1 entries are empty, and 5000 must be skipped and not used as an
             // index into itemInUse.
             g.dialogs[26].v[0] = 3;
             g.dialogs[26].v[5] = 4;
             g.dialogs[26].v[2] = 5000;  // outside the bag
             g.usingSkill = 1;
         },
         [](CGame& g) {
             EXPECT_EQ(g.itemInUse[3], 0);
             EXPECT_EQ(g.itemInUse[4], 0);
             EXPECT_EQ(g.usingSkill, 0);
         }},
        {"exchange", 27,
         [](CGame& g) {
             g.exchangeSlots[0].bagIndex = 3;
             g.exchangeSlots[1].bagIndex = 77;
             g.exchangeSlots[5].sprite = 8;
         },
         [](CGame& g) {
             EXPECT_EQ(g.itemInUse[3], 0);
             EXPECT_EQ(g.itemInUse[4], 1);
             EXPECT_EQ(g.exchangeSlots[5].sprite, -1);
             // Closing resets the picture but keeps the bag index. The next opening sets it to -1,
             // and until then the closed record is stale.
             EXPECT_EQ(g.exchangeSlots[0].bagIndex, 3);
         }},
        {"sell list", 31,
         [](CGame& g) {
             for (CSellEntry& e : g.sellList) e = {-1, 0};
             g.sellList[2] = {3, 5};
             g.sellList[11] = {4, 1};
         },
         [](CGame& g) {
             EXPECT_EQ(g.itemInUse[3], 0);
             EXPECT_EQ(g.itemInUse[4], 0);
             for (const CSellEntry& e : g.sellList) {
                 EXPECT_EQ(e.bagIndex, -1);
                 EXPECT_EQ(e.amount, 0);
             }
         }},
        {"upgrade", 34, [](CGame& g) { g.dialogs[34].v[0] = 4; }, [](CGame& g) { EXPECT_EQ(g.itemInUse[4], 0); }},
        {"slates", 40,
         [](CGame& g) {
             CDialogBox& b = g.dialogs[40];
             // Fills the record with 9 so that the checks show exactly which fields the close
             // touches: some become -1, 14 and 15 become 0, and 6 and 16 stay 9.
             for (int i = 0; i < 18; ++i) b.v[i] = 9;
             b.v[0] = 3;
             b.v[1] = -1;
             b.v[3] = 4;
             std::strcpy(b.text + 100, "x");
         },
         [](CGame& g) {
             const CDialogBox& b = g.dialogs[40];
             EXPECT_EQ(g.itemInUse[3], 0);
             EXPECT_EQ(g.itemInUse[4], 0);
             EXPECT_EQ(b.text[100], 0);
             for (int i : {0, 1, 2, 3, 4, 5, 8, 13}) EXPECT_EQ(b.v[i], -1) << i;
             EXPECT_EQ(b.v[6], 9);
             EXPECT_EQ(b.v[14], 0);
             EXPECT_EQ(b.v[15], 0);
             EXPECT_EQ(b.v[16], 9);
         }},
        {"majestic points", 42,
         [](CGame& g) {
             for (int& c : g.majesticStatChoices) c = 2;
         },
         [](CGame& g) {
             for (int c : g.majesticStatChoices) EXPECT_EQ(c, 0);
         }},
        {"fusion", 56,
         [](CGame& g) {
             g.dialogs[56].v[0] = 3;
             g.dialogs[56].v[1] = 50;
             g.dialogs[56].mode = 2;
         },
         [](CGame& g) {
             EXPECT_EQ(g.itemInUse[3], 0);
             EXPECT_EQ(g.dialogs[56].v[0], -1);
             EXPECT_EQ(g.dialogs[56].v[1], -1);
             EXPECT_EQ(g.dialogs[56].mode, 0);
         }},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Open(c.id);
        // Marks the whole bag only after the opening, which may itself release an item. From here
        // on a 0 can only come from the close, and a 1 shows that the item was left alone.
        for (int i = 0; i < MAX_BAG_ITEMS; ++i) game->itemInUse[i] = 1;
        c.prepare(*game);
        game->CloseDialog(c.id);
        EXPECT_EQ(game->dialogEnabled[c.id], 0);
        c.check(*game);
    }
}

TEST_F(DialogManagerTest, AClosedDialogReleasesNoStaleItems) {
    // Each record still names an item it held when it was closed; closing it again (map entry
    // and the trade dialogs do) leaves that item to whoever holds it now.
    struct Case {
        int id;
        std::function<void(CGame&)> stale;
    } cases[] = {
        {4, [](CGame& g) { g.dialogs[4].view = 3; }},
        {17,
         [](CGame& g) {
             g.dialogs[17].mode = 1;
             g.dialogs[17].view = 3;
         }},
        {20,
         [](CGame& g) {
             g.dialogs[20].mode = 1;
             g.dialogs[20].v[0] = 3;
         }},
        {26, [](CGame& g) { g.dialogs[26].v[0] = 3; }},
        {27, [](CGame& g) { g.exchangeSlots[0].bagIndex = 3; }},
        {34, [](CGame& g) { g.dialogs[34].v[0] = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Fresh();
        c.stale(*game);
        game->itemInUse[3] = 1;
        // Closing the quantity dialog in mode 1 normally ends the text input. Here it was never
        // open, so the chat line must stay active.
        TypeChat();
        game->CloseDialog(c.id);
        EXPECT_EQ(game->itemInUse[3], 1);
        EXPECT_EQ(game->inputActive, 1);
    }
}

TEST_F(DialogManagerTest, ExchangeReleasesOnlyTheItemsOfferedInIt) {
    // Item 0 matters because the empty exchange slots must hold -1. If they were left at 0,
    // closing would release this item although nobody offered it.
    game->itemInUse[0] = 1;  // held elsewhere, e.g. queued for sale
    game->itemInUse[3] = 1;
    Open(DLG_EXCHANGE, 1);
    game->exchangeSlots[1].bagIndex = 3;  // offered, not yet answered
    game->CloseDialog(DLG_EXCHANGE);
    EXPECT_EQ(game->itemInUse[3], 0);
    EXPECT_EQ(game->itemInUse[0], 1);
    EXPECT_EQ(game->exchangeSlots[1].bagIndex, 3) << "closing keeps the bag indices";
    game->itemInUse[3] = 1;  // the same item, now held by something else
    Open(DLG_EXCHANGE, 1);
    // The second opening has reset the slots to -1, so this close finds no offer and item 3 keeps
    // the mark of its new holder.
    game->CloseDialog(DLG_EXCHANGE);
    EXPECT_EQ(game->itemInUse[3], 1);
}

TEST_F(DialogManagerTest, WarehouseStaysOpenWhileAWithdrawalIsPending) {
    Open(DLG_WAREHOUSE);
    // Mode -1 makes CloseDialog return with the dialog still enabled and still on top. A caller
    // can therefore not take the dialog as closed just because it has called CloseDialog.
    game->dialogs[DLG_WAREHOUSE].mode = -1;
    game->CloseDialog(DLG_WAREHOUSE);
    EXPECT_EQ(game->dialogEnabled[DLG_WAREHOUSE], 1);
    EXPECT_EQ(game->GetTopDialog(), DLG_WAREHOUSE);
    game->dialogs[DLG_WAREHOUSE].mode = 0;
    game->CloseDialog(DLG_WAREHOUSE);
    EXPECT_EQ(game->dialogEnabled[DLG_WAREHOUSE], 0);
}

class DialogRequestTest : public DialogManagerTest {
protected:
    void SetUp() override {
        DialogManagerTest::SetUp();
        OpenMainWindow();
        game->SetGameMode(MODE_IN_GAME);
        // The connection belongs to this one game object. Fresh() would replace the game without
        // opening a new connection, so tests of this fixture keep the game they start with.
        game->gameSocket = kit::OpenReadyConnection(WM_USER_GAMESOCKETEVENT);
        // Drops whatever the connection set-up has sent, so that the first SentCommands() reports
        // only what the test causes.
        sockets.ClearSent(game->gameSocket->socketHandle);
    }
    // The commands of the MSG_COMMAND requests sent since the last call.
    std::vector<int> SentCommands() {
        std::vector<int> commands;
        for (const kit::SentFrame& f : sockets.SentFrames(game->gameSocket->socketHandle)) {
            // The id takes four bytes and the command two, so a shorter frame cannot hold both and
            // reading it would run past its end.
            if (f.payload.size() < 6) continue;
            // Built from the lowest byte up. The top byte is widened to uint32_t first, because
            // shifting a promoted int by 24 could reach the sign bit.
            uint32_t id = f.payload[0] | f.payload[1] << 8 | f.payload[2] << 16 | uint32_t(f.payload[3]) << 24;
            if (id == MSG_COMMAND) commands.push_back(f.payload[4] | f.payload[5] << 8);
        }
        sockets.ClearSent(game->gameSocket->socketHandle);
        return commands;
    }
    kit::FakeSockets sockets;
};

TEST_F(DialogRequestTest, ClosingTheSorcerersTalkTellsTheServerEachTime) {
    // Without mastery, opening the magic shop brings up the talk dialog with page 500 instead.
    // Closing that talk is what sends the command; the opening sends nothing.
    game->skillMastery[4] = 0;
    Open(DLG_MAGIC_SHOP);
    EXPECT_TRUE(SentCommands().empty());
    game->CloseDialog(DLG_NPC_TALK);
    EXPECT_EQ(SentCommands(), std::vector<int>{CMD_SORCERER_TALK_DONE});
    game->CloseDialog(DLG_NPC_TALK);  // the release does not ask whether it is open
    EXPECT_EQ(SentCommands(), std::vector<int>{CMD_SORCERER_TALK_DONE});
    // This talk is recorded as page 27 and no longer as 500, so closing it sends nothing. The
    // command depends on the page in the record, not on the dialog id alone.
    Open(DLG_NPC_TALK, 0, 7);
    game->CloseDialog(DLG_NPC_TALK);
    EXPECT_TRUE(SentCommands().empty());
}

}  // namespace
