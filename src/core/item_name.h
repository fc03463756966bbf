// One display name of an item.
#pragma once

class CItemName {
public:
    virtual ~CItemName() = default;
};
