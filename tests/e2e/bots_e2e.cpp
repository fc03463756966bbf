// The computer players with the whole client: exchanges asked by the player and by a computer
// player, confirmed and cancelled, with the bags changing on both sides only once both agreed;
// a party joined on a computer player's invitation and one formed on the player's, its member
// list, leaving it and its dismissal.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "platform/msg.h"
#include "platform/sprite.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;


class BotsTest : public WorldTest {
protected:
    world::Creature Bot(const std::string& name) {
        return gameServer.WithWorld([&](world::World& w) { return *w.FindCreature(w.FindComputerPlayer(name)->body); });
    }
    int BotBagCount(const std::string& bot, const std::string& item) {
        return gameServer.WithWorld([&](world::World& w) {
            int n = 0;
            for (const auto& held : w.FindComputerPlayer(bot)->bag)
                if (held && held->name == item) n += held->count;
            return n;
        });
    }
    // Stands three cells from a computer player, within reach of a trade and not so near that it
    // greets on its own; true once the client sees it there.
    // With west, the player stands west of it, so that it shows east of the player, clear of the
    // windows on the left of the screen.
    bool StandBy(const std::string& name, bool west = false) {
        const world::Creature bot = Bot(name);
        const int side = west ? -1 : 1;
        for (auto [dx, dy] : {std::pair{3 * side, 0}, {3 * side, 1}, {3 * side, -1}, {-3 * side, 0}, {0, 3}, {0, -3}}) {
            const int x = bot.x + dx, y = bot.y + dy;
            const bool free = gameServer.WithWorld([&](world::World& w) { return w.FindMap("torvale")->Free(x, y); });
            if (!free || !PutPlayer("torvale", x, y)) continue;
            return Play([&] {
                const world::Creature now = Bot(name);
                return ViewCell(now.x, now.y).ownerId == now.id;
            });
        }
        return false;
    }
    // Picks a bag item up in the bag, raised on top of every window, and lets it go at (x, y).
    void DragBagItem(const char* name, int x, int y) {
        const int slot = Slot(name);
        ASSERT_GE(slot, 0) << name;
        if (game->dialogEnabled[DLG_INVENTORY]) PressKey(VK_F6);
        RunFrames(1);
        PressKey(VK_F6);
        RunFrames(2);
        ASSERT_TRUE(WorldTest::DragBagItem(slot, x, y)) << name;
    }
    // Drops a bag item on a computer player and picks "Exchange" in the menu that opens.
    void OfferTo(const std::string& bot, const char* item) {
        ASSERT_TRUE(Play([&] { return game->commandReady == 1; }));
        const world::Creature b = Bot(bot);
        DragBagItem(item, ScreenX(b.x), ScreenY(b.y));
        ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_NPC_ACTION] != 0; }));
        EXPECT_EQ(game->dialogs[DLG_NPC_ACTION].v[3], b.id);
        ClickIn(DLG_NPC_ACTION, 170, 60);  // "Exchange"
        ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_EXCHANGE] != 0; }));
    }
    // Drops a bag item on the open exchange window.
    void AddToExchange(const char* item) {
        const CDialogBox& box = game->dialogs[DLG_EXCHANGE];
        DragBagItem(item, box.x + 120, box.y + 140);
    }
    bool SlotHolds(int slot, const char* item) const {
        return game->exchangeSlots[slot].sprite != -1 && std::strcmp(game->exchangeSlots[slot].itemName, item) == 0;
    }
    // "Exchange", then yes in the confirmation.
    void Agree() {
        ClickIn(DLG_EXCHANGE, 240, 318);
        ASSERT_TRUE(game->dialogEnabled[DLG_EXCHANGE_CONFIRM]);
        EXPECT_EQ(game->dialogs[DLG_EXCHANGE].mode, 2);
        ClickIn(DLG_EXCHANGE_CONFIRM, 50, 62);
        EXPECT_EQ(game->dialogs[DLG_EXCHANGE_CONFIRM].mode, 2);
        // The world has the agreement before its ticks go on.
        ASSERT_TRUE(Play([&] {
            return gameServer.WithWorld([](world::World& w) {
                const world::Exchange* e = w.ExchangeOf(kCharacter);
                return e && e->confirmed[static_cast<size_t>(e->SideOf(kCharacter))];
            });
        }));
    }
    bool Exchanging() { return gameServer.WithWorld([](world::World& w) { return w.ExchangeOf(kCharacter) != nullptr; }); }
    std::vector<std::string> PartyOf(const std::string& name) {
        return gameServer.WithWorld([&](world::World& w) {
            const world::Party* p = w.PartyOf(name);
            return p ? p->members : std::vector<std::string>{};
        });
    }
    std::vector<std::string> ClientMembers() const {
        std::vector<std::string> out;
        for (const auto& name : game->partyMemberNames)
            if (name[0]) out.emplace_back(name);
        return out;
    }
    bool EventLineSays(const char* text) const {
        for (const CEventLine& line : game->bottomEventLines)
            if (std::strcmp(line.text, text) == 0) return true;
        return false;
    }
};

