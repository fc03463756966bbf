// The exchange window and its confirmation, the party pages and the guild dialogs: the offers
// and decisions they send, the pages they move through and the guild notice queue.
#include <gtest/gtest.h>
#include <cstring>
#include "ui/trade_fixture.h"

namespace {

constexpr int EX = 180, EY = 90;    // exchange dialog origin
constexpr int CX = 365, CY = 260;   // confirmation origin
constexpr int PX = 100, PY = 100;   // party dialog origin
constexpr int GX = 417, GY = 117;   // guild dialogs origin

class SocialTest : public TradeTest {
protected:
    void OpenExchange() {
        game->OpenDialog(DLG_EXCHANGE, 1, 0, 0, nullptr);
        game->dialogs[DLG_EXCHANGE].mode = 1;
        Place(DLG_EXCHANGE, EX, EY);
    }
    void Offer(int slot, int sprite, int count = 1) {
        CExchangeSlot& s = game->exchangeSlots[slot];
        s.sprite = sprite;
        s.frame = 0;
        s.count = count;
        s.colour = 0;
        std::strcpy(s.itemName, "Dagger");
        std::strcpy(s.ownerName, "Partner");
    }
    // Both sides offered and Exchange pressed: the window waits and the question is asked.
    void Agree() {
        OpenExchange();
        Offer(0, 5);
        Offer(4, 5);
        game->DlgBoxClick_ExchangeDlg(EX + 230, EY + 315);
        Place(DLG_EXCHANGE_CONFIRM, CX, CY);
    }
    void DropOnExchange(int index) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_ExchangeDlg(EX + 100, EY + 130);
    }
    void OpenParty(int page) {
        game->OpenDialog(DLG_PARTY, 0, 0, 0, "Inviter");
        Place(DLG_PARTY, PX, PY);
        game->dialogs[DLG_PARTY].mode = static_cast<int8_t>(page);
    }
    void PartyClick(int x, int y) { game->DlgBoxClick_PartyDlg(PX + x, PY + y); }
    int Page() const { return game->dialogs[DLG_PARTY].mode; }
    void OpenHall(int page) {
        game->OpenDialog(DLG_GUILD_HALL, 0, 0, 0, nullptr);
        Place(DLG_GUILD_HALL, GX, GY);
        game->dialogs[DLG_GUILD_HALL].mode = static_cast<int8_t>(page);
    }
    void HallClick(int x, int y) { game->DlgBoxClick_GuildHallDlg(GX + x, GY + y); }
    int HallPage() const { return game->dialogs[DLG_GUILD_HALL].mode; }
    void NoticeClick(int x, int y) { game->DlgBoxClick_GuildNoticeDlg(GX + x, GY + y); }
    // A notification's 20-byte name field.
    void Queue(const char* name, int kind) {
        char record[20] = {};
        std::strncpy(record, name, sizeof record);
        game->QueueGuildEvent(record, kind);
    }
};

TEST_F(SocialTest, DropOffersAnItemAndLocksIt) {
    OpenExchange();
    PutBag(7, "Dagger");
    DropOnExchange(7);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_ADD_ITEM);
    EXPECT_EQ(sent[0].value2(), 7);
    EXPECT_EQ(sent[0].value3(), 1);
    EXPECT_EQ(game->itemInUse[7], 1);
    EXPECT_EQ(game->exchangeSlots[0].bagIndex, 7);
    // A stack of one goes straight through as well.
    Offer(0, 5);
    PutBag(8, "Arrow", ITEMKIND_STACK, 1);
    DropOnExchange(8);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value2(), 8);
    EXPECT_EQ(sent[0].value3(), 1);
    EXPECT_EQ(game->exchangeSlots[1].bagIndex, 8);
    EXPECT_FALSE(Open(DLG_QUANTITY));
}

TEST_F(SocialTest, LargerStackAsksForTheQuantityWithoutLocking) {
    OpenExchange();
    PutBag(3, "Arrow", ITEMKIND_STACK_USE, 40);
    DropOnExchange(3);
    EXPECT_TRUE(Sent().empty());
    ASSERT_TRUE(Open(DLG_QUANTITY));
    const CDialogBox& q = game->dialogs[DLG_QUANTITY];
    EXPECT_EQ(q.v[0], 101);
    EXPECT_EQ(q.v[1], 101);
    EXPECT_EQ(q.v[2], QUANTITY_EXCHANGE);
    EXPECT_EQ(q.v[3], 3);
    EXPECT_EQ(q.x, EX + 100 - 140);
    EXPECT_EQ(q.y, EY + 130 - 70);
    EXPECT_EQ(game->itemInUse[3], 0);
    EXPECT_EQ(game->exchangeSlots[0].bagIndex, 3);
}

