// The text window, the NPC talk window, the help menu and the chat log: drawn into the back
// buffer with test sprites, scrolled by wheel and bar, and clicked through the dialog mouse.
#include <gtest/gtest.h>
#include <string>
#include "core/message_ids.h"
#include "platform/msg.h"
#include "ui/dialog_screen_fixture.h"

namespace {

using TextDialogsTest = DialogScreenTest;

// The window shows 17 rows, so the highest view is the line count minus 17: 0 for 17 lines, 1 for
// 18, 23 for 40. Frame 1 and the bar's frame 7 are drawn only when that range is above zero.
TEST_F(TextDialogsTest, TextWindowScrollRangeFollowsTheLineCount) {
    Fill(game->textLines, 17);
    game->OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    CDialogBox& box = Box(DLG_TEXT);
    ClearBack();
    game->DlgBoxDraw_TextDlg(0, 0, -120, 0);
    EXPECT_EQ(box.view, 0);  // 17 lines: nothing to scroll
    EXPECT_FALSE(Shows(61, 1, box.x, box.y));
    EXPECT_FALSE(Shows(61, 7, box.x + 242, box.y + 35));

    Fill(game->textLines, 18);
    ClearBack();
    game->DlgBoxDraw_TextDlg(0, 0, 0, 0);
    EXPECT_TRUE(Shows(61, 1, box.x, box.y));
    EXPECT_TRUE(Shows(61, 7, box.x + 242, box.y + 35));
    // The draw step takes the wheel as an argument but also clears the stored delta. Setting it to
    // a nonzero value first makes that reset visible.
    game->mouseInput.wheelDelta = -120;
    ClearBack();
    game->DlgBoxDraw_TextDlg(0, 0, -120, 0);
    EXPECT_EQ(box.view, 1);  // two lines asked, one available
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
    // At the end of the range the thumb has moved from y + 35 to y + 309, the lowest row of its
    // travel.
    EXPECT_TRUE(Shows(61, 7, box.x + 242, box.y + 309));

    // Dragging the bar at its lowest row, then the count shrinking under the view.
    box.view = 0;
    game->DlgBoxDraw_TextDlg(box.x + 250, box.y + 320, 0, 1);
    EXPECT_EQ(box.view, 1);
    Fill(game->textLines, 40);
    // With 40 lines the range is 23, so the full wheel step of two lines applies: 1 + 2 = 3.
    game->DlgBoxDraw_TextDlg(0, 0, -120, 0);
    EXPECT_EQ(box.view, 3);
    // Five lines leave no range, so a plain draw without wheel or button must pull the view back
    // from 3 to 0.
    Fill(game->textLines, 5);
    game->DlgBoxDraw_TextDlg(0, 0, 0, 0);
    EXPECT_EQ(box.view, 0);
}

// The rectangle counted covers only the first text row. A leading ';' selects (4, 0, 50), a
// leading '_' white, and no prefix (45, 25, 25).
TEST_F(TextDialogsTest, TextWindowLinePrefixesPickTheColour) {
    Fill(game->textLines, 1, ";Blue words");
    game->OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    const CDialogBox& box = Box(DLG_TEXT);
    ClearBack();
    game->DlgBoxDraw_TextDlg(0, 0, 0, 0);
    EXPECT_GT(CountColour(box.x + 24, box.y + 50, box.x + 236, box.y + 62, Rgb565(4, 0, 50)), 0);
    EXPECT_EQ(CountColour(box.x + 24, box.y + 50, box.x + 236, box.y + 62, Rgb565(45, 25, 25)), 0);

    Fill(game->textLines, 1, "_White words");
    ClearBack();
    game->DlgBoxDraw_TextDlg(0, 0, 0, 0);
    EXPECT_GT(CountColour(box.x + 24, box.y + 50, box.x + 236, box.y + 62, Rgb565(255, 255, 255)), 0);

    Fill(game->textLines, 1, "Plain words");
    ClearBack();
    game->DlgBoxDraw_TextDlg(0, 0, 0, 0);
    EXPECT_GT(CountColour(box.x + 24, box.y + 50, box.x + 236, box.y + 62, Rgb565(45, 25, 25)), 0);

    // Translucent dialogs draw every line whole in black over a lit background.
    Fill(game->textLines, 1, ";Blue words");
    game->transparentDialogs = 1;
    // The buffer is filled with white because the next check counts black pixels, which a black
    // background would supply without any text. Rows are addressed through pitchPixels, since the
    // stride may be wider than 800.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0xFFFF;
    }
    game->DlgBoxDraw_TextDlg(0, 0, 0, 0);
    EXPECT_GT(CountColour(box.x + 24, box.y + 50, box.x + 236, box.y + 62, 0), 0);
    EXPECT_EQ(CountColour(box.x + 24, box.y + 50, box.x + 236, box.y + 62, Rgb565(4, 0, 50)), 0);
    game->transparentDialogs = 0;
}

