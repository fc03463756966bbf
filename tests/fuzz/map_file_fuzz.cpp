// Any bytes as a ".amd" static map: loaded into the map model, never a crash or a write outside
// the static grid. The reader opens maps by name: the input goes to the in-memory scratch folder.
#include <cstdint>
#include <string>
#include "fuzz_scratch.h"
#include "host/files.h"
#include "world/map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzscratch::Enter();
    static CMapData* map = new CMapData(nullptr);
    host::WriteWholeFile("fuzz.amd", std::string(reinterpret_cast<const char*>(data), size), false);
    map->sizeX = map->sizeY = static_cast<int16_t>(1 + size % MAP_GRID_SIZE);
    map->LoadMapFile("fuzz.amd");
    if (map->sizeX < 1 || map->sizeX > MAP_GRID_SIZE || map->sizeY < 1 || map->sizeY > MAP_GRID_SIZE) __builtin_trap();
    return 0;
}
