// One manufacturing recipe: the result item and up to six ingredients.
#pragma once
#include <cstdint>

constexpr int BUILD_INGREDIENTS = 6;

class CBuildItem {
public:
    CBuildItem();
    virtual ~CBuildItem() = default;

    int32_t makeable;
    char name[21];
    int32_t skillLevel;
    int32_t maxSkill;
    int32_t sprite;
    int32_t frame;
    char ingredient[BUILD_INGREDIENTS][21];        // ingredient k in entry k - 1
    int32_t ingredientCount[BUILD_INGREDIENTS + 1];  // ingredient k in entry k; 0 = none
    int32_t ingredientFound[BUILD_INGREDIENTS + 1];
};