TEST_F(BotsTest, TheyStandInTheTownAsPlayersWithTheirNames) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandBy("Maren"));
    const world::Creature maren = Bot("Maren");
    const CTile& cell = ViewCell(maren.x, maren.y);
    EXPECT_EQ(cell.ownerType, maren.type);
    EXPECT_STREQ(cell.ownerName, "Maren");
    EXPECT_EQ(cell.ownerStatus, maren.status);
    EXPECT_EQ(static_cast<uint16_t>(cell.ownerAppr[1]), maren.appr[1]);
}

TEST_F(BotsTest, TheyTradeWhenThePlayerAsksConfirmedAndCancelled) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandBy("Tobin"));
    OfferTo("Tobin", "Dagger");
    EXPECT_TRUE(SlotHolds(0, "Dagger"));
    EXPECT_EQ(game->itemInUse[Slot("Dagger")], 1);
    // Tobin answers with his helm.
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return SlotHolds(4, "LeatherHelm"); }));
    Agree();
    // Nothing moves while only the player has agreed.
    RunFrames(5);
    EXPECT_EQ(ServerBagCount("Dagger"), 1);
    EXPECT_EQ(BotBagCount("Tobin", "LeatherHelm"), 1);
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return !game->dialogEnabled[DLG_EXCHANGE] && BagCount("LeatherHelm") == 1; }));
    EXPECT_FALSE(game->dialogEnabled[DLG_EXCHANGE_CONFIRM]);
    EXPECT_EQ(BagCount("Dagger"), 0);
    EXPECT_TRUE(EventLineSays("Item exchanged!"));
    EXPECT_EQ(ServerBagCount("Dagger"), 0);
    EXPECT_EQ(ServerBagCount("LeatherHelm"), 1);
    EXPECT_EQ(BotBagCount("Tobin", "Dagger"), 1);
    EXPECT_EQ(BotBagCount("Tobin", "LeatherHelm"), 0);

    // Maren answers a red potion with her blue ones; the player cancels.
    ASSERT_TRUE(StandBy("Maren"));
    const int red = BagCount("RedPotion"), blue = BagCount("BluePotion");
    OfferTo("Maren", "RedPotion");
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return SlotHolds(4, "BluePotion"); }));
    EXPECT_EQ(game->exchangeSlots[4].count, 2);
    ClickIn(DLG_EXCHANGE, 470, 318);  // "Cancel"
    EXPECT_FALSE(game->dialogEnabled[DLG_EXCHANGE]);
    ASSERT_TRUE(Play([&] { return !Exchanging(); }));
    EXPECT_EQ(RequestsOf(MSG_COMMAND, CMD_EXCHANGE_CANCEL).size(), 1u);
    Ticks(world::BotRules().answerTicks + 1);
    EXPECT_EQ(BagCount("RedPotion"), red);
    EXPECT_EQ(ServerBagCount("RedPotion"), red);
    EXPECT_EQ(ServerBagCount("BluePotion"), blue);
    EXPECT_EQ(BotBagCount("Maren", "BluePotion"), 2);
    EXPECT_EQ(BotBagCount("Maren", "RedPotion"), 0);
    EXPECT_EQ(game->itemInUse[Slot("RedPotion")], 0);
}

