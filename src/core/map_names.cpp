// Map display names.
#include <cstring>
#include "core/game.h"

int32_t CGame::GetMapDisplayName(const char* name, char* output, std::size_t outputSize) {
    if (!output || outputSize == 0) return -1;
    std::strncpy(output, name ? name : "", outputSize - 1);
    output[outputSize - 1] = 0;
    return -1;
}
