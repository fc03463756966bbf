// The chat-word filter.
#pragma once

class CCurse {
public:
    virtual ~CCurse() = default;
};
