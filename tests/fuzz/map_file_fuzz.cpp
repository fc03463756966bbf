// Any bytes as a ".amd" static map: loaded into the map model, never a crash or a write outside
// the static grid.
#include <unistd.h>
#include <cstdint>
#include <string>
#include "host/files.h"
#include "world/map_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CMapData* map = new CMapData(nullptr);
    static const std::string path = "/tmp/qv_map_fuzz_" + std::to_string(::getpid()) + ".amd";
    host::WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size), false);
    map->sizeX = map->sizeY = static_cast<int16_t>(1 + size % MAP_GRID_SIZE);
    map->LoadMapFile(path.c_str());
    if (map->sizeX < 1 || map->sizeX > MAP_GRID_SIZE || map->sizeY < 1 || map->sizeY > MAP_GRID_SIZE) __builtin_trap();
    return 0;
}
