// One row of the item-name table: the display name of an internal item name.
#pragma once

constexpr int ITEM_DISPLAY_NAME_SIZE = 35;  // 34 characters and the terminator

class CItemName {
public:
    CItemName();
    virtual ~CItemName() = default;

    char internalName[21];
    char displayName[ITEM_DISPLAY_NAME_SIZE];
};
