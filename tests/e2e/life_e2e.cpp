// Talking, casting and dying in the demo world with the whole client: a chat line typed and seen
// over the speaker, a whisper through a partner set with /to, a spell cast at a monster, an aim
// that a hit cancels, and death followed by the restart in the revival zone.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "render/character_draw.h"
#include "platform/msg.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

class LifeTest : public WorldTest {
protected:
    std::string NewestChat() const {
        return game->chatHistory[0] ? std::string(game->chatHistory[0]->text) : std::string();
    }
    // Casting needs free hands: the sword comes off, as the character window takes it off.
    bool FreeTheHands() {
        for (int k = 0; k < MAX_BAG_ITEMS; ++k)
            if (game->bagItems[k] && std::strcmp(game->bagItems[k]->name, "ShortSword") == 0) game->ReleaseEquippedItem(k);
        return Play([&] {
            for (const auto& item : ServerCharacter().bag)
                if (item && item->name == "ShortSword") return !item->worn;
            return false;
        });
    }
};

TEST_F(LifeTest, ChatAndWhisper) {
    ASSERT_TRUE(EnterWorld());
    Say("hello there");
    ASSERT_TRUE(Play([&] { return NewestChat() == "Hero: hello there"; }));
    ASSERT_EQ(RequestsOf(MSG_CHAT).size(), 1u);
    // The balloon over the speaker.
    bool balloon = false;
    for (const CMsg* m : game->floatingTexts)
        if (m && std::string(m->text) == "hello there" && m->objectId == game->playerObjectId) balloon = true;
    EXPECT_TRUE(balloon);

    // A shout goes out with its type.
    Say("!anyone here?");
    ASSERT_TRUE(Play([&] { return NewestChat() == "Hero: anyone here?"; }));
    EXPECT_EQ(game->chatHistory[0]->time, 2);

    // A whisper partner (oneself, the only player here), then a whisper.
    Say("/to Hero");
    ASSERT_TRUE(Play([&] { return game->whisperNames[0] != nullptr; }));
    EXPECT_STREQ(game->whisperNames[0]->text, "Hero");
    Say("@psst");
    ASSERT_TRUE(Play([&] { return NewestChat() == "Hero: psst"; }));
    EXPECT_EQ(game->chatHistory[0]->time, 20);
    // An unknown partner is reported.
    Say("/to Nobody");
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_PLAYER_NOT_FOUND) == 1; }));
}

TEST_F(LifeTest, ASpellCastAtAMonsterCostsManaAndHurtsIt) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    const uint16_t slime = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", 10, 33, 60); });
    ASSERT_TRUE(Play([&] { return ViewCell(33, 60).ownerType == 10; }));
    ASSERT_TRUE(game->spellLearned[0]);
    ASSERT_TRUE(FreeTheHands());
    const int mana = game->mp;
    // The spell book's choice: the casting motion, then a click on the target.
    game->BeginSpellCast(0);
    ASSERT_TRUE(Play([&] { return game->targetMode == 1 && game->commandReady == 1; }));
    Click(ScreenX(33), ScreenY(60));
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_COMMAND, CMD_CAST_SPELL).size() == 1 && game->mp < mana; }));
    EXPECT_EQ(game->mp, ServerCharacter().mp);
    EXPECT_EQ(RequestsOf(MSG_MOTION, MOTION_CAST).size(), 1u);
    const int hp = gameServer.WithWorld([&](world::World& w) { return w.FindCreature(slime)->hp; });
    EXPECT_LT(hp, world::FindMonsterKind(10)->hp);
    EXPECT_GE(SentCount(MSG_WORLD_EVENT, CMD_CAST_SPELL), 1);
}

TEST_F(LifeTest, AHitWhileAimingASpellCancelsTheAimAndSaysSo) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    const uint16_t orc = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", 14, 31, 60); });
    ASSERT_NE(orc, 0);
    ASSERT_TRUE(FreeTheHands());
    game->BeginSpellCast(0);
    ASSERT_TRUE(Play([&] { return game->targetMode == 1 && game->commandReady == 1; }));
    const uint16_t own = Body().id;
    gameServer.WithWorld([&](world::World& w) { w.Strike(own, 1, orc, false); });
    ASSERT_TRUE(Play([&] { return game->targetMode == 0; }));
    EXPECT_EQ(game->targetAction, -1);
    EXPECT_TRUE(LowerLineShows("Canceled"));
    // The aim is gone without a cast.
    EXPECT_TRUE(RequestsOf(MSG_COMMAND, CMD_CAST_SPELL).empty());
}

TEST_F(LifeTest, TheKitsSwordComesOffAndIsWornAgainAtLevelOne) {
    ASSERT_TRUE(EnterWorld());
    // A newcomer's level, as the console sets it.
    ASSERT_TRUE(gameServer.WithWorld([](world::World& w) { return w.SetLevel(kCharacter, 1); }));
    ASSERT_TRUE(Play([&] { return game->level == 1; }));
    const int slot = Slot("ShortSword");
    ASSERT_GE(slot, 0);
    auto serverWorn = [&] {
        for (const auto& item : ServerCharacter().bag)
            if (item && item->name == "ShortSword") return item->worn;
        return false;
    };
    ASSERT_TRUE(game->itemEquipped[slot]);
    game->ReleaseEquippedItem(slot);
    ASSERT_TRUE(Play([&] { return !serverWorn() && !game->itemEquipped[slot]; }));
    // A double click in the bag wears it again, on the server and in the client.
    ASSERT_TRUE(DoubleClickBagItem(slot));
    ASSERT_TRUE(Play([&] { return serverWorn() && game->itemEquipped[slot]; }));
    EXPECT_TRUE(Play([&] { return (static_cast<uint16_t>(game->playerAppr[1]) & APPR2_WEAPON) != 0; }));
}

TEST_F(LifeTest, DeathAndTheRestartInTheRevivalZone) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(PutPlayer("huntzone1", 30, 60));
    const uint16_t orc = gameServer.WithWorld([](world::World& w) { return w.SpawnAt("huntzone1", 14, 31, 60); });
    ASSERT_NE(orc, 0);
    const uint16_t own = Body().id;
    gameServer.WithWorld([&](world::World& w) { w.Strike(own, 1000, orc, false); });
    ASSERT_TRUE(Play([&] { return game->hp == 0; }));
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_PLAYER_DIED), 1);
    // The system menu's restart button, then its countdown.
    PressKey(VK_F12);
    ASSERT_TRUE(Play([&] { return game->dialogEnabled[DLG_SYSTEM_MENU] != 0; }));
    const CDialogBox& menu = game->dialogs[DLG_SYSTEM_MENU];
    Click(menu.x + 190, menu.y + 235);
    ASSERT_TRUE(Play([&] { return game->restartCountdown >= 0; }));
    ASSERT_TRUE(Play([&] { return std::string(game->mapName) == "torvale" && game->hp > 0; }, 1500));
    EXPECT_EQ(RequestsOf(MSG_RESTART).size(), 1u);
    const tools::DemoSpot* revival = tools::FindDemoWorldMap("torvale")->Spot("revival");
    ASSERT_NE(revival, nullptr);
    EXPECT_GE(game->playerX, revival->x - 8);
    EXPECT_LE(game->playerX, revival->x + revival->w + 8);
    EXPECT_EQ(ServerCharacter().hp, game->hp);
}

}  // namespace
