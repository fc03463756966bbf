// One spell of the spell table.
#pragma once

class CMagic {
public:
    virtual ~CMagic() = default;
};
