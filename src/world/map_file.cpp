// The ".amd" static map file: a 256-byte text header with the map size, then 10-byte cell
// records row by row. The file is outside input: its sizes are held to the 752 x 752 grid and its
// body to the file's length.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "host/files.h"
#include "platform/str_tok.h"
#include "world/map_data.h"

namespace {
// The leading decimal digits of a token (none: 0), held to the 16-bit range.
int16_t LeadingNumber(const char* token) {
    int value = 0;
    for (const char* p = token; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 32767) return 32767;
    }
    return static_cast<int16_t>(value);
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

int CMapData::MapFilePath(const char* mapName, char* path, std::size_t pathSize) {
    if (!path || pathSize == 0) return 0;
    path[0] = 0;
    if (!mapName || !mapName[0]) return 0;
    for (const char* p = mapName; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '_' && c != '-') return 0;
    }
    std::string file = std::strncmp(mapName, "defaultmw", 9) == 0 ? std::string("mapdata\\mw\\defaultmw.amd")
                                                                     : "mapdata\\" + std::string(mapName) + ".amd";
    if (file.size() + 1 > pathSize) return 0;
    std::memcpy(path, file.c_str(), file.size() + 1);
    return 1;
}

void CMapData::ParseMapHeader(char* header) {
    for (int i = 0; i < MAP_HEADER_SIZE; ++i) {
        if (header[i] == 0) header[i] = ' ';
    }
    header[MAP_HEADER_SIZE] = 0;
    CStrTok tokens(header, "= ,\t\n");
    int state = 0;
    for (char* token = tokens.NextToken(); token; token = tokens.NextToken()) {
        if (state == 0) {
            if (std::strncmp(token, "MAPSIZEX", 8) == 0) state = 1;
            else if (std::strncmp(token, "MAPSIZEY", 8) == 0) state = 2;
        } else {
            (state == 1 ? sizeX : sizeY) = LeadingNumber(token);
            state = 0;
        }
    }
}

void CMapData::LoadMapFile(const char* path) {
    if (!path) return;
    FILE* file = host::OpenFile(path, "rb");
    if (!file) return;
    char header[MAP_HEADER_SIZE + 4] = {};
    std::size_t headerBytes = std::fread(header, 1, MAP_HEADER_SIZE, file);
    int16_t oldX = sizeX, oldY = sizeY;
    ParseMapHeader(header);
    // A file whose header is cut short or whose size does not fit the grid is refused whole.
    if (headerBytes < MAP_HEADER_SIZE || sizeX < 1 || sizeX > MAP_GRID_SIZE || sizeY < 1 || sizeY > MAP_GRID_SIZE) {
        sizeX = oldX;
        sizeY = oldY;
        std::fclose(file);
        return;
    }
    std::vector<uint8_t> body(static_cast<std::size_t>(sizeX) * sizeY * MAP_CELL_RECORD_SIZE);
    std::size_t got = std::fread(body.data(), 1, body.size(), file);
    std::fclose(file);
    std::size_t records = got / MAP_CELL_RECORD_SIZE;
    for (int y = 0; y < sizeY; ++y) {
        for (int x = 0; x < sizeX; ++x) {
            std::size_t n = static_cast<std::size_t>(y) * sizeX + x;
            CTileSpr& cell = cells[x * MAP_GRID_SIZE + y];
            if (n >= records) {
                cell = CTileSpr();
                continue;
            }
            const uint8_t* r = body.data() + n * MAP_CELL_RECORD_SIZE;
            cell.tileSprite = static_cast<int16_t>(ReadU16(r));
            cell.tileFrame = static_cast<int16_t>(ReadU16(r + 2));
            cell.objSprite = static_cast<int16_t>(ReadU16(r + 4));
            cell.objFrame = static_cast<int16_t>(ReadU16(r + 6));
            cell.walkable = (r[8] & 0x80) ? 0 : 1;
            cell.teleport = (r[8] & 0x40) ? 1 : 0;
        }
    }
}
