/*
 * Wraps calloc and free; a zero size still requests one byte.
 */
#include "platform/heap.h"
#include <cstdlib>

void* HeapAllocZeroed(std::size_t size) { return std::calloc(1, size ? size : 1); }

void FreeHeapObject(void* block) { std::free(block); }
