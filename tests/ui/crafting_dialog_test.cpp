// The crafting dialog: ingredients placed and taken back, the bowl and bench animations and the
// requests they end in, the recipe list with its scrolling, and the manufacture of a recipe.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "core/build_item.h"
#include "ui/pages_fixture.h"

namespace {

constexpr int X = 180, Y = 120;

class CraftingTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        PutSprite(27, 3, 8, 8);
        PutSprite(32, 1, 8, 8);
        PutSprite(61, 25, 4, 4);
        game->skillMastery[13] = 50;
    }
    CDialogBox& Page(int mode) { return OpenAt(DLG_SKILL, mode, X, Y); }
    void Drop(int index) {
        game->dragId = static_cast<int16_t>(index);
        game->DlgBoxDrop_SkillDlg();
    }
    void Draw(int mx = 0, int my = 0, int wheel = 0, int button = 0) {
        game->DlgBoxDraw_SkillDlg(mx, my, wheel, button);
    }
    void Click(int dx, int dy) { game->DlgBoxClick_SkillDlg(X + dx, Y + dy); }
    // A draw one step (just over a second of game time) later.
    void StepDraw() {
        game->gameFrameTime += 1001;
        Draw();
    }
    CBuildItem* Recipe(int at, const char* name, std::initializer_list<std::pair<const char*, int32_t>> ingredients) {
        auto* r = new CBuildItem();
        std::strcpy(r->name, name);
        r->skillLevel = 10;
        r->maxSkill = 80;
        r->sprite = PICTURE;
        int k = 1;
        for (const auto& [ingredient, count] : ingredients) {
            std::strcpy(r->ingredient[k - 1], ingredient);
            r->ingredientCount[k++] = count;
        }
        delete game->buildRecipes[at];
        game->buildRecipes[at] = r;
        return r;
    }
    int Slot(int i) { return Box(DLG_SKILL).v[i]; }
};

TEST_F(CraftingTest, BowlTakesUnitsOfAStackAndMixesAfterFourSteps) {
    PutBag(3, "Herb", ITEMKIND_STACK, 2);
    PutBag(4, "Water", ITEMKIND_NONE);
    PutBag(6, "Sword", ITEMKIND_EQUIP);
    Page(1);
    Drop(3);
    Drop(3);
    Drop(3);  // a stack of two fills two slots only
    Drop(6);  // the bowl takes no equipment
    Drop(4);
    EXPECT_EQ(Slot(0), 3);
    EXPECT_EQ(Slot(1), 3);
    EXPECT_EQ(Slot(2), 4);
    EXPECT_EQ(Slot(3), -1);
    EXPECT_EQ(game->itemInUse[3], 0);  // a stack above one stays free for more units
    EXPECT_EQ(game->itemInUse[4], 1);
    ClearBack();
    Draw();
    EXPECT_TRUE(Shows(27, 1, X, Y));

    Click(100, 190);
    ASSERT_EQ(Box(DLG_SKILL).mode, 2);
    EXPECT_EQ(LowerLine(), "Mixing a potion...");
    Sent();
    for (int i = 0; i < 3; ++i) StepDraw();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Box(DLG_SKILL).text[0], 4);  // the shake grows with each step
    Draw();  // less than a second later: no step
    EXPECT_TRUE(Sent().empty());
    StepDraw();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_ALCHEMY);
    EXPECT_EQ(sent[0].U8(11), 3);
    EXPECT_EQ(sent[0].U8(12), 3);
    EXPECT_EQ(sent[0].U8(13), 4);
    EXPECT_EQ(sent[0].U8(14), 0xFF);
    EXPECT_FALSE(IsOpen(DLG_SKILL));
    EXPECT_EQ(game->itemInUse[4], 0);
    EXPECT_EQ(game->usingSkill, 0);
}

