// The Enter key of the in-game frame: the chat line (opened, sent, paced and filtered), the
// guild name of the guild hall and the amount of the quantity dialog, with the requests read
// back from the game connection.
#include "core/item.h"
#include "core/message_ids.h"
#include "in_game_fixture.h"

namespace {

// Presses Enter in prepared game states and checks the outcome from outside: the requests taken
// off the connection, the newest event line, the dialogs and the number of presented frames. Each
// test writes its state straight into the game, and Enter() then raises the key flag and runs one
// frame. The clock, event lines, open dialogs and bag outlive a single press, so the loops reset
// whatever could decide the next case. The player stands at (100, 100), which the target cells of
// the quantity tests are measured from.
class InGameEnterTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        SettleIn();
        game->playerX = 100;
        game->playerY = 100;
    }
    // Enter pressed, handled by the next frame (which follows a change, so it would be drawn).
    void Enter() {
        game->enterPressed = 1;
        // Since this frame would normally be presented, an unchanged Presented() count afterwards
        // means that handling Enter ended the frame early.
        DrawnFrame();
    }
    void TypeChat(const char* text) {
        game->OpenChatLine();
        // Written after the line is opened, so it replaces whatever start text opening put there.
        std::strcpy(game->chatInput, text);
    }
    CItem* PutItem(int slot, const char* name, int count) {
        // The bag owns its items: the old one is deleted here (a null slot is fine), and callers
        // must not delete the returned pointer.
        delete game->bagItems[slot];
        auto* item = new CItem;
        std::strcpy(item->name, name);
        item->count = count;
        game->bagItems[slot] = item;
        return item;
    }
    // The quantity dialog for bag item 3 with an amount typed, for a purpose at a target cell.
    void OpenQuantity(const char* amount, int purpose, int cellX, int cellY, int value3 = 0) {
        game->OpenDialog(DLG_QUANTITY, 1, 0, 0, "Target");
        CDialogBox& q = game->dialogs[DLG_QUANTITY];
        // The dialog carries its job in these fields: view is the bag slot, v[0] and v[1] the
        // target cell, v[2] the purpose. In these tests purpose 0 drops, 50 gives, 1000 exchanges,
        // 1001 sells and 1002 deposits; 1, 6, 15, 20 and 24 open the action menu.
        q.view = 3;
        q.v[0] = cellX;
        q.v[1] = cellY;
        q.v[2] = purpose;
        q.v[3] = value3;
        std::strcpy(game->quantityText, amount);
        // Makes the amount the active input; without this, Enter would have no typed quantity to
        // act on.
        game->BeginTextInput(300, 300, sizeof game->quantityText, game->quantityText);
    }
    bool QuantityOpen() const { return game->dialogEnabled[DLG_QUANTITY] != 0; }
};

TEST_F(InGameEnterTest, EnterOpensTheChatLineKeepingACommandPrefix) {
    // The first character of the last line is kept for #, !, $, @ and ^, but not for ~ or /, so
    // "#guild" starts the new line with "#" and "/to Bob" starts it empty.
    struct Case {
        const char* last;
        const char* start;
    } cases[] = {{"", ""}, {"hello", ""}, {"#guild", "#"}, {"!shout", "!"}, {"$party", "$"},
                 {"@all", "@"}, {"^x", "^"}, {"~crusade", ""}, {"/to Bob", ""}};
    for (const Case& c : cases) {
        // Enter opens the line only when no input is active; the case before left it open.
        game->inputActive = 0;
        std::strcpy(game->lastChatText, c.last);
        // Stale text, to show that opening replaces the buffer even when there is no prefix to
        // keep.
        std::strcpy(game->chatInput, "left over");
        Enter();
        EXPECT_EQ(game->inputActive, 1) << c.last;
        EXPECT_EQ(game->inputTarget, game->chatInput);
        EXPECT_EQ(game->inputX, 10);
        EXPECT_EQ(game->inputY, 532);
        EXPECT_EQ(game->inputMaxLength, 64);
        EXPECT_STREQ(game->chatInput, c.start) << c.last;
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InGameEnterTest, ChatLinesAreSentAtMostOncePer700Ms) {
    TypeChat("hello there");
    Enter();
    EXPECT_EQ(game->inputActive, 0);
    EXPECT_STREQ(game->lastChatText, "hello there");
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_CHAT);
    // The text field of a chat request starts at byte 21 and is read here as 64 bytes.
    EXPECT_EQ(sent[0].TextAt(21, 64), "hello there");

    Advance(699);
    TypeChat("second");
    Enter();
    EXPECT_TRUE(Sent().empty());
    EXPECT_STREQ(game->lastChatText, "second");  // kept for the repeat key all the same

    // The refused line did not restart the wait: 699 + 1 = 700 ms are counted from the first line,
    // the last one actually sent.
    Advance(1);
    TypeChat("third");
    Enter();
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TextAt(21, 64), "third");
}

