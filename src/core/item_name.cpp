/*
 * Starts both names of a row as empty, zero-filled strings.
 */
#include "core/item_name.h"
#include <cstring>

CItemName::CItemName() {
    std::memset(internalName, 0, sizeof internalName);
    std::memset(displayName, 0, sizeof displayName);
}
