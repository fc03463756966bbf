// One running visual effect.
#pragma once

class CEffect {
public:
    virtual ~CEffect() = default;
};
