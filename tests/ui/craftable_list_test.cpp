// The craftable list: the recipes the manufacturing mastery reaches, matched against the bag.
#include <gtest/gtest.h>
#include <cstring>
#include "core/build_item.h"
#include "core/game.h"
#include "core/item.h"
#include "kit/game_fixture.h"

namespace {

// Checks how RebuildCraftableList filters the recipes by mastery and matches them against the bag.
// Recipe and Bag fill the game's arrays directly, and the test then reads buildableRecipes.
// Ingredient names count from 0 but their counts and found flags from 1, so ingredient[0] belongs
// to ingredientCount[1] and ingredientFound[1].
class CraftableListTest : public qvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeGame();
    }
    CBuildItem* Recipe(int at, const char* name, int32_t level,
                       std::initializer_list<std::pair<const char*, int32_t>> ingredients) {
        auto* r = new CBuildItem();
        std::strcpy(r->name, name);
        r->skillLevel = level;
        r->maxSkill = 90;
        r->sprite = 7;
        r->frame = 3;
        int k = 1;
        for (const auto& [ingredient, count] : ingredients) {
            std::strcpy(r->ingredient[k - 1], ingredient);
            r->ingredientCount[k++] = count;
        }
        game->buildRecipes[at] = r;
        return r;
    }
    void Bag(int slot, const char* name, int32_t count) {
        auto* item = new CItem();
        std::strcpy(item->name, name);
        item->count = count;
        game->bagItems[slot] = item;
    }
};

TEST_F(CraftableListTest, KeepsReachableRecipesAndMarksWhatTheBagHolds) {
    // The limit is inclusive: with 40, the Shield at level 40 stays and the Sword at 41 drops out.
    game->skillMastery[13] = 40;
    Recipe(0, "Dagger", 20, {{"IronBar", 2}, {"Wood", 1}});
    Recipe(2, "Sword", 41, {{"IronBar", 1}});  // beyond the mastery
    Recipe(3, "Shield", 40, {{"IronBar", 3}, {"Leather", 1}});
    Recipe(4, "TwinBars", 10, {{"IronBar", 2}, {"IronBar", 2}});
    Bag(5, "IronBar", 2);
    Bag(9, "Wood", 4);
    game->buildableRecipes[7] = new CBuildItem();  // an old list goes

    game->RebuildCraftableList();
    // The result is packed without gaps: recipes 0, 3 and 4 land at 0, 1 and 2, although 1 is
    // empty and 2 is out of reach.
    CBuildItem* const* list = game->buildableRecipes;
    ASSERT_NE(list[0], nullptr);
    ASSERT_NE(list[1], nullptr);
    ASSERT_NE(list[2], nullptr);
    EXPECT_EQ(list[3], nullptr);
    EXPECT_EQ(list[7], nullptr);

    EXPECT_STREQ(list[0]->name, "Dagger");
    // The list holds copies, so the found and makeable marks are not written to the recipe it came
    // from.
    EXPECT_NE(list[0], game->buildRecipes[0]);
    EXPECT_EQ(list[0]->maxSkill, 90);
    EXPECT_EQ(list[0]->sprite, 7);
    EXPECT_EQ(list[0]->frame, 3);
    EXPECT_EQ(list[0]->ingredientCount[1], 2);
    EXPECT_EQ(list[0]->ingredientFound[1], 1);
    EXPECT_EQ(list[0]->ingredientFound[2], 1);
    EXPECT_EQ(list[0]->makeable, 1);

    // Too few bars and no leather.
    EXPECT_STREQ(list[1]->name, "Shield");
    EXPECT_EQ(list[1]->ingredientFound[1], 0);
    EXPECT_EQ(list[1]->ingredientFound[2], 0);
    EXPECT_EQ(list[1]->makeable, 0);

    // One stack of two bars pays for the first line only.
    EXPECT_STREQ(list[2]->name, "TwinBars");
    EXPECT_EQ(list[2]->ingredientFound[1], 1);
    EXPECT_EQ(list[2]->ingredientFound[2], 0);
    EXPECT_EQ(list[2]->makeable, 0);

    // A second stack satisfies the second line.
    Bag(20, "IronBar", 2);
    // The marks are worked out in the rebuild, so it must run again after the bag has changed.
    // Slots 5 and 20 now serve one line each.
    game->RebuildCraftableList();
    EXPECT_EQ(game->buildableRecipes[2]->makeable, 1);
}

}  // namespace