TEST_F(CraftingTest, DropsRefusedWhileAnotherTransactionRunsOrTheSlotsAreFull) {
    Page(7);
    for (int i = 0; i < 7; ++i) PutBag(10 + i, "Ore", ITEMKIND_MATERIAL);
    game->OpenDialog(DLG_SELL_REPAIR, 1, 0, 0, nullptr);
    Drop(10);
    EXPECT_EQ(LowerLine(), "Item transaction not finished.");
    EXPECT_EQ(Slot(0), -1);
    game->CloseDialog(DLG_SELL_REPAIR);
    for (int i = 0; i < 7; ++i) Drop(10 + i);
    EXPECT_EQ(LowerLine(), "There is no more space for ingredients.");
    EXPECT_EQ(game->itemInUse[16], 0);
    Drop(10);  // already locked: ignored
    Drop(-1);
    Drop(MAX_BAG_ITEMS);
    Drop(40);  // empty bag slot
    EXPECT_EQ(Slot(5), 15);
}

TEST_F(CraftingTest, BenchNeedsTheFirstSlotAndCraftsAfterFourSeconds) {
    Page(7);
    Click(100, 190);
    EXPECT_EQ(LowerLine(), "There is not enough crafting materials. Please put in more materials.");
    EXPECT_EQ(Box(DLG_SKILL).mode, 7);
    CItem* ring = PutBag(2, "Ring", ITEMKIND_EQUIP);
    ring->equipPos = EQUIP_SLOT6;
    Drop(2);
    ClearBack();
    Draw();
    EXPECT_TRUE(Shows(32, 0, X, Y));
    EXPECT_TRUE(Shows(300 + PICTURE, 0, X + 61 + 4, Y + 64 + 4));  // keyed, 0..2 px up and left
    Click(65, 183);
    ASSERT_EQ(Box(DLG_SKILL).mode, 8);
    Sent();
    for (int i = 0; i < 3; ++i) StepDraw();
    EXPECT_EQ(game->craftContributionCost, 10);
    EXPECT_TRUE(Sent().empty());
    StepDraw();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_CRAFT);
    EXPECT_EQ(sent[0].U8(31), 2);
    EXPECT_FALSE(IsOpen(DLG_SKILL));
}

// The bowl takes plain, stacked and edible items; the bench plain, wearable, stacked and
// material ones; the recipe page any kind; no other page takes anything.
TEST_F(CraftingTest, EachPageTakesItsKindsOfItem) {
    const int kinds[] = {ITEMKIND_NONE,     ITEMKIND_EQUIP,    ITEMKIND_USE,     ITEMKIND_STACK,
                         ITEMKIND_STACK_USE, ITEMKIND_EAT,     ITEMKIND_USE_AT_CELL, ITEMKIND_USE_NOW,
                         ITEMKIND_TOOL,     ITEMKIND_USE_ON_ITEM, ITEMKIND_MATERIAL};
    struct Case {
        int page;
        std::vector<int> takes;
    } cases[] = {
        {1, {ITEMKIND_NONE, ITEMKIND_STACK, ITEMKIND_EAT}},
        {7, {ITEMKIND_NONE, ITEMKIND_EQUIP, ITEMKIND_STACK, ITEMKIND_MATERIAL}},
        {4, {ITEMKIND_NONE, ITEMKIND_EQUIP, ITEMKIND_USE, ITEMKIND_STACK, ITEMKIND_STACK_USE, ITEMKIND_EAT,
             ITEMKIND_USE_AT_CELL, ITEMKIND_USE_NOW, ITEMKIND_TOOL, ITEMKIND_USE_ON_ITEM, ITEMKIND_MATERIAL}},
        {2, {}},
        {3, {}},
        {8, {}},
    };
    for (const Case& c : cases) {
        for (int kind : kinds) {
            game->CloseDialog(DLG_SKILL);
            for (int i = 0; i < MAX_BAG_ITEMS; ++i) game->itemInUse[i] = 0;
            PutBag(12, "Thing", kind);
            CDialogBox& box = Page(c.page == 4 || c.page == 2 || c.page == 8 ? 1 : c.page);
            box.mode = static_cast<int8_t>(c.page);
            Drop(12);
            const bool taken = std::find(c.takes.begin(), c.takes.end(), kind) != c.takes.end();
            EXPECT_EQ(Slot(0) == 12, taken) << "page " << c.page << " kind " << kind;
            EXPECT_EQ(game->itemInUse[12], taken ? 1 : 0) << "page " << c.page << " kind " << kind;
        }
    }
}