TEST_F(SocialTest, RefusedDrops) {
    OpenExchange();
    CItem* bound = PutBag(2, "Ring");
    bound->bound = 1;
    DropOnExchange(2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LastLine(), "This item is Bound: it cannot be traded.");
    EXPECT_EQ(game->itemInUse[2], 0);
    PutBag(4, "Dagger");
    // The held index from outside the bag, an empty slot: nothing.
    DropOnExchange(-1);
    DropOnExchange(MAX_BAG_ITEMS);
    DropOnExchange(9);
    EXPECT_TRUE(Sent().empty());
    // Dead: ignored.
    game->motionCommand = -1;
    DropOnExchange(4);
    EXPECT_TRUE(Sent().empty());
    game->motionCommand = 0;
    // Four offers made: a fifth is ignored silently.
    for (int i = 0; i < 4; ++i) Offer(i, 5);
    DropOnExchange(4);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LastLine(), "");
    EXPECT_EQ(game->itemInUse[4], 0);
}

TEST_F(SocialTest, DyedWeaponIsTintedAgainstTheItemBase) {
    // The weapon table's entry 0 is never filled; the base of every dye is item entry 0.
    game->itemColourR[0] = 4, game->itemColourG[0] = 8, game->itemColourB[0] = 4;
    game->weaponColourR[0] = game->weaponColourG[0] = game->weaponColourB[0] = 0;
    game->weaponColourR[3] = 20, game->weaponColourG[3] = 40, game->weaponColourB[3] = 10;
    CSprite* sword = PutSprite(300 + 1, 1, 6, 6);
    OpenExchange();
    Offer(0, 1);
    game->exchangeSlots[0].colour = 3;
    game->DlgBoxDraw_ExchangeDlg(0, 0);
    const uint16_t drawn = Pixel(EX + 48 + 1, EY + 130 + 1);
    sword->Blit_Tinted(0, 0, 0, 20 - 4, 40 - 8, 10 - 4, game->gameFrameTime);
    EXPECT_EQ(drawn, Pixel(1, 1));
    sword->Blit_Tinted(10, 10, 0, 20, 40, 10, game->gameFrameTime);  // against the weapon entry 0
    EXPECT_NE(drawn, Pixel(11, 11));
}

TEST_F(SocialTest, ExchangeButtonNeedsBothSides) {
    OpenExchange();
    Offer(4, 5);
    game->DlgBoxClick_ExchangeDlg(EX + 250, EY + 320);
    EXPECT_EQ(game->dialogs[DLG_EXCHANGE].mode, 1);
    EXPECT_FALSE(Open(DLG_EXCHANGE_CONFIRM));
    Offer(0, 7, 3);
    game->DlgBoxClick_ExchangeDlg(EX + 220, EY + 330);
    EXPECT_EQ(game->dialogs[DLG_EXCHANGE].mode, 2);
    ASSERT_TRUE(Open(DLG_EXCHANGE_CONFIRM));
    EXPECT_EQ(game->dialogs[DLG_EXCHANGE_CONFIRM].mode, 1);
    EXPECT_TRUE(Sent().empty());
    // Yes sends own slot 0's picture and count; both dialogs wait.
    Place(DLG_EXCHANGE_CONFIRM, CX, CY);
    game->DlgBoxClick_ExchangeConfirmDlg(CX + 104, CY + 75);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_CONFIRM);
    EXPECT_EQ(sent[0].value2(), 7);
    EXPECT_EQ(sent[0].value3(), 3);
    EXPECT_EQ(game->dialogs[DLG_EXCHANGE].mode, 2);
    EXPECT_EQ(game->dialogs[DLG_EXCHANGE_CONFIRM].mode, 2);
    // Waiting: neither button acts.
    game->DlgBoxClick_ExchangeConfirmDlg(CX + 200, CY + 60);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SocialTest, CancelClosesAndSends) {
    OpenExchange();
    Offer(0, 5);
    Offer(4, 5);
    game->OpenDialog(DLG_AREA_MAP, 0, 0, 0, nullptr);
    game->OpenDialog(DLG_EXCHANGE_CONFIRM, 0, 0, 0, nullptr);
    game->DlgBoxClick_ExchangeDlg(EX + 460, EY + 320);  // held while the confirmation is open
    EXPECT_TRUE(Open(DLG_EXCHANGE));
    EXPECT_TRUE(Sent().empty());
    game->CloseDialog(DLG_EXCHANGE_CONFIRM);
    game->DlgBoxClick_ExchangeDlg(EX + 460, EY + 320);
    EXPECT_FALSE(Open(DLG_EXCHANGE));
    EXPECT_FALSE(Open(DLG_AREA_MAP));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_CANCEL);
}