TEST_F(InGameEnterTest, ShoutsMustBePlainTextAndEndTheFrameOtherwise) {
    // Bytes above 0x7F are refused after ! or ~, while the last case sends the same bytes without
    // a prefix.
    struct Case {
        const char* line;
        bool sent;
        bool frameEnds;
    } cases[] = {
        {"!hello", true, false},
        {"~hello", true, false},
        {"!\xB0\xA1\xB0\xA1", false, true},
        {"~\xB0\xA1", false, true},
        {"\xB0\xA1\xB0\xA1", true, false},
    };
    for (const Case& c : cases) {
        // Longer than the 700 ms between chat lines, so a line that is not sent was refused for
        // its text and not for its timing.
        Advance(1000);
        TypeChat(c.line);
        const int presented = Presented();
        Enter();
        EXPECT_EQ(Sent().size(), c.sent ? 1u : 0u) << c.line;
        // A refused shout leaves the count as it was; the drawn frame below then adds one, giving
        // 1 in total against 2 for a line that was sent.
        EXPECT_EQ(Presented(), presented + (c.frameEnds ? 0 : 1)) << c.line;
        DrawnFrame();  // the next frame draws normally
        EXPECT_EQ(Presented(), presented + (c.frameEnds ? 1 : 2)) << c.line;
    }
}

TEST_F(InGameEnterTest, GuildNameOfTheGuildHall) {
    // A usable name is sent and moves the dialog from mode 1 to 2. "NONE" and an empty name both
    // leave it in mode 1, but only the empty one also ends the frame before it is presented.
    struct Case {
        const char* name;
        bool sent;
        int8_t mode;
        bool frameEnds;
    } cases[] = {{"Knights", true, 2, false}, {"NONE", false, 1, false}, {"", false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->OpenDialog(DLG_GUILD_HALL, 1, 0, 0, nullptr);
        game->dialogs[DLG_GUILD_HALL].mode = 1;
        std::strcpy(game->guildName, c.name);
        game->BeginTextInput(200, 200, 21, game->guildName);
        const int presented = Presented();
        Enter();
        // The input is closed in all three cases, even when the name is not accepted.
        EXPECT_EQ(game->inputActive, 0);
        EXPECT_EQ(game->dialogs[DLG_GUILD_HALL].mode, c.mode);
        std::vector<Request> sent = Sent();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].id, MSG_GUILD_CREATE);
            EXPECT_EQ(sent[0].command, MSGTYPE_CONFIRM);
            EXPECT_EQ(sent[0].TextAt(36, 20), "Knights");
        }
        EXPECT_EQ(Presented(), presented + (c.frameEnds ? 0 : 1));
        game->CloseDialog(DLG_GUILD_HALL);
    }
    // Not on top: Enter treats the active input as a chat line.
    game->OpenDialog(DLG_GUILD_HALL, 1, 0, 0, nullptr);
    game->dialogs[DLG_GUILD_HALL].mode = 1;
    // Opened last, so this dialog now lies above the guild hall.
    game->OpenDialog(DLG_CHARACTER, 0, 0, 0, nullptr);
    std::strcpy(game->guildName, "Knights");
    game->BeginTextInput(200, 200, 21, game->guildName);
    Advance(1000);
    Enter();
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_CHAT);
    // The name went out as chat, so the guild hall is still waiting in mode 1.
    EXPECT_EQ(game->dialogs[DLG_GUILD_HALL].mode, 1);
}

