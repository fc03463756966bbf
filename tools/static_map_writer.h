// Writer of ".amd" static maps: a 256-byte text header with the map size, then one 10-byte record
// per cell, row by row. Tests write a map and then damage the bytes (cut the body, change the
// header) to drive the reader's guards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Flag bits of a cell record.
constexpr uint8_t kMapCellBlocked = 0x80;
constexpr uint8_t kMapCellTeleport = 0x40;

struct StaticMapCell {
    uint16_t tileSprite = 0;
    uint16_t tileFrame = 0;
    uint16_t objSprite = 0;
    uint16_t objFrame = 0;
    uint8_t flags = 0;
};

struct StaticMap {
    int width = 0;
    int height = 0;
    std::vector<StaticMapCell> cells;  // row by row: y * width + x

    StaticMap() = default;
    StaticMap(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w) * h) {}
    StaticMapCell& At(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
};

// The header text the writer uses for a size: "MAPSIZEX = w MAPSIZEY = h".
std::string StaticMapHeaderText(int width, int height);
// The file's bytes: the header text cut or padded with NULs to 256 bytes, then the records.
std::string BuildStaticMap(const StaticMap& map);
std::string BuildStaticMap(const StaticMap& map, const std::string& headerText);
// Writes the file (a program path such as "mapdata\\town.amd"), creating its folder.
bool WriteStaticMap(const std::string& programPath, const StaticMap& map);
bool WriteStaticMapBytes(const std::string& programPath, const std::string& bytes);

}  // namespace tools
