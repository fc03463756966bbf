// The war with the whole client: begun from the server console, a duty chosen in the duty dialog,
// the commander's teleport point and construction site set on the strategic map, a structure laid
// by a constructor and finished with the pickaxe, the strike reports in the text window, and the
// result and reward at the end; and a war that the cycle begins and ends on the world's clock.
#include "world_fixture.h"
#include "core/dialog_box.h"
#include "demo_data.h"
#include "host/keys.h"
#include "kit/key_input.h"
#include "peer/world/world_console.h"
#include "platform/msg.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;

constexpr int kGuildMaster = 0, kGuildMember = 1;

class WarTest : public WorldTest {
protected:
    // The player becomes a citizen of Torvale in a guild of that rank, as the city hall and the
    // guild would have made them.
    bool JoinTorvale(int rank) {
        gameServer.WithWorld([&](world::World& w) {
            world::Character& c = w.FindSessionMutable(kCharacter)->character;
            c.town = "torvale";
            c.guild = "Emberwatch";
            c.guildRank = rank;
            return w.ResendProfile(kCharacter);
        });
        return Play([&] { return game->isCitizen == 1 && game->townSide == 1 && game->guildRank == rank; });
    }
    std::string Console(const std::string& line) {
        return gameServer.WithWorld([&](world::World& w) { return world::RunConsoleLine({&w}, line); });
    }
    // The point of the strategic map (relative to its dialog) that stands for a battle-field cell.
    static int MapDx(int cell) { return 15 + cell * 279 / 524 + 1; }
    static int MapDy(int cell) { return 60 + cell * 280 / 524 + 1; }
    // A button of the duty dialogs' bottom row.
    void ClickButton(int dialog, int dx) { ClickIn(dialog, dx + 10, 350); }
    void OpenDuty(int dialog) {
        game->OpenDialog(dialog, 0, 0, 0, nullptr);  // as the icon bar opens the dialog of the duty
        RunFrames(2);
    }
    std::string TextLine(int i) const {
        const CMsg* line = game->textLines[i];
        return line && line->text ? line->text : "";
    }
    static std::string Message(int i) { return tools::DemoGameMessages()[static_cast<size_t>(i)]; }
    const world::WarState War() { return gameServer.WithWorld([](world::World& w) { return w.War(); }); }
    // The player's side's structures of a kind on the battle field, as the server holds them.
    std::vector<world::Creature> Structures(int ownerType, int side) {
        return gameServer.WithWorld([&](world::World& w) {
            std::vector<world::Creature> out;
            for (const world::Creature* c : w.Creatures(world::Crusade().map))
                if (c->type == ownerType && c->side == side && c->alive) out.push_back(*c);
            return out;
        });
    }
};

