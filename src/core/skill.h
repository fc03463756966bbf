// One skill of the skill table.
#pragma once

class CSkill {
public:
    virtual ~CSkill() = default;
};