// Exchange pressed, then its question closed with a right press: the waiting window keeps its
// Cancel, and the Cancel ends the exchange on the server with every item where it was.
TEST_F(BotsTest, AnAgreementWhoseQuestionWasClosedEndsByItsCancel) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandBy("Tobin"));
    OfferTo("Tobin", "Dagger");
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return SlotHolds(4, "LeatherHelm"); }));
    ClickIn(DLG_EXCHANGE, 240, 318);
    ASSERT_TRUE(game->dialogEnabled[DLG_EXCHANGE_CONFIRM]);
    const CDialogBox& question = game->dialogs[DLG_EXCHANGE_CONFIRM];
    MouseTo(question.x + 130, question.y + 30);
    Host().mouse.SetButton(1, true);
    RunFrames(1);
    Host().mouse.SetButton(1, false);
    RunFrames(2);
    ASSERT_FALSE(game->dialogEnabled[DLG_EXCHANGE_CONFIRM]);
    ASSERT_EQ(game->dialogs[DLG_EXCHANGE].mode, 2);
    ClickIn(DLG_EXCHANGE, 470, 318);  // "Cancel"
    EXPECT_FALSE(game->dialogEnabled[DLG_EXCHANGE]);
    ASSERT_TRUE(Play([&] { return !Exchanging(); }));
    Ticks(world::BotRules().answerTicks + 1);
    EXPECT_EQ(ServerBagCount("Dagger"), 1);
    EXPECT_EQ(BagCount("Dagger"), 1);
    EXPECT_EQ(game->itemInUse[Slot("Dagger")], 0);
    EXPECT_EQ(BotBagCount("Tobin", "LeatherHelm"), 1);
}

TEST_F(BotsTest, TheyAskThePlayerToTradeConfirmedAndCancelled) {
    ASSERT_TRUE(EnterWorld());
    // Ilsa offers fifty gold; the player gives bread for it.
    ASSERT_TRUE(StandBy("Ilsa"));
    const int gold = BagCount("Gold"), bread = BagCount("Bread");
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.BotGreets("Ilsa", kCharacter, world::BotGreeting::Trade); }));
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_EXCHANGE] && SlotHolds(4, "Gold"); }));
    EXPECT_EQ(game->exchangeSlots[4].count, 50);
    EXPECT_EQ(game->exchangeSlots[0].sprite, -1);
    AddToExchange("Bread");
    ASSERT_TRUE(Play([&] { return SlotHolds(0, "Bread"); }));
    Agree();
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return !game->dialogEnabled[DLG_EXCHANGE] && BagCount("Gold") == gold + 50; }));
    EXPECT_EQ(BagCount("Bread"), bread - 1);
    EXPECT_EQ(ServerBagCount("Gold"), gold + 50);
    EXPECT_EQ(ServerBagCount("Bread"), bread - 1);
    EXPECT_EQ(BotBagCount("Ilsa", "Bread"), 1);
    EXPECT_EQ(BotBagCount("Ilsa", "Gold"), 30);

    // Tobin offers his helm; the player puts 100 gold against it through the quantity window
    // and then says no in the confirmation.
    ASSERT_TRUE(StandBy("Tobin"));
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.BotGreets("Tobin", kCharacter, world::BotGreeting::Trade); }));
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_EXCHANGE] && SlotHolds(4, "LeatherHelm"); }));
    AddToExchange("Gold");
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_QUANTITY] != 0; }));
    // The window holds the whole count; it is erased and the amount typed.
    for (int i = 0; i < 6; ++i) PressKey(VK_BACK);
    Type("100");
    PressKey(VK_RETURN);
    ASSERT_TRUE(Play([&] { return SlotHolds(0, "Gold"); }));
    EXPECT_EQ(game->exchangeSlots[0].count, 100);
    ClickIn(DLG_EXCHANGE, 240, 318);
    ASSERT_TRUE(game->dialogEnabled[DLG_EXCHANGE_CONFIRM]);
    ClickIn(DLG_EXCHANGE_CONFIRM, 190, 62);  // no
    EXPECT_FALSE(game->dialogEnabled[DLG_EXCHANGE]);
    EXPECT_FALSE(game->dialogEnabled[DLG_EXCHANGE_CONFIRM]);
    ASSERT_TRUE(Play([&] { return !Exchanging(); }));
    Ticks(world::BotRules().answerTicks + 1);
    EXPECT_EQ(BagCount("Gold"), gold + 50);
    EXPECT_EQ(ServerBagCount("Gold"), gold + 50);
    EXPECT_EQ(ServerBagCount("LeatherHelm"), 0);
    EXPECT_EQ(BotBagCount("Tobin", "LeatherHelm"), 1);
    EXPECT_EQ(BotBagCount("Tobin", "Gold"), 300);
}