TEST_F(WarTest, ACommanderSetsTheSiteAConstructorBuildsTheReportsAndTheResultFollow) {
    ASSERT_TRUE(EnterWorld());
    ASSERT_TRUE(JoinTorvale(kGuildMaster));
    EXPECT_EQ(Console("war start"), "the war begins");
    EXPECT_EQ(Console("war start"), "a war runs already");
    ASSERT_TRUE(Play([&] { return game->crusadeMode == 1 && game->dialogEnabled[DLG_CRUSADE_ROLE] != 0; }));
    EXPECT_EQ(game->dialogs[DLG_CRUSADE_ROLE].mode, 1);
    EXPECT_NE(game->dialogEnabled[DLG_TEXT], 0);  // the war's page for Torvale's citizens

    // A guild master is offered the commander's duty.
    ClickIn(DLG_CRUSADE_ROLE, 135, 157);
    ASSERT_TRUE(Play([&] { return game->crusadeDuty == 3 && game->constructionPoints == world::Crusade().commanderPoints; }));
    EXPECT_EQ(game->dialogs[DLG_CRUSADE_ROLE].mode, 2);
    ClickIn(DLG_CRUSADE_ROLE, 190, 300);  // close
    EXPECT_EQ(game->dialogEnabled[DLG_CRUSADE_ROLE], 0);

    // The commander's orders on the strategic map: the teleport point, then the construction site.
    OpenDuty(DLG_COMMANDER);
    ClickButton(DLG_COMMANDER, 20);
    ASSERT_EQ(game->dialogs[DLG_COMMANDER].mode, 1);
    ClickIn(DLG_COMMANDER, MapDx(104), MapDy(262));
    ASSERT_TRUE(Play([&] { return game->warTeleportX != -1; }));
    EXPECT_EQ(game->dialogs[DLG_COMMANDER].mode, 0);
    ClickButton(DLG_COMMANDER, 170);
    ASSERT_EQ(game->dialogs[DLG_COMMANDER].mode, 4);
    ClickIn(DLG_COMMANDER, MapDx(100), MapDy(262));
    ASSERT_TRUE(Play([&] { return game->warBuildX != -1; }));
    const world::WarSide orders = War().sides[world::kSideTorvale];
    EXPECT_EQ(game->warTeleportX, orders.teleportX);
    EXPECT_NEAR(game->warTeleportX, 104, 2);
    EXPECT_EQ(game->warBuildX, orders.buildX);
    EXPECT_EQ(game->warBuildY, orders.buildY);
    EXPECT_NEAR(game->warBuildY, 262, 2);
    EXPECT_STREQ(game->warBuildMap, "centrevale");
    // The structure list is the battle field's, which the strategic map's scale fits: both mana
    // stones are listed, and Torvale's (which no later mark overlaps) is marked where it stands.
    ASSERT_TRUE(Play([&] { return std::string(game->crusadeStructureMap) == "centrevale"; }));
    int stones = 0;
    for (const CCrusadeStructure& st : game->crusadeStructures) {
        if (st.kind != 42) continue;
        ++stones;
        const CDialogBox& box = game->dialogs[DLG_COMMANDER];
        if (st.side == 1) {
            EXPECT_TRUE(Play([&] { return ShowsNear(72, 40, box.x + 15 + st.x * 279 / 524, box.y + 60 + st.y * 280 / 524, 2); }));
        }
    }
    EXPECT_EQ(stones, 2);
    game->CloseDialog(DLG_COMMANDER);

    // The same player, now a member of the guild, takes the constructor's duty at the city hall's
    // row (which opens the choice again).
    ASSERT_TRUE(JoinTorvale(kGuildMember));
    game->OpenDialog(DLG_CRUSADE_ROLE, 1, 0, 0, nullptr);
    RunFrames(2);
    ClickIn(DLG_CRUSADE_ROLE, 135, 182);  // "Constructor"
    ASSERT_TRUE(Play([&] { return game->crusadeDuty == 2; }));
    ClickIn(DLG_CRUSADE_ROLE, 190, 300);

    // A pickaxe in hand.
    ASSERT_TRUE(gameServer.WithWorld([&](world::World& w) { return w.PutInBag(kCharacter, "Pickaxe", 1); }));
    ASSERT_TRUE(Play([&] { return BagCount("Pickaxe") == 1; }));
    int pickaxe = -1;
    const world::Character held = ServerCharacter();
    for (size_t k = 0; k < held.bag.size(); ++k)
        if (held.bag[k] && held.bag[k]->name == "Pickaxe") pickaxe = static_cast<int>(k);
    game->SendRequest(MSG_COMMAND, CMD_EQUIP_ITEM, 0, pickaxe, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] {
        const world::Character c = ServerCharacter();
        return c.bag[static_cast<size_t>(pickaxe)] && c.bag[static_cast<size_t>(pickaxe)]->worn;
    }));

    // To the teleport point (twice the button: the confirmation), then the collector's base.
    OpenDuty(DLG_CONSTRUCTOR);
    ClickButton(DLG_CONSTRUCTOR, 70);
    ASSERT_EQ(game->dialogs[DLG_CONSTRUCTOR].mode, 2);
    ClickButton(DLG_CONSTRUCTOR, 70);
    ASSERT_TRUE(Play([&] { return std::string(game->mapName) == "centrevale"; }));
    EXPECT_EQ(game->dialogEnabled[DLG_CONSTRUCTOR], 0);
    OpenDuty(DLG_CONSTRUCTOR);
    // On the battle field the strategic map marks the player's own cell.
    {
        const CDialogBox& box = game->dialogs[DLG_CONSTRUCTOR];
        EXPECT_TRUE(Play([&] {
            return ShowsNear(72, 43, box.x + 15 + game->playerX * 279 / 524, box.y + 60 + game->playerY * 280 / 524, 2);
        }));
    }
    ClickButton(DLG_CONSTRUCTOR, 20);
    ASSERT_EQ(game->dialogs[DLG_CONSTRUCTOR].mode, 1);
    ClickIn(DLG_CONSTRUCTOR, 40, 245);  // the mana collector
    EXPECT_EQ(game->dialogEnabled[DLG_CONSTRUCTOR], 0);
    ASSERT_TRUE(Play([&] { return Structures(38, world::kSideTorvale).size() == 1; }));
    const world::Creature base = Structures(38, world::kSideTorvale)[0];
    EXPECT_EQ(base.buildLeft, world::Crusade().buildStrikes);
    ASSERT_TRUE(Play([&] { return ViewCell(base.x, base.y).ownerType == 38; }));

    // A friend's building takes the pickaxe on a ctrl-click; each strike raises it.
    const int points = game->constructionPoints;
    qvtest::PressKey(VK_CONTROL);
    EXPECT_TRUE(StrikeUntil(base.x, base.y, [&] { return Structures(38, world::kSideTorvale)[0].buildLeft == 0; }));
    qvtest::ReleaseKey(VK_CONTROL);
    ASSERT_TRUE(Play([&] { return game->constructionPoints == points + world::Crusade().buildPoints; }));
    EXPECT_EQ(game->warContribution, world::Crusade().buildContribution);
    EXPECT_EQ(Structures(38, world::kSideTorvale)[0].hp, Structures(38, world::kSideTorvale)[0].maxHp);

    // Home, out of the monsters' way, while the collectors gather: both sides' mana is full on the
    // same tick; Torvale's falls on Kessra's structures, then Kessra's on Torvale's, whose report
    // the text window shows last.
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    const int strikeTicks = world::Crusade().strikeMana / world::Crusade().manaPerCollector * world::Crusade().manaTicks;
    gameServer.Tick(strikeTicks);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_STRIKE_DAMAGE_REPORT), 2);
    ASSERT_TRUE(Play([&] { return TextLine(0) == Message(2); }));  // a strike on Torvale
    EXPECT_NE(game->dialogEnabled[DLG_TEXT], 0);
    EXPECT_EQ(TextLine(3), Message(4) + " 0");  // none destroyed
    EXPECT_EQ(TextLine(4), Message(5) + " 2");  // the stone and the collector damaged
    EXPECT_EQ(TextLine(10), Message(83));       // damaged, nothing lost

    // The end from the console: Kessra has more standing, and wins; the duty ends, the result is
    // shown, and the reward (of the losing side) follows it.
    EXPECT_EQ(Console("war end"), "the war ends");
    EXPECT_EQ(Console("war end"), "no war runs");
    ASSERT_TRUE(Play([&] { return game->crusadeMode == 0; }));
    EXPECT_EQ(game->crusadeDuty, 0);
    EXPECT_EQ(TextLine(0), Message(35));
    EXPECT_EQ(TextLine(1), Message(40));  // Kessra's win
    EXPECT_EQ(TextLine(4), Message(46));  // the player's side lost
    EXPECT_TRUE(Structures(38, world::kSideTorvale).empty());
    gameServer.Tick(world::Crusade().rewardDelayTicks);
    ASSERT_TRUE(Play([&] { return TextLine(0) == Message(28); }));
}

