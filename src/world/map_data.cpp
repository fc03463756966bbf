#include "world/map_data.h"
#include <new>
#include "platform/heap.h"

CMapData::CMapData(CGame* owner) : game(owner) {}

void* CMapData::operator new(std::size_t size) {
    void* p = HeapAllocZeroed(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void CMapData::operator delete(void* p) { FreeHeapObject(p); }
