// Stateless helpers: directions, line stepping, text tests.
#pragma once

class CMisc {
public:
    virtual ~CMisc() = default;
};