TEST_F(TextDialogsTest, TextWindowCloseButtonKeepsTheLines) {
    Fill(game->textLines, 3);
    game->OpenDialog(DLG_TEXT, 0, 0, 0, nullptr);
    ClickIn(DLG_TEXT, 100, 300);
    EXPECT_TRUE(game->dialogEnabled[DLG_TEXT]);
    ClickIn(DLG_TEXT, 160, 300);
    EXPECT_FALSE(game->dialogEnabled[DLG_TEXT]);
    EXPECT_NE(game->textLines[2], nullptr);
}

TEST_F(TextDialogsTest, NpcTalkButtonsByMode) {
    game->OpenDialog(DLG_NPC_TALK, 1, 0, 0, nullptr);
    // Reading the requests empties the list, so the count after the click covers the click alone.
    Sent();
    ClickIn(DLG_NPC_TALK, 40, 300);  // accept
    EXPECT_FALSE(game->dialogEnabled[DLG_NPC_TALK]);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_COMMAND);
    EXPECT_EQ(sent[0].command, CMD_QUEST_ACCEPT);

    struct Case {
        int8_t mode;
        int cx, cy;
        bool closes;
    };
    // The right-hand button closes modes 0, 1 and 2, while the left-hand spot does nothing in mode
    // 0. Mode 5 reacts to neither position.
    const Case cases[] = {
        {0, 154, 300, true}, {0, 40, 300, false}, {1, 228, 312, true}, {2, 160, 300, true},
        {2, 110, 305, false}, {5, 160, 300, false}, {5, 40, 300, false},
    };
    for (const Case& c : cases) {
        // A case that does not close leaves the dialog open, so it is closed here to give the next
        // case a fresh opening in its own mode.
        game->CloseDialog(DLG_NPC_TALK);
        game->OpenDialog(DLG_NPC_TALK, c.mode, 0, 0, nullptr);
        ClickIn(DLG_NPC_TALK, c.cx, c.cy);
        // int8_t would be streamed as a character, so the cast makes the mode readable in a
        // failure message.
        EXPECT_EQ(game->dialogEnabled[DLG_NPC_TALK] == 0, c.closes) << int(c.mode) << " " << c.cx;
    }
    // This covers the mode 1 case too: its right-hand button closes the dialog without sending
    // CMD_QUEST_ACCEPT.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TextDialogsTest, NpcTalkScrollsOnlyByTheBar) {
    game->OpenDialog(DLG_NPC_TALK, 0, 0, 0, nullptr);
    Fill(game->npcTalkLines, 30);
    CDialogBox& box = Box(DLG_NPC_TALK);
    ClearBack();
    game->DlgBoxDraw_NpcTalkDlg(box.x + 250, box.y + 320, 1);
    // 30 lines minus 17 visible rows gives 13 at the bottom of the bar.
    EXPECT_EQ(box.view, 13);
    EXPECT_TRUE(Shows(61, 3, box.x, box.y));
    game->DlgBoxDraw_NpcTalkDlg(box.x + 250, box.y + 40, 1);
    EXPECT_EQ(box.view, 0);
    box.view = 999;  // never reads past the 300 entries
    game->DlgBoxDraw_NpcTalkDlg(0, 0, 0);
    // With the view at 283, the 17 rows read entries 283 to 299, the last ones in the table.
    EXPECT_LE(box.view, MAX_TEXT_LINES - 17);
}