TEST_F(SocialTest, ConfirmationNoCancelsTheTrade) {
    Agree();
    game->DlgBoxClick_ExchangeConfirmDlg(CX + 170, CY + 55);
    EXPECT_FALSE(Open(DLG_EXCHANGE_CONFIRM));
    EXPECT_FALSE(Open(DLG_EXCHANGE));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_CANCEL);
}

// Agreed, then the question closed by a right press: the waiting window keeps its Cancel, drawn
// and working, so the player is not left waiting on a partner who never decides.
TEST_F(SocialTest, AgreedWithTheQuestionClosedCancelStaysTheWayOut) {
    Agree();
    ASSERT_EQ(game->dialogs[DLG_EXCHANGE].mode, 2);
    ASSERT_TRUE(Open(DLG_EXCHANGE_CONFIRM));
    // While the question is open it is the way out, as in preparation.
    game->DlgBoxClick_ExchangeDlg(EX + 460, EY + 320);
    EXPECT_TRUE(Open(DLG_EXCHANGE));
    PutSprite(30, 90, 6, 6);  // the bitmap font
    // The first pixel of the "C" of Cancel, with the cursor on it.
    auto cancelPixel = [&] {
        for (int y = EY + 300; y < EY + 330; ++y) {
            for (int x = EX + 440; x < EX + 530; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0;
        }
        game->DlgBoxDraw_ExchangeDlg(EX + 460, EY + 320);
        return Pixel(EX + 451, EY + 310);
    };
    EXPECT_EQ(cancelPixel(), 0) << "no Cancel while the question is open";
    game->CloseDialog(DLG_EXCHANGE_CONFIRM);
    const uint16_t lit = cancelPixel();
    EXPECT_NE(lit, 0);
    game->dialogs[DLG_EXCHANGE].mode = 1;
    EXPECT_EQ(cancelPixel(), lit) << "drawn as in preparation";
    game->dialogs[DLG_EXCHANGE].mode = 2;
    game->DlgBoxClick_ExchangeDlg(EX + 460, EY + 320);
    EXPECT_FALSE(Open(DLG_EXCHANGE));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_EXCHANGE_CANCEL);
}

// An agreement or a cancel held back during a teleport changes nothing on screen: the windows
// wait only for what the server was told.
TEST_F(SocialTest, HeldBackAgreementAndCancelLeaveTheWindowsAsTheyWere) {
    Agree();
    game->teleportPending = 1;
    game->DlgBoxClick_ExchangeConfirmDlg(CX + 50, CY + 60);  // yes
    EXPECT_EQ(game->dialogs[DLG_EXCHANGE_CONFIRM].mode, 1);
    game->DlgBoxClick_ExchangeConfirmDlg(CX + 200, CY + 60);  // no
    EXPECT_TRUE(Open(DLG_EXCHANGE_CONFIRM));
    EXPECT_TRUE(Open(DLG_EXCHANGE));
    game->CloseDialog(DLG_EXCHANGE_CONFIRM);
    game->DlgBoxClick_ExchangeDlg(EX + 460, EY + 320);  // cancel
    EXPECT_TRUE(Open(DLG_EXCHANGE));
    EXPECT_TRUE(Sent().empty());
    game->teleportPending = 0;
    game->DlgBoxClick_ExchangeDlg(EX + 460, EY + 320);
    EXPECT_FALSE(Open(DLG_EXCHANGE));
    ASSERT_EQ(Sent().size(), 1u);
}