// A recipe whose ingredients the bag lacks: its page says so, shows no slots, and its Manufacture
// does nothing; Back leads to the list.
TEST_F(CraftingTest, ARecipeNotYetMakeableShowsWhyAndNoSlots) {
    Recipe(0, "Dagger", {{"IronBar", 2}, {"Wood", 1}});
    PutBag(5, "IronBar", ITEMKIND_MATERIAL, 1);  // one bar short
    CDialogBox& box = Page(3);
    ASSERT_EQ(game->buildableRecipes[0]->makeable, 0);
    Click(60, 66);
    ASSERT_EQ(box.mode, 4);
    ClearBack();
    Draw();
    for (const auto& [top, text] : std::vector<std::pair<int, const char*>>{
             {268, " There are not enough ingredients to"},
             {283, "manufacture. Needed materials are"},
             {298, "displayed in grey."}}) {
        EXPECT_TRUE(ShowsCentred(DLG_SKILL, top, text, RGB(55, 25, 25))) << text;
    }
    // The needed ingredients are listed in grey.
    char name[CGame::ITEM_TEXT_SIZE], line2[CGame::ITEM_TEXT_SIZE], line3[CGame::ITEM_TEXT_SIZE];
    char wood[ITEM_NAME_SIZE] = "Wood";
    game->DescribeItemByAttr(wood, 0, name, line2, line3);
    EXPECT_TRUE(ShowsAsDrawn([&] { game->DrawUiText(X + 123, Y + 53 + 15 * 5, name, RGB(150, 150, 150)); }));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Shows(27, 2, X + 97 + 45 * (i % 3) + 1, Y + 228 + 45 * (i / 3) + 1)) << i;
    box.text[4] = 1;
    Click(200, 350);
    EXPECT_EQ(box.mode, 4);
    EXPECT_TRUE(Sent().empty());
    Click(40, 350);
    EXPECT_EQ(box.mode, 3);
}

TEST_F(CraftingTest, PressTakesAnItemBackIntoTheHand) {
    PutBag(4, "Water", ITEMKIND_NONE);
    Page(1);
    Drop(4);
    // The press looks one pixel left of and below where the drawer puts the picture.
    EXPECT_EQ(game->DlgBoxPress_SkillDlg(X + 60, Y + 70), 0);  // on the picture's edge
    EXPECT_EQ(game->DlgBoxPress_SkillDlg(X + 65, Y + 70), 1);
    EXPECT_EQ(game->dragKind, 2);
    EXPECT_EQ(game->dragId, 4);
    EXPECT_EQ(game->grabOffsetX, 5 + 5);
    EXPECT_EQ(game->grabOffsetY, 5 + 10);
    EXPECT_EQ(Slot(0), -1);
    EXPECT_EQ(game->itemInUse[4], 0);
    Box(DLG_SKILL).mode = 2;
    EXPECT_EQ(game->DlgBoxPress_SkillDlg(X + 65, Y + 70), 0);

    // An item whose frame its sprite lacks cannot be taken where another item was measured.
    Box(DLG_SKILL).mode = 1;
    CItem* odd = PutBag(8, "Odd", ITEMKIND_NONE, 1, 9);
    Drop(8);
    ASSERT_EQ(Slot(0), 8);
    (*game->SpriteSlot(300 + PICTURE))->ComputeFrameRect(X + 300, Y + 200, 0);
    EXPECT_EQ(game->DlgBoxPress_SkillDlg(X + 305, Y + 205), 0);
    EXPECT_EQ(Slot(0), 8);
    EXPECT_EQ(odd->frame, 9);
}

