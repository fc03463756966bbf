// One typed text with a time or value: the element of every text list of the game object.
#pragma once
#include <cstddef>
#include <cstdint>

// Text kinds
constexpr uint8_t MSGKIND_LINE = 0;
constexpr uint8_t MSGKIND_CHAT = 1;
constexpr uint8_t MSGKIND_SKILL_CHANGE = 20;
constexpr uint8_t MSGKIND_DAMAGE_SMALL = 21;
constexpr uint8_t MSGKIND_DAMAGE_MEDIUM = 22;
constexpr uint8_t MSGKIND_DAMAGE_LARGE = 23;
constexpr uint8_t MSGKIND_SPELL_NAME = 41;
constexpr uint8_t MSGKIND_RED = 42;

class CMsg {
public:
    // Copies the text (null reads as empty); the value goes into `time`.
    CMsg(uint8_t kind, const char* text, uint32_t value);
    virtual ~CMsg();
    CMsg(const CMsg&) = delete;
    CMsg& operator=(const CMsg&) = delete;
    // Objects are taken zero-filled from the process heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    uint8_t kind;
    char* text;
    int16_t x;
    int16_t y;
    uint32_t time;
    int32_t objectId;
};
