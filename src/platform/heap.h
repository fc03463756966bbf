// Blocks of the process heap for the objects that are allocated zero-filled (the game object,
// sprites, the map model, text objects).
#pragma once
#include <cstddef>

// A zero-filled block, or null when memory is short.
void* HeapAllocZeroed(std::size_t size);
// Returns a block of HeapAllocZeroed to the heap; also used for an object whose construction
// failed after its memory was taken. Null is ignored.
void FreeHeapObject(void* block);