TEST_F(CraftingTest, ListScrollsByArrowsAndWheel) {
    for (int i = 0; i < 14; ++i) Recipe(i, i == 13 ? "Last" : "Dagger", {{"IronBar", 2}});
    CDialogBox& box = Page(3);
    ASSERT_NE(game->buildableRecipes[13], nullptr);
    ClearBack();
    Draw();
    EXPECT_TRUE(Shows(70, 8, X, Y));
    // The up arrow is faded at the top, the down arrow drawn as it is.
    EXPECT_NE(Pixel(X + 231, Y + 219), Colour(61, 23));
    EXPECT_TRUE(Shows(61, 24, X + 231, Y + 239));
    Draw(X + 240, Y + 245, 0, 1);
    EXPECT_EQ(box.view, 1);
    Draw(X + 240, Y + 245, 0, 1);
    EXPECT_EQ(box.view, 1);  // no recipe below the last row
    game->mouseInput.wheelDelta = 120;
    Draw(0, 0, 120, 0);
    EXPECT_EQ(box.view, 0);
    EXPECT_EQ(game->mouseInput.wheelDelta, 0);
    Draw(0, 0, -240, 0);
    EXPECT_EQ(box.view, 1);
    // Only the top dialog scrolls.
    game->OpenDialog(DLG_QUEST, 1, 0, 0, nullptr);
    Draw(0, 0, 120, 0);
    EXPECT_EQ(box.view, 1);
    // Row 12 now shows recipe 13.
    game->OpenDialog(DLG_SKILL, 0, 0, 0, nullptr);
    Click(60, 63 + 15 * 12 + 3);
    EXPECT_EQ(box.mode, 4);
    EXPECT_EQ(box.text[0], 13);
}

TEST_F(CraftingTest, ManufactureWaitsForExactlyTheIngredientsAndSendsOnce) {
    Recipe(0, "Dagger", {{"IronBar", 2}, {"Wood", 1}});
    PutBag(5, "IronBar", ITEMKIND_MATERIAL, 2);
    PutBag(9, "Wood", ITEMKIND_NONE);
    PutBag(11, "Stone", ITEMKIND_NONE);
    CDialogBox& box = Page(3);
    ASSERT_EQ(game->buildableRecipes[0]->makeable, 1);
    Click(60, 66);
    ASSERT_EQ(box.mode, 4);
    Drop(5);
    EXPECT_EQ(box.text[4], 0);
    Drop(9);
    EXPECT_EQ(box.text[4], 1);
    Drop(11);  // an unneeded extra keeps the button off
    EXPECT_EQ(box.text[4], 0);
    Click(200, 350);
    EXPECT_EQ(box.mode, 4);
    // Taking the extra out again (slot 3 at (x + 187, y + 228)).
    EXPECT_EQ(game->DlgBoxPress_SkillDlg(X + 190, Y + 231), 1);
    EXPECT_EQ(game->dragId, 11);
    EXPECT_EQ(box.text[4], 1);

    Click(200, 350);
    ASSERT_EQ(box.mode, 5);
    Sent();
    for (int i = 0; i < 3; ++i) StepDraw();
    EXPECT_TRUE(Sent().empty());
    StepDraw();
    StepDraw();
    StepDraw();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_MANUFACTURE);
    EXPECT_EQ(sent[0].TextAt(11, 20), "Dagger");
    EXPECT_EQ(sent[0].U8(31), 5);
    EXPECT_EQ(sent[0].U8(32), 9);

    // The result reopens the dialog on page 6; quality 10005 reads as -5.
    Dispatch(Notice(NOTE_MANUFACTURE_SUCCESS, 10).U16(6, 10005).U16(8, ITEMKIND_EQUIP));
    ASSERT_EQ(box.mode, 6);
    EXPECT_EQ(static_cast<int8_t>(box.text[3]), -5);
    EXPECT_EQ(game->itemInUse[5], 0);
    ClearBack();
    Draw();
    EXPECT_TRUE(ShowsAsDrawn([&] { game->DrawUiText(X + 43, Y + 148, " Success in manufacture!", RGB(55, 25, 25)); }));
    EXPECT_TRUE(ShowsAsDrawn(
        [&] { game->DrawUiText(X + 32, Y + 163, "The completion of product is 95%.", RGB(55, 25, 25)); }));
    Click(40, 350);
    EXPECT_EQ(box.mode, 3);
    EXPECT_EQ(Slot(0), -1);
}