TEST_F(BotsTest, APartyJoinedOnAnInvitationThenLeft) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandBy("Maren"));
    // Declined first: no party.
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.BotGreets("Maren", kCharacter, world::BotGreeting::Party); }));
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_PARTY] && game->dialogs[DLG_PARTY].mode == 1; }));
    EXPECT_STREQ(game->dialogs[DLG_PARTY].text, "Maren");
    ClickIn(DLG_PARTY, 170, 300);  // no
    EXPECT_FALSE(game->dialogEnabled[DLG_PARTY]);
    // The world has the answer when Maren means to whisper back.
    ASSERT_TRUE(Play([&] {
        return gameServer.WithWorld([](world::World& w) { return w.FindComputerPlayer("Maren")->answersDue.size() == 1; });
    }));
    EXPECT_TRUE(PartyOf("Maren").empty());
    // Her whisper answers the refusal, not a whisper of the player's.
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return game->chatHistory[0] && game->chatHistory[0]->time == static_cast<uint32_t>(world::CHAT_WHISPER); }));
    EXPECT_STREQ(game->chatHistory[0]->text, "Maren: Another time, then. Good hunting!");

    // Accepted: the player is in Maren's party, as both sides list it.
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.BotGreets("Maren", kCharacter, world::BotGreeting::Party); }));
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_PARTY] && game->dialogs[DLG_PARTY].mode == 1; }));
    ClickIn(DLG_PARTY, 50, 300);  // yes
    ASSERT_TRUE(Play([&] { return game->partyState == 2 && game->partyCount == 2; }));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 8);
    EXPECT_EQ(ClientMembers(), (std::vector<std::string>{"Maren", kCharacter}));
    EXPECT_EQ(PartyOf(kCharacter), (std::vector<std::string>{"Maren", kCharacter}));
    // The member list page.
    ClickIn(DLG_PARTY, 170, 300);  // OK
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 0);
    ClickIn(DLG_PARTY, 120, 130);  // "See the list of party members."
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 4);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_COMMAND, CMD_PARTY_REQUEST).size() >= 1; }));
    RunFrames(5);
    EXPECT_EQ(game->partyCount, 2);
    ClickIn(DLG_PARTY, 170, 300);
    // Leaving it.
    ClickIn(DLG_PARTY, 120, 110);  // "Withdraw from the party."
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 11);
    ClickIn(DLG_PARTY, 50, 300);  // yes
    ASSERT_TRUE(Play([&] { return game->partyState == 0 && game->dialogs[DLG_PARTY].mode == 6; }));
    EXPECT_TRUE(PartyOf(kCharacter).empty());
    EXPECT_TRUE(PartyOf("Maren").empty());  // one left: dismissed
}

TEST_F(BotsTest, APartyFormedOnThePlayersInvitationAndDismissed) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(StandBy("Tobin", true));
    // The party window from the character window.
    PressKey(VK_F5);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_CHARACTER] != 0; }));
    ClickIn(DLG_CHARACTER, 120, 350);
    ASSERT_TRUE(game->dialogEnabled[DLG_PARTY]);
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 0);
    ClickIn(DLG_PARTY, 120, 90);  // "Join a party."
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 2);
    // The next click on a character names who is asked.
    const world::Creature tobin = Bot("Tobin");
    MouseTo(ScreenX(tobin.x), ScreenY(tobin.y));
    ASSERT_TRUE(Play([&] { return std::strcmp(game->focusName, "Tobin") == 0; }));
    Click(ScreenX(tobin.x), ScreenY(tobin.y));
    ASSERT_TRUE(Play([&] { return game->dialogs[DLG_PARTY].mode == 3; }));
    EXPECT_STREQ(game->dialogs[DLG_PARTY].text, "Tobin");
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_PARTY_DIALOG_STATE) == 1; }));  // the world has it
    // Tobin says yes a moment later.
    Ticks(world::BotRules().answerTicks + 1);
    ASSERT_TRUE(Play([&] { return game->partyState == 1 && game->partyCount == 2; }));
    EXPECT_EQ(game->dialogs[DLG_PARTY].mode, 8);
    EXPECT_EQ(ClientMembers(), (std::vector<std::string>{kCharacter, "Tobin"}));
    EXPECT_TRUE(EventLineSays("Tobin joined the party."));
    EXPECT_EQ(PartyOf("Tobin"), (std::vector<std::string>{kCharacter, "Tobin"}));

    // After a while Tobin goes his way: with one member left the party is dismissed.
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.BotLeavesParty("Tobin"); }));
    ASSERT_TRUE(Play([&] { return game->partyState == 0 && game->dialogs[DLG_PARTY].mode == 10; }));
    EXPECT_EQ(game->partyCount, 0);
    EXPECT_TRUE(ClientMembers().empty());
    EXPECT_TRUE(PartyOf(kCharacter).empty());
}

}  // namespace
