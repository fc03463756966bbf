// The two rolling lists of event lines that every subsystem reports to.
#include <cstring>
#include "core/game.h"

namespace {
constexpr int8_t KIND_LOWER_LIST = 10;
}

void CGame::PushEventLine(const char* text, int8_t kind, int allowDuplicate) {
    if (!text) text = "";
    CEventLine* newestTop = &topEventLines[EVENT_LINES_PER_LIST - 1];
    if (!allowDuplicate && std::strcmp(newestTop->text, text) == 0) return;
    CEventLine* list = kind == KIND_LOWER_LIST ? bottomEventLines : topEventLines;
    // Index 0 holds the oldest line and falls out; the others move down one place and the new line
    // takes the last slot. The two ranges overlap, hence memmove. Kind 10 picks the lower list.
    std::memmove(list, list + 1, sizeof(CEventLine) * (EVENT_LINES_PER_LIST - 1));
    CEventLine& line = list[EVENT_LINES_PER_LIST - 1];
    std::memset(line.text, 0, sizeof line.text);
    std::strncpy(line.text, text, sizeof line.text - 1);
    line.colour = static_cast<uint8_t>(kind);
    line.time = gameFrameTime;
}
