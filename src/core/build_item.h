// One manufacturing recipe.
#pragma once

class CBuildItem {
public:
    virtual ~CBuildItem() = default;
};