TEST_F(InGameEnterTest, QuantityRefusedDuringAnotherTransaction) {
    PutItem(3, "Arrow", 50);
    // Dialog 0 stands for no dialog: that case relies on usingSkill alone.
    struct Case {
        const char* what;
        int dialog;
        int8_t mode;
        bool usingSkill;
    } cases[] = {{"skill in use", 0, 0, true},          {"npc action 1", DLG_NPC_ACTION, 1, false},
                 {"npc action 2", DLG_NPC_ACTION, 2, false}, {"drop confirm", DLG_ITEM_DROP_CONFIRM, 0, false},
                 {"sell or repair", DLG_SELL_REPAIR, 0, false}, {"skill dialog", DLG_SKILL, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->usingSkill = c.usingSkill ? 1 : 0;
        if (c.dialog) {
            game->OpenDialog(c.dialog, c.mode, 0, 0, nullptr);
            // Set directly too, so the case does not depend on what OpenDialog does with its mode
            // argument.
            game->dialogs[c.dialog].mode = c.mode;
        }
        OpenQuantity("5", 0, 0, 0);
        // Each case expects the same line, so an old one would hide a missing message.
        std::memset(game->bottomEventLines, 0, sizeof game->bottomEventLines);
        const int presented = Presented();
        Enter();
        EXPECT_EQ(LowerLine(), "You can not give or drop before the actual Item transaction.");
        // A refusal keeps the dialog and its amount, sends nothing and ends the frame unpresented.
        EXPECT_TRUE(QuantityOpen());
        EXPECT_EQ(Presented(), presented);
        EXPECT_TRUE(Sent().empty());
        // Left open, this dialog would go on refusing and the following cases would pass for the
        // wrong reason.
        if (c.dialog) game->CloseDialog(c.dialog);
        game->CloseDialog(DLG_QUANTITY);
    }
    // An NPC action menu in another mode does not refuse.
    game->usingSkill = 0;
    game->OpenDialog(DLG_NPC_ACTION, 3, 0, 0, nullptr);
    game->dialogs[DLG_NPC_ACTION].mode = 3;
    OpenQuantity("5", 0, 0, 0);
    Enter();
    EXPECT_FALSE(QuantityOpen());
    // Purpose 0 is the drop on the ground, so acceptance shows as one request.
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(InGameEnterTest, QuantityDroppedOnTheGround) {
    // The amount sent is the smaller of the typed number and the item's count: 80 typed for 50
    // arrows sends 50. The last entry is too large for a 32-bit integer and must still come out as
    // the count, 7. Zero and a negative amount both close the dialog, but only the negative one
    // prints a line.
    struct Case {
        const char* typed;
        int count;
        bool itemExists;
        int sentAmount;  // 0: nothing sent
        const char* line;
        bool staysOpen;
    } cases[] = {
        {"5", 50, true, 5, "", false},
        {"80", 50, true, 50, "", false},  // at most the item's count
        {"0", 50, true, 0, "", false},    // closed silently
        {"5", 0, true, 0, "", false},
        {"5", 50, false, 0, "", false},
        {"-3", 50, true, 0, "The quantity you enter is not correct.", false},
        {"", 50, true, 0, "", true},      // nothing typed: the dialog waits
        {"99999999999", 7, true, 7, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        delete game->bagItems[3];
        // Nulled at once, because PutItem deletes whatever the slot holds and the cases without an
        // item need it empty.
        game->bagItems[3] = nullptr;
        if (c.itemExists) PutItem(3, "Arrow", c.count);
        OpenQuantity(c.typed, 0, 0, 0);
        std::memset(game->bottomEventLines, 0, sizeof game->bottomEventLines);
        Enter();
        EXPECT_EQ(LowerLine(), c.line);
        EXPECT_EQ(QuantityOpen(), c.staysOpen);
        std::vector<Request> sent = Sent();
        ASSERT_EQ(sent.size(), c.sentAmount ? 1u : 0u);
        if (c.sentAmount) {
            EXPECT_EQ(sent[0].id, MSG_COMMAND);
            EXPECT_EQ(sent[0].command, CMD_ITEM_DROP);
            // The bag slot is at byte 11 and the amount at byte 15.
            EXPECT_EQ(sent[0].U32(11), 3u);
            EXPECT_EQ(static_cast<int>(sent[0].U32(15)), c.sentAmount);
            EXPECT_EQ(sent[0].Text(), "Arrow");
        }
        // Needed after the case with nothing typed, which leaves the dialog open.
        game->CloseDialog(DLG_QUANTITY);
    }
}

TEST_F(InGameEnterTest, QuantityGivenToATargetWithinEightCells) {
    PutItem(3, "Arrow", 50);
    // Offsets from the player's cell. The limit holds for each axis separately: (8, -8) is
    // accepted although it is about 11.3 cells away in a straight line, while 9 on one axis alone
    // is too far.
    struct Case {
        int dx, dy;
        const char* line;
        bool sent;
    } cases[] = {{0, 0, "You can not give the item to your self.", false},
                 {9, 0, "Too far to give the Item.", false},
                 {0, -9, "Too far to give the Item.", false},
                 {8, -8, "", true},
                 {1, 0, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        OpenQuantity("5", 50, 100 + c.dx, 100 + c.dy);
        std::memset(game->bottomEventLines, 0, sizeof game->bottomEventLines);
        Enter();
        EXPECT_EQ(LowerLine(), c.line);
        EXPECT_FALSE(QuantityOpen());
        std::vector<Request> sent = Sent();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
            // A give request holds the slot in the single byte 10, the amount at byte 11 and the
            // target cell at bytes 15 and 19.
            EXPECT_EQ(sent[0].U8(10), 3);
            EXPECT_EQ(sent[0].U32(11), 5u);
            EXPECT_EQ(sent[0].U32(15), static_cast<uint32_t>(100 + c.dx));
            EXPECT_EQ(sent[0].U32(19), static_cast<uint32_t>(100 + c.dy));
            EXPECT_EQ(sent[0].Text(), "Arrow");
            // Zero for this purpose; a deposit puts the NPC's value from the context dialog here.
            EXPECT_EQ(sent[0].U32(53), 0u);
        }
    }
}

TEST_F(InGameEnterTest, QuantityForPlayersAndNpcsOpensTheActionMenu) {
    PutItem(3, "Arrow", 50);
    game->targetObjectId = 12345;
    char npcName[CGame::OWNER_TYPE_NAME_SIZE] = {};
    // The purpose picks the menu's mode. The flag cell says that v[4] and v[5] carry the target
    // cell; ownerName says that the text is the name for that type instead of the quantity
    // dialog's own "Target".
    struct Case {
        int purpose;
        int8_t mode;
        bool cell;
        bool ownerName;
    } cases[] = {{1, 1, true, false}, {6, 1, true, false}, {15, 2, false, true}, {24, 2, false, true},
                 {20, 3, true, true}};
    // The menu opens near the cursor, held within the screen.
    struct Spot {
        // The menu's corner lies 117 left of and 50 above the cursor: 400 - 117 = 283 and 300 - 50
        // = 250. At (50, 20) both would be negative and become 0; at (790, 590) the result (673,
        // 540) is held at (564, 499).
        int mx, my, x, y;
    } spots[] = {{400, 300, 283, 250}, {50, 20, 0, 0}, {790, 590, 564, 499}};
    for (const Case& c : cases) {
        for (const Spot& s : spots) {
            SCOPED_TRACE(testing::Message() << c.purpose << " at " << s.mx << "," << s.my);
            // The mouse takes relative moves, so the current cursor position is subtracted to land
            // on the spot.
            Host().mouse.Move(s.mx - game->mouseInput.cursorX, s.my - game->mouseInput.cursorY);
            OpenQuantity("7", c.purpose, 102, 98);
            Enter();
            EXPECT_FALSE(QuantityOpen());
            EXPECT_TRUE(Sent().empty());
            ASSERT_TRUE(game->dialogEnabled[DLG_NPC_ACTION]);
            const CDialogBox& menu = game->dialogs[DLG_NPC_ACTION];
            EXPECT_EQ(menu.mode, c.mode);
            EXPECT_EQ(menu.v[2], 7);
            EXPECT_EQ(menu.v[3], 12345);
            if (c.cell) {
                EXPECT_EQ(menu.v[4], 102);
                EXPECT_EQ(menu.v[5], 98);
            }
            if (c.ownerName) {
                // Taken from the game's own lookup, so the test does not need a copy of the names.
                game->GetOwnerTypeName(static_cast<int16_t>(c.purpose), npcName);
                EXPECT_STREQ(menu.text, npcName);
            } else {
                EXPECT_STREQ(menu.text, "Target");
            }
            EXPECT_EQ(menu.x, s.x);
            EXPECT_EQ(menu.y, s.y);
            // An action menu left open in mode 1 or 2 would make the next Enter refuse the
            // quantity.
            game->CloseDialog(DLG_NPC_ACTION);
        }
    }
}

TEST_F(InGameEnterTest, QuantityForExchangeSaleAndDeposit) {
    PutItem(3, "Arrow", 50);
    PutItem(9, "Shield", 1);

    // Exchange: the first free own slot takes the bag item; with all four taken the dialog waits.
    game->exchangeSlots[0].sprite = 4;
    OpenQuantity("5", 1000, 101, 100, 3);
    Enter();
    EXPECT_EQ(game->exchangeSlots[1].bagIndex, 3);
    std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_ADD_ITEM);
    EXPECT_EQ(sent[0].U32(11), 3u);
    EXPECT_EQ(sent[0].U32(15), 5u);
    EXPECT_FALSE(QuantityOpen());
    // Slots 0 to 3 are the player's own.
    for (int i = 0; i < 4; ++i) game->exchangeSlots[i].sprite = 4;
    game->exchangeSlots[5].sprite = -1;  // a partner's slot never counts
    OpenQuantity("5", 1000, 101, 100, 3);
    Enter();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(QuantityOpen());
    // The exchange leaves the dialog waiting, so it has to be closed here before the sale opens it
    // again.
    game->CloseDialog(DLG_QUANTITY);

    // Sale: the first free entry of the sell list, or a line when all twelve are taken.
    game->sellList[0].bagIndex = 8;
    OpenQuantity("4", 1001, 101, 100, 3);
    Enter();
    EXPECT_EQ(game->sellList[1].bagIndex, 3);
    EXPECT_EQ(game->sellList[1].amount, 4);
    EXPECT_FALSE(QuantityOpen());
    for (CSellEntry& e : game->sellList) e.bagIndex = 1;
    OpenQuantity("4", 1001, 101, 100, 3);
    Enter();
    EXPECT_EQ(LowerLine(), "You can not see more than 12 items at the same time");
    // Unlike a full exchange, a full sell list closes the dialog.
    EXPECT_FALSE(QuantityOpen());

    // Deposit: the item and NPC of the NPC context dialog, unless the warehouse is full.
    CDialogBox& npc = game->dialogs[DLG_NPC_CONTEXT];
    // Slot 9 differs on purpose from the slot 3 that OpenQuantity sets: the request must name
    // "Shield", which shows that a deposit takes its item from this dialog and not from the
    // quantity dialog's view.
    npc.v[0] = 9;
    npc.v[3] = 10042;
    npc.v[4] = 103;
    npc.v[5] = 97;
    OpenQuantity("1", 1002, 103, 97);
    Enter();
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GIVE_ITEM);
    EXPECT_EQ(sent[0].U8(10), 9);
    EXPECT_EQ(sent[0].U32(11), 1u);
    EXPECT_EQ(sent[0].U32(15), 103u);
    EXPECT_EQ(sent[0].U32(19), 97u);
    EXPECT_EQ(sent[0].Text(), "Shield");
    EXPECT_EQ(sent[0].U32(53), 10042u);
    // With these 120 entries filled the warehouse counts as full, and the same deposit now prints
    // a line and sends nothing.
    for (int i = 0; i < 120; ++i) game->warehouseItems[i] = new CItem;
    OpenQuantity("1", 1002, 103, 97);
    Enter();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LowerLine(), "There is no empty space left in warehouse.");
    EXPECT_FALSE(QuantityOpen());
}

}  // namespace
