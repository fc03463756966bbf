// Alchemy, manufacture and crafting with the whole client: the tools opened from the bag, the
// ingredients double-clicked into the dialog's slots, the button that starts the work, and what
// the server makes of it: a potion mixed from herbs picked off the hunting ground, a wrong mix and
// a mix above the skill refused with nothing taken, a bar smelted from ore and a dagger made from
// the bar, a necklace crafted and a ruby necklace that costs contribution points.
#include "world_fixture.h"
#include "core/build_item.h"
#include "core/dialog_box.h"
#include "platform/sprite.h"
#include "world/notify_ids.h"

namespace {

using namespace e2e;


class CraftingWorldTest : public WorldTest {
protected:
    // The bag opened, the sword taken off first (a tool needs free hands), as the character
    // dialog takes it off.
    void OpenBag() {
        for (int i = 0; i < MAX_BAG_ITEMS; ++i)
            if (game->bagItems[i] && game->itemEquipped[i] && game->bagItems[i]->equipPos == EQUIP_WEAPON) game->ReleaseEquippedItem(i);
        game->OpenDialog(DLG_INVENTORY, 0, 0, 0, nullptr);
        RunFrames(2);
    }
    int BagIndex(const char* name, int after = -1) const {
        for (int i = after + 1; i < MAX_BAG_ITEMS; ++i)
            if (game->bagItems[i] && std::strcmp(game->bagItems[i]->name, name) == 0) return i;
        return -1;
    }
    // Line 2 of the bag tooltip of the player-made item of the name.
    std::string MadeLine(const char* name) {
        for (int i = 0; i < MAX_BAG_ITEMS; ++i) {
            const CItem* item = game->bagItems[i];
            if (!item || std::strcmp(item->name, name) != 0 || !(item->attribute & 1u)) continue;
            char line1[CGame::ITEM_TEXT_SIZE], line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
            game->DescribeItem(item, line1, line2, line3);
            return line2;
        }
        return std::string("no made ") + name;
    }
    std::string Covered(int index) const {
        if (index < 0 || !game->bagItems[index]) return "no bag item " + std::to_string(index);
        const CItem* item = game->bagItems[index];
        const CDialogBox& bag = game->dialogs[DLG_INVENTORY];
        const int at = BagItemAt(bag.x + kBagAreaX + item->bagX, bag.y + kBagAreaY + item->bagY);
        return std::string(item->name) + " at " + std::to_string(item->bagX) + "," + std::to_string(item->bagY) +
               " in use " + std::to_string(game->itemInUse[index]) + " under " + (at >= 0 ? game->bagItems[at]->name : "nothing");
    }
    void DoubleClickItem(int index) {
        int px = 0, py = 0;
        ASSERT_TRUE(SeenAt(index, &px, &py)) << Covered(index);
        Click(px, py);
        Click(px, py);
        RunFrames(20);  // past the double-click time, so that the next click is a first one
    }
    // New items land on one pile; the player lays each out at its own place by dragging it.
    void LayOut(int index, int bagX, int bagY) {
        int px = 0, py = 0;
        ASSERT_TRUE(SeenAt(index, &px, &py)) << Covered(index);
        const CItem* item = game->bagItems[index];
        MouseTo(px, py);
        Host().mouse.SetButton(0, true);
        RunFrames(1);
        MouseTo(px + bagX - item->bagX, py + bagY - item->bagY);
        Host().mouse.SetButton(0, false);
        RunFrames(2);
        ASSERT_EQ(item->bagX, bagX);
        ASSERT_EQ(item->bagY, bagY);
        RunFrames(20);  // past the double-click time of the release
    }
    // Items handed over by the world (as a shop or a fallen monster would), laid out in the bag.
    int Receive(const char* name, int count, int bagX, int bagY) {
        const int before = BagCount(name);
        EXPECT_TRUE(gameServer.WithWorld([&](world::World& w) { return w.PutInBag(kCharacter, name, count); }));
        EXPECT_TRUE(Play([&] { return BagCount(name) == before + count; }));
        int index = -1;
        for (int i = BagIndex(name); i >= 0; i = BagIndex(name, i)) index = i;  // the newest
        LayOut(index, bagX, bagY);
        return index;
    }
    // The tool opens the crafting dialog on its page.
    bool UseTool(int index, int page) {
        DoubleClickItem(index);
        return game->dialogEnabled[DLG_SKILL] && game->dialogs[DLG_SKILL].mode == page;
    }
    bool SelectedMakeable() const {
        const int index = static_cast<int8_t>(game->dialogs[DLG_SKILL].text[0]);
        return index >= 0 && game->buildableRecipes[index] && game->buildableRecipes[index]->makeable == 1;
    }
    int Mastery(int skill) { return ServerCharacter().skills[static_cast<size_t>(skill)]; }
    // "Try Now!" on the bowl or the bench, then the animation until the request has gone.
    void TryNow(uint16_t command) {
        const size_t sent = RequestsOf(MSG_COMMAND, command).size();
        ClickIn(DLG_SKILL, 100, 190);
        EXPECT_TRUE(Play([&] { return !game->dialogEnabled[DLG_SKILL] && RequestsOf(MSG_COMMAND, command).size() == sent + 1; }));
    }
    int Notes(uint16_t note) const { return SentCount(MSG_NOTIFY, note); }
    // The event lines show the text.
    bool Shown(const char* text) const {
        for (int i = 0; i < EVENT_LINES_PER_LIST; ++i)
            if (std::strcmp(game->topEventLines[i].text, text) == 0 || std::strcmp(game->bottomEventLines[i].text, text) == 0) return true;
        return false;
    }
};

TEST_F(CraftingWorldTest, APotionMixedFromHerbsPickedOffTheHuntingGround) {
    ASSERT_TRUE(EnterWorld());
    const world::GroundLoot& herbs = world::GroundLoots()[0];
    ASSERT_STREQ(herbs.item, "Herb");
    ASSERT_TRUE(PutPlayer(herbs.map, herbs.x, herbs.y));
    const world::WorldItem* herb = world::FindWorldItem("Herb");
    ASSERT_TRUE(Play([&] { return ViewCell(herbs.x, herbs.y).itemSprite == herb->record.sprite; }));
    ClickCell(herbs.x, herbs.y);  // a click on oneself picks up
    ASSERT_TRUE(Play([&] { return BagCount("Herb") == herbs.count; }));
    OpenBag();
    LayOut(BagIndex("Herb"), 100, 80);
    const int bowl = Receive("AlchemyBowl", 1, 150, 80);
    const int potions = BagCount("RedPotion");
    const int mastery = Mastery(world::kAlchemySkill);

    ASSERT_TRUE(UseTool(bowl, 1));
    DoubleClickItem(BagIndex("Herb"));
    DoubleClickItem(BagIndex("Herb"));  // a stack gives one unit a slot
    EXPECT_EQ(game->dialogs[DLG_SKILL].v[0], BagIndex("Herb"));
    EXPECT_EQ(game->dialogs[DLG_SKILL].v[1], BagIndex("Herb"));
    EXPECT_EQ(game->dialogs[DLG_SKILL].v[2], -1);
    TryNow(CMD_ALCHEMY);
    ASSERT_TRUE(Play([&] { return BagCount("RedPotion") == potions + 1 && Shown("You successfully mixed a potion!"); }));
    EXPECT_EQ(Notes(NOTE_ALCHEMY_SUCCESS), 1);
    EXPECT_EQ(BagCount("Herb"), herbs.count - 2);
    EXPECT_EQ(ServerBagCount("Herb"), herbs.count - 2);
    EXPECT_EQ(ServerBagCount("RedPotion"), potions + 1);
    ASSERT_TRUE(Play([&] { return game->skillMastery[world::kAlchemySkill] == mastery + 1; }));
    EXPECT_EQ(Mastery(world::kAlchemySkill), mastery + 1);

    // The herbs grow again a while after they were taken (the player waits in town, away from the
    // monsters of the hunting ground).
    ASSERT_TRUE(PutPlayer("torvale", 60, 60));
    Ticks(herbs.respawnTicks + 2);
    ASSERT_TRUE(PutPlayer(herbs.map, herbs.x, herbs.y));
    EXPECT_TRUE(Play([&] { return ViewCell(herbs.x, herbs.y).itemSprite == herb->record.sprite; }));
}

TEST_F(CraftingWorldTest, AWrongMixAndAMixAboveTheSkillAreRefusedAndTakeNothing) {
    ASSERT_TRUE(EnterWorld());
    OpenBag();
    const int herb = Receive("Herb", 2, 60, 80);
    const int mushroom = Receive("Mushroom", 3, 100, 80);
    const int bowl = Receive("AlchemyBowl", 1, 150, 80);
    const int mastery = Mastery(world::kAlchemySkill);

    // Mushrooms alone make nothing.
    ASSERT_TRUE(UseTool(bowl, 1));
    DoubleClickItem(mushroom);
    DoubleClickItem(mushroom);
    TryNow(CMD_ALCHEMY);
    ASSERT_TRUE(Play([&] { return Shown("Incorrect ingredients to mix the potion."); }));
    // The green potion asks more alchemy than the player has.
    ASSERT_TRUE(UseTool(bowl, 1));
    DoubleClickItem(herb);
    DoubleClickItem(mushroom);
    DoubleClickItem(mushroom);
    TryNow(CMD_ALCHEMY);
    ASSERT_TRUE(Play([&] { return Shown("Your alchemy level is too low to mix the potion."); }));
    RunFrames(10);
    EXPECT_EQ(ServerBagCount("Herb"), 2);
    EXPECT_EQ(ServerBagCount("Mushroom"), 3);
    EXPECT_EQ(BagCount("Mushroom"), 3);
    EXPECT_EQ(ServerBagCount("GreenPotion"), 0);
    EXPECT_EQ(Notes(NOTE_ALCHEMY_SUCCESS) + Notes(NOTE_ALCHEMY_FAILED), 0);
    EXPECT_EQ(Mastery(world::kAlchemySkill), mastery);
}

TEST_F(CraftingWorldTest, ABarSmeltedFromOreAndADaggerMadeFromTheBar) {
    ASSERT_TRUE(EnterWorld());
    OpenBag();
    const int ore = Receive("IronOre", 3, 20, 80);
    const int wood = Receive("Wood", 1, 60, 80);
    const int anvil = Receive("SmithsAnvil", 1, 150, 80);
    const int daggers = BagCount("Dagger");
    const int mastery = Mastery(world::kManufacturingSkill);

    // The recipe list: the bar is its first row, the dagger its second.
    ASSERT_TRUE(UseTool(anvil, 3));
    ASSERT_NE(game->buildableRecipes[1], nullptr);
    EXPECT_STREQ(game->buildableRecipes[0]->name, "IronBar");
    EXPECT_STREQ(game->buildableRecipes[1]->name, "Dagger");
    EXPECT_EQ(game->buildableRecipes[0]->makeable, 1);
    ClickIn(DLG_SKILL, 100, 70);
    ASSERT_EQ(game->dialogs[DLG_SKILL].mode, 4);
    DoubleClickItem(ore);
    EXPECT_EQ(game->dialogs[DLG_SKILL].text[4], 1);
    ClickIn(DLG_SKILL, 200, 352);  // "Manufacture"
    ASSERT_EQ(game->dialogs[DLG_SKILL].mode, 5);
    ASSERT_TRUE(Play([&] { return game->dialogs[DLG_SKILL].mode == 6; }));
    EXPECT_EQ(game->dialogs[DLG_SKILL].text[2], 1);
    EXPECT_EQ(game->dialogs[DLG_SKILL].v[0], ITEMKIND_MATERIAL);  // "The purity of product is ..."
    ASSERT_TRUE(Play([&] { return BagCount("IronBar") == 1 && BagCount("IronOre") == 0; }));
    EXPECT_EQ(ServerBagCount("IronOre"), 0);
    EXPECT_EQ(ServerBagCount("IronBar"), 1);
    // The bar's tooltip reads the purity the result page showed.
    const int purity = static_cast<int8_t>(game->dialogs[DLG_SKILL].text[3]);
    EXPECT_EQ(MadeLine("IronBar"), "Purity: " + std::to_string(purity) + "%");

    // Back to the list, the dagger from the bar and the wood.
    ClickIn(DLG_SKILL, 60, 352);
    ASSERT_EQ(game->dialogs[DLG_SKILL].mode, 3);
    ClickIn(DLG_SKILL, 100, 85);
    ASSERT_EQ(game->dialogs[DLG_SKILL].mode, 4);
    ASSERT_TRUE(SelectedMakeable());
    DoubleClickItem(BagIndex("IronBar"));
    EXPECT_EQ(game->dialogs[DLG_SKILL].text[4], 0);  // the wood is still missing
    DoubleClickItem(wood);
    EXPECT_EQ(game->dialogs[DLG_SKILL].text[4], 1);
    ClickIn(DLG_SKILL, 200, 352);
    ASSERT_TRUE(Play([&] { return game->dialogs[DLG_SKILL].mode == 6; }));
    EXPECT_EQ(game->dialogs[DLG_SKILL].text[2], 1);
    EXPECT_EQ(game->dialogs[DLG_SKILL].v[0], ITEMKIND_EQUIP);  // "The completion of product is ..."
    ASSERT_TRUE(Play([&] { return BagCount("Dagger") == daggers + 1; }));
    const int completion = static_cast<int8_t>(game->dialogs[DLG_SKILL].text[3]) + 100;
    EXPECT_EQ(MadeLine("Dagger"), "Completion: " + std::to_string(completion) + "%");
    EXPECT_EQ(ServerBagCount("Dagger"), daggers + 1);
    EXPECT_EQ(ServerBagCount("IronBar") + ServerBagCount("Wood"), 0);
    EXPECT_EQ(Notes(NOTE_MANUFACTURE_SUCCESS), 2);
    EXPECT_EQ(Mastery(world::kManufacturingSkill), mastery + 2);
    EXPECT_EQ(game->skillMastery[world::kManufacturingSkill], mastery + 2);
}

TEST_F(CraftingWorldTest, ANecklaceCraftedAndARubyNecklaceThatCostsContribution) {
    ASSERT_TRUE(EnterWorld());
    OpenBag();
    const int bar = Receive("IronBar", 1, 0, 80);
    const int ruby1 = Receive("Ruby", 1, 30, 80);
    const int ruby2 = Receive("Ruby", 1, 60, 80);
    const int ruby3 = Receive("Ruby", 1, 90, 80);
    const int kit = Receive("CraftingKit", 1, 150, 80);

    ASSERT_TRUE(UseTool(kit, 7));
    DoubleClickItem(bar);
    DoubleClickItem(ruby1);
    TryNow(CMD_CRAFT);
    ASSERT_TRUE(Play([&] { return BagCount("Necklace") == 1 && Shown("Item manufacture success!"); }));
    EXPECT_EQ(Notes(NOTE_CRAFT_SUCCESS), 1);
    EXPECT_EQ(ServerBagCount("Ruby"), 2);
    EXPECT_EQ(ServerBagCount("IronBar"), 0);
    const int necklace = BagIndex("Necklace");
    LayOut(necklace, 120, 40);

    // A neck piece on the bench costs contribution points, which the player has not.
    ASSERT_EQ(game->contribution, 0);
    ASSERT_TRUE(UseTool(kit, 7));
    DoubleClickItem(necklace);
    DoubleClickItem(ruby2);
    DoubleClickItem(ruby3);
    TryNow(CMD_CRAFT);
    ASSERT_TRUE(Play([&] { return Shown("There is not enough Contribution Point"); }));
    EXPECT_EQ(game->craftContributionCost, 0);
    EXPECT_EQ(ServerBagCount("Ruby"), 2);
    EXPECT_EQ(ServerBagCount("Necklace"), 1);

    // With points earned (a new map entry brings them) it is made, and they are paid.
    gameServer.WithWorld([&](world::World& w) { w.FindSessionMutable(kCharacter)->character.contribution = 15; });
    const auto [x, y] = ServerCell();
    ASSERT_TRUE(PutPlayer(game->mapName, x, y));
    ASSERT_TRUE(Play([&] { return game->contribution == 15; }));
    OpenBag();
    ASSERT_TRUE(UseTool(kit, 7));
    DoubleClickItem(necklace);
    DoubleClickItem(ruby2);
    DoubleClickItem(ruby3);
    TryNow(CMD_CRAFT);
    ASSERT_TRUE(Play([&] { return BagCount("RubyNecklace") == 1 && Notes(NOTE_CRAFT_SUCCESS) == 2; }));
    ASSERT_TRUE(Play([&] { return game->contribution != 15; }));
    EXPECT_EQ(game->contribution, 15 - world::Rules().craftContributionCost);
    EXPECT_EQ(ServerCharacter().contribution, 15 - world::Rules().craftContributionCost);
    EXPECT_EQ(ServerBagCount("Necklace") + ServerBagCount("Ruby"), 0);
}

}  // namespace
