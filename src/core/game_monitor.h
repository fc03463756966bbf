// The forbidden character-name list.
#pragma once

class CGameMonitor {
public:
    virtual ~CGameMonitor() = default;
};
