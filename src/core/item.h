// One item of the bag, the warehouse or a shop list.
#pragma once

class CItem {
public:
    virtual ~CItem() = default;
};
