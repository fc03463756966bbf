/*
 * Starts a spell with zeroed numbers and an empty name.
 */
#include "core/magic.h"
#include <cstring>

CMagic::CMagic() : manaCost(0), intRequired(0), goldCost(0), value4(0), inShop(0) {
    std::memset(name, 0, sizeof name);
}