TEST_F(SocialTest, OffersAreDrawnInTheirColumns) {
    PutSprite(59, 1, 4, 4);
    PutSprite(300 + 5, 1, 6, 6);
    PutSprite(300 + 9, 1, 6, 6);
    OpenExchange();
    Offer(1, 5);
    Offer(6, 9);
    game->exchangeSlots[6].sprite = 9;
    Offer(7, 30000);  // picture outside the sprite table: nothing drawn, no crash
    ClearScreen();
    game->DlgBoxDraw_ExchangeDlg(EX + 106, EY + 130);  // over slot 1: its tooltip is drawn too
    EXPECT_TRUE(Shows(59, 0, EX + 1, EY + 1));
    EXPECT_TRUE(Shows(305, 0, EX + 106 + 1, EY + 130 + 1));
    EXPECT_TRUE(Shows(309, 0, EX + 416 + 1, EY + 130 + 1));
    // Closed state draws only the background.
    game->dialogs[DLG_EXCHANGE].mode = 0;
    ClearScreen();
    game->DlgBoxDraw_ExchangeDlg(0, 0);
    EXPECT_TRUE(Shows(59, 0, EX + 1, EY + 1));
    EXPECT_FALSE(Shows(305, 0, EX + 106 + 1, EY + 130 + 1));
}

TEST_F(SocialTest, PartyMenuFollowsThePartyState) {
    OpenParty(0);
    game->partyState = 0;
    PartyClick(100, 110);  // withdraw: disabled outside a party
    EXPECT_EQ(Page(), 0);
    PartyClick(100, 90);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(game->targetMode, 1);
    EXPECT_EQ(game->targetAction, 200);
    PartyClick(200, 300);  // cancel: back to the menu, the selection stays
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(game->targetAction, 200);
    game->partyState = 2;
    PartyClick(100, 90);  // join: disabled inside a party
    EXPECT_EQ(Page(), 0);
    std::strcpy(game->focusName, "Someone");
    PartyClick(100, 130);
    EXPECT_EQ(Page(), 4);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_PARTY_REQUEST);
    EXPECT_EQ(sent[0].value2(), 2);
    EXPECT_EQ(sent[0].text(), "Someone");
    PartyClick(154, 300);
    EXPECT_EQ(Page(), 0);
    PartyClick(100, 110);
    EXPECT_EQ(Page(), 11);
    PartyClick(30, 312);  // yes, inclusive bounds
    EXPECT_EQ(Page(), 5);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value2(), 0);
    PartyClick(200, 300);  // page 5 waits for the server
    EXPECT_EQ(Page(), 5);
    // Bands and single buttons are strict at their edges.
    game->dialogs[DLG_PARTY].mode = 0;
    PartyClick(80, 110);
    PartyClick(100, 100);
    EXPECT_EQ(Page(), 0);
    PartyClick(200, 312);
    EXPECT_TRUE(Open(DLG_PARTY));
    PartyClick(200, 311);
    EXPECT_FALSE(Open(DLG_PARTY));
}

TEST_F(SocialTest, PartyAnswersCarryTheDialogText) {
    struct Case {
        int page, x, y, value;
    };
    const Case cases[] = {{1, 50, 300, 1}, {1, 200, 292, 0}, {3, 200, 300, 2}};
    for (const Case& c : cases) {
        OpenParty(c.page);
        PartyClick(c.x, c.y);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.page;
        EXPECT_EQ(sent[0].command, CMD_PARTY_ANSWER);
        EXPECT_EQ(sent[0].value2(), c.value);
        EXPECT_EQ(sent[0].text(), "Inviter");
        EXPECT_FALSE(Open(DLG_PARTY));
    }
    // Page 3's cancel takes no row ends; pages 1 and 3 ignore presses elsewhere.
    OpenParty(3);
    PartyClick(200, 292);
    PartyClick(120, 300);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Open(DLG_PARTY));
}

TEST_F(SocialTest, GuildQueueShiftsDownAndDropsWhenFull) {
    char name[20] = {};
    for (int i = 0; i < MAX_GUILD_REQUESTS + 1; ++i) {
        std::snprintf(name, sizeof name, "P%d", i);
        game->QueueGuildEvent(name, 1 + i % 7);
    }
    EXPECT_STREQ(game->guildRequests[MAX_GUILD_REQUESTS - 1].name, "P99");
    game->PopGuildEvent();
    EXPECT_STREQ(game->guildRequests[0].name, "P1");
    EXPECT_EQ(game->guildRequests[0].kind, 2);
    EXPECT_STREQ(game->guildRequests[98].name, "P99");
    EXPECT_EQ(game->guildRequests[99].kind, 0);
    EXPECT_EQ(game->guildRequests[99].name[0], 0);
}

