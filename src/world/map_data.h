// The map model: the static map and the window of cells around the player.
#pragma once
#include <cstddef>
#include <cstdint>

class CGame;

class CMapData {
public:
    // The owner is the game object, for sounds, effects, texts and requests.
    explicit CMapData(CGame* owner);
    virtual ~CMapData() = default;
    // The model is allocated zero-filled from the process heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    // One animation step of every window cell (once per in-game frame): 2 the own object ended
    // its action, 1 the own object stepped, -1 something else changed (or 40 ms passed), 0 nothing.
    int AdvanceAnimations(const char* ownName, int viewX, int viewY);

    CGame* game;
    int16_t pivotX;  // map cell of the window's top-left cell; -1 when no map is entered
    int16_t pivotY;
};
