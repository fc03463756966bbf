/*
 * Starts a recipe with zero numbers and empty texts, so an ingredient never filled in counts as
 * none.
 */
#include "core/build_item.h"
#include <cstring>

CBuildItem::CBuildItem() : makeable(0), skillLevel(0), maxSkill(0), sprite(0), frame(0) {
    std::memset(name, 0, sizeof name);
    std::memset(ingredient, 0, sizeof ingredient);
    std::memset(ingredientCount, 0, sizeof ingredientCount);
    std::memset(ingredientFound, 0, sizeof ingredientFound);
}