TEST_F(SocialTest, GuildNoticeAnswersAndAcknowledges) {
    Queue("Applicant", 1);
    Queue("Leaver", 2);
    Queue("MyGuild", 3);
    game->OpenDialog(DLG_GUILD_NOTICE, 0, 0, 0, nullptr);
    Place(DLG_GUILD_NOTICE, GX, GY);
    game->soundEnabled = 0;
    NoticeClick(30, 292);  // accept the admission
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GUILD_JOIN_APPROVE);
    EXPECT_EQ(sent[0].text(), "Applicant");
    EXPECT_STREQ(game->guildRequests[0].name, "Leaver");
    NoticeClick(228, 312);  // refuse the withdrawal
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_GUILD_LEAVE_REFUSE);
    EXPECT_EQ(sent[0].text(), "Leaver");
    EXPECT_TRUE(Open(DLG_GUILD_NOTICE));
    NoticeClick(200, 312);  // OK excludes the row ends
    EXPECT_EQ(game->guildRequests[0].kind, 3);
    NoticeClick(200, 300);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(game->guildRequests[0].kind, 0);
    EXPECT_FALSE(Open(DLG_GUILD_NOTICE));
}

TEST_F(SocialTest, MakingAGuildNeedsRankCharismaLevelAndPeace) {
    OpenHall(0);
    game->guildRank = -1;
    game->charisma = 20;
    game->level = 19;
    HallClick(130, 100);
    EXPECT_EQ(HallPage(), 0);
    game->level = 20;
    game->crusadeMode = 1;
    HallClick(130, 100);
    EXPECT_EQ(HallPage(), 0);
    game->crusadeMode = 0;
    HallClick(130, 100);
    EXPECT_EQ(HallPage(), 1);
    // An empty or "NONE" name is not sent.
    std::memset(game->guildName, 0, sizeof game->guildName);
    HallClick(60, 300);
    std::strcpy(game->guildName, "NONE");
    HallClick(60, 300);
    EXPECT_EQ(HallPage(), 1);
    EXPECT_TRUE(Sent().empty());
    std::strcpy(game->guildName, "Knights");
    HallClick(60, 300);
    EXPECT_EQ(HallPage(), 2);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_GUILD_CREATE);
    // Refused: the typed name stays while the rank is -1; OK returns to the menu.
    const uint8_t reject[] = {0x09, 0x42, 0xC9, 0x0F, 0x15, 0x0F};
    game->OnGuildCreateReply(reject, sizeof reject);
    EXPECT_EQ(HallPage(), 4);
    EXPECT_EQ(game->guildRank, -1);
    EXPECT_STREQ(game->guildName, "Knights");
    HallClick(200, 292);
    EXPECT_EQ(HallPage(), 4);
    HallClick(200, 300);
    EXPECT_EQ(HallPage(), 0);
}

TEST_F(SocialTest, HallTicketsAndDisband) {
    OpenHall(0);
    game->guildRank = 1;
    HallClick(130, 120);  // break up: masters only
    EXPECT_EQ(HallPage(), 0);
    HallClick(130, 140);
    EXPECT_EQ(HallPage(), 9);
    HallClick(60, 300);
    EXPECT_EQ(HallPage(), 0);
    HallClick(130, 160);
    EXPECT_EQ(HallPage(), 11);
    HallClick(60, 300);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, CMD_BUY_ITEM);
    EXPECT_EQ(sent[0].value2(), 1);
    EXPECT_EQ(sent[0].text(), "GuildAdmissionTicket");
    EXPECT_EQ(sent[1].text(), "GuildSecessionTicket");
    game->guildRank = 0;
    HallClick(130, 120);
    EXPECT_EQ(HallPage(), 5);
    HallClick(60, 300);
    EXPECT_EQ(HallPage(), 6);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_GUILD_DISBAND);
    HallClick(200, 300);  // page 6 waits
    EXPECT_EQ(HallPage(), 6);
}

