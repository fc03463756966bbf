/*
 * Gives each message its own copy of its text, while the object itself lives in zero-filled
 * process heap memory.
 */
#include "platform/msg.h"
#include <cstring>
#include <new>
#include "platform/heap.h"

void* CMsg::operator new(std::size_t size) {
    void* p = HeapAllocZeroed(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void CMsg::operator delete(void* p) { FreeHeapObject(p); }

// x and y stay as the zero-filled allocation left them.
CMsg::CMsg(uint8_t kind, const char* text, uint32_t value) : kind(kind), time(value), objectId(-1) {
    size_t length = text ? std::strlen(text) : 0;
    // The zero-filled extra byte ends the string.
    this->text = new char[length + 1]();
    if (length) std::memcpy(this->text, text, length);
}

CMsg::~CMsg() { delete[] text; }