// A request the client holds back while a teleport is pending goes on the first frame it can,
// once, and the page waits for it instead of closing or standing still.
TEST_F(CraftingTest, RequestsHeldBackByATeleportGoWhenTheyCan) {
    Recipe(0, "Dagger", {{"Wood", 1}});
    PutBag(9, "Wood", ITEMKIND_NONE);
    struct Case {
        int page;
        uint16_t command;
    } cases[] = {{2, CMD_ALCHEMY}, {8, CMD_CRAFT}, {5, CMD_MANUFACTURE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        game->CloseDialog(DLG_SKILL);
        CDialogBox& box = Page(c.page == 5 ? 3 : c.page);
        box.mode = static_cast<int8_t>(c.page);
        box.v[0] = 9;
        box.text[0] = static_cast<char>(c.page == 5 ? 0 : 1);
        box.text[1] = static_cast<char>(c.page == 8 ? 1 : 0);
        box.v[16] = static_cast<int32_t>(game->gameFrameTime);
        Sent();
        game->teleportPending = 1;
        for (int i = 0; i < 8; ++i) StepDraw();
        EXPECT_TRUE(Sent().empty());
        ASSERT_TRUE(IsOpen(DLG_SKILL));
        EXPECT_EQ(box.mode, c.page);
        game->teleportPending = 0;
        Draw();
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command, c.command);
        if (c.page != 5) {
            EXPECT_FALSE(IsOpen(DLG_SKILL));
            continue;
        }
        // Manufacture waits on its page for the server's verdict, without asking twice.
        EXPECT_TRUE(IsOpen(DLG_SKILL));
        for (int i = 0; i < 3; ++i) StepDraw();
        EXPECT_TRUE(Sent().empty());
    }
}

// The result page needs no recipe: a list rebuilt without the chosen one still shows the verdict
// and the way back.
TEST_F(CraftingTest, TheResultPageShowsWithoutItsRecipe) {
    CDialogBox& box = Page(3);
    ASSERT_EQ(game->buildableRecipes[0], nullptr);
    Dispatch(Notice(NOTE_MANUFACTURE_FAILED, 8));
    ASSERT_EQ(box.mode, 6);
    PutSprite(30, 90, 4, 6);  // the bitmap font
    ClearBack();
    game->DrawBitmapText(X + 34, Y + 346, "Back", 0, 0, 7);
    const std::vector<uint16_t> back = Capture(X + 31, Y + 346, X + 94, Y + 365);
    ASSERT_NE(back, std::vector<uint16_t>(back.size(), 0));
    ClearBack();
    Draw();
    EXPECT_TRUE(ShowsAsDrawn([&] { game->DrawUiText(X + 43, Y + 193, "Failed on manufacture..", RGB(55, 25, 25)); }));
    EXPECT_EQ(Capture(X + 31, Y + 346, X + 94, Y + 365), back);
    Click(40, 350);
    EXPECT_EQ(box.mode, 3);
}

TEST_F(CraftingTest, MatchRecipeIngredientsTable) {
    Recipe(0, "Dagger", {{"IronBar", 2}, {"Wood", 1}});
    PutBag(1, "IronBar", ITEMKIND_MATERIAL, 2);
    PutBag(2, "IronBar", ITEMKIND_MATERIAL, 1);
    PutBag(3, "Wood", ITEMKIND_NONE);
    CDialogBox& box = Page(3);
    box.text[0] = 0;
    struct Case {
        int slots[6];
        int expected;
    } cases[] = {
        {{1, 3, -1, -1, -1, -1}, 1},
        {{3, -1, -1, -1, -1, 1}, 1},  // any order, any slots
        {{2, 3, -1, -1, -1, -1}, 0},  // a stack too small
        {{1, 3, 2, -1, -1, -1}, 0},   // one too many
        {{1, -1, -1, -1, -1, -1}, 0},
        {{1, 3, 40, -1, -1, -1}, 0},  // a slot whose bag item has gone
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) box.v[i] = c.slots[i];
        EXPECT_EQ(game->MatchRecipeIngredients(), c.expected) << c.slots[0] << "," << c.slots[1] << "," << c.slots[2];
    }
    box.text[0] = 7;  // no such recipe
    for (int i = 0; i < 6; ++i) box.v[i] = -1;
    EXPECT_EQ(game->MatchRecipeIngredients(), 0);
}

}  // namespace
