// One character of the account's list.
#pragma once

class CCharInfo {
public:
    virtual ~CCharInfo() = default;
};
