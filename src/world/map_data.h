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

    CGame* game;
    // Milliseconds by which the player's own last animation step came late.
    int32_t frameOverrun;
};
