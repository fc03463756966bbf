// The map model: the static map and the window of cells around the player.
#pragma once

class CMapData {
public:
    virtual ~CMapData() = default;
};