TEST_F(WarTest, TheCycleWarnsBeginsEndsAndBeginsAgainOnTheWorldsClock) {
    ASSERT_TRUE(EnterWorld());
    const world::WarRules& rules = world::Crusade();
    gameServer.Tick(rules.restTicks - rules.warningTicks - 1);
    RunFrames(2);
    EXPECT_EQ(SentCount(MSG_NOTIFY, NOTE_CRUSADE_NOTICE), 0);
    gameServer.Tick(1);
    ASSERT_TRUE(Play([&] { return SentCount(MSG_NOTIFY, NOTE_CRUSADE_NOTICE) == 1; }));
    gameServer.Tick(rules.warningTicks);
    ASSERT_TRUE(Play([&] { return game->crusadeMode == 1; }));
    // A traveller is given no duty to choose.
    EXPECT_EQ(game->dialogEnabled[DLG_CRUSADE_ROLE], 0);
    game->SendRequest(MSG_COMMAND, CMD_CRUSADE_DUTY, 0, 1, 0, 0, nullptr, 0);
    ASSERT_TRUE(Play([&] { return RequestsOf(MSG_COMMAND, CMD_CRUSADE_DUTY).size() == 1; }));
    gameServer.Tick(rules.runTicks - 1);
    RunFrames(5);
    EXPECT_EQ(game->crusadeMode, 1);
    EXPECT_EQ(game->crusadeDuty, 0);
    gameServer.Tick(1);
    ASSERT_TRUE(Play([&] { return game->crusadeMode == 0; }));
    // Kessra stands alone on the field: its win, told to the traveller without a verdict.
    EXPECT_EQ(TextLine(1), Message(40));
    EXPECT_EQ(TextLine(4), " ");
    gameServer.Tick(rules.restTicks);
    ASSERT_TRUE(Play([&] { return game->crusadeMode == 1; }));
}

}  // namespace
