// The crafting dialog.
#include <cstring>
#include "core/build_item.h"
#include "core/content_files.h"
#include "core/game.h"
#include "core/item.h"

namespace {

constexpr int MANUFACTURING_SKILL = 13;
constexpr size_t RECIPE_NAME_COMPARE = 20;

}  // namespace

void CGame::RebuildCraftableList() {
    DeleteTableEntries(buildableRecipes);
    int next = 0;
    for (const CBuildItem* recipe : buildRecipes) {
        if (!recipe || recipe->skillLevel > skillMastery[MANUFACTURING_SKILL]) continue;
        auto* copy = new CBuildItem();
        std::memcpy(copy->name, recipe->name, sizeof copy->name);
        copy->skillLevel = recipe->skillLevel;
        copy->maxSkill = recipe->maxSkill;
        copy->sprite = recipe->sprite;
        copy->frame = recipe->frame;
        std::memcpy(copy->ingredient, recipe->ingredient, sizeof copy->ingredient);
        std::memcpy(copy->ingredientCount, recipe->ingredientCount, sizeof copy->ingredientCount);
        buildableRecipes[next++] = copy;

        // Each bag stack pays for the ingredients it matches out of what is left of it.
        int32_t remaining[MAX_BAG_ITEMS];
        for (int j = 0; j < MAX_BAG_ITEMS; ++j) remaining[j] = bagItems[j] ? bagItems[j]->count : 0;
        int satisfied = 0;
        for (int k = 1; k <= BUILD_INGREDIENTS; ++k) {
            const int32_t needed = copy->ingredientCount[k];
            if (needed == 0) {
                ++satisfied;
                continue;
            }
            for (int j = 0; j < MAX_BAG_ITEMS; ++j) {
                const CItem* item = bagItems[j];
                if (!item || remaining[j] <= 0 || item->count < needed) continue;
                if (std::strncmp(item->name, copy->ingredient[k - 1], RECIPE_NAME_COMPARE) != 0) continue;
                copy->ingredientFound[k] = 1;
                remaining[j] -= needed;
                ++satisfied;
                break;
            }
        }
        copy->makeable = satisfied == BUILD_INGREDIENTS ? 1 : 0;
    }
}
