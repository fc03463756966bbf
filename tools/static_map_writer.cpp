/*
 * Turns a StaticMap into bytes in memory and saves them as a separate step, so a caller can alter
 * the bytes between BuildStaticMap and WriteStaticMapBytes. WriteStaticMap chains the two for an
 * unaltered map.
 */
#include "static_map_writer.h"
#include <filesystem>
#include "host/files.h"

namespace tools {

std::string StaticMapHeaderText(int width, int height) {
    return "MAPSIZEX = " + std::to_string(width) + " MAPSIZEY = " + std::to_string(height);
}

std::string BuildStaticMap(const StaticMap& map) {
    return BuildStaticMap(map, StaticMapHeaderText(map.width, map.height));
}

std::string BuildStaticMap(const StaticMap& map, const std::string& headerText) {
    std::string out = headerText.substr(0, 256);
    out.resize(256, '\0');
    out.reserve(256 + map.cells.size() * 10);
    auto put16 = [&out](uint16_t v) {
        // Low byte first: 0x1234 is stored as 34 12.
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    // The record count follows cells.size(), not width * height, so the body need not agree with
    // the header.
    for (const StaticMapCell& c : map.cells) {
        put16(c.tileSprite);
        put16(c.tileFrame);
        put16(c.objSprite);
        put16(c.objFrame);
        out += static_cast<char>(c.flags);
        // Pads the nine bytes of fields to the 10-byte record.
        out += '\0';
    }
    return out;
}

bool WriteStaticMapBytes(const std::string& programPath, const std::string& bytes) {
    std::string path = host::MapPath(programPath);
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return host::WriteWholeFile(programPath, bytes, false);
}

bool WriteStaticMap(const std::string& programPath, const StaticMap& map) {
    return WriteStaticMapBytes(programPath, BuildStaticMap(map));
}

}  // namespace tools