TEST_F(SocialTest, ArenaBookingAndTickets) {
    OpenHall(0);
    game->guildRank = 0;
    game->arenaReservation = -3;  // tickets taken: entry disabled
    HallClick(100, 180);
    EXPECT_EQ(HallPage(), 0);
    game->arenaReservation = 0;
    HallClick(100, 180);
    ASSERT_EQ(HallPage(), 13);
    HallClick(150, 240);  // right column, third row: arena 6
    EXPECT_EQ(HallPage(), 18);
    EXPECT_EQ(game->arenaRequest, 6);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, MSG_ARENA_BOOKING);
    EXPECT_EQ(sent[0].U32(6), 6);  // the booking layout: the arena after the head
    // A reservation held: the entry goes through page 19, which asks for the tickets once.
    game->arenaReservation = 6;
    game->dialogs[DLG_GUILD_HALL].mode = 0;
    HallClick(100, 180);
    EXPECT_EQ(HallPage(), 19);
    game->DlgBoxDraw_GuildHallDlg(0, 0);
    EXPECT_EQ(HallPage(), 0);
    game->DlgBoxDraw_GuildHallDlg(0, 0);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_ARENA_TICKETS);
}

// The arena entry's text shape (lit pixels of its band), drawn on a cleared buffer.
std::vector<bool> ArenaText(CGame* g, int rank, int reservation) {
    g->guildRank = static_cast<int8_t>(rank);
    g->arenaReservation = reservation;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) g->display.backBufferPixels[y * g->display.pitchPixels + x] = 0;
    }
    g->DlgBoxDraw_GuildHallDlg(0, 0);
    std::vector<bool> lit;
    for (int y = GY + 173; y < GY + 192; ++y) {
        for (int x = GX; x < GX + 258; ++x) lit.push_back(g->display.backBufferPixels[y * g->display.pitchPixels + x] != 0);
    }
    return lit;
}

TEST_F(SocialTest, ArenaEntryTextFollowsWhetherItIsEnabled) {
    OpenHall(0);
    const auto reserve = ArenaText(game, 0, 0);     // enabled: "Reserve the arena"
    const auto ticket = ArenaText(game, 0, 3);      // enabled: "Get an entrance ticket"
    ASSERT_NE(reserve, ticket);
    EXPECT_EQ(ArenaText(game, 0, -3), ticket);      // disabled by a refused booking
    EXPECT_EQ(ArenaText(game, 2, 3), reserve);      // disabled for a member
    EXPECT_EQ(ArenaText(game, -1, 0), reserve);     // disabled without a guild
}

TEST_F(SocialTest, EveryHallAndPartyPageDraws) {
    // Lit pixels of the screen after a draw on a cleared buffer.
    auto lit = [&](auto draw) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) game->display.backBufferPixels[y * game->display.pitchPixels + x] = 0;
        }
        draw();
        return CountOther(0, 0, 799, 599, 0);
    };
    // The frames, titles and buttons in test colours, so that every page paints its box.
    PutSprite(61, 8, 20, 20);
    PutSprite(70, 23, 4, 4);
    PutSprite(71, 42, 4, 4);
    OpenHall(0);
    for (int page = 0; page <= 22; ++page) {
        if (page == 19) continue;
        SCOPED_TRACE("hall page " + std::to_string(page));
        game->dialogs[DLG_GUILD_HALL].mode = static_cast<int8_t>(page);
        EXPECT_GT(lit([&] { game->DlgBoxDraw_GuildHallDlg(GX + 60, GY + 300); }), 0);
        EXPECT_TRUE(Shows(61, 2, GX + 15, GY + 15));
        EXPECT_EQ(HallPage(), page);
    }
    OpenParty(0);
    std::strcpy(game->partyMemberNames[3], "Member");
    for (int page = 0; page <= 13; ++page) {
        SCOPED_TRACE("party page " + std::to_string(page));
        game->dialogs[DLG_PARTY].mode = static_cast<int8_t>(page);
        EXPECT_GT(lit([&] { game->DlgBoxDraw_PartyDlg(PX + 60, PY + 300); }), 0);
    }
    game->dialogs[DLG_PARTY].mode = -1;  // no such page: drawn without harm
    game->DlgBoxDraw_PartyDlg(PX + 60, PY + 300);
    Queue("Asker", 1);
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE("notice kind " + std::to_string(kind));
        game->guildRequests[0].kind = static_cast<uint8_t>(kind);
        const int drawn = lit([&] { game->DlgBoxDraw_GuildNoticeDlg(0, 0); });
        if (kind >= 1 && kind <= 7) {
            EXPECT_GT(drawn, 0);
        }
    }
}

}  // namespace
