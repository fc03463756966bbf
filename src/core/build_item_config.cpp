// The manufacturing recipe list "contents\BItemcfg.txt".
#include "core/build_item.h"
#include "core/content_files.h"
#include "core/game.h"

int32_t CGame::ReadBuildItemConfig() {
    DeleteTableEntries(buildRecipes);
    std::string text;
    if (!ReadContentFile(ContentPath("BItemcfg.txt"), &text)) return 0;
    return ParseBuildItemConfig(text.c_str());
}

// Tokens after "BuildItem": name, skill level, six pairs of ingredient name and count, sprite,
// frame, highest skill. Records fill the table in file order; one record too many fails.
int32_t CGame::ParseBuildItemConfig(const char* source) {
    DeleteTableEntries(buildRecipes);
    CBuildItem* recipe = nullptr;
    int count = 0;
    auto open = [&] {
        if (count >= MAX_BUILD_RECIPES) return false;
        recipe = buildRecipes[count++] = new CBuildItem;
        return true;
    };
    return WalkKeywordRecords(source, "= ,\t\n", "BuildItem", 17, open, [&](int k, const char* token) {
        if (k == 1) {
            CopyTextField(recipe->name, token);
        } else if (k == 2) {
            recipe->skillLevel = ContentNumber(token);
        } else if (k <= 14) {
            // Ingredient i = (k - 1) / 2: its name at odd k into entry i - 1, its count at even k into entry i.
            if (k % 2 == 1) {
                CopyTextField(recipe->ingredient[(k - 3) / 2], token);
            } else {
                recipe->ingredientCount[(k - 2) / 2] = ContentNumber(token);
            }
        } else if (k == 15) {
            recipe->sprite = ContentNumber(token);
        } else if (k == 16) {
            recipe->frame = ContentNumber(token);
        } else {
            recipe->maxSkill = ContentNumber(token);
        }
        return true;
    });
}