TEST_F(TextDialogsTest, HelpMenuOpensTheTopicPage) {
    // The pages are read from disk when a topic is clicked, so they must exist before the clicks.
    qvtest::WriteTestFile("contents\\contents904.txt", "magic one\nmagic two\n");
    qvtest::WriteTestFile("contents\\contents1000.txt", "news\n");
    game->OpenDialog(DLG_HELP_MENU, 0, 0, 0, nullptr);
    ClickIn(DLG_HELP_MENU, 30, 125 + 3);  // "Magic"
    ASSERT_TRUE(game->dialogEnabled[DLG_TEXT]);
    EXPECT_TRUE(game->dialogEnabled[DLG_HELP_MENU]);
    ASSERT_NE(game->textLines[1], nullptr);
    EXPECT_STREQ(game->textLines[1]->text, "magic two");
    // The newline that ends the file adds no empty third entry.
    EXPECT_EQ(game->textLines[2], nullptr);

    // The text window is still open from the first topic, so this click must replace its lines.
    ClickIn(DLG_HELP_MENU, 30, 50);  // "News", page 1000
    ASSERT_NE(game->textLines[0], nullptr);
    EXPECT_STREQ(game->textLines[0]->text, "news");

    ClickIn(DLG_HELP_MENU, 160, 300);
    EXPECT_FALSE(game->dialogEnabled[DLG_HELP_MENU]);
}

// Entry 0 is the newest and sits on the bottom row at y + 127, with older entries 13 pixels higher
// each. The view counts back from the newest, so the bar runs opposite to the text window's: its
// bottom is view 0.
TEST_F(TextDialogsTest, ChatLogColoursAndScrolling) {
    for (int i = 0; i < MAX_CHAT_HISTORY; ++i) {
        // The history array owns its messages, so an old entry is deleted before its slot is
        // overwritten.
        delete game->chatHistory[i];
        game->chatHistory[i] = new CMsg(0, "Hello there", 0);
    }
    // The log picks the colour from the time field: 0 gives light grey, 2 gives (255, 130, 130),
    // and 7 leaves the row blank.
    game->chatHistory[1]->time = 7;  // not a shown kind
    game->chatHistory[2]->time = 2;
    game->OpenDialog(DLG_CHAT_LOG, 0, 0, 0, nullptr);
    CDialogBox& box = Box(DLG_CHAT_LOG);
    ClearBack();
    game->DlgBoxDraw_ChatLogDlg(0, 0, 0, 0);
    const int x = box.x, y = box.y;
    EXPECT_GT(CountColour(x + 25, y + 127, x + 200, y + 139, Rgb565(230, 230, 230)), 0);
    EXPECT_EQ(CountOther(x + 25, y + 114, x + 200, y + 126, 0), 0);  // kind 7 row empty
    EXPECT_GT(CountColour(x + 25, y + 101, x + 200, y + 113, Rgb565(255, 130, 130)), 0);
    EXPECT_TRUE(Shows(61, 7, x + 346, y + 138));

    game->DlgBoxDraw_ChatLogDlg(0, 0, 120, 0);
    EXPECT_EQ(box.view, 4);
    // The wheel moves four lines per 120, and a huge delta stops at 72, the oldest position.
    game->DlgBoxDraw_ChatLogDlg(0, 0, 120 * 30, 0);
    EXPECT_EQ(box.view, 72);
    // An arrow jumps to its end of the log instead of moving one line: 72 to 0 here, and back to
    // 72 with the upper one.
    game->DlgBoxDraw_ChatLogDlg(x + 340, y + 150, 0, 1);  // lower arrow
    EXPECT_EQ(box.view, 0);
    game->DlgBoxDraw_ChatLogDlg(x + 340, y + 20, 0, 1);  // upper arrow
    EXPECT_EQ(box.view, 72);
    game->DlgBoxDraw_ChatLogDlg(x + 340, y + 140, 0, 1);  // bar bottom reaches past the newest
    EXPECT_EQ(box.view, 0);
    game->DlgBoxDraw_ChatLogDlg(x + 340, y + 28, 0, 1);
    EXPECT_EQ(box.view, 72);
}

}  // namespace
